#include "NoTestChartMeasurementModel.h"

NoTestChartMeasurementModel::NoTestChartMeasurementModel(TestChartInfo* chart, bool referenceChart, QObject* parent)
    : MeasurementModel(chart, parent)
    , m_referenceChart(referenceChart)
{
}

void NoTestChartMeasurementModel::refresh()
{
    emit sgTestChartInfoUpdated();
    emit sgUpdateView();
}
