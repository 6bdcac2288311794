#include "CreateOBCGreyChartThread.h"

#include "TestChartWrapper.h"

#include <QPointer>

// Reading a colour value writes its engine handle: the pages and the worker
// must not share one, hence the copies.
CreateOBCGreyChartThread::CreateOBCGreyChartThread(TestChartWrapper* chartWrapper, TestChartInfo* chart, OBCInfo* obc)
    : QThread(nullptr)
    , m_chartWrapper(chartWrapper)
    , m_hasRecords(chart && obc)
{
    if (chart)
        m_chart = *chart;
    if (obc) {
        m_obc = *obc;
        // Connected first: the caller's record holds the result before any
        // other receiver of the end signal runs.
        connect(this, &CreateOBCGreyChartThread::sgOBCGreyChartThreadFinished, this,
                [this, target = QPointer<OBCInfo>(obc)](bool) {
                    if (target)
                        *target = m_obc;
                });
    }
}

void CreateOBCGreyChartThread::run()
{
    const bool result = m_chartWrapper && m_hasRecords && m_chartWrapper->generateOBCGrayValues(m_chart, m_obc);
    emit sgOBCGreyChartThreadFinished(result);
}
