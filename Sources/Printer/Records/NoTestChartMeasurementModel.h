#pragma once

#include "MeasurementModel.h"

// The measurement model of the charts without a test-chart file: the
// measure-chart and reference-chart workflows. It has no chart generator;
// its chart is the workflow's chart description, whose patch grid the
// workflow makes from rows and columns. Whether the patches carry device
// values is fixed when it is made (true for a reference chart).
class NoTestChartMeasurementModel : public MeasurementModel
{
    Q_OBJECT
public:
    NoTestChartMeasurementModel(TestChartInfo* chart, bool referenceChart, QObject* parent = nullptr);

    bool isReferenceChart() const { return m_referenceChart; }
    bool referenceChart() const override { return m_referenceChart; }

    // Adjusts the measurement mode to the instrument; the pages are never recomputed.
    bool refresh(bool relayout) override;
    // An empty chart gets the workflow's grid of rows and columns.
    void updatePatchLayout() override;
    // There is no generator: laying the chart out is the grid above.
    void recreateChartGenerator() override;
    void notifyWorkflowLoaded() override;
    // One CGATS file per condition of the first patch, of a fully measured chart.
    bool exportPatches(const QString& fileName, CGATSOptionsInfo& options) override;
    bool useBarcode() override;
    bool chartReaderChartInfo(ChartReaderChartInfo& info) override;
    bool hasDeviceTargets() override;
    int verifyMeasurements(eIlluminationMode condition) override;
    int checkMeasurementOrder(const QList<QColor>& targets, const QList<QColor>& measured) override;

private:
    bool m_referenceChart;
};
