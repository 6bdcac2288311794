/*
 * Creates version 1.1 document objects for a path and decides when reading or writing measurement
 * values is left to the base class. Both factories return null for any other version; otherwise
 * the caller receives a new object through a plain pointer.
 */
#include "Cxf3MeasurementOnlyFile1_1.h"

#include "ColorToolsLogger.h"
#include "TestChartInfo.h"

#include <QFileInfo>

Cxf3MeasurementOnlyFile1_1::Cxf3MeasurementOnlyFile1_1(LogStream* log)
    : Cxf3MeasurementFile1_1(log)
{
}

Cxf3MeasurementOnlyFile1_1* Cxf3MeasurementOnlyFile1_1::create(const QString& path, int version)
{
    if (version != CxfVersion1_1)
        return nullptr;
    auto* document = new Cxf3MeasurementOnlyFile1_1(documentLogStream());
    document->setFilePath(path);
    return document;
}

Cxf3MeasurementOnlyFile1_1* Cxf3MeasurementOnlyFile1_1::open(const QString& path, int& version)
{
    // The version is stored before the check, so the caller learns it even when null is returned.
    version = fileVersion(path);
    if (version != CxfVersion1_1)
        return nullptr;
    auto* document = new Cxf3MeasurementOnlyFile1_1(documentLogStream());
    document->setName(QFileInfo(path).completeBaseName());
    document->setFilePath(path);
    return document;
}

bool Cxf3MeasurementOnlyFile1_1::loadMeasurements(TestChartInfo& chart, int workflowType)
{
    // Skipping the measurements counts as success, so the surrounding load can go on.
    if (!loadsMeasurements())
        return true;
    return Cxf3MeasurementFile1_1::loadMeasurements(chart, workflowType);
}

bool Cxf3MeasurementOnlyFile1_1::saveMeasurementValues(TestChartInfo& chart)
{
    Quvx::MeasuredColorValue* first = nullptr;
    // Only the first patch is examined, standing for the whole chart. The count is tested first
    // because first() needs a non-empty list.
    const bool measured = chart.patchCount() > 0 && chart.patchesRef().first().measuredColorByIndex(0, first);
    if (!measured && isWorkflowDocument())
        return addUndefinedMeasurement();
    return Cxf3MeasurementFile1_1::saveMeasurementValues(chart);
}
