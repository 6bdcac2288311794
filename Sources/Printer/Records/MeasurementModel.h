#pragma once

#include <QObject>

class TestChartInfo;

// The printer measurement model as far as the workflow objects use it: the
// chart record it measures into (not owned).
class MeasurementModel : public QObject
{
    Q_OBJECT
public:
    explicit MeasurementModel(TestChartInfo* chart, QObject* parent = nullptr);

    TestChartInfo* testChartInfo() const { return m_chart; }

private:
    TestChartInfo* m_chart;
};
