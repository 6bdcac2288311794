/*
 * Checks the statistics shown for a compared data set: averages, maxima, split parts and
 * deviations, their texts, pass marks and the highlighting of the highest differences. A layout
 * maps a line number to a statistic number, StandardCriteria maps that number to a Tolerance with
 * its own filters, and computeLines() combines both with the table into one result per line.
 * StatsTable supplies small tables such as 1 to 10, whose results can be worked out by hand.
 * Expected texts go through the formatting functions or localized(), because the decimal sign
 * depends on the system.
 */
#include "DataAnalysisFilters.h"
#include "DataAnalysisStatistics.h"
#include "DeltaEDataMappers.h"
#include "DetailTableFixture.h"
#include "MeasurementDetailModel.h"
#include "QualityStandards.h"
#include "StandardCriteria.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace DataAnalysisTest;
namespace Stats = DataAnalysisStatistics;

namespace {

// A detail table with an annotation in column 0, the row number in column 1,
// the colour difference in column 2 and the hue difference in column 3.
class StatsTable
{
public:
    // Rows without a matching entry in deltaH get a hue difference of 0.
    explicit StatsTable(const QVector<double>& deltaE, const QVector<double>& deltaH = {})
        : model(0, 4)
    {
        for (int i = 0; i < deltaE.size(); ++i) {
            auto* annotation = new AnnotationData;
            // The item stores only the pointer, so the annotation needs an owner that deletes it
            // along with the table object.
            annotation->setParent(&owner);
            annotations << annotation;
            auto* first = new QStandardItem;
            first->setData(QVariant::fromValue(annotation), DetailTable::AnnotationRole);
            auto* tag = new QStandardItem;
            tag->setData(i, Qt::DisplayRole);
            auto* de = new QStandardItem;
            de->setData(deltaE[i], Qt::DisplayRole);
            auto* dh = new QStandardItem;
            dh->setData(i < deltaH.size() ? deltaH[i] : 0.0, Qt::DisplayRole);
            model.appendRow({first, tag, de, dh});
        }
    }

    QStandardItemModel model;
    QObject owner;
    // In row order, so an index into this list is also the row number in the table.
    QList<AnnotationData*> annotations;
};

// Both ends are included: range(1, 10) gives ten values. If first is greater than last the result
// is empty.
QVector<double> range(int first, int last)
{
    QVector<double> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}

// The expected texts are written with a point; this swaps every point for the system's decimal
// sign. The text is taken by value because replace() changes it in place.
QString localized(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

} // namespace

class TestDataAnalysisStatistics : public QObject
{
    Q_OBJECT

private slots:
    void formatting_data();
    void formatting();
    void maxColumnValueSkipsExcludedRows();
    void displayQualityOverTenPatches();
    void position95TakesTheTemporaryFilterOffAgain();
    void standardDeviationAboutTheMean();
    void splitWithoutThresholdFilterLogs();
    void toleranceTexts_data();
    void toleranceTexts();
    void outcomes_data();
    void outcomes();
    void japanColorProofHidesMaximumLine();
    void tiedDifferencesMarkNothing();
    void japanColorMapperFollowsTheStatistic();
};

void TestDataAnalysisStatistics::formatting_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("withCount");
    QTest::addColumn<QString>("plain");
    // Values are rounded to two decimals. In front of a count the gap shrinks by two spaces for
    // each further whole digit (9, 7, 5), so these texts differ in length; without a count the
    // text is filled up to twelve characters.
    QTest::newRow("one whole digit") << 8 << 4.5 << "4.50         (8)" << "4.50        ";
    QTest::newRow("two whole digits") << 18 << 19.0 << "19.00       (18)" << "19.00       ";
    QTest::newRow("three whole digits") << 1 << 123.456 << "123.46     (1)" << "123.46      ";
    QTest::newRow("zero") << 0 << 0.0 << "0.00         (0)" << "0.00        ";
}

void TestDataAnalysisStatistics::formatting()
{
    QFETCH(int, count);
    QFETCH(double, value);
    QFETCH(QString, withCount);
    QFETCH(QString, plain);
    QCOMPARE(Stats::formatValueWithCount(count, value), localized(withCount));
    QCOMPARE(Stats::formatValue(value), localized(plain));
}

void TestDataAnalysisStatistics::maxColumnValueSkipsExcludedRows()
{
    // -999 marks a row that takes no part: of five rows, three count and 5 is their maximum.
    StatsTable table({-999.0, 2.0, 5.0, -999.0, 4.0});
    int count = -1;
    QCOMPARE(Stats::maxColumnValue(&table.model, 2, count), 5.0);
    QCOMPARE(count, 3);

    // Nothing larger than 0: 0, but the negative value is counted.
    StatsTable negative({-3.0, -999.0});
    QCOMPARE(Stats::maxColumnValue(&negative.model, 2, count), 0.0);
    QCOMPARE(count, 1);
}

void TestDataAnalysisStatistics::displayQualityOverTenPatches()
{
    StandardCriteria criteria;
    QualityStandards::LineLayout layout;
    QualityStandards::buildDisplayQualityCriteria(criteria, layout);
    StatsTable table(range(1, 10));
    Stats::Setting setting;
    setting.criteria = &criteria;

    // Passes the layout and the criteria that belong together; both were filled by the same call
    // above.
    const Stats::StatisticsResult result = Stats::computeLines(setting, layout, &table.model);

    // 1 to 10 add up to 55, so the average is 5.5.
    QCOMPARE(result.lines.value(1).value, Stats::formatValueWithCount(10, 5.5));
    // Lower 90 %: below the split value 9; upper part: 9 and 10.
    QCOMPARE(result.lines.value(5).value, Stats::formatValueWithCount(8, 4.5));
    QCOMPARE(result.lines.value(5).value, localized(QStringLiteral("4.50         (8)")));
    QCOMPARE(result.lines.value(6).value, Stats::formatValueWithCount(2, 9.5));
    QCOMPARE(result.lines.value(11).value, Stats::formatValueWithCount(10, 10.0));
    QCOMPARE(result.lines.value(12).value, Stats::formatValueWithCount(8, 9.0));
    // Deviation of all ten, of 1 to 9 and of the single 10.
    QCOMPARE(result.lines.value(8).value, Stats::formatValueWithCount(10, std::sqrt(8.25)));
    // The deviations put 9 into the lower part, which then has nine values, while the averages
    // above split it off and have eight. The squares about the mean 5 add up to 60, and dividing
    // by the full count gives 60 / 9.
    QCOMPARE(result.lines.value(9).value, Stats::formatValueWithCount(9, std::sqrt(60.0 / 9.0)));
    QCOMPARE(result.lines.value(10).value, Stats::formatValueWithCount(1, 0.0));
    // The criteria keep the unrounded value; only the text is cut to two decimals.
    QCOMPARE(criteria.tolerances.value(23)->measuredValue, std::sqrt(60.0 / 9.0));

    // Lines without values show "-" and never fail; the rest pass.
    QCOMPARE(result.lines.value(5).toleranceText, QStringLiteral("-"));
    QCOMPARE(result.lines.value(5).mark, Stats::PassMark::None);
    QCOMPARE(result.lines.value(1).toleranceText, QStringLiteral("15"));
    QCOMPARE(result.lines.value(1).mark, Stats::PassMark::Passed);
    QVERIFY(result.allPassed);
    for (int hidden : {2, 3, 4, 7, 13, 14, 15, 17})
        QVERIFY2(!result.lines.value(hidden).shown, qPrintable(QString::number(hidden)));
    QVERIFY(!result.lines.value(8).tested);

    ThresholdProxyModel proxy;
    QCOMPARE(Stats::highlightHighestDeltaE(proxy, &table.model), Stats::Highlight::Marked);
    // Of ten rows only the one with the value 10 is marked. The row with 9 is not, although it
    // counts toward the upper average above.
    for (int row = 0; row < 9; ++row)
        QVERIFY2(!table.annotations[row]->marked, qPrintable(QString::number(row)));
    QVERIFY(table.annotations[9]->marked);
    QCOMPARE(table.annotations[9]->color, QColor(Qt::red));

    Stats::clearAnnotations(&table.model);
    QVERIFY(!table.annotations[9]->marked);
    // Clearing takes off the mark but keeps the colour, so the colour means something only while
    // marked is set.
    QCOMPARE(table.annotations[9]->color, QColor(Qt::red));
}

void TestDataAnalysisStatistics::position95TakesTheTemporaryFilterOffAgain()
{
    StandardCriteria criteria;
    auto* line = new JapanDeltaETolerance(QStringLiteral("Of the 95% lowest:"), 6, 6.5);
    // An empty mask lets all rows through. It is there so that the line already has a filter of
    // its own before the statistic adds another.
    auto* mask = new IndexMaskProxyModel({});
    line->filters << mask;
    criteria.tolerances.insert(Stats::Position95, line);
    StatsTable table(range(1, 20));
    Stats::Setting setting;
    setting.criteria = &criteria;

    // Position 20 x 0.95 + 0.5 - 1 = 18.5 -> 18, the value 19.
    QCOMPARE(Stats::computeStatistic(setting, Stats::Position95, &table.model), Stats::formatValueWithCount(18, 19.0));
    QCOMPARE(line->measuredValue, 19.0);
    // The statistic extends the filter list while it works and has to restore it. Otherwise the
    // next calculation on this line would run on a reduced table, and the mask below would no
    // longer be the last filter or show all 20 rows.
    QCOMPARE(line->filters.size(), 1);
    QCOMPARE(line->filteredModel(), mask);
    QCOMPARE(mask->rowCount(), 20);
}

void TestDataAnalysisStatistics::standardDeviationAboutTheMean()
{
    StandardCriteria criteria;
    criteria.tolerances.insert(Stats::StandardDeviation, new Tolerance(QStringLiteral("All patches:")));
    StatsTable table({2, 4, 4, 4, 5, 5, 7, 9});
    Stats::Setting setting;
    setting.criteria = &criteria;
    // The mean is 40 / 8 = 5 and the squared distances add up to 32. 32 / 8 = 4 gives a deviation
    // of 2; dividing by 7 instead would give about 2.14.
    QCOMPARE(Stats::computeStatistic(setting, Stats::StandardDeviation, &table.model), Stats::formatValueWithCount(8, 2.0));
}

void TestDataAnalysisStatistics::splitWithoutThresholdFilterLogs()
{
    StandardCriteria criteria;
    auto* line = new DeltaETolerance(QStringLiteral("Of the lowest 90%:"));
    // The split needs a threshold filter among the line's filters to carry the split value, and
    // this line has only a mask.
    line->filters << new IndexMaskProxyModel({});
    line->measuredValue = 42.0;
    criteria.tolerances.insert(Stats::LowerPartAverage, line);
    StatsTable table(range(1, 10));
    Stats::Setting setting;
    setting.criteria = &criteria;

    const int before = mainLogText().size();
    QCOMPARE(Stats::computeStatistic(setting, Stats::LowerPartAverage, &table.model), QStringLiteral("-"));
    // The 42 set beforehand must survive: when the statistic cannot be worked out, the text
    // becomes "-" but the stored value is not touched.
    QCOMPARE(line->measuredValue, 42.0);
    const QString log = mainLogText().mid(before);
    QVERIFY2(log.contains(QStringLiteral("6: internal error.")), qPrintable(log));
}

void TestDataAnalysisStatistics::toleranceTexts_data()
{
    QTest::addColumn<bool>("japanColor");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<double>("limit");
    QTest::addColumn<QString>("text");
    // In Japan Color mode the text adds the limit in brackets, otherwise it shows the tolerance
    // alone. Whole numbers appear without decimals.
    QTest::newRow("japan color") << true << 1.5 << 1.55 << "1.5 (< 1.55)";
    QTest::newRow("japan color whole") << true << 3.0 << 3.5 << "3 (< 3.5)";
    QTest::newRow("other") << false << 1.5 << 1.55 << "1.5";
    QTest::newRow("other whole") << false << 15.0 << 15.5 << "15";
}

void TestDataAnalysisStatistics::toleranceTexts()
{
    QFETCH(bool, japanColor);
    QFETCH(double, tolerance);
    QFETCH(double, limit);
    QFETCH(QString, text);
    StandardCriteria criteria;
    criteria.tolerances.insert(1, new JapanDeltaETolerance(QStringLiteral("All patches:"), tolerance, limit));
    // Constructed without numbers, so there is nothing to test against and the text is "-".
    // Statistic 9 is not in the criteria at all, which gives "-error-" instead.
    criteria.tolerances.insert(6, new DeltaETolerance(QStringLiteral("Of the lowest 90%:")));
    Stats::Setting setting;
    setting.criteria = &criteria;
    setting.japanColorMode = japanColor;
    QCOMPARE(Stats::toleranceText(setting, 1), localized(text));
    QCOMPARE(Stats::toleranceText(setting, 6), QStringLiteral("-"));
    QCOMPARE(Stats::toleranceText(setting, 9), QStringLiteral("-error-"));
}

void TestDataAnalysisStatistics::outcomes_data()
{
    // Line 1 averages, line 11 takes the maximum; both tolerances 3.
    QTest::addColumn<QVector<double>>("deltaE");
    QTest::addColumn<bool>("withValues");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("markLine1");
    QTest::addColumn<int>("markLine11");
    const int passedMark = int(Stats::PassMark::Passed);
    const int failedMark = int(Stats::PassMark::Failed);
    const int noMark = int(Stats::PassMark::None);
    // The average is 2 and the maximum 3; a value equal to the tolerance still passes.
    QTest::newRow("all pass") << QVector<double>{1, 2, 3} << true << true << passedMark << passedMark;
    // The average is again 2, but the maximum of 4 is above both the tolerance and the limit of
    // 3.5, and one failed line is enough to fail the whole result.
    QTest::newRow("maximum fails") << QVector<double>{1, 1, 4} << true << false << passedMark << failedMark;
    // A failed first line fails the result even though the later line passes.
    QTest::newRow("average fails first") << QVector<double>{3.6, 3.6, 3.4} << true << false << failedMark << failedMark;
    // Without numbers in the criteria even 10 and 20 cannot fail: the lines get no mark and the
    // result counts as passed.
    QTest::newRow("no tested line") << QVector<double>{10, 20} << false << true << noMark << noMark;
}

void TestDataAnalysisStatistics::outcomes()
{
    QFETCH(QVector<double>, deltaE);
    QFETCH(bool, withValues);
    QFETCH(bool, passed);
    QFETCH(int, markLine1);
    QFETCH(int, markLine11);
    StandardCriteria criteria;
    if (withValues) {
        criteria.tolerances.insert(1, new DeltaETolerance(QStringLiteral("All patches:"), 3, 3.5));
        criteria.tolerances.insert(9, new DeltaETolerance(QStringLiteral("All patches:"), 3, 3.5));
    } else {
        criteria.tolerances.insert(1, new DeltaETolerance(QStringLiteral("All patches:")));
        criteria.tolerances.insert(9, new DeltaETolerance(QStringLiteral("All patches:")));
    }
    // Line 2 names a statistic the set does not hold: it counts as passed.
    const QMap<int, int> layout{{1, 1}, {2, 3}, {11, 9}};
    StatsTable table(deltaE);
    Stats::Setting setting;
    setting.criteria = &criteria;

    const Stats::StatisticsResult result = Stats::computeLines(setting, layout, &table.model);
    QCOMPARE(result.allPassed, passed);
    QCOMPARE(int(result.lines.value(1).mark), markLine1);
    QCOMPARE(int(result.lines.value(11).mark), markLine11);
    // The line is still shown, with placeholder texts and no mark, so a gap in the criteria is
    // visible to the user without failing the result.
    const Stats::LineResult undefined = result.lines.value(2);
    QVERIFY(undefined.shown);
    QCOMPARE(undefined.name, QStringLiteral("<undefined>"));
    QCOMPARE(undefined.value, QStringLiteral("-"));
    QCOMPARE(undefined.toleranceText, QStringLiteral("-error-"));
    QCOMPARE(undefined.mark, Stats::PassMark::None);
}

void TestDataAnalysisStatistics::japanColorProofHidesMaximumLine()
{
    StandardCriteria criteria;
    criteria.tolerances.insert(11, new JapanDeltaETolerance(QStringLiteral("CMY:"), 1, 1.5));
    criteria.tolerances.insert(19, new JapanDeltaETolerance(QStringLiteral("Max:"), 5, 5.5));
    criteria.tolerances.insert(16, new JapanDeltaETolerance(QStringLiteral("Average:"), 5, 5.5));
    const QMap<int, int> layout{{11, 11}, {15, 19}, {17, 16}};
    // The second list holds the hue differences: their maximum is 7, above the limit of 5.5, and
    // their average (7 + 1) / 2 = 4 is within the tolerance of 5.
    StatsTable table({4, 6}, {7, 1});
    Stats::Setting setting;
    setting.criteria = &criteria;
    setting.japanColorMode = true;
    setting.japanColorProofMode = true;
    setting.deltaEType = 7;

    Stats::StatisticsResult result = Stats::computeLines(setting, layout, &table.model);
    // Line 11 would fail but is hidden; line 15 counts although its panel is hidden.
    QVERIFY(!result.lines.value(11).shown);
    // This flag says whether the caller has to apply maxDeltaHPanelVisible at all. Outside proof
    // mode it is false, as the last check shows, and the panel's state is not decided here.
    QVERIFY(result.maxDeltaHPanelChanged);
    QVERIFY(!result.maxDeltaHPanelVisible);
    QVERIFY(result.lines.value(15).shown);
    QCOMPARE(result.lines.value(15).value, Stats::formatValueWithCount(2, 7.0));
    QCOMPARE(result.lines.value(15).mark, Stats::PassMark::Failed);
    QCOMPARE(result.lines.value(17).value, Stats::formatValueWithCount(2, 4.0));
    QCOMPARE(result.lines.value(17).toleranceText, localized(QStringLiteral("5 (< 5.5)")));
    QCOMPARE(result.averageDeltaHHeading, QStringLiteral("Average \u2206Ch results"));
    QVERIFY(!result.allPassed);

    setting.deltaEType = 6;
    result = Stats::computeLines(setting, layout, &table.model);
    QVERIFY(result.lines.value(11).shown);
    QVERIFY(result.maxDeltaHPanelVisible);
    QCOMPARE(result.averageDeltaHHeading, QStringLiteral("Average \u2206H results"));

    setting.japanColorProofMode = false;
    result = Stats::computeLines(setting, layout, &table.model);
    QVERIFY(!result.maxDeltaHPanelChanged);
}

void TestDataAnalysisStatistics::tiedDifferencesMarkNothing()
{
    StatsTable table(QVector<double>(20, 0.0));
    ThresholdProxyModel proxy;
    // With twenty equal values no threshold can separate an upper tenth from the rest, so the
    // function reports the tie and marks no row instead of all of them.
    QCOMPARE(Stats::highlightHighestDeltaE(proxy, &table.model), Stats::Highlight::TiesAtSplit);
    for (AnnotationData* annotation : table.annotations)
        QVERIFY(!annotation->marked);

    // Two tied at the top of twenty: the upper tenth holds both, the larger-sorted one red.
    QVector<double> values = range(1, 18);
    values << 30 << 30;
    StatsTable top(values);
    QCOMPARE(Stats::highlightHighestDeltaE(proxy, &top.model), Stats::Highlight::Marked);
    int marked = 0;
    int red = 0;
    for (AnnotationData* annotation : top.annotations) {
        // Adds the bool as 0 or 1. The colour is counted only together with the mark, because an
        // annotation keeps its colour after the mark is gone.
        marked += annotation->marked;
        red += annotation->marked && annotation->color == QColor(Qt::red);
    }
    QCOMPARE(marked, 2);
    QCOMPARE(red, 1);
    // Both top rows must be marked, but which of them is the red one is left open.
    QVERIFY(top.annotations[18]->marked && top.annotations[19]->marked);
}

void TestDataAnalysisStatistics::japanColorMapperFollowsTheStatistic()
{
    StatsTable table(range(1, 10));
    auto* mapper = new JapanColorDataMapper(true, QStringLiteral("Japan Color"), &table.model);
    // computeStatistic() is not given the mapper; it reaches it through this global instance, so
    // the instance has to be in place before the first call.
    JapanColorDataMapper::replaceInstance(mapper);
    StandardCriteria criteria;
    auto* average = new JapanDeltaETolerance(QStringLiteral("All patches:"), 3, 3.5);
    auto* mask = new IndexMaskProxyModel({1, 2, 3});
    average->filters << mask;
    criteria.tolerances.insert(4, average);
    auto* broken = new JapanDeltaETolerance(QStringLiteral("Of the lowest 90%:"), 3, 3.5);
    broken->filters << new IndexMaskProxyModel({});
    criteria.tolerances.insert(Stats::LowerPartAverage, broken);
    Stats::Setting setting;
    setting.criteria = &criteria;
    setting.japanColorMode = true;
    setting.deltaEType = 7;

    // The mask keeps the rows with 1, 2 and 3, whose average is 2 over 3 values.
    QCOMPARE(Stats::computeStatistic(setting, 4, &table.model), Stats::formatValueWithCount(3, 2.0));
    // After a completed calculation the mapper is back at no statistic, while the number of
    // selected rows stays available.
    QCOMPARE(mapper->statistic, Stats::NoStatistic);
    QCOMPARE(mapper->selectionRowCount, 3);

    // A split statistic without its threshold filter leaves the mapper on the statistic.
    QCOMPARE(Stats::computeStatistic(setting, Stats::LowerPartAverage, &table.model), QStringLiteral("-"));
    QCOMPARE(mapper->statistic, Stats::LowerPartAverage);
    QCOMPARE(mapper->deltaEType, 7);
    // The mapper was built on the local table, so it must stop being the global instance before
    // that table goes away.
    JapanColorDataMapper::replaceInstance(nullptr);
}

PALIMOR_TEST_GUILESS_MAIN(TestDataAnalysisStatistics)
#include "tst_DataAnalysisStatistics.moc"
