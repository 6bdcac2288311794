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

    // Measurements only, with the caller's and the current workflow's attributes.
    bool saveWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes) override;
    bool loadWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes) override;
    virtual bool saveWorkflowMeasurements(MeasurementModel* model);

    // The chart is the measure-chart workflow's freshly built grid; the
    // file's own targets are not read.
    bool loadPatches(TestChartInfo& chart) override;
    bool loadMeasurements(TestChartInfo& chart, int workflowType) override;
    // A workflow document without measurements gets the placeholder group.
    bool saveMeasurementValues(TestChartInfo& chart) override;
};
