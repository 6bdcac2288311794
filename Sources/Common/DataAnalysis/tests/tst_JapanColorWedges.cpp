/*
 * Pins the Japan Color patch tables to known values, so a slip in a long list of positions shows
 * up as a failed case. Data-driven cases ask a subset function for a wedge type's positions, then
 * compare the size, a few members and the range. The remaining cases cover the full patch set, the
 * wedge types that have no subsets, and the tables that turn a chart index into a patch position.
 * Positions count from 1, while chart indexes count from 0.
 */
#include "JapanColorWedges.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <algorithm>

namespace {

// QSet has no defined iteration order, so the values are sorted before lists are compared or their
// ends are read.
QList<int> sorted(const QSet<int>& set)
{
    QList<int> list = set.values();
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestJapanColorWedges : public QObject
{
    Q_OBJECT

private slots:
    void subsetsOfTheProofWedges_data();
    void subsetsOfTheProofWedges();
    void isoPatchesOnTheChartReaderSkipTheBlanks();
    void otherWedgesHaveNoProofSubsets_data();
    void otherWedgesHaveNoProofSubsets();
    void orderTables();
};

void TestJapanColorWedges::subsetsOfTheProofWedges_data()
{
    QTest::addColumn<int>("subset"); // 0 paper, 1 primaries, 2 grey balance, 3 control strip, 4 outer gamut
    QTest::addColumn<int>("wedgeType");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("contains");
    QTest::newRow("paper, chart reader") << 0 << 15 << 2 << QList<int>{648, 857};
    QTest::newRow("paper, table") << 0 << 14 << 2 << QList<int>{183, 622};
    QTest::newRow("paper, strip") << 0 << 11 << 2 << QList<int>{183, 622};
    // Types 11 and -1 get the same paper pair as type 14, although the other subsets are empty for
    // them.
    QTest::newRow("paper, no wedge") << 0 << -1 << 2 << QList<int>{183, 622};
    QTest::newRow("primaries, chart reader") << 1 << 15 << 6 << QList<int>{20, 718, 760, 761, 762, 956};
    QTest::newRow("primaries, table") << 1 << 14 << 6 << QList<int>{301, 595, 727, 781, 835, 1428};
    QTest::newRow("grey balance, chart reader") << 2 << 15 << 7 << QList<int>{667, 1658, 1659, 1660, 1661, 1662, 1663};
    // An empty list leaves just the size and the range to be checked.
    QTest::newRow("grey balance, table") << 2 << 14 << 7 << QList<int>{};
    QTest::newRow("control strip, chart reader") << 3 << 15 << 72 << QList<int>{15, 1516, 1663};
    QTest::newRow("control strip, table") << 3 << 14 << 72 << QList<int>{};
    QTest::newRow("outer gamut, chart reader") << 4 << 15 << 248 << QList<int>{2, 1568, 1677};
    QTest::newRow("outer gamut, table") << 4 << 14 << 248 << QList<int>{};
}

void TestJapanColorWedges::subsetsOfTheProofWedges()
{
    QFETCH(int, subset);
    QFETCH(int, wedgeType);
    QFETCH(int, size);
    QFETCH(QList<int>, contains);
    QSet<int> set;
    switch (subset) {
    case 0: set = japanColorPaperPatches(wedgeType); break;
    case 1: set = japanColorPrimaryPatches(wedgeType); break;
    case 2: set = japanColorSpecialPatches(wedgeType); break;
    case 3: set = japanColorControlStripPatches(wedgeType); break;
    default: set = japanColorOuterGamutPatches(wedgeType); break;
    }
    QCOMPARE(set.size(), size);
    for (int position : contains)
        QVERIFY2(set.contains(position), qPrintable(QString::number(position)));
    // The set holds 1568 and 1677 but not 1569, so it is not one unbroken run up to its last
    // position.
    if (subset == 4 && wedgeType == 15)
        QVERIFY(!set.contains(1569));
    // Every position lies on the wedge.
    const int last = wedgeType == 15 ? 1679 : 1674;
    // first() and last() need a non-empty list; the size comparison above has already ended the
    // test if the set is empty.
    QVERIFY(sorted(set).first() >= 1 && sorted(set).last() <= last);
}

void TestJapanColorWedges::isoPatchesOnTheChartReaderSkipTheBlanks()
{
    // Four of the five blanks lie at or below 1621 (1645 does not), so 1621 - 4 = 1617 positions
    // are expected, the size the table version must have too.
    QList<int> expected;
    for (int position = 1; position <= 1621; ++position) {
        if (!japanColorProofBlankPositions.contains(position))
            expected << position;
    }
    QCOMPARE(sorted(japanColorPatchHash(15)), expected);
    const QSet<int> table = japanColorPatchHash(14);
    QCOMPARE(table.size(), 1617);
    QVERIFY(table.contains(1621)); // chart index 1
    QVERIFY(table.contains(1));    // chart index 31
}

void TestJapanColorWedges::otherWedgesHaveNoProofSubsets_data()
{
    QTest::addColumn<int>("wedgeType");
    for (int type : {-1, 0, 11, 12, 13, 16})
        QTest::addRow("type %d", type) << type;
}

void TestJapanColorWedges::otherWedgesHaveNoProofSubsets()
{
    QFETCH(int, wedgeType);
    QVERIFY(japanColorPatchHash(wedgeType).isEmpty());
    QVERIFY(japanColorSpecialPatches(wedgeType).isEmpty());
    QVERIFY(japanColorControlStripPatches(wedgeType).isEmpty());
    QVERIFY(japanColorOuterGamutPatches(wedgeType).isEmpty());
    QVERIFY(japanColorPrimaryPatches(wedgeType).isEmpty());
}

void TestJapanColorWedges::orderTables()
{
    // Neighbouring chart indexes here lie 54 positions apart: 1621 - 54 = 1567, and 1621 - 30 * 54
    // = 1.
    QCOMPARE(japanColorProofPatchIndex(0), 1621);
    QCOMPARE(japanColorProofPatchIndex(1), 1567);
    QCOMPARE(japanColorProofPatchIndex(30), 1);
    QCOMPARE(japanColorProofPatchIndex(1673), 54);
    QCOMPARE(japanColorProofPatchIndex(1674), -1);
    QCOMPARE(japanColorProofPatchIndex(-1), -1);
    // The set drops duplicates, so a size of 1674 proves that no two chart indexes share a
    // position.
    QSet<int> proof;
    for (int position = 0; position < 1674; ++position)
        proof.insert(japanColorProofPatchIndex(position));
    QCOMPARE(proof.size(), 1674);

    // The strip runs through the odd positions first, 1 + 2 * 26 = 53, and then the even ones from
    // index 27, 2 + 2 * 26 = 54.
    QCOMPARE(japanColorStripPatchIndex(0), 1);
    QCOMPARE(japanColorStripPatchIndex(26), 53);
    QCOMPARE(japanColorStripPatchIndex(27), 2);
    QCOMPARE(japanColorStripPatchIndex(53), 54);
    QCOMPARE(japanColorStripPatchIndex(54), -1);
    QCOMPARE(japanColorProofBlankPositions, (QList<int>{1505, 1540, 1575, 1610, 1645}));
}

PALIMOR_TEST_GUILESS_MAIN(TestJapanColorWedges)
#include "tst_JapanColorWedges.moc"
