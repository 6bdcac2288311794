#pragma once

#include "ChartReaderChartInfo.h"
#include "IlluminationModeList.h"
#include "Patch.h"
#include "WorkflowTypes.h"

#include <QMap>
#include <QObject>
#include <QString>

class Cxf3MeasurementFile;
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

    // After a document was read into the chart: the patch-set, chart and
    // measurement steps are done; the conditions the chart's first patch
    // holds become the choices of data set 0, the document's condition the
    // selected one.
    void applyLoadedMeasurements(Cxf3MeasurementFile* document);
    // M0, M1 and M2, in this order, as far as the first patch holds them.
    static Quvx::IlluminationModeList heldConditions(const Quvx::PatchList_t& patches);

    // The chart's flat patch list, which the patch grids draw.
    virtual Quvx::PatchList_t& patches();
    // Reference charts are drawn in their measured colours only.
    virtual bool referenceChart() const { return false; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgTestChartInfoUpdated();

protected:
    ChartReaderChartInfo m_chartReaderGeometry;

private:
    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
};
