#pragma once

#include "Cxf3MeasurementFile.h"
#include "CxfDocumentFixtures.h"
#include "MeasurementModel.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <memory>

namespace CxfTest {

// A chart of CMYK patches measured under M0 and M2 in the standard given.
inline TestChartInfo measuredChart(int count, eDeviceCalibrationStandard standard = KOVA)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    Quvx::PatchList_t patches = cmykPatches(count);
    measureSpectral(patches, ILLUMINATION_M0, 2);
    measureSpectral(patches, ILLUMINATION_M2, 7);
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setMeasurementCalibration(standard, static_cast<eWorkflowType>(6));
    return chart;
}

// The chart as a measurement document of the version given.
inline bool writeMeasurementDocument(const QString& path, int version, TestChartInfo& chart)
{
    std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, version));
    if (version == CxfVersion1_0)
        return document->writeTestChart(chart);
    auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(document.get());
    return writer && writer->saveMeasurementsAndFile(chart, {});
}

// A version 1.1 document of CMYK targets and no measurements.
inline bool writeTargetsOnly(const QString& path, int count)
{
    Cxf3PatchSetFile1_1 document(stream0());
    TestChartInfo chart;
    chart.colorSpace = 1;
    Quvx::PatchList_t patches = cmykPatches(count);
    return document.addCustomAttributes(chart.toAttributeMap()) &&
           document.addTargets(EngineString(Cxf3PatchSetFile::TargetGroup), kQuvColorSpace_CMYK, patches) &&
           document.writeFile(path);
}

// A current workflow of the type whose measurement model is the given one,
// both gone when the test ends, whether it passed or not.
struct CurrentWorkflow
{
    CurrentWorkflow(MeasurementModel* measurements, eWorkflowType type)
    {
        WorkFlow::setSharedMeasurementModel(measurements);
        workflow.reset(WorkFlow::createInstance(type));
    }
    ~CurrentWorkflow()
    {
        workflow.reset();
        WorkFlow::setSharedMeasurementModel(nullptr);
    }
    std::unique_ptr<WorkFlow> workflow;
};

}
