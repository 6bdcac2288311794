#pragma once

#include "Cxf3MeasurementFile.h"

// A version 1.1 measurement document whose chart is the grid of the
// measure-chart workflow: measurements without targets of their own.
class Cxf3MeasurementOnlyFile1_1 : public Cxf3MeasurementFile1_1
{
public:
    explicit Cxf3MeasurementOnlyFile1_1(LogStream* log);

    // Version 1.1 only; null for any other code.
    static Cxf3MeasurementOnlyFile1_1* create(const QString& path, int version);
    static Cxf3MeasurementOnlyFile1_1* open(const QString& path, int& version);

    bool loadMeasurements(TestChartInfo& chart, int workflowType) override;
    // A workflow document without measurements gets the placeholder group.
    bool saveMeasurementValues(TestChartInfo& chart) override;
};
