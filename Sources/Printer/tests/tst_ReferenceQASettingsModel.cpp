/*
 * Checks how a measured control wedge is recognised, laid out and matched against a reference. The
 * helpers at the top build patch lists, either synthetic ones whose L* equals the target number or
 * real ones from the wedge tables, and the tests feed these to ReferenceQASettingsModel. The model
 * works on a PrinterQAInfo record and a shared TestChartInfo owned by the test, so results are
 * read back from those as well as from the model. Matching is tested through the static
 * mapWedgeToReference, which needs no model. The workflow type, the shared measurement model and
 * the main log are global, so tests set or snapshot them themselves.
 */
#include "CmykColorValue.h"
#include "ControlWedgeNames.h"
#include "JapanColorTables.h"
#include "JapanColorWedges.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "MeasurementModel.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "RgbColorValue.h"
#include "TestEnvironment.h"
#include "WedgeTables.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

namespace {

using Quvx::Patch;
using Quvx::PatchList_t;

// Patch n of a wedge: a CMYK target unique to n.
QVector<double> cmykOf(int n)
{
    // The integer division comes before the conversion to double, so n = 47 gives {70, 40, 5, 0}.
    // Two different numbers differ by at least 10 in C or M, far more than the offsets the tests
    // add, so a shifted target cannot land on a neighbour. Beyond n = 109 the M value would exceed
    // 100.
    return {double(n % 10) * 10, double(n / 10) * 10, 5, 0};
}

Patch targetPatch(const QVector<double>& cmyk)
{
    Patch patch;
    patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
    return patch;
}

// A reference patch of target n measured in M0 and M2 (L* tells n apart).
Patch referencePatch(int n)
{
    Patch patch = targetPatch(cmykOf(n));
    // Both conditions carry the same L*, so a check through measuredL shows that a measurement
    // arrived for a condition, not that M0 and M2 were kept apart.
    patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(double(n), 1, 2));
    patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(double(n), 3, 4));
    return patch;
}

// Has a target but no CMYK one, which is what makes mapWedgeToReference give up at that patch.
Patch rgbPatch()
{
    Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{10, 20, 30}));
    return patch;
}

// Patch i has target i, so a list index can be used directly as the expected L* after matching.
PatchList_t wedgeOf(int count)
{
    PatchList_t wedge;
    for (int n = 0; n < count; ++n)
        wedge.append(targetPatch(cmykOf(n)));
    return wedge;
}

// References 0 to count-1, in reverse order.
PatchList_t referenceOf(int count)
{
    PatchList_t reference;
    // The reversal makes index and target number differ: target n sits at count - 1 - n, so in a
    // reference of 60 target 7 is at index 52. A match by position instead of by colour would show
    // up at once.
    for (int n = count - 1; n >= 0; --n)
        reference.append(referencePatch(n));
    return reference;
}

// Returns the first Lab coordinate, or -1 if the patch has no measurement for the condition or
// none in Lab. The references use L* values from 0 upwards, so -1 cannot be mistaken for a carried
// value.
double measuredL(const Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* lab = nullptr;
    // The order matters: measured is only dereferenced once measuredColor has reported success.
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Lab, lab))
        return -1;
    return lab->coordinates().value(0);
}

// Gives an empty vector when the patch has no CMYK target, so a comparison with four expected
// values fails instead of reading a null pointer.
QVector<double> targetOf(const Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    return patch.targetColor(kQuvColorSpace_CMYK, value) ? value->coordinates() : QVector<double>();
}

PatchList_t tableWedge(const char* resource)
{
    PatchList_t wedge;
    for (const QVector<double>& cmyk : WedgeTables::cmykTable(QString::fromLatin1(resource)))
        wedge.append(targetPatch(cmyk));
    return wedge;
}

// Only for types 11, 12 and 13. The table function returns a null pointer for the other types
// tried in japanColorStripTables, and 54 patches are read from it here unchecked.
PatchList_t stripWedge(int type)
{
    PatchList_t wedge;
    patchesFromCmykTable(japanColorStripCmykValues(type), 54, wedge);
    return wedge;
}

// The proof chart as the chart reader hands it on: its 1679 positions
// without the five empty ones.
PatchList_t proofReaderWedge()
{
    PatchList_t reader;
    japanColorProofReaderPatches(reader);
    // Counts down from the last index, 1678, so that removing a patch shifts only positions that
    // have already been visited. The blank positions count from 1, hence the i + 1.
    for (int i = JapanColorWedges::ProofPatchCount + 4; i >= 0; --i) {
        if (japanColorProofBlankPositions.contains(i + 1))
            reader.removeAt(i);
    }
    return reader;
}

PatchList_t proofTableWedge()
{
    PatchList_t table;
    japanColorProofTablePatches(table);
    return table;
}

// Takes four numbers per patch, so 216 values become 54 patches. The integer division ignores an
// incomplete last group.
PatchList_t flatWedge(const QVector<double>& targets)
{
    PatchList_t wedge;
    patchesFromCmykTable(targets.constData(), targets.size() / 4, wedge);
    return wedge;
}

// A wedge of every one of the list's patches and more of its first ones, up to count.
PatchList_t repeatedUpTo(PatchList_t wedge, int count)
{
    // Copies from the front while the list grows: 46 patches brought up to 54 get the first 8 once
    // more. The wedge must not be empty, since at(0) is read on the first pass. It is passed by
    // value, so the caller's list keeps its length.
    for (int i = 0; wedge.size() < count; ++i)
        wedge.append(wedge.at(i));
    return wedge;
}

// Records the geometry handed to the measurement model.
class GeometryRecorder : public MeasurementModel
{
public:
    using MeasurementModel::MeasurementModel;
    // Notes each geometry in call order and then passes it to the base class, so the model still
    // behaves as it would without the recorder.
    void storeChartReaderChartInfo(const ChartReaderChartInfo& info) override
    {
        handed.append(info);
        MeasurementModel::storeChartReaderChartInfo(info);
    }
    QList<ChartReaderChartInfo> handed;
};

}

// Qt Test runs the private slots as tests, with initTestCase first. A slot whose name ends in
// _data supplies the rows for the slot of the same name without the suffix, which then runs once
// per row and reads the columns with QFETCH.
class tst_ReferenceQASettingsModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the compiled-in resources explicitly, because those linked from a static
        // library are not registered by themselves. The wedge tables are read from resource paths,
        // so this has to happen before the other tests.
        Q_INIT_RESOURCE(palimor);
    }

    void japanColorStripTables()
    {
        const double* strip = japanColorStripCmykValues(13);
        QVERIFY(strip);
        QCOMPARE(QVector<double>(strip, strip + 4), (QVector<double>{100, 0, 0, 0}));
        // Four values per patch, so patch 53, the last of 54, starts at offset 212.
        QCOMPARE(QVector<double>(strip + 53 * 4, strip + 54 * 4), (QVector<double>{0, 0, 0, 0}));
        QCOMPARE(japanColorStripPatchNumbers(13).first(), 73);
        QCOMPARE(japanColorStripPatchNumbers(13).last(), 1);
        for (int type : {11, 12}) {
            const double* pairs = japanColorStripCmykValues(type);
            QVERIFY(pairs);
            QCOMPARE(QVector<double>(pairs + 4, pairs + 8), (QVector<double>{0, 100, 100, 0}));
            QCOMPARE(japanColorStripPatchNumbers(type).at(1), 657);
        }
        // Other types have no colour values but still get a number list, that of type 11. A caller
        // therefore has to use the null pointer, not the numbers, to tell whether a type is a
        // strip.
        for (int type : {-1, 0, 10, 14, 15, 16}) {
            QVERIFY(!japanColorStripCmykValues(type));
            QCOMPARE(japanColorStripPatchNumbers(type), japanColorStripPatchNumbers(11));
        }
        QVector<int> numbers = japanColorStripPatchNumbers(13);
        // Sorting brings equal numbers next to each other, so adjacent_find reaching the end
        // proves that no sample number is used twice.
        std::sort(numbers.begin(), numbers.end());
        QVERIFY(std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end());
    }

    void japanColorProofTables()
    {
        const QVector<int>& reader = japanColorProofChartReaderReferenceNumbers();
        const QVector<int>& table = japanColorProofTableReferenceNumbers();
        // The reader order has five more entries than the table order, 1679 against 1674: the
        // blank positions, which are checked below to hold 0.
        QCOMPARE(reader.size(), 1679);
        QCOMPARE(table.size(), 1674);
        QCOMPARE(reader.mid(0, 12), (QVector<int>{722, 1410, 873, 427, 579, 1453, 938, 672, 1251, 366, 224, 508}));
        QCOMPARE(reader.at(647), 1);
        QCOMPARE(reader.at(856), 1367);
        QCOMPARE(table.mid(0, 6), (QVector<int>{1100, 331, 1383, 66, 1198, 1572}));
        for (int blank : japanColorProofBlankPositions)
            QCOMPARE(reader.at(blank - 1), 0);
        // Sorted, the table order must read 1, 2, 3 up to 1674, which proves that each sample
        // occurs exactly once.
        QVector<int> samples = table;
        std::sort(samples.begin(), samples.end());
        for (int i = 0; i < samples.size(); ++i)
            QCOMPARE(samples.at(i), i + 1);
        PatchList_t readerPatches;
        japanColorProofReaderPatches(readerPatches);
        QCOMPARE(targetOf(readerPatches.first()), (QVector<double>{100, 10, 100, 0}));
        QCOMPARE(targetOf(readerPatches.last()), (QVector<double>{0, 0, 0, 3}));
        const PatchList_t tablePatches = proofTableWedge();
        QCOMPARE(targetOf(tablePatches.first()), (QVector<double>{0, 100, 20, 60}));
        QCOMPARE(targetOf(tablePatches.last()), (QVector<double>{0, 0, 0, 0}));

        // A table that cannot be read leaves the chart without patches, and says so.
        QCOMPARE(JapanColorTablesDetail::proofChartPatchCount(QStringLiteral(":/text/japancolor_proof_cmyk.txt")), 1674);
        // The log keeps what was written earlier, so its length is remembered and only the text
        // after it is searched. An older message then cannot satisfy the check. Other tests here
        // do the same.
        const QString before = PalimorTest::mainLogText();
        QCOMPARE(JapanColorTablesDetail::proofChartPatchCount(QStringLiteral(":/text/none.txt")), 0);
        QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(
            QStringLiteral("The Japan Color proof table :/text/none.txt could not be read")));
    }

    // Each row names a wedge that recognition() builds, the device numbers to try it with and the
    // type expected for all of them. A type of -1 means that the wedge is not recognised.
    void recognition_data()
    {
        QTest::addColumn<QString>("wedge");
        QTest::addColumn<QList<int>>("devices");
        QTest::addColumn<int>("type");
        const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("2009 set") << "2009" << all << 0;
        // For the strips the device decides, not the layout the patches came from: each of the
        // three layouts gives 11 with devices 0 and 1, 12 with 2 and 3, and 13 with 5.
        for (const QString& strip : {QStringLiteral("strip 11"), QStringLiteral("strip 12"), QStringLiteral("strip 13")}) {
            QTest::newRow(qPrintable(strip + ", hand-held")) << strip << QList<int>{0, 1} << 11;
            QTest::newRow(qPrintable(strip + ", table")) << strip << QList<int>{2, 3} << 12;
            QTest::newRow(qPrintable(strip + ", chart reader")) << strip << QList<int>{5} << 13;
            QTest::newRow(qPrintable(strip + ", other devices")) << strip << QList<int>{4, 6, 7, 8} << -1;
        }
        QTest::newRow("72 in LFP order") << "lfp" << all << 10;
        QTest::newRow("72 in AED order") << "aed" << all << 8;
        // Only the LFP order gives type 10. The same 72 targets in an order that is neither LFP
        // nor AED fall back to 8, so a reversed AED wedge is still an AED.
        QTest::newRow("72 in another order") << "aed reversed" << all << 8;
        QTest::newRow("2013 set, hand-held and tables") << "2013" << QList<int>{0, 1, 2, 3} << 1;
        QTest::newRow("2013 set, compatibility mode") << "2013" << QList<int>{4} << -1;
        QTest::newRow("2013 set, chart readers") << "2013" << QList<int>{5, 6, 7, 8} << 2;
        QTest::newRow("proof, table order") << "proof table" << QList<int>{2, 3, 4} << 14;
        QTest::newRow("proof, chart-reader order") << "proof reader" << QList<int>{5, 6, 7, 8} << 15;
        QTest::newRow("proof, hand-held") << "proof table" << QList<int>{0, 1} << -1;
        QTest::newRow("46 values") << "46" << all << 6;
        // The number of patches separates types 6 and 7: the same 46 targets count as 7 once
        // repetition brings the list to 54.
        QTest::newRow("54 made of the 46 values") << "54 of 46" << QList<int>{0, 5} << 7;
        QTest::newRow("45 values") << "45" << all << -1;
        QTest::newRow("TC2011") << "tc2011" << QList<int>{5} << 3;
        QTest::newRow("IT8.7/4") << "it874" << QList<int>{5} << 4;
        QTest::newRow("P2P25Xa") << "p2p25" << QList<int>{5} << 5;
        // Every patch is still one of the set's.
        QTest::newRow("2009 set with a duplicated patch") << "2009 duplicate" << all << 0;
        // The extra patch repeats one of the set's own targets, so it is the count of 55 instead
        // of 54 that rules the wedge out.
        QTest::newRow("2009 set and one patch more") << "2009 extra" << all << -1;
        // The tolerance excludes its limit: a difference of 0.1 in one channel is already a
        // mismatch, while 0.09 still matches.
        QTest::newRow("2009 set, one target 0.1 off") << "2009 off 0.1" << all << -1;
        QTest::newRow("2009 set, one target 0.09 off") << "2009 off 0.09" << all << 0;
    }

    void recognition()
    {
        QFETCH(QString, wedge);
        QFETCH(QList<int>, devices);
        QFETCH(int, type);
        PrinterQAInfo qa;
        TestChartInfo chart;
        ReferenceQASettingsModel model(nullptr, &chart, &qa);
        // Holds functions instead of finished lists so that a row builds only the wedge it names.
        // Three of them take their targets from the model, which must therefore be declared before
        // the map.
        QMap<QString, std::function<PatchList_t()>> lists{
            {"2009", [] { return tableWedge(WedgeTables::IdeAlliance2009Resource); }},
            {"2013", [] { return tableWedge(WedgeTables::IdeAlliance2013Resource); }},
            {"strip 11", [] { return stripWedge(11); }},
            {"strip 12", [] { return stripWedge(12); }},
            {"strip 13", [] { return stripWedge(13); }},
            {"lfp", [] { return tableWedge(WedgeTables::MediaWedgeV3LfpResource); }},
            {"aed", [] { return tableWedge(WedgeTables::MediaWedgeV3AedResource); }},
            {"aed reversed", [] {
                 PatchList_t list = tableWedge(WedgeTables::MediaWedgeV3AedResource);
                 std::reverse(list.begin(), list.end());
                 return list;
             }},
            {"proof table", [] { return proofTableWedge(); }},
            {"proof reader", [] { return proofReaderWedge(); }},
            {"46", [] { return tableWedge(WedgeTables::MediaWedgeV2SecondResource); }},
            {"54 of 46", [] { return repeatedUpTo(tableWedge(WedgeTables::MediaWedgeV2FirstResource), 54); }},
            {"45", [] { return tableWedge(WedgeTables::MediaWedgeV2FirstResource).mid(0, 45); }},
            {"tc2011", [&model] { return flatWedge(model.tc2011Targets()); }},
            {"it874", [&model] { return flatWedge(model.it874Targets()); }},
            {"p2p25", [&model] { return flatWedge(model.p2p25Targets()); }},
            {"2009 duplicate", [] {
                 PatchList_t list = tableWedge(WedgeTables::IdeAlliance2009Resource);
                 // Overwrites one patch with its neighbour. The count stays at 54 and one target
                 // of the set is now absent, yet the row expects type 0.
                 list[10] = list.at(11);
                 return list;
             }},
            {"2009 extra", [] { return repeatedUpTo(tableWedge(WedgeTables::IdeAlliance2009Resource), 55); }},
            {"2009 off 0.1", [] {
                 PatchList_t list = tableWedge(WedgeTables::IdeAlliance2009Resource);
                 list[7] = targetPatch({10, 0.1, 0, 0});
                 return list;
             }},
            {"2009 off 0.09", [] {
                 PatchList_t list = tableWedge(WedgeTables::IdeAlliance2009Resource);
                 list[7] = targetPatch({10, 0.09, 0, 0});
                 return list;
             }},
        };
        // A row name without an entry in the map yields an empty function, and calling that
        // throws. A new row with a new wedge name needs an entry here too.
        PatchList_t patches = lists.value(wedge)();
        QVERIFY(!patches.isEmpty());
        // The same list goes through recognition once per device, so the first target is kept to
        // show afterwards that the calls neither reordered the patches nor attached measurements.
        const QVector<double> firstTarget = targetOf(patches.first());
        for (int device : devices) {
            QCOMPARE(model.identifyControlWedge(patches, device), type);
        }
        QCOMPARE(targetOf(patches.first()), firstTarget);
        QVERIFY(patches.first().measuredColors().isEmpty());
    }

    void matchingCarriesTheReferenceValuesWithinTolerance_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("matched");
        QTest::newRow("exact") << 0.0 << true;
        QTest::newRow("0.09 off") << 0.09 << true;
        QTest::newRow("0.1 off") << 0.1 << false;
        QTest::newRow("0.5 off") << 0.5 << false;
    }

    void matchingCarriesTheReferenceValuesWithinTolerance()
    {
        QFETCH(double, offset);
        QFETCH(bool, matched);
        PatchList_t wedge = wedgeOf(50);
        QVector<double> shifted = cmykOf(7);
        // Target 7 is {70, 0, 5, 0}, so an offset of 0.09 makes it {70, 0.09, 5, 0}. The nearest
        // other target in that direction is {70, 10, 5, 0}, so a failed match cannot be hidden by
        // a wrong one.
        shifted[1] += offset;
        wedge[7] = targetPatch(shifted);
        PatchList_t reference = referenceOf(50);
        QHash<int, int> mapping;
        QCOMPARE(ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping), matched);
        QCOMPARE(measuredL(wedge.at(7), ILLUMINATION_M2), matched ? 7.0 : -1.0);
        // Patch 8 must get its values whether or not patch 7 matched: one missing target makes the
        // result false but does not stop the rest.
        QCOMPARE(measuredL(wedge.at(8), ILLUMINATION_M0), 8.0);
    }

    // withStrips is the answer expected when the strips 11 to 13 count as Japan Color wedges,
    // proofOnly the one when only the proof charts 14 and 15 do. Outside printer QA both are
    // false, whatever the wedge type.
    void japanColorWedgeByWorkflow_data()
    {
        QTest::addColumn<int>("workflow");
        QTest::addColumn<int>("wedgeType");
        QTest::addColumn<bool>("withStrips");
        QTest::addColumn<bool>("proofOnly");
        const int qa = int(eWorkflowType::PrinterQA);
        QTest::newRow("strip in printer QA") << qa << 13 << true << false;
        QTest::newRow("proof in printer QA") << qa << 14 << true << true;
        QTest::newRow("proof 15 in printer QA") << qa << 15 << true << true;
        QTest::newRow("strip 11 in printer QA") << qa << 11 << true << false;
        QTest::newRow("Media Wedge in printer QA") << qa << 10 << false << false;
        QTest::newRow("none in printer QA") << qa << -1 << false << false;
        QTest::newRow("strip in chart measuring") << int(eWorkflowType::MeasureChart) << 13 << false << false;
        QTest::newRow("proof in chart measuring") << int(eWorkflowType::MeasureChart) << 15 << false << false;
    }

    void japanColorWedgeByWorkflow()
    {
        QFETCH(int, workflow);
        QFETCH(int, wedgeType);
        QFETCH(bool, withStrips);
        QFETCH(bool, proofOnly);
        // Set through a static call, so it is not tied to this model. It has to come before the
        // questions below, whose answers depend on it.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), 1);
        PrinterQAInfo qa;
        qa.controlWedgeType = wedgeType;
        ReferenceQASettingsModel model(nullptr, nullptr, &qa);
        QCOMPARE(model.isJapanColorWedge(true), withStrips);
        QCOMPARE(model.isJapanColorWedge(false), proofOnly);
    }

    void resetLeavesNoWedge()
    {
        PrinterQAInfo qa;
        ReferenceQASettingsModel model(nullptr, nullptr, &qa);
        // Changed after the model was built on purpose: the model has to read the record at each
        // call and not keep the type it saw at construction.
        qa.controlWedgeType = 8;
        QCOMPARE(model.controlWedgeName(), QStringLiteral("Ugra/Fogra Media Wedge CMYK V3 AED"));
        qa.reset();
        QCOMPARE(model.controlWedgeType(), -1);
        QVERIFY(model.controlWedgeName().isEmpty());
    }

    // The columns give the patch count, device, grid and paper orientation expected for each type.
    // Rows times columns times pages must hold all patches: type 13 has 5 x 11 = 55 places for 54,
    // type 14 has 2 x 27 x 31 = 1674 for 1674, and type 15 has 2 x 35 x 24 = 1680 for 1679.
    void setUpLaysOutEveryWedge_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("orientation");
        QTest::newRow("0") << 0 << 54 << 0 << 2 << 27 << 1;
        QTest::newRow("1") << 1 << 84 << 0 << 3 << 28 << 1;
        QTest::newRow("2") << 2 << 84 << 5 << 3 << 28 << 1;
        QTest::newRow("3") << 3 << 1650 << 5 << 50 << 33 << 1;
        QTest::newRow("4") << 4 << 1617 << 5 << 49 << 33 << 1;
        QTest::newRow("5") << 5 << 300 << 5 << 25 << 12 << 1;
        QTest::newRow("8") << 8 << 72 << 0 << 3 << 24 << 1;
        QTest::newRow("9") << 9 << 72 << 0 << 3 << 24 << 1;
        QTest::newRow("10") << 10 << 72 << 0 << 6 << 12 << 1;
        QTest::newRow("11") << 11 << 54 << 0 << 2 << 27 << 1;
        QTest::newRow("12") << 12 << 54 << 2 << 2 << 27 << 1;
        QTest::newRow("13") << 13 << 54 << 5 << 5 << 11 << 0;
        QTest::newRow("14") << 14 << 1674 << 2 << 27 << 31 << 1;
        QTest::newRow("15") << 15 << 1679 << 5 << 35 << 24 << 0;
    }

    void setUpLaysOutEveryWedge()
    {
        QFETCH(int, type);
        QFETCH(int, patches);
        QFETCH(int, device);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, orientation);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        PrinterQAInfo qa;
        qa.referenceFileName = QStringLiteral("old.mxf");
        // Leftovers from an earlier wedge, here, in the reference chart and as device 7 in the
        // shared chart, so that the checks below prove they were cleared or replaced and were not
        // merely empty from the start.
        qa.referencePatches = referenceOf(3);
        TestChartInfo shared;
        shared.setMeasurementDevice(7);
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        model.referenceChart().setPatches(referenceOf(3), QStringLiteral("Core"));
        // Connected after the reference chart is filled, so only signals from the set-up itself
        // are counted.
        QSignalSpy reset(&model, &ReferenceQASettingsModel::sgResetReferenceChart);
        model.setUpControlWedge(type, false);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(qa.controlWedgeType, type);
        QVERIFY(qa.referencePatches.isEmpty());
        QCOMPARE(model.referenceChart().patchCount(), 0);
        QCOMPARE(model.wedgeChart().patchCount(), patches);
        QCOMPARE(shared.patchCount(), patches);
        QCOMPARE(model.wedgeChart().measurementDevice(), device);
        QCOMPARE(shared.measurementDevice(), device);
        QCOMPARE(model.wedgeChart().numberOfRows(), rows);
        QCOMPARE(shared.numberOfColumns(), columns);
        QCOMPARE(shared.paperOrientation(), orientation);
        QCOMPARE(model.wedgeChart().colorSpace, 1);
        QCOMPARE(shared.numberOfPages(), type >= 14 ? 2 : 1);
        if (type >= 11) {
            const QString first = model.wedgeChart().patchesRef().first().location.sampleName;
            // The first sample name is the first entry of the matching number table: 1100 for the
            // proof chart in table order, 722 in chart-reader order and 73 for each of the strips.
            QCOMPARE(first, QString::number(type == 13 ? 73 : type == 14 ? 1100 : type == 15 ? 722 : 73));
        }
        // Every laid-out patch sits in the chart's grid.
        for (const Patch& patch : model.wedgeChart().patchesRef()) {
            // Rows and columns count from 0, while pages, checked further down, count from 1.
            QVERIFY(patch.location.row >= 0 && patch.location.row < rows);
            QVERIFY(patch.location.column >= 0 && patch.location.column < columns);
        }
        // Each patch has a place of its own, in the wedge and in the chart
        // the reading fills: the report tells it for the patch under the pointer.
        const TestChartInfo& wedge = model.wedgeChart();
        const TestChartInfo& read = shared;
        for (const TestChartInfo* laidOut : {&wedge, &read}) {
            // A set drops repeated places, so fewer entries than patches means that two patches
            // share one. The page has to be part of the key, since the two pages of a proof chart
            // use the same rows and columns.
            std::set<std::tuple<int, int, int>> places;
            for (const Patch& patch : laidOut->patchesRef()) {
                QVERIFY(patch.location.page >= 1);
                places.insert({patch.location.page, patch.location.row, patch.location.column});
            }
            QCOMPARE(int(places.size()), patches);
        }
        // The laid-out wedge is recognised as its own type with its device.
        if (type != 9 && type != 14 && type != 15)
            QCOMPARE(model.identifyControlWedge(model.wedgeChart().patchesRef(), device), type);
    }

    void setUpKeepsTheDeviceOfARestoredWedge()
    {
        PrinterQAInfo qa;
        TestChartInfo shared;
        shared.setMeasurementDevice(7);
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        model.wedgeChart().setMeasurementDevice(6);
        // With true, for a restored wedge, the shared chart keeps its device 7. With false the
        // same wedge type imposes its own device, 5, on both charts.
        model.setUpControlWedge(13, true);
        QCOMPARE(shared.measurementDevice(), 7);
        model.setUpControlWedge(13, false);
        QCOMPARE(shared.measurementDevice(), 5);
        QCOMPARE(model.wedgeChart().measurementDevice(), 5);
    }

    void setUpHandsTheChartReaderGeometry()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterQA);
        QVERIFY(workflow);
        TestChartInfo measured;
        GeometryRecorder recorder(&measured, nullptr);
        WorkFlow::setSharedMeasurementModel(&recorder);
        if (workflow->measurementModel() != &recorder)
            QSKIP("the printer QA workflow keeps a measurement model of its own");
        PrinterQAInfo qa;
        TestChartInfo shared;
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        model.setUpControlWedge(3, false);
        model.setUpControlWedge(4, false);
        // Type 3 is set up again after type 4 to show that the geometry follows the current wedge:
        // the rows handed over must go 50, 49, 50.
        model.setUpControlWedge(3, false);
        model.setUpControlWedge(5, false);
        // Withdrawn before the comparisons, because a failing QCOMPARE returns from the test at
        // once and would leave the shared pointer on a recorder that no longer exists.
        WorkFlow::setSharedMeasurementModel(nullptr);
        QCOMPARE(recorder.handed.size(), 4);
        QCOMPARE(recorder.handed.at(0).numberOfRows, 50);
        QCOMPARE(recorder.handed.at(1).numberOfRows, 49);
        QCOMPARE(recorder.handed.at(2).numberOfRows, 50);
        const ChartReaderChartInfo& tc2011 = recorder.handed.at(0);
        QCOMPARE(tc2011.numberOfColumns, 33);
        QCOMPARE(tc2011.chartSizeX, 221.0f);
        QCOMPARE(tc2011.markersDistance, 209.0f);
        QCOMPARE(tc2011.markerPatchDistance, 8.5f);
        const ChartReaderChartInfo& p2p = recorder.handed.at(3);
        QCOMPARE(p2p.numberOfRows, 25);
        QCOMPARE(p2p.numberOfColumns, 12);
        // QCOMPARE compares floating-point values with a small relative tolerance. The f suffix
        // keeps both sides of the same type.
        QCOMPARE(p2p.patchSizeX, 7.5f);
        QCOMPARE(p2p.patchSizeY, 9.0f);
        QCOMPARE(p2p.barSizeX, 90.0f);
        QCOMPARE(p2p.distBarToFirstLine, 17.5f);
        QCOMPARE(p2p.markersDistance, 120.0f);
        QCOMPARE(p2p.markerPatchDistance, 18.5f);
        QCOMPARE(p2p.distancePaperEdgeToBar, 34.8f);
        QCOMPARE(p2p.chartSizeX, 132.6f);
    }

    // First drops a wedge of the type already set, which must keep the reference, and then one of
    // another type, which must discard it.
    void droppedWedges()
    {
        PrinterQAInfo qa;
        TestChartInfo shared;
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        model.setUpControlWedge(8, false);
        const QString folder = WorkspaceUtilities::referenceMeasurementsFolder(1);
        QVERIFY(!folder.isEmpty());
        // The name is appended directly, so the folder path has to end with a separator. The file
        // may stay empty: it only has to exist, since the reference patches are put into the model
        // by hand below.
        QFile file(folder + QStringLiteral("ref.mxf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The reference holds the wedge's targets, measured.
        PatchList_t reference;
        for (const Patch& patch : model.wedgeChart().patchesRef()) {
            Patch measured = patch;
            measured.addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(50, 1, 2));
            reference.append(measured);
        }
        model.referenceChart().setPatches(reference, QStringLiteral("Core"));
        QVERIFY(model.applyReferenceFile(folder + QStringLiteral("ref.mxf")));
        QCOMPARE(qa.referenceFileName, QStringLiteral("ref.mxf"));

        // Both spies start after the reference has been applied, so they count only what the two
        // drops emit.
        QSignalSpy names(&model, &ReferenceQASettingsModel::sgReferenceChartNameChanged);
        QSignalSpy steps(&model, &ReferenceQASettingsModel::sgWorkflowStepSetGreen);
        PatchList_t again = tableWedge(WedgeTables::MediaWedgeV3AedResource);
        std::reverse(again.begin(), again.end());
        // The reversed list is still a type 8 wedge, so the reference name stays and no name
        // change is signalled. The dropped patches have no measurements of their own, so the 50
        // read from the wedge chart comes from the reference.
        model.onControlWedgeMeasurementDropped(8, again);
        QCOMPARE(qa.referenceFileName, QStringLiteral("ref.mxf"));
        QCOMPARE(names.count(), 0);
        QCOMPARE(measuredL(model.wedgeChart().patchesRef().first(), ILLUMINATION_M0), 50.0);

        PatchList_t other = tableWedge(WedgeTables::MediaWedgeV3LfpResource);
        // Type 10 does not fit a reference made for type 8, so its file name and patches go. One
        // name signal with an empty text is expected, and one step signal whose second argument is
        // false.
        model.onControlWedgeMeasurementDropped(10, other);
        QCOMPARE(qa.controlWedgeType, 10);
        QVERIFY(qa.referenceFileName.isEmpty());
        QCOMPARE(model.referenceChart().patchCount(), 0);
        QCOMPARE(names.count(), 1);
        QVERIFY(names.first().first().toString().isEmpty());
        QCOMPARE(steps.count(), 1);
        QCOMPARE(steps.first().at(1).toBool(), false);
    }

    // The Media Wedge V3 ED holds the AED's targets in the AED's order:
    // read into a record that names no wedge (a new workflow), the ED's
    // readings are the AED, with every device.
    void edReadingsInANewWorkflowAreTheAed()
    {
        PrinterQAInfo qa;
        TestChartInfo shared;
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        model.setUpControlWedge(9, false);
        PatchList_t ed = model.wedgeChart().patchesRef();
        QCOMPARE(ed.size(), 72);
        PatchList_t aed = tableWedge(WedgeTables::MediaWedgeV3AedResource);
        // Secures the premise of the test: if the two tables ever differed, the expected type 8
        // below would no longer follow.
        QVERIFY(sameTargetsInOrder(ed, aed));
        for (int device = 0; device <= 8; ++device) {
            // A fresh copy for each device, so one recognition cannot influence the next.
            PatchList_t readings = ed;
            QCOMPARE(model.identifyControlWedge(readings, device), 8);
        }
        // The set-up left type 9 in the record. Without the reset the drop would meet a record
        // that already names the ED, not that of a new workflow.
        qa.reset();
        PatchList_t readings = ed;
        model.onControlWedgeMeasurementDropped(model.identifyControlWedge(readings, 1), readings);
        QCOMPARE(qa.controlWedgeType, 8);
        QCOMPARE(model.controlWedgeName(), controlWedgeNames().value(8));
    }

    void aMissingReferenceFileChangesNothing()
    {
        PrinterQAInfo qa;
        TestChartInfo shared;
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        model.setUpControlWedge(0, false);
        // A path that does not exist is refused with false, and the record must not take over the
        // name.
        QVERIFY(!model.applyReferenceFile(QStringLiteral("/no/such/ref.mxf")));
        QVERIFY(qa.referenceFileName.isEmpty());
    }
    // An empty text in the last column means that the refusal must log nothing. Keyed positions do
    // not count towards the size: 47 patches with 2 keyed leave 45, one short of the minimum of
    // 46, and the message states the 45.
    void refusals_data()
    {
        QTest::addColumn<int>("wedgeSize");
        QTest::addColumn<int>("referenceSize");
        QTest::addColumn<int>("presetKeys");
        QTest::addColumn<QString>("logged");
        QTest::newRow("empty wedge") << 0 << 60 << 0 << QString();
        QTest::newRow("empty reference") << 60 << 0 << 0 << QString();
        QTest::newRow("45 patches")
            << 45 << 60 << 0 << QStringLiteral("Control wedge (45 patches) is smaller than the minimum required (46 patches).");
        QTest::newRow("47 patches, 2 keyed")
            << 47 << 60 << 2 << QStringLiteral("Control wedge (45 patches) is smaller than the minimum required (46 patches).");
    }

    void refusals()
    {
        QFETCH(int, wedgeSize);
        QFETCH(int, referenceSize);
        QFETCH(int, presetKeys);
        QFETCH(QString, logged);
        PatchList_t wedge = wedgeOf(wedgeSize);
        PatchList_t reference = referenceOf(referenceSize);
        QHash<int, int> mapping;
        // A key already in the mapping marks a wedge position as dealt with, and the value -1 says
        // that it has no reference patch.
        for (int i = 0; i < presetKeys; ++i)
            mapping.insert(i, -1);
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        // A refusal must add nothing to the mapping, so it still has just the preset keys.
        QCOMPARE(mapping.size(), presetKeys);
        const QString added = PalimorTest::mainLogText().mid(before.size());
        if (logged.isEmpty())
            QVERIFY(added.isEmpty());
        else
            QVERIFY2(added.contains(logged), qPrintable(added));
    }

    void everyTargetFoundTakesTheReferenceMeasurements()
    {
        // 46 is the smallest wedge that is accepted, one more than the size refused in refusals().
        PatchList_t wedge = wedgeOf(46);
        PatchList_t reference = referenceOf(60);
        QHash<int, int> mapping;
        QVERIFY(ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        QCOMPARE(mapping.size(), 46);
        for (int i = 0; i < wedge.size(); ++i) {
            // Wedge patch i is target i, which the reversed reference of 60 holds at 59 - i: patch
            // 0 maps to 59 and patch 45 to 14.
            QCOMPARE(mapping.value(i), 59 - i);
            QCOMPARE(measuredL(wedge.at(i), ILLUMINATION_M0), double(i));
            QCOMPARE(measuredL(wedge.at(i), ILLUMINATION_M2), double(i));
        }
        // The reference keeps its own values.
        QCOMPARE(measuredL(reference.at(0), ILLUMINATION_M0), 59.0);
    }

    void missingTargetsAreCountedAndTheRestStillMapped()
    {
        PatchList_t wedge = wedgeOf(48);
        // Neither replacement can occur in the reference, whose targets all have K = 0. That
        // leaves 46 of the 48 patches to be mapped.
        wedge[3] = targetPatch({1, 2, 3, 4});
        wedge[40] = targetPatch({9, 9, 9, 9});
        PatchList_t reference = referenceOf(60);
        QHash<int, int> mapping;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        const QString added = PalimorTest::mainLogText().mid(before.size());
        // The number in the message counts the misses, not the wedge positions: patch 3 is
        // reported as 1 and patch 40 as 2.
        QVERIFY2(added.contains(QStringLiteral(": 1. Control wedge patch not found in reference. Target: CMYK = { 1 2 3 4 }.")),
                 qPrintable(added));
        QVERIFY2(added.contains(QStringLiteral(": 2. Control wedge patch not found in reference. Target: CMYK = { 9 9 9 9 }.")),
                 qPrintable(added));
        QVERIFY(added.contains(QStringLiteral("ReferenceQASettingsModel")));
        // The call returns false, yet the mapping and the measurements of the patches that were
        // found remain. A caller cannot take false to mean that nothing was changed.
        QCOMPARE(mapping.size(), 46);
        QVERIFY(!mapping.contains(3));
        QCOMPARE(measuredL(wedge.at(47), ILLUMINATION_M2), 47.0);
        QCOMPARE(measuredL(wedge.at(3), ILLUMINATION_M2), -1.0);
    }

    void aTargetThatIsNotCmykStopsAtOnce()
    {
        PatchList_t wedge = wedgeOf(50);
        wedge[1] = rgbPatch();
        PatchList_t reference = referenceOf(60);
        QHash<int, int> mapping;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(QStringLiteral("Target is not CMYK.")));
        // Unlike a missing target, one that is not CMYK ends the loop: patch 0 has been mapped,
        // while patch 2 and those after it are never reached.
        QCOMPARE(mapping.keys(), QList<int>{0});
        QCOMPARE(measuredL(wedge.at(2), ILLUMINATION_M0), -1.0);
    }

    void keyedPositionsAreSkipped()
    {
        PatchList_t wedge = wedgeOf(48);
        wedge[5] = rgbPatch();
        wedge[6] = targetPatch({1, 2, 3, 4});
        PatchList_t reference = referenceOf(60);
        // Patches 5 and 6 would each make the call fail, one for its RGB target and one for a
        // target the reference lacks. Being keyed beforehand they are passed over, and the
        // remaining 46 just meet the minimum.
        QHash<int, int> mapping{{5, -1}, {6, -1}};
        QVERIFY(ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        // The preset values must survive, while unkeyed patches are mapped as usual: patch 7 to 59
        // - 7 = 52.
        QCOMPARE(mapping.value(5), -1);
        QCOMPARE(mapping.value(6), -1);
        QCOMPARE(mapping.value(7), 52);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a .cpp file, where its
// meta-object code must be compiled together with the class definition.
PALIMOR_TEST_MAIN(tst_ReferenceQASettingsModel)
#include "tst_ReferenceQASettingsModel.moc"
