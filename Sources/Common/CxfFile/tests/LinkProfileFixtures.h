#pragma once

#include "Cxf3ProfileFile.h"
#include "LightingInfo.h"
#include "PrinterChartFixtures.h"
#include "PrinterJobFixtures.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"

#include <memory>

// Printer profiles with their job embedded, as the two sides of a device link.
namespace LinkTest {

// A CMYK chart of levels^4 patches measured under each condition given with its L* shift.
inline TestChartInfo cmykChart(const QList<QPair<eIlluminationMode, double>>& measurements,
                               eIlluminationMode selected, int levels = 3)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setSelectedMeasurementCondition(selected);
    chart.setPatches(FacadeTest::cmykPatches(levels, measurements), QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

// An RGB chart of levels^3 patches of the same printer.
inline TestChartInfo rgbChart(eIlluminationMode condition, int levels = 5)
{
    TestChartInfo chart;
    chart.colorSpace = 0;
    chart.setSelectedMeasurementCondition(condition);
    chart.setPatches(FacadeTest::rgbPatches(levels, {{condition, 0}}), QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

// Builds a CMYK (or RGB) printer profile of the chart at path with the job embedded.
inline bool makePrinterProfile(const QString& path, TestChartInfo chart, QuvColorSpace space = kQuvColorSpace_CMYK)
{
    QStringList calls;
    PrinterParamsSteps::install(CxfTest::cmykBuildSteps(calls, space));
    ProfileSettingsInfo settings;
    LightingInfo lighting;
    QuvProgressControlRef progress = QuvProgressControlObjectCreate(100, nullptr);
    KZRStatus status = -1;
    std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(path, 3));
    const bool built = job->saveProfile(chart, settings, lighting, progress, status);
    QuvProgressControlObjectRelease(progress);
    PrinterParamsSteps::install(PrinterParamsSteps());
    return built && status == 0;
}

}
