/*
 * Checks the pass rules of the three tolerance kinds, the filter chain a tolerance puts between a
 * table and its measured rows, and the criteria object that holds tolerances by number. A source
 * model enters at the first filter, each later filter reads from the one before it, and the last
 * is what filteredModel() returns. The tables come from makeDetailTable(), which takes a colour of
 * four components and a value per row. Tolerances and filters are created with plain new and
 * handed over, while the source table stays with the test.
 */
#include "DataAnalysisFilters.h"
#include "DetailTableFixture.h"
#include "StandardCriteria.h"
#include "TestEnvironment.h"

#include <QPointer>
#include <QtTest>

#include <limits>
#include <memory>

using namespace DataAnalysisTest;

class TestStandardCriteria : public QObject
{
    Q_OBJECT

private slots:
    void passTest_data();
    void passTest();
    void withoutValuesKeepsDefaults();
    void chainStacksFiltersInOrder();
    void setToleranceChangesOnlyTheTolerance();
    void setToleranceOnUnknownStatisticLogs();
    void destroyingCriteriaKeepsTheSourceModel();
};

// Each row gives both a tolerance and a limit, though a kind may read just one of them. The "is
// not read" rows set the unused number to 100, so a check that used it by mistake would pass where
// failure is expected.
void TestStandardCriteria::passTest_data()
{
    QTest::addColumn<int>("kind"); // 0 Tolerance, 1 DeltaETolerance, 2 JapanDeltaETolerance
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("measured");
    QTest::addColumn<bool>("passes");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The plain kind compares the raw value with the limit, and equality still passes.
    QTest::newRow("raw 1.5 at 1.5") << 0 << 1.5 << 1.5 << 1.5 << true;
    QTest::newRow("raw 1.5 at 1.5000001") << 0 << 1.5 << 1.5 << 1.5000001 << false;
    // Every ordered comparison with NaN is false, so a rule written as "not greater than the
    // limit" would let NaN pass; each kind has a row against that.
    QTest::newRow("raw NaN") << 0 << 1.5 << 1.5 << nan << false;
    // These rows fit a value rounded to a whole number and compared with the tolerance: 5.49
    // becomes 5 and passes at 5, while 5.5 becomes 6 and fails.
    QTest::newRow("dE 5 at 5.49") << 1 << 5.0 << 5.5 << 5.49 << true;
    QTest::newRow("dE 5 at 5.5") << 1 << 5.0 << 5.5 << 5.5 << false;
    QTest::newRow("dE 15 at 15.49") << 1 << 15.0 << 15.5 << 15.49 << true;
    QTest::newRow("dE 15 at 15.5") << 1 << 15.0 << 15.5 << 15.5 << false;
    QTest::newRow("dE limit is not read") << 1 << 5.0 << 100.0 << 5.5 << false;
    QTest::newRow("dE NaN") << 1 << 5.0 << 5.5 << nan << false;
    // With the limit 3.5 the results fit rounding to one decimal: 3.549 becomes 3.5 and passes,
    // 3.56 becomes 3.6 and fails.
    QTest::newRow("japan 3.5 at 3.54") << 2 << 3.0 << 3.5 << 3.54 << true;
    QTest::newRow("japan 3.5 at 3.549") << 2 << 3.0 << 3.5 << 3.549 << true;
    QTest::newRow("japan 3.5 at 3.56") << 2 << 3.0 << 3.5 << 3.56 << false;
    QTest::newRow("japan 6.5 at 6.54") << 2 << 6.0 << 6.5 << 6.54 << true;
    QTest::newRow("japan 6.5 at 6.56") << 2 << 6.0 << 6.5 << 6.56 << false;
    QTest::newRow("japan 1.55 at 1.54") << 2 << 1.5 << 1.55 << 1.54 << true;
    QTest::newRow("japan 1.55 at 1.549") << 2 << 1.5 << 1.55 << 1.549 << true;
    QTest::newRow("japan 1.55 at 1.55") << 2 << 1.5 << 1.55 << 1.55 << false;
    // Here 2.49 passes although it lies above the limit 2.05, and 2.5 fails, the same split at the
    // half that the limit 3 shows below.
    QTest::newRow("japan 2.05 at 2.49") << 2 << 2.0 << 2.05 << 2.49 << true;
    QTest::newRow("japan 2.05 at 2.5") << 2 << 2.0 << 2.05 << 2.5 << false;
    QTest::newRow("japan 3 at 3.49") << 2 << 3.0 << 3.0 << 3.49 << true;
    QTest::newRow("japan 3 at 3.5") << 2 << 3.0 << 3.0 << 3.5 << false;
    QTest::newRow("japan tolerance is not read") << 2 << 100.0 << 3.0 << 3.5 << false;
    QTest::newRow("japan NaN") << 2 << 3.0 << 3.5 << nan << false;
}

void TestStandardCriteria::passTest()
{
    QFETCH(int, kind);
    QFETCH(double, tolerance);
    QFETCH(double, limit);
    QFETCH(double, measured);
    QFETCH(bool, passes);

    // Held by the base type so that passes() has to dispatch to the derived rule. With the plain
    // rule, the row "dE 5 at 5.5" would pass against its limit of 5.5 instead of failing.
    std::unique_ptr<Tolerance> line;
    if (kind == 0)
        line = std::make_unique<Tolerance>(QStringLiteral("All patches:"), tolerance, limit);
    else if (kind == 1)
        line = std::make_unique<DeltaETolerance>(QStringLiteral("All patches:"), tolerance, limit);
    else
        line = std::make_unique<JapanDeltaETolerance>(QStringLiteral("All patches:"), tolerance, limit);
    QVERIFY(line->hasValues);
    QCOMPARE(line->measuredValue, 0.0);
    line->measuredValue = measured;
    QCOMPARE(line->passes(), passes);
}

// The constructor that takes just a name leaves hasValues false, which tells a line without values
// apart from one whose tolerance really is 0. Without a source model the filtered model is null.
void TestStandardCriteria::withoutValuesKeepsDefaults()
{
    DeltaETolerance line(QStringLiteral("Of the lowest 90%:"));
    QCOMPARE(line.name, QStringLiteral("Of the lowest 90%:"));
    QVERIFY(!line.hasValues);
    QCOMPARE(line.tolerance, 0.0);
    QCOMPARE(line.measuredValue, 0.0);
    QVERIFY(line.description.isEmpty());
    QVERIFY(line.filters.isEmpty());
    QVERIFY(!line.filteredModel());
}

void TestStandardCriteria::chainStacksFiltersInOrder()
{
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{{0, 0, 0, 0}, 1.0},
                                                               {{100, 0, 0, 0}, 2.0},
                                                               {{0, 0, 0, 0}, 3.0},
                                                               {{0, 0, 0, 0}, 4.0}}));
    Tolerance plain(QStringLiteral("All patches:"));
    plain.setSourceModel(table.get());
    // With no filters the chain is empty and the source itself comes back, not a proxy around it.
    QCOMPARE(plain.filteredModel(), table.get());

    Tolerance paper(QStringLiteral("Paper:"), 3, 3.5);
    // The mask counts rows from 1, so {1, 2, 4} lets rows 0, 1 and 3 through. The colour filter
    // then drops row 1, which is not 0, 0, 0, 0, leaving 0 and 3. Row 2 has the right colour but
    // is already gone.
    auto* mask = new IndexMaskProxyModel({1, 2, 4});
    auto* white = new TargetSetProxyModel(kQuvColorSpace_CMYK);
    QVERIFY(white->addColorValue(0, 0, 0, 0));
    paper.filters << mask << white;
    paper.setSourceModel(table.get());
    QCOMPARE(mask->sourceModel(), table.get());
    QCOMPARE(white->sourceModel(), mask);
    QCOMPARE(paper.filteredModel(), white);
    QCOMPARE(acceptedRows(paper.filteredModel()), QList<int>({0, 3}));

    // A new source restacks the chain; the filters keep their settings.
    std::unique_ptr<QStandardItemModel> other(makeDetailTable({{{0, 0, 0, 0}, 1.0}, {{0, 0, 0, 0}, 1.0}, {{0, 0, 0, 0}, 1.0}}));
    paper.setSourceModel(other.get());
    QCOMPARE(mask->sourceModel(), other.get());
    // The mask's 4 has no counterpart in a table of three rows and is simply without effect; 1 and
    // 2 select rows 0 and 1.
    QCOMPARE(acceptedRows(paper.filteredModel()), QList<int>({0, 1}));
}

void TestStandardCriteria::setToleranceChangesOnlyTheTolerance()
{
    StandardCriteria criteria;
    auto* average = new DeltaETolerance(QStringLiteral("All patches:"), 15, 15.5);
    criteria.tolerances.insert(1, average);
    average->measuredValue = 10.4;
    QVERIFY(average->passes());

    // Lowers the tolerance from 15 to 10 and leaves the limit at 15.5. The value 10.4 passes
    // before and after, but 10.5 rounds to 11 and now fails, which shows that the new tolerance is
    // the one in use.
    criteria.setTolerance(1, 10);
    QCOMPARE(average->tolerance, 10.0);
    QCOMPARE(average->limit, 15.5);
    QVERIFY(average->passes());
    average->measuredValue = 10.5;
    QVERIFY(!average->passes());
}

void TestStandardCriteria::setToleranceOnUnknownStatisticLogs()
{
    StandardCriteria criteria;
    auto* average = new DeltaETolerance(QStringLiteral("All patches:"), 3, 3.5);
    criteria.tolerances.insert(1, average);
    const int before = mainLogText().size();
    criteria.setTolerance(9, 7);
    QCOMPARE(average->tolerance, 3.0);
    // An unknown number must not create an entry, as a lookup through the map's operator[] would.
    QCOMPARE(criteria.tolerances.size(), 1);
    const QString log = mainLogText().mid(before);
    QVERIFY2(log.contains(QStringLiteral("ERROR")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("StandardCriteria")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("StandardCriteria::setTolerance(): unknown tolerance 9.")), qPrintable(log));
}

void TestStandardCriteria::destroyingCriteriaKeepsTheSourceModel()
{
    std::unique_ptr<QStandardItemModel> table(makeDetailTable({{{0, 0, 0, 0}, 1.0}}));
    // A QPointer turns null when its object is deleted, which lets the test look at the objects
    // after the scope below has ended.
    QPointer<QStandardItemModel> source(table.get());
    QPointer<Tolerance> line;
    QPointer<QSortFilterProxyModel> filter;
    {
        StandardCriteria criteria;
        line = new DeltaETolerance(QStringLiteral("All patches:"), 3, 3.5);
        filter = new ThresholdProxyModel;
        line->filters << filter;
        criteria.tolerances.insert(1, line);
        // Connects the filter to the table first, so that the teardown happens with a live link to
        // the source model.
        line->setSourceModel(table.get());
    }
    // The criteria took the tolerance and its filter down with them; the table has to survive,
    // since it belongs to the caller.
    QVERIFY(line.isNull());
    QVERIFY(filter.isNull());
    QVERIFY(!source.isNull());
    QCOMPARE(table->rowCount(), 1);
}

PALIMOR_TEST_GUILESS_MAIN(TestStandardCriteria)
#include "tst_StandardCriteria.moc"
