#pragma once

#include "MeasurementModel.h"

// The measurement model of charts without a test-chart file (measure-chart
// and reference-chart workflows): it measures into the chart it is given,
// which stays the caller's.
class NoTestChartMeasurementModel : public MeasurementModel
{
    Q_OBJECT
public:
    NoTestChartMeasurementModel(TestChartInfo* chart, bool referenceChart, QObject* parent = nullptr);

    bool isReferenceChart() const { return m_referenceChart; }
    bool referenceChart() const override { return m_referenceChart; }
    // Updates itself from its chart and tells the pages.
    void refresh();
    void setChartReaderGeometry(const ChartReaderChartInfo& geometry) { m_chartReaderGeometry = geometry; }
    void chartReaderGeometry(ChartReaderChartInfo& geometry) const { geometry = m_chartReaderGeometry; }

signals:
    void sgUpdateView();
    void sgTestChartInfoUpdated();

private:
    bool m_referenceChart;
};
