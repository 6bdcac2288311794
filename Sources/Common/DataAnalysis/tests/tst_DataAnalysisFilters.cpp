/*
 * Runs the row filters of the detail table over small in-memory tables and checks which source
 * rows get through. A test builds its table with makeDetailTable(), sets up one or more proxies,
 * attaches the table and compares acceptedRows() or the row count with the expected result, rows
 * counted from 0. Filters that cannot use a row or a value say so in the main log, so those tests
 * note the log length first and search only the text added after it. Tables are declared before
 * the proxies that read them, so the proxies are destroyed first.
 */
#include "DataAnalysisFilters.h"
#include "DetailTableFixture.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <limits>
#include <memory>

using namespace DataAnalysisTest;

class TestDataAnalysisFilters : public QObject
{
    Q_OBJECT

private slots:
    void threshold_data();
    void threshold();
    void targetSet();
    void targetSetRejectsOtherCoordinateCounts();
    void targetSetFourValuesNeedFourCoordinates();
    void missingTargetIsLoggedAndRejected();
    void indexMask();
    void grays();
    void coloredGrays_data();
    void coloredGrays();
    void allPatches();
};

void TestDataAnalysisFilters::threshold_data()
{
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("acceptAbove");
    QTest::addColumn<QList<int>>("accepted");
    // Rows: 0, 2.49, 2.5, 7, NaN
    QTest::newRow("at or above 0") << 0.0 << true << QList<int>{0, 1, 2, 3};
    // Row 2 holds exactly 2.5, so this case and the next pin the boundary: "below" leaves 2.5 out
    // and "at or above" takes it in. Together they split the numbers without overlap or gap.
    QTest::newRow("below 2.5") << 2.5 << false << QList<int>{0, 1};
    QTest::newRow("at or above 2.5") << 2.5 << true << QList<int>{2, 3};
}

void TestDataAnalysisFilters::threshold()
{
    QFETCH(double, threshold);
    QFETCH(bool, acceptAbove);
    QFETCH(QList<int>, accepted);

    // Row 4 is in none of the expected lists. A comparison with NaN is false, so a filter that
    // rejected on the opposite comparison instead of accepting on the direct one would let NaN
    // through.
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{{0, 0, 0, 0}, 0.0},
                                                               {{0, 0, 0, 0}, 2.49},
                                                               {{0, 0, 0, 0}, 2.5},
                                                               {{0, 0, 0, 0}, 7.0},
                                                               {{0, 0, 0, 0}, std::numeric_limits<double>::quiet_NaN()}}));
    ThresholdProxyModel filter;
    filter.setSourceModel(table.get());
    filter.threshold = threshold;
    filter.acceptAbove = acceptAbove;
    // Assigning the two members does not notify the proxy. The filter has to be rerun by hand, or
    // rows judged earlier could keep their old result.
    filter.invalidateFilter();
    QCOMPARE(acceptedRows(&filter), accepted);
    // Only rows are filtered; the three columns of the table stay.
    QCOMPARE(filter.columnCount(), 3);
}

void TestDataAnalysisFilters::targetSet()
{
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{{0, 0, 0, 0}, 1},
                                                               {{0.004, 0.009, 0, 0}, 1},
                                                               {{0.01, 0, 0, 0}, 1},
                                                               {{100, 0, 0, 0}, 1},
                                                               {{0, 0, 100, 0}, 1},
                                                               {{0, 0, 0, 100}, 1},
                                                               {{100, 100, 0, 0}, 1}}));
    // Row 1 (0.004, 0.009) still counts as paper while row 2 (0.01) does not. Digits after the
    // second decimal are therefore cut, not rounded: 0.009 rounded to two places would be 0.01 and
    // miss the key.
    TargetSetProxyModel paper(kQuvColorSpace_CMYK);
    QCOMPARE(paper.coordinateCount, 4);
    QVERIFY(paper.addColorValue(0, 0, 0, 0));
    // The key is the coordinates as text with a space after each one, the last included.
    QCOMPARE(paper.targetKeys.keys(), QStringList{QStringLiteral("0 0 0 0 ")});
    paper.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&paper), QList<int>({0, 1}));

    // Rows 3, 4 and 5 are solid cyan, yellow and black. Row 6 contains full cyan and full magenta,
    // but the whole target has to equal a key, so it stays out; the magenta key matches no row.
    TargetSetProxyModel solids(kQuvColorSpace_CMYK);
    QVERIFY(solids.addColorValue(100, 0, 0, 0));
    QVERIFY(solids.addColorValue(0, 100, 0, 0));
    QVERIFY(solids.addColorValue(0, 0, 100, 0));
    // The vector overload builds the same key as the one with four numbers, which is why the next
    // call adds nothing and the size stays at 4.
    QVERIFY(solids.addColorValue(std::vector<double>{0, 0, 0, 100}));
    QVERIFY(solids.addColorValue(0, 0, 0, 100)); // an equal key is kept once
    QCOMPARE(solids.targetKeys.size(), 4);
    solids.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&solids), QList<int>({3, 4, 5}));
}

void TestDataAnalysisFilters::targetSetRejectsOtherCoordinateCounts()
{
    std::unique_ptr<QStandardItemModel> table(makeDetailTable(
        {{{0, 0, 0}, 1, kQuvColorSpace_RGB}, {{0, 0, 0}, 1, kQuvColorSpace_Lab}, {{0, 0, 0, 0}, 1}}));
    TargetSetProxyModel paper(kQuvColorSpace_CMYK);
    // Rows 0 and 1 hold just these three zeros and are still rejected. A row needs the coordinate
    // count of the filter's colour space, four here, whatever values were added.
    paper.addColorValue(std::vector<double>{0, 0, 0});
    paper.addColorValue(0, 0, 0, 0);
    paper.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&paper), QList<int>({2}));
}

void TestDataAnalysisFilters::targetSetFourValuesNeedFourCoordinates()
{
    TargetSetProxyModel rgb(kQuvColorSpace_RGB);
    QCOMPARE(rgb.coordinateCount, 3);
    const int before = mainLogText().size();
    // The refused call must leave the key set empty as well as return false.
    QVERIFY(!rgb.addColorValue(0, 0, 0, 0));
    QVERIFY(rgb.targetKeys.isEmpty());
    QVERIFY(mainLogText().mid(before).contains(
        QStringLiteral("TargetSetProxyModel::addColorValue(): Colorspace 5 does not use four coordinates.")));
}

void TestDataAnalysisFilters::missingTargetIsLoggedAndRejected()
{
    // Row 1 has no coordinates at all. Both filters have to skip it, log its row number and carry
    // on with row 2.
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{{0, 0, 0, 0}, 1}, {{}, 1}, {{0, 0, 0, 0}, 1}}));
    TargetSetProxyModel paper(kQuvColorSpace_CMYK);
    paper.addColorValue(0, 0, 0, 0);
    GraysProxyModel grays;
    // Taken before the tables are attached, so that messages count whether the rows are filtered
    // on attaching or on the first read.
    const int before = mainLogText().size();
    paper.setSourceModel(table.get());
    grays.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&paper), QList<int>({0, 2}));
    QCOMPARE(acceptedRows(&grays), QList<int>({0, 2}));
    const QString log = mainLogText().mid(before);
    // TargetSetProxyModel logs under the Iso12642ProxyModel prefix; a search for its own class
    // name would find nothing here.
    QVERIFY2(log.contains(QStringLiteral("Iso12642ProxyModel::filterAcceptsRow(): Error getting target color (sourceRow=1).")),
             qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("GraysProxyModel::filterAcceptsRow(): Error getting target color (sourceRow=1).")),
             qPrintable(log));
}

void TestDataAnalysisFilters::indexMask()
{
    std::unique_ptr<QStandardItemModel> table(
        makeDetailTable({{{0, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 1}}));
    // Indexes count from 1: 1 and 3 select source rows 0 and 2. Index 9 lies past the fourth row
    // and is ignored without harm to the others.
    IndexMaskProxyModel mask({1, 3, 9});
    mask.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&mask), QList<int>({0, 2}));
    // An empty mask means no restriction, not an empty result.
    IndexMaskProxyModel empty({});
    empty.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&empty), QList<int>({0, 1, 2, 3}));
}

void TestDataAnalysisFilters::grays()
{
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{{0, 0, 0, 0}, 1},
                                                               {{50, 50, 50, 50}, 1},
                                                               {{0, 0, 0, 80}, 1},
                                                               {{0, 0, 0, 100}, 1},
                                                               {{50, 40, 40, 0}, 1},
                                                               {{0, 0, 0, 99.9999}, 1},
                                                               {{0, 0, 0}, 1, kQuvColorSpace_RGB}}));
    // Equal cyan, magenta and yellow pass with or without black (rows 0, 1, 2). Solid black (row
    // 3) is out but 99.9999 is in, so the limit is compared without rounding. Row 4 has unequal
    // inks and row 6 is not CMYK.
    GraysProxyModel grays;
    grays.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&grays), QList<int>({0, 1, 2, 5}));
}

void TestDataAnalysisFilters::coloredGrays_data()
{
    QTest::addColumn<QVector<double>>("target");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("25 19 19") << QVector<double>{25, 19, 19, 0} << true;
    QTest::newRow("50 40 40") << QVector<double>{50, 40, 40, 0} << true;
    QTest::newRow("75 66 66") << QVector<double>{75, 66, 66, 0} << true;
    // 3 / 2 = 1.5 is the largest ratio of cyan to magenta accepted in these cases; "too much cyan"
    // has 70 / 40 = 1.75 and fails.
    QTest::newRow("light, cyan half again") << QVector<double>{3, 2, 2, 0} << true;
    QTest::newRow("fractions") << QVector<double>{10.2, 7.4, 7.4, 0} << true;
    // Same cyan, magenta and yellow as the accepted "50 40 40", so the 10 of black alone causes
    // the rejection.
    QTest::newRow("with black") << QVector<double>{50, 40, 40, 10} << false;
    QTest::newRow("three equal") << QVector<double>{50, 50, 50, 0} << false;
    QTest::newRow("too much cyan") << QVector<double>{70, 40, 40, 0} << false;
    // 100 / 85 is about 1.18, well inside the accepted ratios; it is the full cyan that rules the
    // patch out.
    QTest::newRow("solid cyan") << QVector<double>{100, 85, 85, 0} << false;
    QTest::newRow("magenta and yellow apart") << QVector<double>{50, 40, 45, 0} << false;
    // With magenta at 0 there is no ratio to form, so this case and the next must be rejected on
    // their own account.
    QTest::newRow("paper") << QVector<double>{0, 0, 0, 0} << false;
    QTest::newRow("cyan tint") << QVector<double>{40, 0, 0, 0} << false;
    QTest::newRow("RGB") << QVector<double>{50, 40, 40} << false;
}

void TestDataAnalysisFilters::coloredGrays()
{
    QFETCH(QVector<double>, target);
    QFETCH(bool, accepted);
    // The number of coordinates picks the colour space: three make an RGB row, four a CMYK one.
    const QuvColorSpace space = target.size() == 3 ? kQuvColorSpace_RGB : kQuvColorSpace_CMYK;
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{target, 1, space}}));
    ColoredGraysProxyModel grays;
    grays.setSourceModel(table.get());
    QCOMPARE(grays.rowCount(), accepted ? 1 : 0);
}

void TestDataAnalysisFilters::allPatches()
{
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{{0, 0, 0, 0}, 1},
                                                               {{10, 20.5, 30, 40}, 1},
                                                               {{0, 0, 0}, 1, kQuvColorSpace_RGB},
                                                               {{}, 1},
                                                               {{100, 0, 0, 0}, 1}}));
    AllPatchProxyModel all;
    all.patchSetKeys.insert(AllPatchProxyModel::patchSetKey({0, 0, 0, 0}), 0);
    // The key holds each coordinate times 100 as a whole number, so 100 becomes 10000 and 20.5
    // becomes 2050. This one is written out by hand and has to match what the filter builds for
    // row 4.
    all.patchSetKeys.insert(QStringLiteral("c10000m0y0k0"), 0);
    QCOMPARE(AllPatchProxyModel::patchSetKey({10, 20.5, 30, 40}), QStringLiteral("c1000m2050y3000k4000"));
    // Row 1 is missing from the patch set, which only produces this debug message; the row is
    // accepted all the same. The expectation must be registered before the filter runs, and the
    // test fails if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "not in patch set 1 10 20.5 30 40");
    const int before = mainLogText().size();
    all.setSourceModel(table.get());
    QCOMPARE(acceptedRows(&all), QList<int>({0, 1, 4}));
    QVERIFY(mainLogText().mid(before).contains(
        QStringLiteral("Iso12642ProxyModel::filterAcceptsRow(): Error getting target color (sourceRow=3).")));
}

PALIMOR_TEST_GUILESS_MAIN(TestDataAnalysisFilters)
#include "tst_DataAnalysisFilters.moc"
