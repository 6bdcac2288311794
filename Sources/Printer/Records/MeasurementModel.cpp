#include "MeasurementModel.h"

MeasurementModel::MeasurementModel(TestChartInfo* chart, QObject* parent)
    : QObject(parent)
    , m_chart(chart)
{
}
