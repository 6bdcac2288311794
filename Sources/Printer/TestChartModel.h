#pragma once

#include <QObject>

class CxfWrapper;
class TestChartInfo;
class TestChartWrapper;

// The test-chart step model, over the shared chart record.
class TestChartModel : public QObject
{
    Q_OBJECT
public:
    TestChartModel(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper, TestChartInfo* chart,
                   QObject* parent = nullptr);

    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartInfo* testChartInfo() const { return m_chart; }

private:
    TestChartWrapper* m_chartWrapper;
    CxfWrapper* m_cxfWrapper;
    TestChartInfo* m_chart;
};
