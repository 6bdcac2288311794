#pragma once

#include "ChartReaderChartInfo.h"

#include <QMap>
#include <QObject>
#include <QString>

class TestChartInfo;
class TestChartWrapper;

// The printer measurement model as far as the workflow objects use it: the
// chart record it measures into and the chart generator (neither owned), and
// the chart reader's geometry of that chart.
class MeasurementModel : public QObject
{
    Q_OBJECT
public:
    MeasurementModel(TestChartWrapper* chartWrapper, TestChartInfo* chart, QObject* parent = nullptr);
    // Without a chart generator.
    explicit MeasurementModel(TestChartInfo* chart, QObject* parent = nullptr);

    TestChartInfo* testChartInfo() const { return m_chart; }
    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }

    // Reads "NumberOfRows", "NumberOfColumns", "ChartSizeX", "BarSizeX",
    // "BarSizeY", "DistancePaperEdgeToBar", "DistBarToFirstLine",
    // "MarkersDistance", "PatchSizeX", "PatchSizeY" and "MarkerPatchDistance";
    // a missing or unreadable key leaves its field as it was.
    void setChartReaderChartInfo(const QMap<QString, QString>& attributes);
    const ChartReaderChartInfo& chartReaderChartInfo() const { return m_chartReaderGeometry; }
    // For a chart measured on a chart reader (devices 5 to 8) writes the
    // eleven geometry keys above into attributes; always true.
    virtual bool addChartReaderChartInfo(QMap<QString, QString>& attributes);

protected:
    ChartReaderChartInfo m_chartReaderGeometry;

private:
    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
};
