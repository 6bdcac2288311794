#pragma once

#include "ChartReaderChartInfo.h"
#include "Patch.h"
#include "TestChartInfo.h"
#include "WorkflowTypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVector>

class Cxf3MeasurementFile;
class PrinterQAInfo;
class TestChartInfo;
class TestChartWrapper;

// The printer quality check: the control wedge the user prints and
// measures, laid out as a chart, the reference it is judged against, and the
// recognition of measured wedges. The model made last is the application's
// model while it lives.
class ReferenceQASettingsModel : public QObject
{
    Q_OBJECT
public:
    // The fewest wedge patches a reference can be checked with.
    static constexpr int MinimumWedgePatchCount = 46;
    // "Japan Color Proof Equip/Operation Coated: Ostrel", whose measured
    // charts of WedgeChartPatchCount patches hold the wedge patches too.
    static constexpr int JapanColorProofWedgeType = 15;
    static constexpr int WedgeChartPatchCount = 1679;

    ReferenceQASettingsModel(TestChartWrapper* chartWrapper, TestChartInfo* chart, PrinterQAInfo* qaInfo,
                             QObject* parent = nullptr);
    ~ReferenceQASettingsModel() override;

    // Null when there is none.
    static ReferenceQASettingsModel* applicationModel() { return s_applicationModel; }
    // The 1-based chart positions of the wedge patches, ascending.
    static const QList<int>& wedgeIndexList();

    // The printer QA record's control-wedge type; -1 without a record.
    int controlWedgeType() const;
    // The display name of the current type; empty for -1, 6 and 7.
    QString controlWedgeName() const;
    // In printer QA: whether the chosen wedge is a Japan Color wedge, the
    // control strips (11 to 13) included with the flag, else the proof
    // wedges (14 and 15) only. False in every other workflow.
    bool isJapanColorWedge(bool includeControlStrips) const;

    // The control-wedge type that the patches measured (or laid out) for the
    // measuring device match; -1 when none does. The list is not changed.
    int identifyControlWedge(Quvx::PatchList_t& patches, const int& device);
    // True when every wedge patch not keyed in the hash has its CMYK target
    // among the reference's; each such wedge patch then takes copies of the
    // reference patch's measured values and the hash maps its index to the
    // reference index. Misses and refusals are logged.
    static bool mapWedgeToReference(Quvx::PatchList_t& wedge, Quvx::PatchList_t& reference,
                                    QHash<int, int>& mapping);

    // Makes the type the current wedge and lays out its charts; keepDevice
    // leaves both charts' measuring device as it is.
    void setUpControlWedge(int type, bool keepDevice);
    // Maps the wedge onto the reference chart and remembers the file's name;
    // false, nothing changed, when the file is missing or a patch is not in
    // the reference.
    bool applyReferenceFile(const QString& path);
    // Loads an opened measurement file as the reference; false when it cannot.
    bool loadReferenceMeasurement(Cxf3MeasurementFile* file);
    void setSelectedMeasurementCondition(int condition);

    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    // The shared chart the printing and measuring steps work on.
    TestChartInfo* testChartInfo() const { return m_chart; }
    PrinterQAInfo* printerQAInfo() const { return m_qaInfo; }
    // The chosen wedge's layout and patches (CMYK).
    TestChartInfo& wedgeChart() { return m_wedgeChart; }
    // The reference read from a measurement document.
    TestChartInfo& referenceChart() { return m_referenceChart; }
    // The reference's measurement condition; -1 for none.
    int selectedReferenceCondition() const { return m_selectedReferenceCondition; }
    // Also the reference chart's selected condition.
    void setSelectedReferenceCondition(int condition);
    // After the condition-mismatch dialog changed a data set's condition:
    // the reference, the measured chart and the report's data sets take the
    // workflow's conditions. Nothing otherwise.
    void takeWorkflowConditions();

    // The built-in reference targets (four values a patch; empty when the
    // resource could not be read) and the chart-reader geometries.
    const QVector<double>& tc2011Targets() const { return m_tc2011Targets; }
    const QVector<double>& it874Targets() const { return m_it874Targets; }
    const QVector<double>& p2p25Targets() const { return m_p2p25Targets; }
    const ChartReaderChartInfo& tc2011Geometry() const { return m_tc2011Geometry; }
    const ChartReaderChartInfo& p2p25Geometry() const { return m_p2p25Geometry; }
    // The type's target list, built from its table; empty for an absent set.
    Quvx::PatchList_t wedgeTargets(int type) const;

public slots:
    void onControlWedgeMeasurementDropped(int type, Quvx::PatchList_t& patches);
    void onPrinterQAInfoChanged();

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgQAReferenceFileSelected(TestChartInfo chart);
    void sgReferenceChartNameChanged(QString name);
    void sgResetReferenceChart();
    void sgUpdateView();

private:
    void loadBuiltInReferences();
    void setDevice(int device, bool keepDevice, bool clearLegacy);
    void handGeometry(const ChartReaderChartInfo& geometry);
    void layOutGrid(Quvx::PatchList_t& patches, int rows, int columns);
    void layOutThreeRows(Quvx::PatchList_t& patches);
    void layOutPage(int type, Quvx::PatchList_t& patches);
    bool found(Quvx::PatchList_t& patches, Quvx::PatchList_t reference) const;

    static ReferenceQASettingsModel* s_applicationModel;

    QVector<double> m_tc2011Targets;
    QVector<double> m_it874Targets;
    QVector<double> m_p2p25Targets;
    ChartReaderChartInfo m_p2p25Geometry;
    ChartReaderChartInfo m_tc2011Geometry;
    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
    TestChartInfo m_wedgeChart;
    TestChartInfo m_referenceChart;
    PrinterQAInfo* m_qaInfo;
    int m_selectedReferenceCondition = -1;
};

// Same CMYK target order in both lists of 72 patches, values exactly equal.
bool sameTargetsInOrder(Quvx::PatchList_t& wedge, Quvx::PatchList_t& reference);
