#include "CreateOBCGreyChartThread.h"

#include "TestChartWrapper.h"

CreateOBCGreyChartThread::CreateOBCGreyChartThread(TestChartWrapper* chartWrapper, TestChartInfo* chart, OBCInfo* obc)
    : QThread(nullptr)
    , m_chartWrapper(chartWrapper)
    , m_chart(chart)
    , m_obc(obc)
{
}

void CreateOBCGreyChartThread::run()
{
    const bool result = m_chartWrapper && m_chart && m_obc
        && m_chartWrapper->generateOBCGrayValues(*m_chart, *m_obc);
    emit sgOBCGreyChartThreadFinished(result);
}
