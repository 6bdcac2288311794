#pragma once

#include "Patch.h"
#include "TestChartInfo.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class PrinterQAInfo;
class TestChartInfo;
class TestChartWrapper;

// The printer QA reference step model; it keeps the printer QA choice.
// The model made last is the application's model while it lives.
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

    // The control-wedge type that the patches measured (or laid out) for the
    // measuring device match; -1 when none does. The recognition itself is
    // registered by the printer QA side (its built-in wedge sets); without it
    // no chart counts as a wedge. The list is not changed.
    int identifyControlWedge(Quvx::PatchList_t& patches, const int& device);
    using WedgeRecognizer = std::function<int(Quvx::PatchList_t& patches, int device)>;
    static void setWedgeRecognizer(WedgeRecognizer recognizer);

    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    // The measured chart the reference is compared with.
    TestChartInfo* testChartInfo() const { return m_chart; }
    PrinterQAInfo* printerQAInfo() const { return m_qaInfo; }

    // The reference read from a measurement document.
    TestChartInfo& referenceChart() { return m_referenceChart; }
    // The reference's measurement condition; -1 for none.
    int selectedReferenceCondition() const { return m_selectedReferenceCondition; }
    void setSelectedReferenceCondition(int condition) { m_selectedReferenceCondition = condition; }

    // In printer QA: whether the chosen wedge is a Japan Color wedge, the
    // control strips (11 to 13) included with the flag, else the proof
    // wedges (14 and 15) only. False in every other workflow.
    bool isJapanColorWedge(bool includeControlStrips) const;
    // Names the patches of a Japan Color wedge (types 11 to 15) with their
    // patch numbers; the numbering is registered by the printer QA side's
    // wedge tables, without which the names stay as they are.
    static void nameJapanColorWedgePatches(Quvx::PatchList_t& patches, int wedgeType);
    using WedgePatchNamer = std::function<void(Quvx::PatchList_t& patches, int wedgeType)>;
    static void setJapanColorWedgePatchNamer(WedgePatchNamer namer);

    // True when every wedge patch not keyed in the hash has its CMYK target
    // among the reference's; each such wedge patch then takes copies of the
    // reference patch's measured values and the hash maps its index to the
    // reference index. Misses and refusals are logged.
    static bool mapWedgeToReference(Quvx::PatchList_t& wedge, Quvx::PatchList_t& reference,
                                    QHash<int, int>& mapping);

private:
    static ReferenceQASettingsModel* s_applicationModel;

    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
    PrinterQAInfo* m_qaInfo;
    TestChartInfo m_referenceChart;
    int m_selectedReferenceCondition = -1;
};
