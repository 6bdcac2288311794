#pragma once

#include <QObject>

class CxfWrapper;
class TestChartInfo;
class TestChartWrapper;

// The printer patch-set step model, over the shared chart record.
class PatchSetModel : public QObject
{
    Q_OBJECT
public:
    PatchSetModel(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper, TestChartInfo* chart,
                  QObject* parent = nullptr);

    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartInfo* testChartInfo() const { return m_chart; }

private:
    TestChartWrapper* m_chartWrapper;
    CxfWrapper* m_cxfWrapper;
    TestChartInfo* m_chart;
};
