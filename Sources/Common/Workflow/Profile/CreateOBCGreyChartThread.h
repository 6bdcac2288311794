#pragma once

#include <QThread>

class OBCInfo;
class TestChartInfo;
class TestChartWrapper;

// Computes the OBC grey-chart values of a measured chart on a worker thread
// and reports the result; the chart generator and both records stay the
// caller's and must stay unchanged until the end signal arrives.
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
    TestChartInfo* m_chart;
    OBCInfo* m_obc;
};
