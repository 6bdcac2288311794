/*
 * Drives the trend plot the way its users do: it is given a map from date text to delta E, and the
 * tests read back its points, axes, threshold band, highlight and dialogs. init() builds and shows
 * a new plot for each test, so no selection or axis range carries over. Pointing and deleting work
 * on canvas pixels, which are computed from the plot's own scales and so need a plot that is laid
 * out. The modal questions and file dialogs are answered by a ModalAnswer that must be alive
 * before the action that opens them.
 */
#include "FileSizeLimit.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"
#include "TrendingCurvePlot.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// QMap orders the entries by key, and texts of the form yyyy MM dd sort by date, so the order
// given by the caller does not matter. A repeated key keeps its last value.
QMap<QString, double> trendOf(const QList<QPair<QString, double>>& entries)
{
    QMap<QString, double> trend;
    for (const auto& entry : entries)
        trend.insert(entry.first, entry.second);
    return trend;
}

// n entries on n consecutive days from the 1st of March 2025.
QMap<QString, double> days(int n)
{
    QMap<QString, double> trend;
    // The values cycle through 1, 2 and 3. Every key is a different day, so n entries give n
    // points.
    for (int i = 0; i < n; ++i)
        trend.insert(QDate(2025, 3, 1).addDays(i).toString("yyyy MM dd") + " - 12:00:00", 1.0 + i % 3);
    return trend;
}

}

class tst_TrendingCurvePlot : public QObject
{
    Q_OBJECT

    std::unique_ptr<TrendingCurvePlot> plot;

    // The ends of the axis as a pair, so that both are compared at once.
    static QPair<double, double> range(const QwtPlot& p, int axis)
    {
        const QwtScaleDiv div = p.axisScaleDiv(axis);
        return {div.lowerBound(), div.upperBound()};
    }

    // Converts a sample to the pixel it is drawn at, the coordinates selectPointAt() expects. The
    // result depends on the current size and axes, so it has to be computed after setTrendData().
    QPoint canvasPointOf(int index) const
    {
        const QPointF sample = plot->curve()->sample(index);
        return QPoint(qRound(plot->transform(QwtPlot::xBottom, sample.x())),
                      qRound(plot->transform(QwtPlot::yLeft, sample.y())));
    }

private slots:
    void init()
    {
        plot = std::make_unique<TrendingCurvePlot>();
        plot->initPlot();
        plot->resize(600, 400);
        plot->show();
        // Until the window is exposed the canvas may lack its final size, and pixel positions
        // taken from it would be wrong.
        QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    }

    void cleanup() { plot.reset(); }

    void dayNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("day");
        QTest::newRow("time text") << "2025 01 01 - 07:05:09" << QDate(2025, 1, 1).toJulianDay();
        // The trailing space matters: these 11 characters are accepted, while the same date with
        // 10 is refused in the next row.
        QTest::newRow("date only") << "2024 03 05 " << QDate(2024, 3, 5).toJulianDay();
        QTest::newRow("too short") << "2024 03 05" << QDate().toJulianDay();
        // Long enough, but splitting at the spaces yields two parts instead of a year, a month and
        // a day.
        QTest::newRow("two parts") << "2024-03 05-07:05:09" << QDate().toJulianDay();
    }

    void dayNumbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, day);
        // The expected day is narrowed to int as well. A valid one such as 2460677 for 1 January
        // 2025 is unchanged, while the huge negative number of an invalid QDate becomes 0.
        QCOMPARE(static_cast<qint64>(TrendingCurvePlot::dayNumber(text)), static_cast<qint64>(static_cast<int>(day)));
    }

    void emptyTrendKeepsTheDeltaERange()
    {
        // Data first, so that the range of 5 exists before the trend is emptied; a new plot alone
        // could not show that it is kept.
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 3.2}}));
        QCOMPARE(plot->deltaEMax(), 5.0);
        plot->setTrendData({});
        QCOMPARE(plot->pointCount(), 0);
        QCOMPARE(plot->curve()->dataSize(), size_t(0));
        QCOMPARE(range(*plot, QwtPlot::xBottom), qMakePair(-1.0, 2.0));
        QCOMPARE(range(*plot, QwtPlot::yLeft), qMakePair(0.0, 5.0));
        // Around today.
        auto* draw = static_cast<const DateScaleDraw*>(plot->axisScaleDraw(QwtPlot::xBottom));
        QCOMPARE(draw->label(0).text(),
                 QDate::currentDate().toString(QLocale::system().dateFormat(QLocale::ShortFormat)));

        // A first key that is no time text draws nothing either.
        plot->setTrendData(trendOf({{"junk", 4.0}}));
        QCOMPARE(plot->pointCount(), 0);
    }

    void oneDayIsOnePoint()
    {
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 0.5}, {"2025 01 01 - 19:30:00", 0.8}}));
        QCOMPARE(plot->pointCount(), 1);
        QCOMPARE(plot->dateTexts(), QStringList{"2025 01 01 - 07:00:00"});
        // Of the day's two values the second, 0.8, is drawn, while the date text kept is that of
        // the first entry.
        QCOMPARE(plot->curve()->sample(0), QPointF(0, 0.8));
        QCOMPARE(range(*plot, QwtPlot::xBottom), qMakePair(-1.0, 2.0));
        QCOMPARE(plot->axisStepSize(QwtPlot::xBottom), 1.0);
        auto* draw = static_cast<const DateScaleDraw*>(plot->axisScaleDraw(QwtPlot::xBottom));
        // A position within a day belongs to that day: 1.7 gives day 1, 2 January, where rounding
        // would give the 3rd.
        QCOMPARE(draw->label(1.7).text(), QDate(2025, 1, 2).toString(QLocale::system().dateFormat(QLocale::ShortFormat)));
    }

    void pointsPerDay()
    {
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 2.0},
                                    {"2025 01 03 - 08:00:00", 1.0},
                                    {"2025 01 03 - 09:00:00", 1.5},
                                    {"2025 02 10 - 10:00:00", 0.7}}));
        QCOMPARE(plot->pointCount(), 3);
        QCOMPARE(plot->curve()->sample(1), QPointF(2, 1.5));
        // 10 February lies 40 days after 1 January: 30 to the end of January and 10 more.
        QCOMPARE(plot->curve()->sample(2), QPointF(40, 0.7));
        // 40 days: margin 2, step 2 days.
        QCOMPARE(range(*plot, QwtPlot::xBottom), qMakePair(-2.0, 42.0));
        QCOMPARE(plot->axisStepSize(QwtPlot::xBottom), 2.0);
    }

    // All rows fit rounding the highest value up and adding 1: 0.4 goes to 1 and then 2, 3.2 to 4
    // and then 5, 25 to 26. The step widens with the range.
    void deltaEAxis_data()
    {
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("step");
        QTest::newRow("below one") << 0.4 << 2.0 << 1.0;
        QTest::newRow("one") << 1.0 << 2.0 << 1.0;
        QTest::newRow("3.2") << 3.2 << 5.0 << 1.0;
        QTest::newRow("25") << 25.0 << 26.0 << 2.0;
        QTest::newRow("60") << 60.0 << 61.0 << 5.0;
        QTest::newRow("150") << 150.0 << 151.0 << 10.0;
    }

    void deltaEAxis()
    {
        QFETCH(double, highest);
        QFETCH(double, top);
        QFETCH(double, step);
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 0.2}, {"2025 01 02 - 07:00:00", highest}}));
        QCOMPARE(range(*plot, QwtPlot::yLeft), qMakePair(0.0, top));
        QCOMPARE(plot->axisStepSize(QwtPlot::yLeft), step);
    }

    // The gradient runs from the top of the canvas (0) to the bottom (1), so the yellow line lies
    // at 1 - threshold / top. For 2.5 of 5 that is 0.5, with red 0.01 above and green 0.01 below.
    // 8 would give -0.6 and is held at 0.01; 0 would give 1 and is held at 0.99, so all three
    // stops stay within the canvas.
    void thresholdBand_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("stops");
        // Axis top 5 (highest 3.2).
        QTest::newRow("middle") << 2.5 << "stop:0.49 rgba(255, 0, 0, 50), stop:0.5 rgba(255, 255, 0, 200), "
                                          "stop:0.51 rgba(0, 255, 0, 50)";
        QTest::newRow("above the top") << 8.0 << "stop:0 rgba(255, 0, 0, 50), stop:0.01 rgba(255, 255, 0, 200), "
                                                 "stop:0.02 rgba(0, 255, 0, 50)";
        QTest::newRow("zero") << 0.0 << "stop:0.98 rgba(255, 0, 0, 50), stop:0.99 rgba(255, 255, 0, 200), "
                                        "stop:1 rgba(0, 255, 0, 50)";
    }

    void thresholdBand()
    {
        QFETCH(double, threshold);
        QFETCH(QString, stops);
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 3.2}}));
        plot->setThreshold(threshold);
        const QString style = plot->canvas()->styleSheet();
        QVERIFY2(style.startsWith("background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1,"), qPrintable(style));
        QVERIFY2(style.contains(stops), qPrintable(style));
        QVERIFY(style.endsWith("stop:1.0 rgba(0, 255, 0, 50));"));
    }

    void symbolsByDensity_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("curveSymbol");
        QTest::addColumn<int>("markerSymbol");
        // The two rows stand on either side of the change: 20 points still get the large symbols,
        // 21 the small ones.
        QTest::newRow("20") << 20 << 10 << 5;
        QTest::newRow("21") << 21 << 5 << 2;
    }

    void symbolsByDensity()
    {
        QFETCH(int, points);
        QFETCH(int, curveSymbol);
        QFETCH(int, markerSymbol);
        plot->setTrendData(days(points));
        QCOMPARE(plot->pointCount(), points);
        QCOMPARE(plot->curve()->symbol()->size(), QSize(curveSymbol, curveSymbol));
        QCOMPARE(plot->marker()->symbol()->size(), QSize(markerSymbol, markerSymbol));
    }

    void pointingShowsDateAndValue()
    {
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 2.0}, {"2025 01 05 - 08:00:00", 1.25}}));
        // 3 and 4 pixels off make a distance of 5, still near enough to pick the point; the 30 and
        // 30 used below are about 42 pixels away.
        QVERIFY(plot->selectPointAt(canvasPointOf(1) + QPoint(3, 4)));
        QCOMPARE(plot->selectedPoint(), 1);
        QCOMPARE(plot->tipText(), QDate(2025, 1, 5).toString(Qt::TextDate) + QString::fromUtf8(" : \u2206E 1.25"));
        QVERIFY(plot->marker()->isVisible());
        QCOMPARE(plot->marker()->value(), QPointF(4, 1.25));

        // Far from every point: the highlight stays.
        QVERIFY(!plot->selectPointAt(canvasPointOf(1) + QPoint(30, 30)));
        QCOMPARE(plot->selectedPoint(), 1);
        QVERIFY(plot->marker()->isVisible());
    }

    void deleteRemovesThePointedDay()
    {
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 2.0}, {"2025 01 05 - 08:00:00", 1.25}}));
        QSignalSpy removed(plot.get(), &TrendingCurvePlot::sgRemoveDate);
        {
            ModalAnswer answer(QMessageBox::Yes);
            // With no point selected the key neither asks nor removes.
            QTest::keyClick(plot.get(), Qt::Key_Delete);
            QCOMPARE(answer.seen, QStringList());
            QCOMPARE(removed.count(), 0);

            QVERIFY(plot->selectPointAt(canvasPointOf(0)));
            // The pointer has left the point, but the selection remains, and that is the day the
            // key then removes.
            QVERIFY(!plot->selectPointAt(canvasPointOf(0) + QPoint(100, 100)));
            QTest::keyClick(plot.get(), Qt::Key_Backspace);
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY2(answer.seen.first().startsWith("Do you want to remove "), qPrintable(answer.seen.first()));
            // The first 15 characters of the tip are its date and one space, as in "Wed Jan 1 2025
            // ", so the question shows a space before its question mark.
            QCOMPARE(answer.seen.first(), "Do you want to remove " + plot->tipText().left(15) + "?");
        }
        QCOMPARE(removed.count(), 1);
        // The signal carries the date without the time, the first 10 characters of the key.
        QCOMPARE(removed.first().first().toString(), QString("2025 01 01"));
        QVERIFY(!plot->marker()->isVisible());
        QCOMPARE(plot->selectedPoint(), -1);
    }

    void noKeepsThePoint()
    {
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 2.0}}));
        QSignalSpy removed(plot.get(), &TrendingCurvePlot::sgRemoveDate);
        QVERIFY(plot->selectPointAt(canvasPointOf(0)));
        {
            ModalAnswer answer(QMessageBox::No);
            plot->removeDateAction()->trigger();
            QCOMPARE(answer.seen.size(), 1);
        }
        QCOMPARE(removed.count(), 0);
        QVERIFY(plot->marker()->isVisible());
    }

    void savesThePlotAsPdf()
    {
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 2.0}, {"2025 01 05 - 08:00:00", 1.25}}));
        QTemporaryDir dir;
        const QString path = dir.filePath("trend.pdf");
        {
            ModalAnswer answer;
            // Runs while onSavePlotAsPDF() waits in its file dialog. A failing check in here
            // leaves only the lambda, not the test.
            answer.onDialog = [&](QDialog* dialog) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                QVERIFY(files);
                QCOMPARE(files->windowTitle(), QString("PDF File Name"));
                QCOMPARE(files->nameFilters(), QStringList{"PDF Documents (*.pdf)"});
                files->selectFile(path);
            };
            plot->onSavePlotAsPDF();
            QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        }
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The document information names the creator (as UTF-16).
        QVERIFY(bytes.contains(QByteArray("/Creator")));
        // The length of 14, two bytes for each of 7 letters, has to be given: the text begins with
        // a zero byte and would otherwise be taken as empty.
        QVERIFY(bytes.contains(QByteArray("\0P\0a\0l\0i\0m\0o\0r", 14)));
        // Something was drawn: more than an empty page.
        QVERIFY2(bytes.size() > 4000, QByteArray::number(bytes.size()));
    }

    // A disk that fills up at each point of the new PDF: the old PDF stays as
    // it was, the failure is shown, nothing is left beside it.
    void fullDiskKeepsTheOldPdf_data()
    {
        QTest::addColumn<int>("room");
        for (const PalimorTest::Room& room : PalimorTest::Rooms)
            QTest::newRow(room.name) << room.percent;
    }
    void fullDiskKeepsTheOldPdf()
    {
        QFETCH(int, room);
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 2.0}, {"2025 01 05 - 08:00:00", 1.25}}));
        QTemporaryDir dir;
        // Not const: the lambda below holds it by reference and selects whatever it names at the
        // time, first the scratch file and later the old PDF.
        QString path = dir.filePath("scratch.pdf");
        ModalAnswer answer;
        answer.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                // Without this option, choosing the existing trend.pdf would raise a further
                // question about overwriting it.
                files->setOption(QFileDialog::DontConfirmOverwrite);
                files->selectFile(path);
            }
        };
        // A save without a limit gives the full size of the PDF, from which limitFor() works out
        // where each row's disk is full.
        plot->onSavePlotAsPDF();
        const qint64 size = QFileInfo(path).size();
        QVERIFY(size > 4000);
        // Removed so that the directory listing at the end can be expected to hold trend.pdf
        // alone.
        QVERIFY(QFile::remove(path));

        path = dir.filePath("trend.pdf");
        const QByteArray old("the plot as it was");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        answer.seen.clear();
        {
            // The block ends the limit before the results are read back and checked.
            const PalimorTest::FileSizeLimit full(PalimorTest::limitFor(size, room));
            plot->onSavePlotAsPDF();
        }
        // The file dialog and then the failure message, which has to name the path.
        QCOMPARE(answer.seen.size(), 2);
        QVERIFY2(answer.seen.last().contains(path), qPrintable(answer.seen.join(QLatin1Char('|'))));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"trend.pdf"});
    }

    void showingClearsTheHighlight()
    {
        plot->setTrendData(trendOf({{"2025 01 01 - 07:00:00", 2.0}}));
        QVERIFY(plot->selectPointAt(canvasPointOf(0)));
        // Hiding alone is not what is checked: the highlight must be gone once the plot is shown
        // again.
        plot->hide();
        plot->show();
        QCOMPARE(plot->selectedPoint(), -1);
        QVERIFY(!plot->marker()->isVisible());
    }
};

PALIMOR_TEST_MAIN(tst_TrendingCurvePlot)
#include "tst_TrendingCurvePlot.moc"
