#include "TestChartModel.h"

TestChartModel::TestChartModel(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper, TestChartInfo* chart,
                               QObject* parent)
    : QObject(parent)
    , m_chartWrapper(chartWrapper)
    , m_cxfWrapper(cxfWrapper)
    , m_chart(chart)
{
}
