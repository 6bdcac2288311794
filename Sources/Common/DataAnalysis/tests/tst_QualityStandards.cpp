/*
 * Checks the sets of tolerances by which prints, displays and Japan Color proofs are judged. A
 * builder fills a criteria object, keyed by statistic number, and a layout that maps display lines
 * to those statistics; the Japan Color tolerances are then adjusted to the chosen ΔE formula. The
 * cases read tolerances and limits back and feed in measured values just below and at the point
 * where the verdict turns. The last case runs a small table through the filters behind the paper
 * line.
 */
#include "DetailTableFixture.h"
#include "DataAnalysisFilters.h"
#include "QualityStandards.h"
#include "StandardCriteria.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <memory>

using namespace DataAnalysisTest;
using QualityStandards::LineLayout;

namespace {

struct Values
{
    double tolerance;
    double limit;
};

// value() gives a null pointer for a statistic the set lacks; that becomes -1 for both numbers, so
// a missing line fails the comparison instead of crashing.
Values valuesOf(const StandardCriteria& criteria, int statistic)
{
    const Tolerance* line = criteria.tolerances.value(statistic);
    return line ? Values{line->tolerance, line->limit} : Values{-1, -1};
}

// The statistic must exist in the set. The measured value stays stored in the shared Tolerance
// object even though the criteria are passed as const, so a later call overwrites it.
bool judge(const StandardCriteria& criteria, int statistic, double measured)
{
    Tolerance* line = criteria.tolerances.value(statistic);
    line->measuredValue = measured;
    return line->passes();
}

} // namespace

class TestQualityStandards : public QObject
{
    Q_OBJECT

private slots:
    void printLayouts();
    void maximumLineJudgesBySet_data();
    void maximumLineJudgesBySet();
    void displayQuality();
    void proofWedgeFollowsFormula();
    void stripSetFollowsFormula();
    void proofPaperLineNeedsMaskAndPaperTarget();
};

void TestQualityStandards::printLayouts()
{
    StandardCriteria ideAlliance;
    LineLayout ideLines;
    QualityStandards::buildPrintCriteria(0, ideAlliance, ideLines);
    StandardCriteria iso;
    LineLayout isoLines;
    QualityStandards::buildPrintCriteria(8, iso, isoLines);

    QCOMPARE(ideAlliance.name, QStringLiteral("IDE Alliance"));
    QCOMPARE(iso.name, QStringLiteral("ISO 12647-7"));
    // The primaries' average among the averages, their bounded maximum among the maxima.
    QCOMPARE(ideLines.value(3), 3);
    QCOMPARE(ideLines.value(13), 10);
    QCOMPARE(ideLines.value(15), 19);
    QCOMPARE(ideLines.value(17), 18);
    QVERIFY(!isoLines.contains(3));
    QVERIFY(!isoLines.contains(15));
    QVERIFY(!isoLines.contains(17));
    QVERIFY(!isoLines.contains(13));
    QVERIFY(!iso.tolerances.contains(3) && !iso.tolerances.contains(10) && !iso.tolerances.contains(18)
            && !iso.tolerances.contains(19));
    QCOMPARE(ideLines.size(), 13);
    // The four lines ruled out above, 3, 13, 15 and 17, account for the difference: 13 - 4 = 9.
    QCOMPARE(isoLines.size(), 9);
    // Every line names a statistic of its set.
    for (int statistic : ideLines)
        QVERIFY(ideAlliance.tolerances.contains(statistic));
    for (int statistic : isoLines)
        QVERIFY(iso.tolerances.contains(statistic));

    QCOMPARE(ideAlliance.tolerances.value(1)->description, QStringLiteral("Average \u2206E, all patches"));
    QCOMPARE(ideAlliance.tolerances.value(19)->description, QStringLiteral("Maximum \u2206H, Primaries"));
    QCOMPARE(ideAlliance.tolerances.value(3)->description, QStringLiteral("Average \u2206E, Primaries"));
    // A line can have a description and filters but no values to judge against, like this average.
    QVERIFY(!ideAlliance.tolerances.value(3)->hasValues);
    QCOMPARE(ideAlliance.tolerances.value(10)->description, QStringLiteral("Maximum \u2206E, Primaries"));
    QCOMPARE(ideAlliance.tolerances.value(10)->tolerance, 5.0);
    QVERIFY(ideAlliance.tolerances.value(22)->description.isEmpty());
    QVERIFY(!ideAlliance.tolerances.value(6)->hasValues);
    QVERIFY(!ideAlliance.tolerances.value(22)->hasValues);
    QCOMPARE(ideAlliance.tolerances.value(2)->filters.size(), 1);
    // The grey line's average is over the three-colour greys alone.
    QCOMPARE(ideAlliance.tolerances.value(18)->filters.size(), 1);
    QVERIFY(qobject_cast<ColoredGraysProxyModel*>(ideAlliance.tolerances.value(18)->filters.first()));

    // Delta-H lines judge the raw value against their limit.
    QVERIFY(judge(ideAlliance, 19, 1.5));
    QVERIFY(!judge(ideAlliance, 19, 1.5000001));
}

void TestQualityStandards::maximumLineJudgesBySet_data()
{
    QTest::addColumn<int>("standard");
    QTest::addColumn<double>("measured");
    QTest::addColumn<bool>("passes");
    // The verdict turns half a unit above the whole number, and the half itself already fails:
    // 5.49 passes and 5.5 does not.
    QTest::newRow("IDEAlliance 5.49") << 0 << 5.49 << true;
    QTest::newRow("IDEAlliance 5.5") << 0 << 5.5 << false;
    QTest::newRow("ISO 6.49") << 8 << 6.49 << true;
    QTest::newRow("ISO 6.5") << 8 << 6.5 << false;
}

void TestQualityStandards::maximumLineJudgesBySet()
{
    QFETCH(int, standard);
    QFETCH(double, measured);
    QFETCH(bool, passes);
    StandardCriteria criteria;
    LineLayout lines;
    QualityStandards::buildPrintCriteria(standard, criteria, lines);
    QCOMPARE(lines.value(11), 9);
    QCOMPARE(judge(criteria, lines.value(11), measured), passes);
}

void TestQualityStandards::displayQuality()
{
    StandardCriteria criteria;
    LineLayout lines;
    QualityStandards::buildDisplayQualityCriteria(criteria, lines);
    QCOMPARE(criteria.name, QStringLiteral("Display Quality"));
    // The entire map is compared, so an extra line fails as surely as a missing or misplaced one.
    QCOMPARE(lines, (LineLayout{{1, 1}, {5, 6}, {6, 7}, {8, 22}, {9, 23}, {10, 24}, {11, 9}, {12, 14}}));
    QCOMPARE(valuesOf(criteria, 1).tolerance, 15.0);
    QCOMPARE(valuesOf(criteria, 9).tolerance, 50.0);
    // The display-QA thresholds replace the tolerance only.
    criteria.setTolerance(9, 4);
    QCOMPARE(valuesOf(criteria, 9).tolerance, 4.0);
    QCOMPARE(valuesOf(criteria, 9).limit, 50.5);
    // The verdict follows the new tolerance of 4 although the stored limit is still 50.5: 4.5
    // already fails.
    QVERIFY(judge(criteria, 9, 4.49));
    QVERIFY(!judge(criteria, 9, 4.5));
}

void TestQualityStandards::proofWedgeFollowsFormula()
{
    StandardCriteria criteria;
    LineLayout lines;
    // Empty wedge sections are enough here, since tolerances and limits are read without any
    // patches.
    QualityStandards::buildJapanColorCriteria({}, criteria, lines);
    QCOMPARE(criteria.name, QStringLiteral("Japan Color"));
    QCOMPARE(lines.value(17), 18);
    QCOMPARE(valuesOf(criteria, 18).limit, 1.55);

    // The flag is true for the proof wedge and false for the 54-patch strip; each has its own
    // statistics to adjust.
    QualityStandards::applyJapanColorTolerances(criteria, true, QualityStandards::JapanColorDeltaE2000);
    QCOMPARE(valuesOf(criteria, 4).tolerance, 2.0);
    QCOMPARE(valuesOf(criteria, 4).limit, 2.5);
    QCOMPARE(valuesOf(criteria, 5).limit, 3.5);
    QCOMPARE(valuesOf(criteria, 8).limit, 2.5);
    QCOMPARE(valuesOf(criteria, 13).limit, 4.5);
    QCOMPARE(valuesOf(criteria, 18).tolerance, 2.0);
    QCOMPARE(valuesOf(criteria, 18).limit, 2.05);
    // Lines outside the formula rules keep their values.
    QCOMPARE(valuesOf(criteria, 2).limit, 3.5);
    QCOMPARE(valuesOf(criteria, 11).limit, 6.5);
    QCOMPARE(valuesOf(criteria, 15).limit, 6.5);
    QCOMPARE(valuesOf(criteria, 20).limit, 4.5);
    // 2.05 has no tenths digit to the judge: 2.49 passes, 2.5 fails.
    QVERIFY(judge(criteria, 18, 2.49));
    QVERIFY(!judge(criteria, 18, 2.5));

    // Applied to the same set again, the other formula must replace the values left by the first,
    // so users can switch back and forth: statistic 4 goes from 2.0 back to 3.0.
    QualityStandards::applyJapanColorTolerances(criteria, true, QualityStandards::JapanColorDeltaE76);
    QCOMPARE(valuesOf(criteria, 4).tolerance, 3.0);
    QCOMPARE(valuesOf(criteria, 4).limit, 3.5);
    QCOMPARE(valuesOf(criteria, 5).limit, 4.5);
    QCOMPARE(valuesOf(criteria, 13).limit, 6.5);
    QCOMPARE(valuesOf(criteria, 18).tolerance, 1.5);
    QCOMPARE(valuesOf(criteria, 18).limit, 1.55);
    QVERIFY(judge(criteria, 18, 1.549));
    // A limit of 1.55 does have a tenths digit, and here the verdict turns exactly at the limit:
    // 1.549 passes and 1.55 fails.
    QVERIFY(!judge(criteria, 18, 1.55));
}

void TestQualityStandards::stripSetFollowsFormula()
{
    StandardCriteria criteria;
    LineLayout lines;
    QualityStandards::buildJapanColor54Criteria(criteria, lines);
    QCOMPARE(criteria.name, QStringLiteral("Japan Color - 54"));
    QualityStandards::applyJapanColorTolerances(criteria, false, QualityStandards::JapanColorDeltaE2000);
    QCOMPARE(valuesOf(criteria, 1).tolerance, 2.0);
    QCOMPARE(valuesOf(criteria, 1).limit, 2.5);
    QCOMPARE(valuesOf(criteria, 9).tolerance, 6.0);
    QCOMPARE(valuesOf(criteria, 9).limit, 6.5);
    // A formula number other than the 2000 one raises the limit of the average from 2.5 to 3.5.
    QualityStandards::applyJapanColorTolerances(criteria, false, 5);
    QCOMPARE(valuesOf(criteria, 1).limit, 3.5);
    // Judged to the tenth of the limit, not to the whole number.
    QVERIFY(judge(criteria, 1, 3.54));
    QVERIFY(!judge(criteria, 1, 3.56));

    // A set without tolerances is left alone.
    StandardCriteria empty;
    // The call must neither crash on the absent lines nor insert any.
    QualityStandards::applyJapanColorTolerances(empty, true, QualityStandards::JapanColorDeltaE2000);
    QVERIFY(empty.tolerances.isEmpty());
}

void TestQualityStandards::proofPaperLineNeedsMaskAndPaperTarget()
{
    QualityStandards::JapanColorWedgeSections sections;
    // The mask counts from 1, so it admits rows 0 and 2 of the table below.
    sections.paper = {1, 3};
    StandardCriteria criteria;
    LineLayout lines;
    QualityStandards::buildJapanColorCriteria(sections, criteria, lines);
    std::unique_ptr<QStandardItemModel> table(
        makeDetailTable({{{0, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 1}, {{100, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 1}}));
    Tolerance* paper = criteria.tolerances.value(2);
    paper->setSourceModel(table.get());
    // Row 0 alone meets both conditions. Row 2 is in the mask but has 100 cyan, and rows 1 and 3
    // have a paper target but lie outside the mask.
    QCOMPARE(acceptedRows(paper->filteredModel()), QList<int>({0}));
}

PALIMOR_TEST_GUILESS_MAIN(TestQualityStandards)
#include "tst_QualityStandards.moc"
