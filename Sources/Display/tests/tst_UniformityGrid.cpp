/*
 * Builds grids of measured whites and reads back what the grid widget makes of them: the label
 * texts in a cell and its pass, fail or neutral style. A test fills the shared record, by
 * measureWhite or by hand, and calls build, which makes a new widget over the record's cells and
 * populates it. The result is then read through cell and linesOf. The widget holds a pointer to
 * the record's cell list, so the record is filled before build and has to outlive the widget,
 * which the order of the members ensures.
 */
#include "DisplayUniformityInfo.h"
#include "GridWidget.h"
#include "MeasuredColorValue.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

using Lines = QList<QPair<QString, QString>>;

// White measured in every cell of a 3 x 3 grid; the middle one is the reference.
void measureWhite(DisplayUniformityInfo& record, const QList<double>& luminances)
{
    record.gridSize = 3;
    record.createUniformityPatches(1);
    // Stops at the shorter of the two lists, so a short list of luminances leaves the later cells
    // unmeasured.
    for (int i = 0; i < record.uniformityPatches.size() && i < luminances.size(); ++i) {
        // X and Z are fixed multiples of Y, so the cells share one hue and differ in luminance
        // alone: 90 gives 85.545, 90, 98.01.
        const double y = luminances.at(i);
        record.uniformityPatches[i][0].addMeasuredColor(ILLUMINATION_EMISSIVE,
                                                        new Quvx::XYZColorValue(0.9505 * y, y, 1.089 * y));
    }
}

Lines linesOf(QFrame* cell)
{
    // The labels are taken in pairs of caption and value; a last label without a partner is
    // dropped, so five labels give two lines.
    Lines lines;
    const QList<QLabel*> labels = cell->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i + 1 < labels.size(); i += 2)
        lines << qMakePair(labels.at(i)->text(), labels.at(i + 1)->text());
    return lines;
}

}

class tst_UniformityGrid : public QObject
{
    Q_OBJECT

    DisplayUniformityInfo record;
    // Owns the grid as its Qt parent. A new build replaces the owner, which deletes the grid
    // before it, so frames from cell() must not be kept across builds.
    std::unique_ptr<QWidget> owner;
    GridWidget* grid = nullptr;

    void build(const QList<int>& kinds, int greyLevel = 0, int luminanceThreshold = -1, int deltaEThreshold = 0,
               int deltaEabThreshold = 0)
    {
        owner = std::make_unique<QWidget>();
        grid = new GridWidget(owner.get(), &record.uniformityPatches);
        grid->setKinds(kinds);
        grid->greyLevel = greyLevel;
        grid->luminanceThreshold = luminanceThreshold;
        grid->deltaEThreshold = deltaEThreshold;
        grid->deltaEabThreshold = deltaEabThreshold;
        // Comes last, so that the cells are made with the settings above.
        grid->populate();
    }

    QFrame* cell(int row, int column) const
    {
        // Null when the position is empty or holds something other than a frame.
        QLayoutItem* item = grid->gridLayout()->itemAtPosition(row, column);
        return item ? qobject_cast<QFrame*>(item->widget()) : nullptr;
    }

private slots:
    void defaultKinds()
    {
        // The list runs row by row: index 4, the reference, has 100, index 1 at row 0, column 1
        // has 98, and index 6 at row 2, column 0 has 90.
        measureWhite(record, {95, 98, 101, 97, 100, 99, 90, 96, 102});
        build({0, 6});
        QCOMPARE(grid->kinds(), QList<int>({0, 6}));
        QCOMPARE(grid->styleSheet(), QString(UniformityCellStyle::transparent));
        for (int i = 0; i < 9; ++i) {
            QFrame* frame = cell(i / 3, i % 3);
            QVERIFY(frame);
            const Lines lines = linesOf(frame);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.at(0).first, QString("Luminance:"));
            QCOMPARE(lines.at(1).first, QString::fromUtf8("\u2206E:"));
            // Kinds 0 and 6 show values without judging them, so even the cell at 90 keeps the
            // neutral style.
            QCOMPARE(frame->styleSheet(), QString(UniformityCellStyle::defaultStyle));
        }
        QCOMPARE(linesOf(cell(1, 1)).at(1).second, QString("0"));
        QCOMPARE(linesOf(cell(0, 1)).at(0).second, QString("98"));
        // 90 % of the reference's lightness: a clear difference.
        QVERIFY(linesOf(cell(2, 0)).at(1).second.toDouble() > 2.0);
    }

    void luminanceChange_data()
    {
        QTest::addColumn<double>("luminance");
        QTest::addColumn<double>("reference");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("fails");
        // 45 of 500 is 9 %. A cell fails when its change exceeds the threshold, so being equal to
        // it passes.
        QTest::newRow("exactly the threshold") << 545.0 << 500.0 << 9 << "9%" << false;
        // 49 of 500 is 9.8 %: the text is cut to 9, but the verdict uses the uncut value.
        QTest::newRow("9.8 % read as 9") << 549.0 << 500.0 << 9 << "9%" << true;
        QTest::newRow("darker") << 460.0 << 500.0 << 9 << "8%" << false;
        // No change at all still exceeds -1, so this threshold fails a cell that equals the
        // reference.
        QTest::newRow("threshold -1") << 500.0 << 500.0 << -1 << "0%" << true;
        // The change comes from the luminances as measured, not from the
        // whole numbers shown (116 against 120 would be 3.3 %).
        QTest::newRow("2.92 % darker, shown 116 against 120") << 116.675 << 120.183 << 3 << "2%" << false;
        QTest::newRow("3.09 % brighter, shown 123 against 120") << 123.9 << 120.183 << 3 << "3%" << true;
        QTest::newRow("2.69 % darker, shown 116 against 120") << 116.9078823421203 << 120.13707513479858 << 3 << "2%"
                                                              << false;
        // A change of exactly 3 % in the readings' decimals is 3 %, both ways.
        QTest::newRow("exactly 3 % darker in decimals") << 116.57751 << 120.183 << 3 << "3%" << false;
        // 120.183 times 1.03 is 123.78849. In doubles the quotient can land a hair beside 3, which
        // must tip neither the cut text nor the verdict.
        QTest::newRow("exactly 3 % brighter in decimals") << 123.78849 << 120.183 << 3 << "3%" << false;
    }

    void luminanceChange()
    {
        QFETCH(double, luminance);
        QFETCH(double, reference);
        QFETCH(int, threshold);
        QFETCH(QString, shown);
        QFETCH(bool, fails);
        measureWhite(record, {luminance, reference, reference, reference, reference, reference, reference, reference,
                              reference});
        // Kind 0 is listed first, yet the line of kind 2, the change, is expected above the
        // luminance.
        build({0, 2}, 0, threshold);
        const Lines lines = linesOf(cell(0, 0));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), qMakePair(QString::fromUtf8("Luminance % \u2206:"), shown));
        // Luminances are shown in whole cd/m2, cut.
        QCOMPARE(lines.at(1), qMakePair(QString("Luminance:"), QString::number(int(luminance))));
        QCOMPARE(cell(0, 0)->styleSheet(), QString(fails ? UniformityCellStyle::fail : UniformityCellStyle::pass));
        // The reference: an empty line above its luminance, and green.
        const Lines middle = linesOf(cell(1, 1));
        QCOMPARE(middle.at(0), qMakePair(QString(), QString()));
        QCOMPARE(middle.at(1), qMakePair(QString("Luminance:"), QString::number(int(reference))));
        QCOMPARE(grid->referenceLuminance(), int(reference));
        QCOMPARE(cell(1, 1)->styleSheet(), QString(UniformityCellStyle::pass));
    }

    void differenceThresholds_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QString>("valueLabel");
        QTest::newRow("CIEDE2000") << QList<int>{6, 7} << QString::fromUtf8("\u2206E:");
        QTest::newRow("a*b*") << QList<int>{8, 9} << QString::fromUtf8("\u2206Eab:");
    }

    void differenceThresholds()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(QString, valueLabel);
        // The corner gets this white too; its second reading below is the one expected to count.
        measureWhite(record, {100, 100, 100, 100, 100, 100, 100, 100, 100});
        // A bluish corner cell.
        record.uniformityPatches[0][0].addMeasuredColor(ILLUMINATION_EMISSIVE,
                                                        new Quvx::XYZColorValue(0.92 * 100, 100, 1.25 * 100));
        // The luminance threshold of -1 has no effect here, as neither row lists a luminance kind.
        // Both colour thresholds are 2, so one call serves both rows.
        build(kinds, 0, -1, 2, 2);
        for (int i = 0; i < 9; ++i) {
            const Lines lines = linesOf(cell(i / 3, i % 3));
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.at(0), qMakePair(QString(), QString()));
            QCOMPARE(lines.at(1).first, valueLabel);
        }
        QCOMPARE(cell(1, 1)->styleSheet(), QString(UniformityCellStyle::pass));
        QCOMPARE(cell(0, 1)->styleSheet(), QString(UniformityCellStyle::pass));
        QVERIFY(linesOf(cell(0, 0)).at(1).second.toDouble() > 2.0);
        QCOMPARE(cell(0, 0)->styleSheet(), QString(UniformityCellStyle::fail));
    }

    void unmeasuredGreyLevelAndOddKinds()
    {
        measureWhite(record, {100, 100, 100, 100, 100, 100, 100, 100, 100});
        // Grey 1 has a patch but no reading, hence the n/a values. Kind 3 gives n/a for caption
        // and value alike, and its line stands between the other two although it is listed last.
        build({0, 6, 3}, 1);
        const Lines lines = linesOf(cell(0, 0));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), qMakePair(QString("Luminance:"), QString("n/a")));
        QCOMPARE(lines.at(1), qMakePair(QString("n/a"), QString("n/a")));
        QCOMPARE(lines.at(2), qMakePair(QString::fromUtf8("\u2206E:"), QString("n/a")));
        QCOMPARE(cell(0, 0)->styleSheet(), QString(UniformityCellStyle::defaultStyle));

        build({});
        QVERIFY(linesOf(cell(2, 2)).isEmpty());
        QCOMPARE(cell(2, 2)->styleSheet(), QString(UniformityCellStyle::defaultStyle));
    }

    void singleCellIsItsOwnReference()
    {
        record.gridSize = 1;
        record.createUniformityPatches(0);
        record.uniformityPatches[0][0].addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(76, 80, 87));
        // The threshold is -1 here, which fails any other cell at 0 %; the pass below shows that
        // the reference is not judged by it.
        build({0, 2});
        QCOMPARE(grid->referenceLuminance(), 80);
        QCOMPARE(cell(0, 0)->styleSheet(), QString(UniformityCellStyle::pass));

        record.uniformityPatches.clear();
        build({0, 6});
        QCOMPARE(grid->gridLayout()->count(), 0);
    }
};

PALIMOR_TEST_MAIN(tst_UniformityGrid)
#include "tst_UniformityGrid.moc"
