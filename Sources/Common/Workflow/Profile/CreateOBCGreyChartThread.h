#pragma once

#include "OBCInfo.h"
#include "TestChartInfo.h"

#include <QThread>

class TestChartWrapper;

// Computes the OBC grey-chart values of a measured chart on a worker thread
// and reports the result. The worker reads copies of both records made when
// the thread is made; the grey chart it computes goes into the caller's OBC
// record on the caller's thread, before the end signal reaches its receivers.
// The chart generator stays the caller's.
class CreateOBCGreyChartThread : public QThread
{
    Q_OBJECT
public:
    CreateOBCGreyChartThread(TestChartWrapper* chartWrapper, TestChartInfo* chart, OBCInfo* obc);

signals:
    void sgOBCGreyChartThreadFinished(bool result);

protected:
    void run() override;

private:
    TestChartWrapper* m_chartWrapper;
    bool m_hasRecords;
    TestChartInfo m_chart;
    OBCInfo m_obc;
};
