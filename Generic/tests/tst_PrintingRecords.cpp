/*
 * Checks patch collections, the code tables for paper and chart types, and the extra ink slots
 * with their stored defaults. Most tests build a fresh object, drive it through its public calls
 * and compare patch indices or plain values, so a patch's index serves as its identity. The ink
 * tests also share the persistent settings store, so they empty it before building an ink set.
 * Data-driven tests take their rows from the slot of the same name ending in _data.
 */
#include "Customization.h"
#include "PatchCollection.h"
#include "PlusNColor.h"
#include "PrintingNames.h"
#include "TestEnvironment.h"

#include <QSettings>

using Quvx::Patch;
using Quvx::PatchList_t;

namespace {

// Gives patches consecutive indices so a test can tell where each one ended up: numbered(3, 10)
// yields 10, 11 and 12.
PatchList_t numbered(int count, int first = 0)
{
    PatchList_t list;
    for (int i = 0; i < count; ++i) {
        Patch patch;
        patch.index = first + i;
        list.append(patch);
    }
    return list;
}

QList<int> indices(const PatchList_t& list)
{
    QList<int> out;
    for (const Patch& patch : list)
        out.append(patch.index);
    return out;
}

// Empties the settings the ink defaults are read from. The temporary QSettings is destroyed at the
// end of the statement, which writes the change out before an ink set is built.
void clearStore()
{
    const Customization* edition = Customization::getInstance();
    QSettings(edition->organizationName(), edition->applicationName()).clear();
}

QList<int> range(int first, int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out.append(first + i);
    return out;
}

}

class PrintingRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // With no stored counts to cut by, all ten patches of the flat list land in Core and the core
    // count follows.
    void newCollectionHoldsFourEmptyCategories()
    {
        Quvx::PatchCollection collection;
        QCOMPARE(collection.patchCount("Core"), 0);
        QCOMPARE(collection.patchCount("Hueverre"), 0);
        QVERIFY(collection.allPatches().isEmpty());
        collection.setAllPatches(numbered(10));
        QCOMPARE(collection.patchCount("Core"), 10);
        QCOMPARE(collection.coreCount(), 10);
        QCOMPARE(collection.allPatches().size(), 10);
    }

    void flatListIsCutByStoredCounts_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("core");
        QTest::addColumn<QList<int>>("image");
        QTest::addColumn<QList<int>>("spot");
        // The counts are 4, 3 and 2, so nine patches split exactly: indices 0 to 3, 4 to 6, and 7
        // to 8.
        QTest::newRow("exact") << 9 << range(0, 4) << range(4, 3) << range(7, 2);
        QTest::newRow("short: no spot") << 7 << range(0, 4) << range(4, 3) << QList<int>();
        QTest::newRow("long: rest dropped") << 12 << range(0, 4) << range(4, 3) << range(7, 2);
        // Core takes four of the five patches, which leaves index 4 for Image and nothing for
        // Spot.
        QTest::newRow("cut in image") << 5 << range(0, 4) << range(4, 1) << QList<int>();
    }

    void flatListIsCutByStoredCounts()
    {
        QFETCH(int, size);
        Quvx::PatchCollection collection;
        // The counts must be set before the list is handed over, because they decide where it is
        // cut.
        collection.setCoreCount(4);
        collection.setImageCount(3);
        collection.setSpotCount(2);
        collection.setAllPatches(numbered(size));
        QTEST(indices(collection.patches("Core")), "core");
        QTEST(indices(collection.patches("Image")), "image");
        QTEST(indices(collection.patches("Spot")), "spot");
        QFETCH(QList<int>, core);
        QFETCH(QList<int>, image);
        QFETCH(QList<int>, spot);
        // The combined list holds what the categories kept, not what was passed in: from 12
        // patches, 9 remain.
        QCOMPARE(indices(collection.allPatches()), core + image + spot);
        QCOMPARE(collection.spotCount(), 2); // stored counts stay
    }

    void insertAndRemoveUpdateCountsButNotCombinedList()
    {
        Quvx::PatchCollection collection;
        collection.setPatches("Image", numbered(2));
        // Filling a category leaves its stored count at 0, whereas an insert sets it to the real
        // size: 3 here, not 0 + 1.
        QCOMPARE(collection.imageCount(), 0);
        collection.insertPatch(1, numbered(1, 50).first(), "Image");
        QCOMPARE(collection.imageCount(), 3);
        // The inserted patch is missing from the combined list until rebuildAllPatches runs.
        QCOMPARE(indices(collection.allPatches()), QList<int>({0, 1}));
        collection.rebuildAllPatches();
        QCOMPARE(indices(collection.allPatches()), QList<int>({0, 50, 1}));

        for (int bad : {-1, 3}) {
            // Positions -1 and 3 lie just outside 0 to 2. The wrong count of 99 shows that a
            // rejected removal still resets the count to the real size.
            collection.setImageCount(99);
            collection.removePatch(bad, "Image");
            QCOMPARE(collection.patchCount("Image"), 3);
            QCOMPARE(collection.imageCount(), 3);
        }
        collection.removePatch(0, "Image");
        QCOMPARE(indices(collection.patches("Image")), QList<int>({50, 1}));
    }

    void categoriesAndAssignment()
    {
        Quvx::PatchCollection collection;
        // The stored count of 5 deliberately disagrees with the three patches set next, so later
        // checks can tell a stored count from a recounted one.
        collection.setSpotCount(5);
        collection.setPatches("Spot", numbered(3, 10));
        QCOMPARE(collection.spotCount(), 5);
        QCOMPARE(collection.patchCount("Spot"), 3);
        collection.setPatches("Core", numbered(2));
        // Combined list in category-name order: Core, Hueverre, Image, Spot.
        QCOMPARE(indices(collection.allPatches()), QList<int>({0, 1, 10, 11, 12}));

        Quvx::PatchCollection copy;
        // Assignment recounts from the patches, so the copy reports 3 spots although the source
        // still says 5.
        copy = collection;
        QCOMPARE(copy.spotCount(), 3);
        QCOMPARE(copy.coreCount(), 2);
        QCOMPARE(indices(copy.allPatches()), indices(collection.allPatches()));
        copy.patches("Core")[0].index = 77;
        QCOMPARE(collection.patches("Core")[0].index, 0);

        // The reference makes the next line a self-assignment. It must leave the object untouched:
        // the count stays 5, where a real assignment would give 3.
        Quvx::PatchCollection& self = collection;
        collection = self;
        QCOMPARE(collection.patchCount("Spot"), 3);
        QCOMPARE(collection.spotCount(), 5);

        // Unlike an insert, removing a category updates the combined list at once. Asking for the
        // missing category then yields zero and an empty list.
        collection.removeCategory("Spot");
        QCOMPARE(indices(collection.allPatches()), QList<int>({0, 1}));
        QCOMPARE(collection.patchCount("Spot"), 0);
        QVERIFY(collection.patches("Spot").isEmpty());
    }

    void paperSizeTables()
    {
        const QMap<int, QString> metric = paperSizeNames(true);
        const QMap<int, QString> inch = paperSizeNames(false);
        QCOMPARE(metric.size(), 16);
        QCOMPARE(metric.value(16), QStringLiteral("Paper Size Letter  216 x 279 mm"));
        QCOMPARE(inch.value(8), QStringLiteral("Paper Size  B5_JIS 7.2 x 10.1 in"));
        // The paper codes have a gap at 11 in both unit tables, so code must not assume that they
        // are contiguous.
        QVERIFY(!metric.contains(11) && !inch.contains(11));
        for (int id : {2, 16})
            QVERIFY(isLandscapePaperSize(id));
        for (int id : {3, 15, 0, 19})
            QVERIFY(!isLandscapePaperSize(id));
    }

    void engineCodeMappings_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("mapped");
        QTest::addColumn<int>("back");
        QTest::newRow("letter") << 16 << 24 << 16;
        QTest::newRow("a2") << 4 << 5 << 4;
        // A size without an engine code maps to -1. The way back is skipped for this row, so its
        // last column is not compared.
        QTest::newRow("unknown size") << 20 << -1 << -1;
    }

    void engineCodeMappings()
    {
        QFETCH(int, value);
        QFETCH(int, mapped);
        QCOMPARE(engineFormatFromPaperSize(value), mapped);
        if (mapped >= 0)
            QTEST(paperSizeFromEngineFormat(mapped), "back");
        // The two numberings differ: paper size 4 maps to engine code 5, while engine code 4 has
        // no paper size.
        QCOMPARE(paperSizeFromEngineFormat(4), -1);
        QCOMPARE(paperSizeFromEngineFormat(26), -1);
    }

    void chartTypesAndOrientations()
    {
        QCOMPARE(engineChartTypeFromChartType(4), 0);
        QCOMPARE(engineChartTypeFromChartType(13), 18);
        QCOMPARE(engineChartTypeFromChartType(19), 19);
        // Chart types without a counterpart become 19, and 19 turns back into -1, so an unset type
        // survives the round trip.
        QCOMPARE(engineChartTypeFromChartType(-1), 19);
        QCOMPARE(chartTypeFromEngineChartType(0), 4);
        QCOMPARE(chartTypeFromEngineChartType(17), 14);
        QCOMPARE(chartTypeFromEngineChartType(19), -1);
        QCOMPARE(chartTypeNames().value(0), QStringLiteral("RGB 50 Patches"));
        QCOMPARE(chartTypeNames().size(), 25);
        QCOMPARE(engineOrientationFromPaperOrientation(1), 1);
        QCOMPARE(paperOrientationFromEngineOrientation(2), -1);
        // Passing true leaves a single source under key 0; passing false gives three.
        QCOMPARE(measurementSourceNames(true).keys(), QList<int>({0}));
        QCOMPARE(measurementSourceNames(false).size(), 3);
        PrinterTypes types;
        QCOMPARE(types.paperTypeNames().value(0), QStringLiteral("Not Specified (default)"));
        QCOMPARE(types.printingProcessNames().value(11), QStringLiteral("Flexographic printing"));
    }

    void freshInkSetHoldsBuiltInDefaults()
    {
        // The store must be empty before the ink set is built, since a saved default would replace
        // the built-in one.
        clearStore();
        PlusNColorInfo info;
        const struct { const char* name; double L, a, b; } expected[] = {
            {"Orange", 68.02, 43.06, 68.15}, {"Green", 87.82, -81.04, 71.47},
            {"Red", 54.28, 78.98, 64.91},    {"Blue", 29.57, 67.02, -128.0}};
        for (int slot = 1; slot <= 4; ++slot) {
            const PlusNColor ink = info.color(slot);
            QCOMPARE(ink.name(), QString::fromLatin1(expected[slot - 1].name));
            QCOMPARE(ink.channel(), slot);
            QCOMPARE(ink.lab.L(), expected[slot - 1].L);
            QCOMPARE(ink.lab.b(), expected[slot - 1].b);
            QCOMPARE(ink.inkCurve, 2);
            QVERIFY(ink.intelligentInk);
        }
        // The text holds name, L, a, b, the intelligent ink flag, ink curve, neutral amount, hue
        // likeness and channel, in that order.
        QCOMPARE(PlusNColorInfo::colorToString(info.color(1)), QStringLiteral("Orange|68.02|43.06|68.15|1|2|50|50|1"));
        // Slots run from 1 to 4. Outside them the result is a blank ink with channel -1 and no
        // name.
        QCOMPARE(info.color(0).channel(), -1);
        QCOMPARE(info.color(5).name(), QString());
    }

    void settingAnInkMakesItTheSlotDefault()
    {
        clearStore();
        PlusNColorInfo info;
        info.setColor(2, PlusNColor(2, "Violet", 40, 50, -60));
        const Customization* edition = Customization::getInstance();
        QSettings store(edition->organizationName(), edition->applicationName());
        // The key ends in the slot number, and the Lab values are joined by underscores, unlike
        // the bar-separated ink text.
        QCOMPARE(store.value("-1+2").toString(), QStringLiteral("Violet|40_50_-60"));
        QCOMPARE(PlusNColorInfo::defaultName(2), QStringLiteral("Violet"));

        PlusNColorInfo later;
        QCOMPARE(later.color(2).name(), QStringLiteral("Violet"));
        QCOMPARE(later.color(2).lab.b(), -60.0);
        QCOMPARE(later.color(1).name(), QStringLiteral("Orange"));

        // A stored default without a Lab part falls back to the built-in value.
        store.setValue("-1+3", "broken");
        store.sync();
        // Rereads the store into the existing object, so the sync has to come first.
        later.reloadDefaults();
        QCOMPARE(later.color(3).lab.L(), 54.28);
        // Leaves no Violet default behind for whatever reads the same store next.
        clearStore();
    }

    void defaultColourComparison_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("L");
        QTest::addColumn<bool>("isDefault");
        // 68.1 is 0.08 away from the built-in 68.02 and still matches; 68.12 is 0.10 away and does
        // not. Names are compared with case.
        QTest::newRow("close") << "Orange" << 68.1 << true;
        QTest::newRow("too far") << "Orange" << 68.12 << false;
        QTest::newRow("other name") << "orange" << 68.02 << false;
    }

    void defaultColourComparison()
    {
        clearStore();
        PlusNColorInfo info;
        QFETCH(QString, name);
        QFETCH(double, L);
        QTEST(info.isDefaultColor(1, PlusNColor(1, name, L, 43.06, 68.15)), "isDefault");
        QVERIFY(!info.isDefaultColor(5, info.color(1)));
    }

    void inkTextParsing()
    {
        PlusNColor ink = PlusNColorInfo::colorFromString("Cyan2|50|-20|-30|0|7|20|80|3");
        QCOMPARE(ink.name(), QStringLiteral("Cyan2"));
        QVERIFY(!ink.intelligentInk);
        // Ink curves out of range are replaced: 7 becomes 3, and the -5 further down becomes 2.
        QCOMPARE(ink.inkCurve, 3);
        QCOMPARE(ink.neutralAmount, 20.0);
        QCOMPARE(ink.hueLikeness, 80.0);
        QCOMPARE(ink.channel(), 3);
        QCOMPARE(ink.lab.a(), -20.0);
        QCOMPARE(PlusNColorInfo::colorFromString("X|1|2|3|1|-5|50|50|1").inkCurve, 2);
        // Three fields instead of nine give the blank ink rather than a partly filled one.
        const PlusNColor fallback = PlusNColorInfo::colorFromString("a|b|c");
        QCOMPARE(fallback.channel(), -1);
        QVERIFY(fallback.name().isEmpty());
        QCOMPARE(PlusNColorInfo::colorFromString(PlusNColorInfo::colorToString(ink)).hueLikeness, 80.0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(PrintingRecordsTest)
#include "tst_PrintingRecords.moc"
