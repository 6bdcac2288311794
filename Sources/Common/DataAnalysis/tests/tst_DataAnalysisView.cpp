/*
 * Exercises the data analysis page, its statistics and its reports by driving a real page object
 * against hand-made patch pairs. Before a test, init builds a fresh model, workflow and page; the
 * test fills data sets A and B, marks them ready, picks a ΔE formula and runs the comparison, then
 * reads the form's labels, the detail table or a saved report. Delayed calls are recorded instead
 * of timed, and modal dialogs are answered by a polling helper. The workflow type, the report
 * writer's registered pages, the settings and the trend files outlive a test, so a test sets what
 * it depends on and takes its registered pages back.
 */
#include "AppLayout.h"
#include "ArdleStyleSliderWidget.h"
#include "CriteriaWidgets.h"
#include "DataAnalysisModel.h"
#include "DataAnalysisStatistics.h"
#include "DataAnalysisView.h"
#include "DetailPatches.h"
#include "DetailTableFixture.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplayQATrendingFile.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "MeasurementDetailControl.h"
#include "MeasurementDetailModel.h"
#include "PatchControlItem.h"
#include "PatchGridScene.h"
#include "PrinterQAInfo.h"
#include "QADataReportWriter.h"
#include "QualityStandards.h"
#include "XYZColorValue.h"
#include "Exception.h"
#include "FileSizeLimit.h"
#include "ReferenceQASettingsModel.h"
#include "RgbColorValue.h"
#include "StandardCriteria.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "ModalToAnswer.h"
#include "PageChecks.h"
#include "WidgetInput.h"
#include "DisplayQATrendsModel.h"
#include "DisplayQATrendsView.h"
#include "SlidingStackedWidget.h"
#include "TrendingCurvePlot.h"

#include <qwt_plot_canvas.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsView>
#include <QPainter>
#include "PalimorSettings.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QScopeGuard>
#include <QToolButton>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace DetailPatches;
using DataAnalysisTest::mainLogText;

namespace {

// Closes every message box that comes up and keeps its text.
struct MessageCatcher : QObject
{
    // Texts in the order the boxes appeared. Tests compare the size as well as the last entry, so
    // a message that should not have come up shows as a wrong count.
    QStringList texts;
    // Runs on other dialogs, which are then accepted; without it they are rejected.
    std::function<void(QDialog*)> onDialog;
    // Polling is what lets a test call code that blocks in a dialog: the dialog runs its own event
    // loop, the timer keeps firing inside it, and the tick closes the dialog so that the blocked
    // call returns. The member ends with the catcher, so dialogs are answered just as long as one
    // is in scope.
    QTimer timer;
    MessageCatcher()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            QWidget* modal = PalimorTest::modalToAnswer();
            // Message boxes have to be tried first, since QMessageBox is itself a QDialog. With
            // the branches swapped a box would go to onDialog or be rejected, and its text would
            // be lost.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                box->done(QMessageBox::Ok);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                if (onDialog) {
                    // The handler runs while the dialog is still open and before accept(), so the
                    // filter and file name it selects are the ones the caller gets. It may also do
                    // other work at this moment, such as running a new comparison behind an open
                    // save dialog.
                    onDialog(dialog);
                    dialog->accept();
                } else {
                    dialog->reject();
                }
            }
        });
        // A tick every 5 ms, delivered when an event loop runs. A box is therefore answered inside
        // the call that opened it, and its text is already in texts when that call returns.
        timer.start(5);
    }
};

// Pairs whose ΔE 1976 are the given values: A at L* 50, B lighter by the value.
void fillPairs(DataAnalysisModel& model, const QVector<double>& deltaE)
{
    // The getters hand out the model's own lists, so both are emptied first. Otherwise a second
    // call within a test would append to the earlier pairs and change every count.
    model.getDataSetA().clear();
    model.getDataSetB().clear();
    for (double value : deltaE) {
        // With a* and b* at 0 on both sides ΔE 1976 is the lightness difference alone: a value of
        // 1.5 gives L* 50 against 51.5 and thus 1.5. ΔE 2000 weights lightness, so the numbers
        // hold under the 1976 formula only.
        model.getDataSetA() << labPatch(50, 0, 0);
        model.getDataSetB() << labPatch(50 + value, 0, 0);
    }
}

QVector<double> range(int first, int last)
{
    // Both ends are included, so range(1, 10) holds ten values; a first above last gives an empty
    // list.
    QVector<double> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}

// Builds the expected label text with the same function that formats statistics for display. The
// tests thus pin the count and the value of a line, and a change of the text's layout does not
// break them.
QString withCount(int count, double value)
{
    return DataAnalysisStatistics::formatValueWithCount(count, value);
}

// Writes the measurement rows of the table into html; the error text of the
// Exception that ended them, or empty.
QString writeRows(QAbstractItemModel* table, QString& html)
{
    // Writes table rows alone, without the document head or the summary, so that a test can look
    // at where the rows stop. The application pages must be registered with the writer beforehand,
    // as the callers do.
    QTextStream stream(&html);
    QADataReportWriter writer(&stream);
    QString error;
    try {
        writer.addDataTableRecords(table);
    } catch (const Exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // Reached after an exception too: the caller gets the error text and, in html, the rows
    // written before the failure.
    stream.flush();
    return error;
}


// Template of a measurement file with two places to fill: %1 is the number of rows, %2 the rows
// themselves. The nine names of the data format match NUMBER_OF_FIELDS and the nine tab-separated
// values of a row in writeCgats; a column added here has to be added there too.
const QByteArray cmykLabFile = "CGATS.17\n"
                               "MEASUREMENT_SOURCE\t\"MeasurementCondition=M0\tFilter=no\"\n"
                               "NUMBER_OF_FIELDS\t9\n"
                               "BEGIN_DATA_FORMAT\n"
                               "SAMPLE_ID\tSAMPLE_NAME\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\n"
                               "END_DATA_FORMAT\n"
                               "NUMBER_OF_SETS\t%1\n"
                               "BEGIN_DATA\n"
                               "%2"
                               "END_DATA\n";

// A CGATS file of CMYK targets with lightness L (the first `count` of three rows).
QString writeCgats(const QTemporaryDir& dir, const QString& name, double L, int count = 3)
{
    const QStringList rows{QStringLiteral("1\tA1\t0.00\t0.00\t0.00\t0.00\t%1\t0.00\t-2.00\n"),
                           QStringLiteral("2\tA2\t100.00\t0.00\t0.00\t0.00\t%1\t-37.00\t-50.00\n"),
                           QStringLiteral("3\tB1\t0.00\t100.00\t0.00\t0.00\t%1\t74.00\t-3.00\n")};
    QString data;
    // Starts at 3 - count, so a smaller count drops rows from the front: count 3 writes A1, A2 and
    // B1, count 2 writes A2 and B1. The row's index is added to the lightness, which gives 50, 51,
    // 52 for L 50 with three rows and 61, 62 for L 60 with two.
    for (int i = 3 - count; i < 3; ++i)
        data += rows.at(i).arg(L + i, 0, 'f', 2);
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    // The first arg() fills %1 with the row count, the second fills %2 with the rows. The file is
    // closed, and so completely written, when the local QFile is destroyed on return; it exists as
    // long as the caller's QTemporaryDir does.
    file.write(QString::fromLatin1(cmykLabFile).arg(count).arg(data).toLatin1());
    return file.fileName();
}

// A patch of the IDEAlliance checks: its CMYK target, data set A's L*a*b*
// and how data set B differs from it: lighter by dL and turned about the
// grey axis by a chord of dH at the same chroma, so that ΔE 1976 is
// √(dL² + dH²), ΔH is dH and ΔC is 0.
struct KnownPatch
{
    // Cyan, magenta, yellow and black in percent. The criteria lines pick their patches by these
    // values, for example 0/0/0/0 as paper and 100 in one channel as a solid.
    QVector<double> cmyk;
    // The colour must not lie on the grey axis, because the turn is computed by dividing by the
    // chroma. A dH also has to stay within twice the chroma, the longest chord the circle has:
    // paper, at chroma 2, could take at most 4.
    double L, a, b;
    double dL, dH;
};

// Paper, the four solids, three colour greys and five other colours. Sorted,
// their ΔE 1976 are 1, 1.5, 1.8, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12.
const QVector<KnownPatch> knownPatches{
    {{0, 0, 0, 0}, 95, 0, -2, 0, 1.5},        // ΔE 1.5, ΔH 1.5
    {{100, 0, 0, 0}, 55, -37, -50, 3, 4},     // ΔE 5, ΔH 4
    {{0, 100, 0, 0}, 48, 74, -3, 6, 8},       // ΔE 10, ΔH 8
    {{0, 0, 100, 0}, 89, -5, 93, 0, 2},       // ΔE 2, ΔH 2
    {{0, 0, 0, 100}, 16, 1, 1, 12, 0},        // ΔE 12, ΔH 0
    {{25, 19, 19, 0}, 75, 0, 3, 0, 1},        // ΔE 1, ΔH 1
    {{50, 40, 40, 0}, 58, 0, 3, 2.4, 3.2},    // ΔE 4, ΔH 3.2
    {{75, 66, 66, 0}, 40, 0, 3, 0, 1.8},      // ΔE 1.8, ΔH 1.8
    {{100, 100, 0, 0}, 24, 22, -46, 0, 6},    // ΔE 6, ΔH 6
    {{0, 100, 100, 0}, 47, 68, 48, 3, 0},     // ΔE 3
    {{100, 0, 100, 0}, 50, -65, 27, 7, 0},    // ΔE 7
    {{50, 0, 0, 0}, 75, -20, -25, 8, 0},      // ΔE 8
    {{0, 0, 0, 50}, 60, 0, 1, 9, 0},          // ΔE 9
};

// Returns the patch it was given with a CMYK target added, so that a patch can be built and put
// into a list in one expression. The new colour value is handed to the patch and nothing here
// deletes it.
Quvx::Patch withTarget(Quvx::Patch patch, const QVector<double>& cmyk)
{
    patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
    return patch;
}

// Data set B of the known patches, or A itself when same.
void fillKnownPatches(DataAnalysisModel& model, bool same)
{
    model.getDataSetA().clear();
    model.getDataSetB().clear();
    for (const KnownPatch& p : knownPatches) {
        // Chroma is the distance from the grey axis, for example √(37² + 50²) ≈ 62.2 for the cyan
        // solid.
        const double chroma = std::hypot(p.a, p.b);
        // A chord of length dH on a circle of radius chroma spans the angle 2·asin(dH /
        // (2·chroma)). For paper, chroma 2 and dH 1.5 give 2·asin(0.375), about 44 degrees; for
        // cyan, chroma 62.2 and dH 4 give about 3.7 degrees.
        const double turn = 2 * std::asin(p.dH / (2 * chroma));
        // A plain rotation in the a*b* plane keeps the distance from the axis. That is what holds
        // ΔC at 0 and leaves dL and dH as the only parts of ΔE, as in √(3² + 4²) = 5 for cyan.
        const double a = p.a * std::cos(turn) - p.b * std::sin(turn);
        const double b = p.a * std::sin(turn) + p.b * std::cos(turn);
        model.getDataSetA() << withTarget(labPatch(p.L, p.a, p.b), p.cmyk);
        // The targets are equal on both sides in either case; only the measured colour differs.
        // With same set, B repeats A's colours and all differences are 0, which gives a test a
        // comparison whose leftovers are easy to recognise later.
        model.getDataSetB() << (same ? withTarget(labPatch(p.L, p.a, p.b), p.cmyk)
                                     : withTarget(labPatch(p.L + p.dL, a, b), p.cmyk));
    }
}

// Standard deviation over the whole population: the squared distances are divided by the number of
// values, not by one less. The list must not be empty, since 0 divided by 0 would give NaN and no
// comparison with it could hold.
double deviation(const QVector<double>& values)
{
    double mean = 0;
    for (double v : values)
        mean += v / values.size();
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / values.size());
}

// The measured value of the report's summary line with that test text.
QString summaryMeasured(const QString& html, const QString& test)
{
    // The searched text begins at the cell's opening tag, so the first "&ensp;" found after it is
    // the one in front of the test's own name. The three steps that follow then land on the name,
    // the tolerance and the measured value in turn.
    const QString start = QStringLiteral("<td class='left'>&ensp;%1</td>").arg(test);
    int from = html.indexOf(start);
    if (from < 0)
        return QStringLiteral("<no line>");
    // The test's cell, the tolerance's, the measured value's.
    for (int cell = 0; cell < 3; ++cell)
        from = html.indexOf(QStringLiteral("&ensp;"), from + 1);
    // Skips the six characters of "&ensp;" and takes the text up to the end of the cell. Trimming
    // removes the padding of short numbers, so "  5.50" is returned as "5.50".
    return html.mid(from + 6, html.indexOf(QStringLiteral("</td>"), from) - from - 6).trimmed();
}

// One word of a PDF page as pdftotext places it, in points from the top.
struct PdfWord
{
    // A word is a piece of text without spaces, so a table cell with three numbers arrives as
    // three entries.
    QString text;
    // Upper edge of the word's box. Positions grow downwards, so top is smaller than bottom for a
    // word.
    double top;
    double bottom;
};

// The words of each page of the PDF in the order they are drawn; fault
// names what went wrong.
QList<QList<PdfWord>> pdfWords(const QString& pdf, QString& fault)
{
    QProcess pdftotext;
    // -bbox makes pdftotext print an XML page with the box of each word. -raw keeps the words in
    // the order of the content stream; without it the tool would sort them by its own idea of the
    // layout, and a row could no longer be sought as one run.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    // A program that is not installed, does not end within 20 seconds or ends with an error is
    // reported through fault. The exit code is looked at only after the process has finished.
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0) {
        fault = QStringLiteral("pdftotext (poppler-utils) did not read %1").arg(pdf);
        return {};
    }
    QList<QList<PdfWord>> pages;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A page starts a list of its own even if no word follows, so the index in the result
        // stays the page number minus one.
        if (xml.name() == QLatin1String("page")) {
            pages << QList<PdfWord>();
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            // The attributes are taken before the text, because readElementText() moves the reader
            // on to the end of the element and the positions could not be read from it any more.
            const QXmlStreamAttributes at = xml.attributes();
            pages.last() << PdfWord{xml.readElementText(), at.value(QLatin1String("yMin")).toDouble(),
                                    at.value(QLatin1String("yMax")).toDouble()};
        }
    }
    // Pages read up to the error are still returned, so the caller has to look at fault before it
    // uses them.
    if (xml.hasError())
        fault = xml.errorString();
    return pages;
}

// Where the rows, each given by its words, are not printed whole: a row must
// be drawn in one run on one page, above the page number, on lines of its own.
QString rowLayoutFault(QList<QList<PdfWord>> pages, const QList<QStringList>& rows)
{
    // The page numbers come last on their pages and are no row's.
    QList<double> pageNumberTops;
    // Works on its own copy of the pages, since the page numbers are taken out of them here. Left
    // in, a number would stand between the last word of one page and the first of the next and
    // break up the run of a row that crosses the two.
    for (int page = 0; page < pages.size(); ++page) {
        // Page indexes start at 0 and printed numbers at 1: the last word of the third page has to
        // read "3" to count as its number.
        const bool numbered = !pages[page].isEmpty() && pages[page].last().text == QString::number(page + 1);
        // A page without a number gets a limit far below the sheet, so that the check against the
        // page number cannot fail there.
        pageNumberTops << (numbered ? pages[page].takeLast().top : 1e9);
    }
    struct Place
    {
        int page;
        int word;
    };
    // The words of all pages in one line, each with its page. A row cut by a page break is thereby
    // still found as one run and can be reported as split, instead of looking as if it were not
    // there.
    QList<Place> stream;
    for (int page = 0; page < pages.size(); ++page) {
        for (int word = 0; word < pages[page].size(); ++word)
            stream << Place{page, word};
    }
    auto at = [&](const Place& place) -> const PdfWord& { return pages[place.page][place.word]; };
    struct Band
    {
        int page;
        double top;
        double bottom;
    };
    // One vertical range per row already accepted. Rows are added in order and a failing row ends
    // the function, so the index in this list is also the index of the row.
    QList<Band> bands;
    // The search for a row starts behind the last word of the row before. Rows with equal words
    // are matched one after the other, and a row drawn out of order is not found.
    int from = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& words = rows[r];
        int start = from;
        // Tries each start until all words of the row follow one another. Text between rows, such
        // as headings, is passed over this way. A row must hold at least one word, since an empty
        // one would match at once without a position of its own.
        for (; start + words.size() <= stream.size(); ++start) {
            int w = 0;
            while (w < words.size() && at(stream[start + w]).text == words[w])
                ++w;
            if (w == words.size())
                break;
        }
        const QString name = QStringLiteral("row %1 (%2)").arg(r + 1).arg(words.join(QLatin1Char(' ')));
        // The loop has run past the last possible start, so no run of these words is left in the
        // stream.
        if (start + words.size() > stream.size())
            return name + QStringLiteral(" is not drawn in one run");
        // The extreme starting values make the first word set both edges. Further words can then
        // only widen the range, which ends up covering a row whose cells differ in height.
        Band band{stream[start].page, 1e9, -1e9};
        for (int w = start; w < start + words.size(); ++w) {
            // The row's first word fixes the page, and a later word on another page means that a
            // page break went through the row.
            if (stream[w].page != band.page)
                return name + QStringLiteral(" starts on page %1 and ends on page %2")
                                  .arg(band.page + 1).arg(stream[w].page + 1);
            band.top = std::min(band.top, at(stream[w]).top);
            band.bottom = std::max(band.bottom, at(stream[w]).bottom);
        }
        // The word boxes are measured from the top, so a bottom edge larger than the number's top
        // edge means the row runs into the line of the page number.
        if (band.bottom > pageNumberTops[band.page])
            return name + QStringLiteral(" reaches below the number of page %1").arg(band.page + 1);
        // Two ranges overlap when each begins before the other ends. Ranges that merely touch
        // pass: 100 to 110 and 110 to 120 are fine, 100 to 110 and 109 to 119 are not.
        for (int other = 0; other < bands.size(); ++other) {
            if (bands[other].page == band.page && band.top < bands[other].bottom && bands[other].top < band.bottom)
                return name + QStringLiteral(" shares a line with row %1 on page %2").arg(other + 1).arg(band.page + 1);
        }
        bands << band;
        from = start + words.size();
    }
    return QString();
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row, and init and cleanup run
// around each row. A row therefore starts with a new page, while members that init does not touch
// carry over.
class TestDataAnalysisView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void displayQualityLinesOfTenPatches();
    void failedLineFailsTheResult();
    void statisticOfOneLine_data();
    void statisticOfOneLine();
    void annotationsClearedAndHighlighted();
    void dataAnalysisWorkflowHidesTolerances();
    void tiesWarningWaitsForTheTimer_data();
    void tiesWarningWaitsForTheTimer();
    void tiesWarningWhileHiddenWaitsForShow();
    void tiesWarningOnceWhenShownWithStaleResults();
    void statisticsNeedTheComparisonStep();
    void formulaChoices();
    void setDeltaETypeRunsTheComparison();
    void compareRefusesDifferentSetsWithAMessage();
    void oneSidedTargetsKeepSavingDisabled();
    void hoverTexts();
    void printerQAHoverShowsTheWedgePlace();
    void unreadConditionShowsWhole_data();
    void unreadConditionShowsWhole();
    void gridLetsGoOfAReplacedTable();
    void equalReadingsPaintEqualHalves_data();
    void equalReadingsPaintEqualHalves();
    void viewingRecomputesSpectra_data();
    void viewingRecomputesSpectra();
    void criteriaByWedgeType_data();
    void criteriaByWedgeType();
    void japanColorTolerancesFollowTheFormula();
    void pageScreenshot();
    void droppedFilesFormAPair();
    void loadFailures();
    void sameTargets();
    void dataCompareReport();
    void qaReportSummary();
    void reportRowFailureStopsTheTable();
    void displayQAReportColumns();
    void displayQAInformationRows_data();
    void displayQAInformationRows();
    void japanColorWedgeRows();
    void saveDataAnalysisReport();
    void fullDiskKeepsTheOldReport_data();
    void fullDiskKeepsTheOldReport();
    void saveQAReport();
    void longReportKeepsEveryRowWhole_data();
    void longReportKeepsEveryRowWhole();
    void reportTakesTheTableOfItsEnd_data();
    void reportTakesTheTableOfItsEnd();
    void displayQARun();
    void hoverLeavesTheGridInPlace_data();
    void hoverLeavesTheGridInPlace();
    void hoverFollowsTheFormula();
    void resultColumnsLineUp();
    void outsideGamutReferencesAreMarked_data();
    void outsideGamutReferencesAreMarked();
    void addToTrend_data();
    void addToTrend();
    void thresholdBoxIsWhatIsJudged_data();
    void thresholdBoxIsWhatIsJudged();
    void storedThresholdKeepsItsFraction_data();
    void storedThresholdKeepsItsFraction();
    void cancelledRunHasNothingToTrend();
    void trendBandFollowsTheThresholdBox();
    void trendBandIsTheVerdictsBeforeAnyChange();
    void printQualityExportAsksFirst();
    void printLinesOfKnownPatches_data();
    void printLinesOfKnownPatches();
    void printedSwatchesAreACentimetreWide();

private:
    // A display QA run of ten patches, ΔE 1 to 10, on the page shown; with
    // the active display profile given, the last reference lies outside its gamut.
    // With measuredXYZ the display's readings carry their XYZ, as a written report needs.
    void showDisplayQARun(const QString& profile = QString(), bool measuredXYZ = false);
    // Compares the model's sets as the Analyze button does, under ΔE 1976.
    void compare(const QVector<double>& deltaE);
    // The page's QA report as HTML, its header plain for the PDF or not.
    QString qaReportHtml(bool plainHeader);
    bool shows(QLabel* label, const QPixmap& icon) const
    {
        // The check for an empty pixmap comes first: without it a label that shows nothing would
        // count as equal to an icon that failed to load. The images are compared by their pixels,
        // so it does not matter that the label holds its own copy.
        return !label->pixmap(Qt::ReturnByValue).isNull()
            && label->pixmap(Qt::ReturnByValue).toImage() == icon.toImage();
    }
    AnnotationData* annotation(int row) const
    {
        // Asks the table currently shown, because a comparison replaces it. The pointer belongs to
        // that table's contents and should be fetched anew after each comparison. The row has to
        // exist, since the callers use the result without a check.
        return m_page->ui._measurementDetailControl->detailModel->index(row, 0)
            .data(DetailTable::AnnotationRole)
            .value<AnnotationData*>();
    }

    // Built with the addresses of the chart, wedge and display records below, which are plain
    // members and so live as long as the test object. The page in turn keeps a pointer to this
    // model and has to be destroyed before it.
    std::unique_ptr<DataAnalysisModel> m_model;
    std::unique_ptr<DataAnalysisView> m_page;
    std::unique_ptr<WorkflowModel> m_workflow;
    std::unique_ptr<ReferenceQASettingsModel> m_reference;
    TestChartInfo m_chart;
    PrinterQAInfo m_qa;
    // Not reset by init: what one test writes here is still present in the next. A test that
    // depends on the hardware id, the name or the profile path sets it itself, also when it needs
    // it empty.
    DisplayQAReferenceInfo m_display;
    // Timers the page started: delay and call.
    QList<QPair<int, std::function<void()>>> m_timers;
};

void TestDataAnalysisView::initTestCase()
{
    // Registers the compiled-in resources explicitly. Resources linked from a static library may
    // otherwise be left out, and icon files looked up by resource path would not be found.
    Q_INIT_RESOURCE(palimor);
    // The staged profiles give the swatches their display colours.
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
}

void TestDataAnalysisView::init()
{
    // The workflow type is set through a static function and is shared by all pages, so the value
    // the last test left has to be replaced before the new page is made.
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
    // -1 means no wedge is chosen; criteria chosen by wedge type then leave the current set as it
    // is.
    m_qa.controlWedgeType = -1;
    m_reference = std::make_unique<ReferenceQASettingsModel>(nullptr, &m_chart, &m_qa);
    m_model = std::make_unique<DataAnalysisModel>(nullptr, &m_chart, &m_qa, &m_display);
    // Both sides read their colours under M2, which is also the condition under which the tests
    // add XYZ readings to their patches. A test of other conditions overrides this choice.
    m_model->setSelectedMeasurementCondition(DataSetA, ILLUMINATION_M2);
    m_model->setSelectedMeasurementCondition(DataSetB, ILLUMINATION_M2);
    m_workflow = std::make_unique<WorkflowModel>(nullptr, nullptr, nullptr);
    // The statistics are written to the page in the comparison and the QA report steps. From
    // another step a comparison would leave the labels at their "not available" text.
    m_workflow->setWorkflowStep(eWorkflowStep::Comparison);
    // Recorded calls may refer to the page of the previous test, which is gone by now, so they are
    // dropped before the new page can add its own.
    m_timers.clear();
    m_page = std::make_unique<DataAnalysisView>(m_model.get());
    m_page->setWorkflowModel(m_workflow.get());
    // Takes the place of the page's single-shot timer: the delay and the call are stored and
    // nothing runs. A test can then check that a warning was scheduled, with which delay, and run
    // it at a moment of its choosing without waiting.
    m_page->setSingleShot([this](int milliseconds, QObject*, std::function<void()> call) {
        m_timers << qMakePair(milliseconds, call);
    });
    // Mode 1 makes the page a QA report, mode 0 a data compare page. Tests of the latter switch
    // the mode after init.
    m_page->setReportMode(1);
    m_page->selectDefaultCriteria();
}

void TestDataAnalysisView::cleanup()
{
    // The page goes first because it points to the model. The workflow object stays until the next
    // init replaces it, at which time no page refers to it any more.
    m_page.reset();
    m_model.reset();
    m_reference.reset();
}

void TestDataAnalysisView::compare(const QVector<double>& deltaE)
{
    // Does by hand what loading files would do, as the ready flags tell the page that both sets
    // are filled. The formula has to be set before the analysis: a change of formula makes
    // existing results invalid, so the reverse order could leave the page without a result.
    fillPairs(*m_model, deltaE);
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
}

// Ten patches with ΔE 1 to 10 under the Display Quality set.
void TestDataAnalysisView::displayQualityLinesOfTenPatches()
{
    m_page->selectDisplayQualityCriteria();
    // Connected before the comparison, so that the one verdict the comparison sends is caught.
    QSignalSpy results(m_page.get(), &DataAnalysisView::sgSetCriteriaResult);
    compare(range(1, 10));
    const Ui::DataAnalysisForm& ui = m_page->ui;
    QVERIFY(m_page->_resultsValid);
    // The averages split the sorted values 1 to 10 after the eighth: 1 to 8 average 4.5 and 9 and
    // 10 average 9.5.
    QCOMPARE(ui._deltaEValLbl->text(), withCount(10, 5.5));
    QCOMPARE(ui._avgDeltaEBest90ValLbl->text(), withCount(8, 4.5));
    QCOMPARE(ui._avgDeltaEWorst10ValLbl->text(), withCount(2, 9.5));
    QCOMPARE(ui._avgDeltaEMaxValLbl->text(), withCount(10, 10));
    // This line shows the count 8 of the averages together with the value 9, the largest value
    // below the top one. The pair is pinned here as the page shows it.
    QCOMPARE(ui._maxBest90ValLbl->text(), withCount(8, 9));
    // The deviations split later than the averages, after the ninth value. Around the mean 5 the
    // squares of 1 to 9 add up to 60, which gives √(60/9) for the lower part, while the single
    // value 10 on the other side has deviation 0.
    QCOMPARE(ui._sigmaBest90ValLabel->text(), withCount(9, std::sqrt(60.0 / 9.0)));
    QCOMPARE(ui._sigmaWorst10ValLabel->text(), withCount(1, 0.0));
    // The unrounded mean kept beside the label text. It is the number that is added to a display's
    // trend file.
    QCOMPARE(m_page->_meanDeltaE, 5.5);
    // Lines outside the set are hidden, the set's lines shown.
    QVERIFY(!ui._deltaETotalLineWidget->isHidden());
    QVERIFY(!ui._deMaxWidgetLine2->isHidden());
    QVERIFY(ui._avgDeltaEControlStripWidget->isHidden());
    QVERIFY(ui._deMaxWidgetLine4->isHidden());
    // Tolerances and marks: average 15, maximum 50; the lines without values show "-".
    QCOMPARE(ui._deltaETolLbl->text(), QStringLiteral("15"));
    QCOMPARE(ui._avgDeltaEMaxTolLbl->text(), QStringLiteral("50"));
    QCOMPARE(ui._avgDeltaEBest90TolLbl->text(), QStringLiteral("-"));
    QCOMPARE(ui._avgDeltaEBest90TestLbl->text(), QStringLiteral("-"));
    QCOMPARE(m_page->_passedIcon.size(), QSize(13, 13));
    QVERIFY(shows(ui._deltaETotalTestLbl, m_page->_passedIcon));
    QVERIFY(shows(ui._avgDeltaEMaxTestLbl, m_page->_passedIcon));
    QVERIFY(m_page->_allPassed);
    QCOMPARE(results.count(), 1);
    QCOMPARE(results.last().at(0).toBool(), true);
    // The largest ΔE is marked red, no other patch.
    QVERIFY(annotation(9)->marked);
    QCOMPARE(annotation(9)->color, QColor(Qt::red));
    for (int row = 0; row < 9; ++row)
        QVERIFY2(!annotation(row)->marked, qPrintable(QString::number(row)));
    // No timer means no warning about equal values at the split: ten different values can be
    // divided without a doubt.
    QVERIFY(m_timers.isEmpty());
}

// A lowered threshold fails the average line, and with it the whole result,
// although every later line passes.
void TestDataAnalysisView::failedLineFailsTheResult()
{
    m_page->selectDisplayQualityCriteria();
    compare(range(1, 10));
    // The spy starts after the comparison, so the one verdict counted below comes from the changed
    // threshold. Moving the threshold judges the existing statistics again without a new
    // comparison.
    QSignalSpy results(m_page.get(), &DataAnalysisView::sgSetCriteriaResult);
    // The average is 5.5, so a threshold of 3 fails that line. The maximum of 10 still passes at
    // 50, which shows that a passing line further down does not turn the result back to passed.
    m_page->onAverageDeltaEThresholdChanged(3.0f);
    const Ui::DataAnalysisForm& ui = m_page->ui;
    QCOMPARE(m_page->_averageDeltaEThreshold, 3.0);
    QCOMPARE(ui._deltaETolLbl->text(), QStringLiteral("3"));
    QVERIFY(shows(ui._deltaETotalTestLbl, m_page->_failedIcon));
    QVERIFY(shows(ui._avgDeltaEMaxTestLbl, m_page->_passedIcon));
    QVERIFY(!m_page->_allPassed);
    QCOMPARE(results.count(), 1);
    QCOMPARE(results.last().at(0).toBool(), false);

    // The maximum threshold replaces statistic 9's tolerance only.
    m_page->onMaxDeltaEThresholdChanged(9.0f);
    // Tolerance and limit are two values of the same entry, and the threshold box moves the first
    // alone. The maximum of 10 then fails against 9 although it is far below the limit of 50.5:
    // the mark follows the tolerance.
    QCOMPARE(m_page->_displayQualityCriteria.tolerances.value(9)->tolerance, 9.0);
    QCOMPARE(m_page->_displayQualityCriteria.tolerances.value(9)->limit, 50.5);
    QVERIFY(shows(ui._avgDeltaEMaxTestLbl, m_page->_failedIcon));
}

void TestDataAnalysisView::statisticOfOneLine_data()
{
    // Statistics are addressed by number, here 1, 9, 6 and 3. The rows tell two kinds of absence
    // apart: a line of the set without a tolerance shows "-", a statistic that the set does not
    // hold gives "-error-" as its tolerance.
    QTest::addColumn<int>("statistic");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tolerance");
    QTest::addColumn<bool>("passIcon");
    QTest::newRow("average, all patches") << 1 << withCount(10, 5.5) << QStringLiteral("15") << true;
    QTest::newRow("maximum, all patches") << 9 << withCount(10, 10) << QStringLiteral("50") << true;
    QTest::newRow("lowest 90 %, no values") << 6 << withCount(8, 4.5) << QStringLiteral("-") << false;
    QTest::newRow("not in the set") << 3 << QStringLiteral("-") << QStringLiteral("-error-") << false;
}

// The page's own operations for one line of the Display Quality set.
void TestDataAnalysisView::statisticOfOneLine()
{
    QFETCH(int, statistic);
    QFETCH(QString, value);
    QFETCH(QString, tolerance);
    QFETCH(bool, passIcon);
    m_page->selectDisplayQualityCriteria();
    compare(range(1, 10));
    MeasurementDetailModel* detail = m_page->ui._measurementDetailControl->detailModel;
    // Computes one statistic from the given table and returns the text a label would show, without
    // touching the form.
    QCOMPARE(m_page->computeStatistic(statistic, detail), value);
    // A label outside the form shows that the operation writes to the label it is given and needs
    // nothing else of the page's layout.
    QLabel toleranceLabel;
    m_page->showToleranceText(&toleranceLabel, statistic);
    QCOMPARE(toleranceLabel.text(), tolerance);
    QLabel testLabel;
    m_page->showPassIcon(&testLabel, statistic);
    if (passIcon)
        QVERIFY(shows(&testLabel, m_page->_passedIcon));
    else
        QCOMPARE(testLabel.text(), QStringLiteral("-"));
}

// Clearing unmarks every patch; the highlight marks the largest ΔE red again.
void TestDataAnalysisView::annotationsClearedAndHighlighted()
{
    m_page->selectDisplayQualityCriteria();
    compare(range(1, 10));
    MeasurementDetailModel* detail = m_page->ui._measurementDetailControl->detailModel;
    QVERIFY(annotation(9)->marked);
    // Clearing works on the table it is given, and the highlight afterwards finds the largest
    // value again from the same rows. Neither needs a new comparison.
    m_page->clearAnnotations(detail);
    for (int row = 0; row < 10; ++row)
        QVERIFY2(!annotation(row)->marked, qPrintable(QString::number(row)));
    m_page->highlightHighestDeltaE(detail);
    QVERIFY(annotation(9)->marked);
    QCOMPARE(annotation(9)->color, QColor(Qt::red));
    QVERIFY(!annotation(8)->marked);
    QVERIFY(m_timers.isEmpty());
}

// In the data analysis workflow the tolerance column and the marks are
// hidden and no verdict is sent; the result is computed all the same.
void TestDataAnalysisView::dataAnalysisWorkflowHidesTolerances()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    m_page->selectDisplayQualityCriteria();
    // Lowers the average tolerance below the expected 5.5, so that the line would fail. The unset
    // _allPassed at the end then proves that the judgement was made although nothing of it is
    // shown or sent.
    m_page->_displayQualityCriteria.setTolerance(1, 3.0);
    QSignalSpy results(m_page.get(), &DataAnalysisView::sgSetCriteriaResult);
    compare(range(1, 10));
    const Ui::DataAnalysisForm& ui = m_page->ui;
    QVERIFY(ui._toleranceLabel->isHidden());
    QVERIFY(ui._deltaETolLbl->isHidden());
    QVERIFY(ui._deltaETotalTestLbl->isHidden());
    QVERIFY(ui._avgDeltaEMaxTestLbl->isHidden());
    QCOMPARE(ui._deltaEValLbl->text(), withCount(10, 5.5));
    // No signal at all, neither passed nor failed: listeners keep the state they had.
    QCOMPARE(results.count(), 0);
    QVERIFY(!m_page->_allPassed);
}

void TestDataAnalysisView::tiesWarningWaitsForTheTimer_data()
{
    QTest::addColumn<int>("patches");
    QTest::addColumn<int>("boxes");
    QTest::newRow("twenty equal") << 20 << 1;
    // Ten values are the smallest number that still warns; the row after it, with nine, starts the
    // timer all the same but shows no box.
    QTest::newRow("ten equal") << 10 << 1;
    QTest::newRow("nine equal") << 9 << 0;
}

// Equal ΔE at the split: nothing is marked and the warning comes from the
// half-second timer, never at once; nine patches or fewer never warn.
void TestDataAnalysisView::tiesWarningWaitsForTheTimer()
{
    QFETCH(int, patches);
    QFETCH(int, boxes);
    m_page->selectDisplayQualityCriteria();
    // The page has to be visible, since a hidden page keeps the warning back and starts no timer.
    m_page->show();
    QVERIFY(m_page->isVisible());
    MessageCatcher catcher;
    // With all differences 0 the split falls between equal values wherever it is made, which is
    // the case the warning is about.
    compare(QVector<double>(patches, 0.0));
    for (int row = 0; row < patches; ++row)
        QVERIFY(!annotation(row)->marked);
    // One timer is expected in all rows, also for nine patches. The decision on the number of
    // patches is thus made when the stored call runs, not when it is scheduled.
    QCOMPARE(m_timers.size(), 1);
    QCOMPARE(m_timers.first().first, 500);
    QVERIFY(catcher.texts.isEmpty());
    // Runs the stored call as the expired timer would. It opens a modal box, which the catcher
    // closes, so the text can be checked right afterwards.
    m_timers.first().second();
    QCOMPARE(catcher.texts.size(), boxes);
    if (boxes)
        QCOMPARE(catcher.texts.first(), DataAnalysisStatistics::tiesWarningText());
    // The flag is cleared whether or not a box was shown. Left set, it would make the next show of
    // the page warn about an old comparison.
    QVERIFY(!m_page->_deltaEWarningPending);
}

void TestDataAnalysisView::tiesWarningWhileHiddenWaitsForShow()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    m_page->selectDisplayQualityCriteria();
    compare(QVector<double>(20, 0.0));
    QVERIFY(m_timers.isEmpty());
    // The flag remembers that a warning is due while the page cannot show it.
    QVERIFY(m_page->_deltaEWarningPending);
    MessageCatcher catcher;
    m_page->show();
    // Showing the page turns the remembered warning into a timer and clears the flag at the same
    // moment, so that hiding and showing again does not schedule a second one.
    QVERIFY(!m_page->_deltaEWarningPending);
    QCOMPARE(m_timers.size(), 1);
    QCOMPARE(m_timers.first().first, 500);
    QVERIFY(catcher.texts.isEmpty());
    m_timers.first().second();
    QCOMPARE(catcher.texts, QStringList{DataAnalysisStatistics::tiesWarningText()});
}

// Entering the comparison with results to redo (the comparison and then its
// statistics both meet the ties) still gives one warning.
void TestDataAnalysisView::tiesWarningOnceWhenShownWithStaleResults()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    m_page->selectDisplayQualityCriteria();
    compare(QVector<double>(20, 0.0));
    // Marks the results as out of date, which makes showing the page run the comparison again. The
    // warning is also still pending from the first comparison, so several causes meet in one show.
    m_page->_resultsValid = false;
    MessageCatcher catcher;
    m_page->show();
    QCOMPARE(m_timers.size(), 1);
    m_timers.first().second();
    QCOMPARE(catcher.texts, QStringList{DataAnalysisStatistics::tiesWarningText()});
    // A later comparison warns again.
    compare(QVector<double>(20, 0.0));
    // The count is 2 and not 1 because the first, already executed entry stays in the recorded
    // list. The second entry belongs to the new comparison.
    QCOMPARE(m_timers.size(), 2);
}

// Outside the comparison and QA report steps the statistics leave the page alone.
void TestDataAnalysisView::statisticsNeedTheComparisonStep()
{
    m_page->selectDisplayQualityCriteria();
    // The step is changed before the comparison. The table is still built, but the labels and the
    // annotations are left untouched.
    m_workflow->setWorkflowStep(eWorkflowStep::DisplayQAMeasurement);
    QSignalSpy annotations(m_page.get(), &DataAnalysisView::sgAnnotationsChanged);
    compare(range(1, 10));
    QCOMPARE(m_page->ui._deltaEValLbl->text(), m_page->_notAvailableText);
    QCOMPARE(annotations.count(), 0);
    m_workflow->setWorkflowStep(eWorkflowStep::QAReport);
    // Fills the labels from the table that the earlier comparison left behind. Entering the report
    // step thus needs no second comparison, only this update.
    m_page->onUpdateStats();
    QCOMPARE(m_page->ui._deltaEValLbl->text(), withCount(10, 5.5));
    QCOMPARE(annotations.count(), 1);
}

void TestDataAnalysisView::formulaChoices()
{
    QComboBox* box = m_page->ui._cbxQADeltaE;
    // Each item carries its formula as data, and the code goes by this data rather than by the
    // item's position or text.
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemData(0).toInt(), int(DeltaE2000));
    QCOMPARE(box->itemData(1).toInt(), int(DeltaE1976));
    QCOMPARE(box->currentData().toInt(), int(DeltaE2000));
    m_page->onDeltaESelectionChanged(1);
    QCOMPARE(m_page->_deltaEType, DeltaE1976);

    // Japan Color ΔE 2000 is carried by no item: logged, the first item stays.
    m_page->_deltaEType = DeltaEJapanColor2000;
    // The argument asks for the Japan Color choices. Their second item still carries the plain ΔE
    // 2000, so a current type of Japan Color ΔE 2000 finds no match in the box and the first item
    // is left selected.
    m_page->fillDeltaETypeChoices(true);
    QCOMPARE(box->itemData(0).toInt(), int(DeltaEJapanColor76));
    QCOMPARE(box->itemData(1).toInt(), int(DeltaE2000));
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(mainLogText().contains(QStringLiteral("Current DeltaE type not found; could not set combobox.")));

    // In Japan Color mode the ΔE 2000 item means the Japan Color ΔE 2000.
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    // Type 12 under the printer QA workflow is what switches the page to the Japan Color meaning.
    // The same index 1 that chose ΔE 2000 before now leads to the Japan Color variant.
    m_qa.controlWedgeType = 12;
    m_page->onDeltaESelectionChanged(1);
    QCOMPARE(m_page->_deltaEType, DeltaEJapanColor2000);
    m_page->onDeltaESelectionChanged(0);
    QCOMPARE(m_page->_deltaEType, DeltaEJapanColor76);
}

// The data compare page compares at once when the selector asks for it.
void TestDataAnalysisView::setDeltaETypeRunsTheComparison()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    m_page->setReportMode(0);
    fillPairs(*m_model, range(1, 10));
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    // The second argument decides whether the comparison follows at once. With false the formula
    // is only taken over: the results are invalid, analysing is offered and saving is not.
    m_page->onSetDeltaEType(DeltaE1976, false);
    QVERIFY(!m_page->_resultsValid);
    QVERIFY(m_page->ui._AnalyzeButton->isEnabled());
    QVERIFY(!m_page->ui.btnSaveReport->isEnabled());

    m_page->onSetDeltaEType(DeltaE1976, true);
    QVERIFY(m_page->_resultsValid);
    QCOMPARE(m_page->ui._measurementDetailControl->detailModel->rowCount(), 10);
    QCOMPARE(m_page->ui._measurementCompleteLbl->text(), QStringLiteral("Completed"));
    // The button is off again once the results match the chosen sets and formula, since another
    // run would give the same table.
    QVERIFY(!m_page->ui._AnalyzeButton->isEnabled());
    // Neither set carries targets: comparable, the report can be saved.
    QVERIFY(m_page->ui.btnSaveReport->isEnabled());
    QVERIFY(m_page->ui.btnAddToTrending->isEnabled());
    QVERIFY(m_page->ui.btnIDEAlliance->isHidden());

    // The QA report page does not compare on a formula change.
    m_page->setReportMode(1);
    m_page->onSetDeltaEType(DeltaE2000, true);
    // The results stay invalid in mode 1 even with the argument true. On that page the comparison
    // has to be started separately, as the helper of these tests does.
    QVERIFY(!m_page->_resultsValid);
}

void TestDataAnalysisView::compareRefusesDifferentSetsWithAMessage()
{
    // Needed before the first refused comparison: the refusal opens a modal box and would wait for
    // a click without it.
    MessageCatcher catcher;
    QList<Quvx::Patch> rgb{labPatch(50, 0, 0)};
    // The measured colours are the same on both sides, so the kind of target alone, RGB against
    // CMYK, causes the refusal.
    rgb.first().addTargetColor(new Quvx::RgbColorValue(10, 20, 30));
    QList<Quvx::Patch> cmyk{labPatch(50, 0, 0)};
    setCmykTarget(cmyk.first(), {0, 0, 0, 0}, 1);
    QVERIFY(!m_page->canCompareDataSets(rgb, QStringLiteral("Data set A"), cmyk, QStringLiteral("Data set B")));
    QCOMPARE(catcher.texts.size(), 1);
    QCOMPARE(catcher.texts.last(), QStringLiteral("Can't compare data sets:\nColorspaces must be equal.\n\n"
                                                  "Data set A:\t5\nData set B:\t9\n"));

    // Two patches against one: a pair by pair comparison has no partner for the second, so
    // different sizes are refused before any row is built.
    QList<Quvx::Patch> two{labPatch(50, 0, 0), labPatch(51, 0, 0)};
    QVERIFY(!m_page->canCompareDataSets(cmyk, QStringLiteral("A"), two, QStringLiteral("B")));
    QCOMPARE(catcher.texts.last(),
             QStringLiteral("Can't compare data sets:\nSizes must be equal.\n\nA:\t1\nB:\t2\n"));

    // Through the page: the refusal leaves neither set ready.
    m_model->getDataSetA() = rgb;
    m_model->getDataSetB() = cmyk;
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    m_page->onPerformDataAnalysis();
    QVERIFY(!m_page->_dataSetAReady);
    QVERIFY(!m_page->_dataSetBReady);
    // The third message is the one shown through the page; the two direct calls above gave the
    // first two.
    QCOMPARE(catcher.texts.size(), 3);
    // An empty set is refused as well but without a box, so the count stays at 3. A page that has
    // not been filled yet does not bother the user with a message.
    QVERIFY(!m_page->canCompareDataSets({}, QStringLiteral("A"), cmyk, QStringLiteral("B")));
    QCOMPARE(catcher.texts.size(), 3);
}

void TestDataAnalysisView::oneSidedTargetsKeepSavingDisabled()
{
    m_page->selectDisplayQualityCriteria();
    fillPairs(*m_model, range(1, 10));
    // Targets on side A alone. The comparison itself works without them, but the sets do not count
    // as comparable and the report cannot be saved, although the results are valid.
    for (int i = 0; i < 10; ++i)
        setCmykTarget(m_model->getDataSetA()[i], {double(i), 0, 0, 0}, i + 1);
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
    QVERIFY(m_page->_resultsValid);
    QVERIFY(!m_page->_targetsComparable);
    QVERIFY(!m_page->ui.btnSaveReport->isEnabled());

    for (int i = 0; i < 10; ++i)
        setCmykTarget(m_model->getDataSetB()[i], {double(i), 0, 0, 0}, i + 1);
    // The lists were changed behind the page's back, so the formula and the analysis are run again
    // to let the page judge the targets anew.
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
    QVERIFY(m_page->_targetsComparable);
    QVERIFY(m_page->ui.btnSaveReport->isEnabled());
}

// Printer QA: the pointer on a patch of the wedge shows where the patch
// sits on the wedge; a new reference starts without the last patch shown.
void TestDataAnalysisView::printerQAHoverShowsTheWedgePlace()
{
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    m_qa.controlWedgeType = 12;
    TestChartInfo wedge;
    Quvx::PatchList_t reference;
    // The wedge record is kept between tests, so patches of an earlier one are removed before new
    // ones are added.
    m_qa.controlWedgePatches.clear();
    for (int i = 0; i < 6; ++i) {
        const QVector<double> cmyk{i * 10.0, 0, 0, 0};
        Quvx::Patch patch = withTarget(labPatch(50 + i, 0, 0), cmyk);
        patch.location.page = 1;
        // Fills two rows column by column: patch 3 lands in row 1, column 1 and patch 4 in row 0,
        // column 2. The hover text lists row, column and page, so these read "1  1  1" and "0  2
        // 1".
        patch.location.row = i % 2;
        patch.location.column = i / 2;
        reference << patch;
        Quvx::Patch device = withTarget(labPatch(51 + i, 0, 0), cmyk);
        device.location = patch.location;
        m_qa.controlWedgePatches << device;
    }
    wedge.setPatches(reference, QStringLiteral("Core"));
    // Choosing the reference is enough to run the comparison against the wedge's patches; the
    // table below already has its six rows.
    m_page->onQAReferenceFileSelected(wedge);
    const Ui::DataAnalysisForm& ui = m_page->ui;
    QAbstractItemModel* detail = ui._measurementDetailControl->detailModel;
    QVERIFY(detail);
    QCOMPARE(detail->rowCount(), 6);
    const QStringList expected{"0  0  1", "1  0  1", "0  1  1", "1  1  1", "0  2  1", "1  2  1"};
    QStringList shown;
    for (int row = 0; row < detail->rowCount(); ++row) {
        m_page->onPatchMouseHover(detail, row);
        const QString text = ui._currentPatchDataRight->text();
        const int from = text.indexOf(QStringLiteral("Location:</td><td><b>"));
        // The searched head is 21 characters long, so the place is read from there up to the
        // closing tag. A text without the row gives "none", which shows up in the compared list
        // instead of stopping the loop.
        shown << (from < 0 ? QStringLiteral("none") : text.mid(from + 21, text.indexOf(QLatin1String("</b>"), from) - from - 21));
    }
    QCOMPARE(shown, expected);

    // A new wedge (a new report) resets the reference, which clears the grid
    // and with it the patch shown.
    connect(m_reference.get(), &ReferenceQASettingsModel::sgResetReferenceChart, m_page.get(),
            &DataAnalysisView::onClearResults);
    // Setting up a wedge emits the reset signal, which the connection above carries to the page.
    // The texts have to go with the table, or they would describe a patch of a wedge that is no
    // longer shown.
    m_reference->setUpControlWedge(12, false);
    QCOMPARE(ui._currentPatchDataLeft->text(), QString());
    QCOMPARE(ui._currentPatchDataRight->text(), QString());
}

void TestDataAnalysisView::unreadConditionShowsWhole_data()
{
    // Three conditions per row: what the reference was read under, what the wedge was read under
    // and what is chosen. In each row exactly one side lacks the chosen one, and the expected text
    // names that side.
    QTest::addColumn<int>("referenceRead");
    QTest::addColumn<int>("wedgeRead");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::newRow("reference without M1") << int(ILLUMINATION_M2) << int(ILLUMINATION_M1) << int(ILLUMINATION_M1)
                                          << "Can't compare: the reference has no M1 readings";
    QTest::newRow("measurement without M0") << int(ILLUMINATION_M0) << int(ILLUMINATION_M2) << int(ILLUMINATION_M0)
                                            << "Can't compare: the measurement has no M0 readings";
    QTest::newRow("reference without M2") << int(ILLUMINATION_M1) << int(ILLUMINATION_M2) << int(ILLUMINATION_M2)
                                          << "Can't compare: the reference has no M2 readings";
}

// The printer QA report in the program's look, in a window of 1280 x 800:
// a side without readings under the chosen condition is named whole.
void TestDataAnalysisView::unreadConditionShowsWhole()
{
    QFETCH(int, referenceRead);
    QFETCH(int, wedgeRead);
    QFETCH(int, chosen);
    QFETCH(QString, shown);
    PalimorTest::ProgramStyleSheet look;
    QVERIFY(look.loaded);
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
    m_workflow->setWorkflowStep(eWorkflowStep::QAReport);
    // Both sides get the same chosen condition, replacing the M2 of init, so a message can only
    // come from the readings that the patches hold.
    m_model->setSelectedMeasurementCondition(DataSetA, static_cast<eIlluminationMode>(chosen));
    m_model->setSelectedMeasurementCondition(DataSetB, static_cast<eIlluminationMode>(chosen));
    m_qa.controlWedgeType = 0;
    m_qa.controlWedgePatches.clear();
    Quvx::PatchList_t reference;
    for (int i = 0; i < 6; ++i) {
        const QVector<double> cmyk{i * 10.0, 0, 0, 0};
        // Starts from an empty patch instead of labPatch, so that the reading added next, under
        // the condition of the row, is the only one the patch has.
        Quvx::Patch patch = withTarget(Quvx::Patch(), cmyk);
        patch.addMeasuredColor(static_cast<eIlluminationMode>(referenceRead), new Quvx::LabColorValue(50 + i, 0, 0));
        reference << patch;
        Quvx::Patch device = withTarget(Quvx::Patch(), cmyk);
        device.addMeasuredColor(static_cast<eIlluminationMode>(wedgeRead), new Quvx::LabColorValue(51 + i, 0, 0));
        m_qa.controlWedgePatches << device;
    }
    TestChartInfo chart;
    chart.setPatches(reference, QStringLiteral("Core"));
    m_page->setCriteriaWidget(new CriteriaPassFailWidget);
    m_page->showDataCompareSelector(false);
    m_page->showAnalyzeButton(false);
    // The size is fixed before the page is shown, because whether a text fits depends on the width
    // its column gets.
    m_page->resize(1280, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->onQAReferenceFileSelected(chart);
    // The column lays itself out anew, as the window's events run.
    QTest::qWait(50);
    QCOMPARE(m_page->ui._measurementCompleteLbl->text(), shown);
    // Lists widgets whose contents do not fit. The list is joined into the failure message, which
    // then names the widgets concerned.
    const QStringList cut = PalimorTest::cutWidgets(m_page.get(), m_page.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // Shown again, the page names it again, whole.
    m_page->hide();
    // Showing the page again goes through its update once more. The message must be set again
    // there and not be replaced by a general state text.
    m_page->show();
    QTest::qWait(50);
    QCOMPARE(m_page->ui._measurementCompleteLbl->text(), shown);
    QVERIFY(PalimorTest::cutWidgets(m_page.get(), m_page.get()).isEmpty());
}

// The comparison grid shown while the detail table under it is replaced
// (a new comparison builds its table before it draws the grid again): the
// grid's patches let go of the deleted table, paint white and mark nothing.
void TestDataAnalysisView::gridLetsGoOfAReplacedTable()
{
    compare(range(1, 4));
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    PatchGridScene* scene = m_page->_patchGridScene;
    QVERIFY(!scene->views().isEmpty());
    QList<QGraphicsItem*> patches;
    for (QGraphicsItem* item : scene->items()) {
        // The scene also holds items that are not patches. The cast picks the patches and works
        // because the item classes are polymorphic; QGraphicsItem is not a QObject, so
        // qobject_cast could not be used.
        if (dynamic_cast<PatchCompareItem*>(item))
            patches << item;
    }
    QCOMPARE(patches.size(), 4);
    const auto colours = [scene](QGraphicsItem* item) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        // Draws the area of a single patch scaled to the whole image. The two sampled points lie
        // on either side of the diagonal and well away from the edges, so borders and the dividing
        // line do not disturb the result.
        scene->render(&painter, QRectF(0, 0, 100, 100), item->sceneBoundingRect());
        painter.end();
        return qMakePair(image.pixelColor(70, 70), image.pixelColor(30, 30));
    };
    const QColor white(Qt::white);
    // Establishes that the patch has a colour while its table exists. Without this the white found
    // later would prove nothing.
    QVERIFY(colours(patches.first()).first != white);

    MeasurementDetailControl* control = m_page->ui._measurementDetailControl;
    // Replaces the table under the grid without rebuilding the grid, which leaves the scene's
    // patches with a table that has just been deleted.
    QVERIFY(control->setDataSets({&m_model->getDataSetA(), &m_model->getDataSetB()}));
    // repaint() paints immediately instead of queuing an update, so the patches are really drawn
    // in this state. The annotation update after it goes down the same path from another side.
    scene->views().first()->viewport()->repaint();
    scene->onModelAnnotationsChanged();
    for (QGraphicsItem* item : qAsConst(patches)) {
        QCOMPARE(colours(item).first, white);
        QCOMPARE(colours(item).second, white);
        // The static cast is allowed because the list was filled with items that passed the
        // dynamic cast above.
        QVERIFY(!static_cast<PatchCompareItem*>(item)->annotated);
    }
}

void TestDataAnalysisView::equalReadingsPaintEqualHalves_data()
{
    QTest::addColumn<bool>("xyzInA");
    QTest::addColumn<bool>("xyzInB");
    QTest::newRow("L*a*b* in both") << false << false;
    // CGATS files list XYZ before L*a*b*.
    QTest::newRow("XYZ listed first in B") << false << true;
    QTest::newRow("XYZ listed first in A") << true << false;
}

// The two halves of a comparison patch whose sets hold the same reading
// look the same, whichever colour space a set lists first.
void TestDataAnalysisView::equalReadingsPaintEqualHalves()
{
    QFETCH(bool, xyzInA);
    QFETCH(bool, xyzInB);
    // A reddish print colour as a CGATS file lists it: XYZ, then L*a*b* (D50).
    const auto reading = [](bool withXyz) {
        Quvx::Patch patch;
        // Builds the measurement value by value, since the order of the additions is the point:
        // with XYZ added first, code that simply takes the first colour space would paint this
        // half from other numbers than its neighbour.
        auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_M2, &patch);
        if (withXyz)
            measured->addColorValue(new Quvx::XYZColorValue(42.93, 29.06, 27.82));
        measured->addColorValue(new Quvx::LabColorValue(60.84, 50.59, -6.74));
        patch.addMeasuredColor(measured);
        return patch;
    };
    m_model->getDataSetA() = {reading(xyzInA)};
    m_model->getDataSetB() = {reading(xyzInB)};
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    PatchGridScene* scene = m_page->_patchGridScene;
    QGraphicsItem* patch = nullptr;
    for (QGraphicsItem* item : scene->items()) {
        if (dynamic_cast<PatchCompareItem*>(item))
            patch = item;
    }
    QVERIFY(patch);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene->render(&painter, QRectF(0, 0, 100, 100), patch->sceneBoundingRect());
    painter.end();
    // A fills the lower right half, B the upper left.
    const QColor a = image.pixelColor(70, 70);
    const QColor b = image.pixelColor(30, 30);
    // The expected colour is computed from the L*a*b* reading that both sets share. Each half is
    // compared with it, not only with the other half, so two halves that are equally off are
    // noticed.
    const QColor lab = Quvx::LabColorValue(60.84, 50.59, -6.74).displayRGB(-1);
    // Makes sure that the expected colour is clearly red. If the conversion fell back to a grey,
    // both halves could match it and the test would say nothing.
    QVERIFY2(lab.red() > 2 * lab.green(), qPrintable(lab.name()));
    for (const QColor& half : {a, b}) {
        // Allows two steps per channel for rounding on the way from the scene to the image.
        QVERIFY2(qAbs(half.red() - lab.red()) <= 2 && qAbs(half.green() - lab.green()) <= 2
                     && qAbs(half.blue() - lab.blue()) <= 2,
                 qPrintable(a.name() + QLatin1Char(' ') + b.name() + QLatin1String(" for ") + lab.name()));
    }
}

void TestDataAnalysisView::hoverTexts()
{
    m_page->selectDisplayQualityCriteria();
    fillPairs(*m_model, {1.5, 2});
    // The first patch gets a page, a row and a column, the second a row and a column only. The
    // page number decides whether the text has a place to show.
    m_model->getDataSetA()[0].location.page = 1;
    m_model->getDataSetA()[0].location.row = 2;
    m_model->getDataSetA()[0].location.column = 3;
    m_model->getDataSetA()[1].location.row = 2;
    m_model->getDataSetA()[1].location.column = 4;
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
    // The texts use the decimal separator of the system, so the expected numbers are converted
    // before they are compared.
    const auto localized = [](QString text) {
        return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    };
    const Ui::DataAnalysisForm& ui = m_page->ui;
    m_page->onPatchMouseHover(m_page->ui._measurementDetailControl->detailModel, 0);
    QVERIFY(ui._currentPatchDataLeft->text().contains(QStringLiteral("L: <b>") + localized("50.00    ")));
    QVERIFY(ui._currentPatchDataLeft->text().contains(QStringLiteral("L: <b>") + localized("51.50    ")));
    QVERIFY(ui._currentPatchDataLeft->text().contains(QStringLiteral("Data Set B ")));
    QVERIFY(ui._currentPatchDataRight->text().contains(QStringLiteral("DeltaE:</td><td><b>") + localized("1.500    ")));
    QVERIFY(ui._currentPatchDataRight->text().contains(QStringLiteral("<tr><td>Location:</td><td><b>2  3  1</b></td></tr>")));
    // No page: no location row.
    m_page->onPatchMouseHover(m_page->ui._measurementDetailControl->detailModel, 1);
    QVERIFY(!ui._currentPatchDataRight->text().contains(QStringLiteral("Location")));
    QVERIFY(ui._currentPatchDataRight->text().contains(localized("2.000    ")));

    // A table whose patches hold no reading at all. The hover then says so on the left and empties
    // the right side, which still held the text of the patch before.
    std::unique_ptr<QStandardItemModel> bare(pairTable({{Quvx::Patch(), Quvx::Patch()}}));
    m_page->onPatchMouseHover(bare.get(), 0);
    QCOMPARE(ui._currentPatchDataLeft->text(), QStringLiteral("No Lab data."));
    QCOMPARE(ui._currentPatchDataRight->text(), QString());
    m_page->onPatchMouseExit();
    QCOMPARE(ui._currentPatchDataLeft->text(), QString());
}

void TestDataAnalysisView::viewingRecomputesSpectra_data()
{
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::newRow("D50, 2 degrees") << int(CieIlluminantD50) << 2;
    QTest::newRow("D65, 2 degrees") << int(CieIlluminantD65) << 2;
    QTest::newRow("D50, 10 degrees") << int(CieIlluminantD50) << 10;
    QTest::newRow("D65, 10 degrees") << int(CieIlluminantD65) << 10;
}

// The same spectra in both sets, A as a measurement file holds them (with
// the D50, 2-degree L*a*b* its loading made), B as spectra alone: under every
// illuminant and observer both sides show the spectra's L*a*b* of that
// choice and differ by nothing. A set of L*a*b* alone keeps its values.
void TestDataAnalysisView::viewingRecomputesSpectra()
{
    QFETCH(int, illuminant);
    QFETCH(int, observer);
    // Translates the model's choices into those of the conversion functions: D65 or else D50, 10
    // degrees or else 2. The expected values are converted directly with these and do not pass
    // through the page.
    const QuvIlluminantType type = illuminant == CieIlluminantD65 ? kQuvIlluminant_D65 : kQuvIlluminant_D50;
    const QuvObserverType angle = observer == 10 ? kQuvObserver_CIE1964_10deg : kQuvObserver_CIE1931_2deg;
    QVector<double> bluish;
    // 36 values that fall evenly from 0.85 to 0.05, the counterpart of the reddish spectrum. Two
    // different shapes make it unlikely that a wrong illuminant gives the right numbers by chance.
    for (int i = 0; i < 36; ++i)
        bluish << 0.85 - 0.8 * i / 35.0;
    m_model->getDataSetA().clear();
    m_model->getDataSetB().clear();
    QVector<Quvx::LabColorValue> expected;
    for (const QVector<double>& values : {reddishSpectrum(), bluish}) {
        Quvx::Patch fromFile = spectralPatch(ILLUMINATION_M2, values);
        Quvx::MeasuredColorValue* measured = nullptr;
        QVERIFY(fromFile.measuredColor(ILLUMINATION_M2, measured));
        const Quvx::SpectralColorValue spectrum(values, KOVA);
        auto* loaded = new Quvx::LabColorValue;
        QVERIFY(spectrum.convertTo(*loaded, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        // Stores a D50, 2-degree L*a*b* beside the spectrum, as loading a file does. Under the
        // other three choices this value is out of date, and a page that trusted it would show A
        // wrongly while B, with spectra alone, came out right.
        QVERIFY(measured->setColorValue(loaded));
        m_model->getDataSetA() << fromFile;
        m_model->getDataSetB() << spectralPatch(ILLUMINATION_M2, values);
        Quvx::LabColorValue lab;
        QVERIFY(spectrum.convertTo(lab, type, angle));
        expected << lab;
    }
    // Without a spectrum nothing can be computed again, so these numbers are expected unchanged
    // under all four choices.
    m_model->getDataSetA() << labPatch(40, 10, -20);
    m_model->getDataSetB() << labPatch(40, 10, -20);
    expected << Quvx::LabColorValue(40, 10, -20);
    // Illuminant and observer are set before the comparison, which applies them while it builds
    // its table.
    m_model->setIlluminant(static_cast<eCIEIlluminant>(illuminant));
    m_model->setObserverAngle(observer);
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
    MeasurementDetailModel* detail = m_page->ui._measurementDetailControl->detailModel;
    QVERIFY(detail);
    QCOMPARE(detail->rowCount(), expected.size());
    for (int row = 0; row < detail->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            // Columns 0 and 1 hold the patches of A and B. They are read from the table and not
            // from the model's sets, as the recomputed values are found there.
            const auto patch = detail->index(row, column).data(DetailTable::PatchRole).value<Quvx::Patch>();
            Quvx::MeasuredColorValue* measured = nullptr;
            Quvx::ColorValue* value = nullptr;
            Quvx::LabColorValue* lab = nullptr;
            QVERIFY(patch.measuredColor(ILLUMINATION_M2, measured));
            QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, value) && value->toLab(lab));
            const Quvx::LabColorValue& want = expected.at(row);
            QVERIFY2(std::abs(lab->L() - want.L()) < 1e-6 && std::abs(lab->a() - want.a()) < 1e-6
                         && std::abs(lab->b() - want.b()) < 1e-6,
                     qPrintable(QStringLiteral("row %1 set %2: %3 %4 %5, wanted %6 %7 %8")
                                    .arg(row).arg(column).arg(lab->L()).arg(lab->a()).arg(lab->b())
                                    .arg(want.L()).arg(want.a()).arg(want.b())));
        }
        // Column 2 holds the difference. The comparison uses a small margin because the two sides
        // reach the same colour by separate computations.
        QVERIFY2(std::abs(detail->index(row, 2).data(Qt::DisplayRole).toDouble()) < 1e-6,
                 qPrintable(QStringLiteral("row %1: ΔE %2").arg(row).arg(detail->index(row, 2).data().toDouble())));
    }
    // The sets themselves keep what they were loaded with.
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    QVERIFY(m_model->getDataSetB().first().measuredColor(ILLUMINATION_M2, measured));
    // No L*a*b* has appeared in B's own set, so the recomputation was made on what the table
    // holds. Had it changed the sets, a later change of illuminant would start from derived
    // values.
    QVERIFY(!measured->color().colorValue(kQuvColorSpace_Lab, value));
}

void TestDataAnalysisView::criteriaByWedgeType_data()
{
    QTest::addColumn<int>("wedge");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<bool>("wedgeSelected");
    QTest::newRow("IDEAlliance") << 3 << "IDE Alliance" << true;
    QTest::newRow("ISO") << 9 << "ISO 12647-7" << true;
    QTest::newRow("strip") << 12 << "Japan Color - 54" << true;
    QTest::newRow("proof 14") << 14 << "Japan Color" << true;
    QTest::newRow("proof 15") << 15 << "Japan Color" << true;
    // Type 7 brings no set of its own: the old one stays, yet the page counts the wedge as
    // selected and shows the extra lines. With -1 neither happens.
    QTest::newRow("type 7 keeps the set") << 7 << "Display Quality" << true;
    QTest::newRow("none changes nothing") << -1 << "Display Quality" << false;
}

void TestDataAnalysisView::criteriaByWedgeType()
{
    QFETCH(int, wedge);
    QFETCH(QString, criteria);
    QFETCH(bool, wedgeSelected);
    m_page->selectDisplayQualityCriteria();
    QVERIFY(m_page->ui._deltaEExtraStatWidget->isHidden());
    m_qa.controlWedgeType = wedge;
    m_page->selectCriteriaByWedgeType();
    QCOMPARE(m_page->_currentCriteria->name, criteria);
    QCOMPARE(m_page->_wedgeCriteriaSelected, wedgeSelected);
    QCOMPARE(!m_page->ui._deltaEExtraStatWidget->isHidden(), wedgeSelected);
    QCOMPARE(!m_page->ui._deltaHExtraStatWidget->isHidden(), wedgeSelected);
    // Types 14 and 15 use sets with the same name, so the name alone cannot tell them apart. The
    // pointer shows that the set stored for this very type was chosen.
    if (wedge >= 14)
        QCOMPARE(m_page->_currentCriteria, m_page->_japanColorCriteria.value(wedge));
    // Each selectable set needs an entry with its visible lines; without one the page would not
    // know which rows to show.
    QVERIFY(m_page->_criteriaLines.contains(m_page->_currentCriteria));
}

void TestDataAnalysisView::japanColorTolerancesFollowTheFormula()
{
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    m_qa.controlWedgeType = 14;
    m_page->selectCriteriaByWedgeType();
    m_page->fillDeltaETypeChoices(true);
    // Points to the set in use, not to a copy. The changes that the formula choice makes below are
    // therefore seen through it.
    StandardCriteria* proof = m_page->_currentCriteria;
    m_page->onDeltaESelectionChanged(1);
    QCOMPARE(m_page->_deltaEType, DeltaEJapanColor2000);
    // Under ΔE 2000 statistic 4 goes from 3.0 to 2.0 while statistic 18 goes up from 1.5 to 2.0.
    // The limit moves along and keeps its distance, 0.5 for the one and 0.05 for the other.
    QCOMPARE(proof->tolerances.value(4)->tolerance, 2.0);
    QCOMPARE(proof->tolerances.value(4)->limit, 2.5);
    QCOMPARE(proof->tolerances.value(18)->tolerance, 2.0);
    QCOMPARE(proof->tolerances.value(18)->limit, 2.05);
    // Going back has to restore the earlier numbers exactly, since the values are written into the
    // set itself and would otherwise stay changed for later comparisons.
    m_page->onDeltaESelectionChanged(0);
    QCOMPARE(proof->tolerances.value(4)->tolerance, 3.0);
    QCOMPARE(proof->tolerances.value(4)->limit, 3.5);
    QCOMPARE(proof->tolerances.value(18)->tolerance, 1.5);
    QCOMPARE(proof->tolerances.value(18)->limit, 1.55);

    // The strip has its own set and its own statistics, 1 and 9. The formula choice adapts the set
    // that is selected at that moment.
    m_qa.controlWedgeType = 12;
    m_page->selectCriteriaByWedgeType();
    m_page->onDeltaESelectionChanged(1);
    QCOMPARE(m_page->_currentCriteria->tolerances.value(1)->tolerance, 2.0);
    QCOMPARE(m_page->_currentCriteria->tolerances.value(1)->limit, 2.5);
    QCOMPARE(m_page->_currentCriteria->tolerances.value(9)->tolerance, 6.0);
    QCOMPARE(m_page->_currentCriteria->tolerances.value(9)->limit, 6.5);
    // The other proof set was not touched.
    QCOMPARE(m_page->_japanColorCriteria.value(15)->tolerances.value(4)->tolerance, 3.0);
}

// The QA report page after a display QA comparison
// (build/screenshots/dataanalysis/data-analysis-page.png).
void TestDataAnalysisView::pageScreenshot()
{
    m_page->setCriteriaWidget(new CriteriaPassFailWidget);
    m_page->selectDisplayQualityCriteria();
    m_page->setPageTitle(QStringLiteral("Display QA"));
    m_page->showDataCompareSelector(false);
    QVERIFY(m_page->ui._dataCompareSelectorWidget->isHidden());
    m_page->resize(1280, 800);
    m_page->show();
    compare(range(1, 10));
    QVERIFY(!m_page->ui._refMeasurementWidget->isHidden());
    const QImage image = m_page->grab().toImage();
    QVERIFY(!image.isNull());
    // The folder comes from the build as a macro and is joined to the literal at compile time. It
    // is created when it does not exist, because save() does not make folders.
    const QString folder = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/dataanalysis");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(image.save(folder + QStringLiteral("/data-analysis-page.png")));
}

// A file dropped as B while A is empty becomes A; a B with the same targets
// is accepted, the same file twice is refused, a subset is paired with A.
void TestDataAnalysisView::droppedFilesFormAPair()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 1);
    QTemporaryDir dir;
    MessageCatcher catcher;
    // Three rows with the lightness values 50, 51 and 52. The second file below has the same
    // targets with other lightness values, which makes the two files a valid pair.
    const QString a = writeCgats(dir, QStringLiteral("a.txt"), 50);
    QSignalSpy animate(m_page.get(), &DataAnalysisView::sgAnimateUpdate);
    QSignalSpy green(m_page.get(), &DataAnalysisView::sgWorkflowStepSetGreen);
    QSignalSpy metaA(m_page.get(), &DataAnalysisView::sgUpdateMetaInfoA);
    // Dropped on B although A is empty. The signals that follow name A, so listeners see the step
    // that was really filled.
    m_page->onDataset_B_Dropped(a);
    QCOMPARE(catcher.texts, QStringList());
    QCOMPARE(animate.count(), 1);
    QCOMPARE(animate.last().at(0).value<eWorkflowStep>(), eWorkflowStep::DataSetA);
    QVERIFY(m_page->_dataSetAReady);
    QVERIFY(!m_page->_dataSetBReady);
    QCOMPARE(m_model->getDataSetA().size(), 3);
    QCOMPARE(m_model->getDataSetAName(), a);
    QCOMPARE(m_page->ui._datasetALabel->text(), QStringLiteral("a.txt"));
    // Two signals in a fixed order: first B is taken back, then A is set. A listener that handles
    // them one by one ends with A green and B not.
    QCOMPARE(green.count(), 2);
    QCOMPARE(green.at(0).at(0).value<eWorkflowStep>(), eWorkflowStep::DataSetB);
    QCOMPARE(green.at(0).at(1).toBool(), false);
    QCOMPARE(green.at(1).at(0).value<eWorkflowStep>(), eWorkflowStep::DataSetA);
    QCOMPARE(green.at(1).at(1).toBool(), true);
    QVERIFY(!m_page->ui._AnalyzeButton->isEnabled());

    m_page->onDataset_B_Dropped(writeCgats(dir, QStringLiteral("b.txt"), 52));
    QCOMPARE(catcher.texts, QStringList());
    QCOMPARE(animate.last().at(0).value<eWorkflowStep>(), eWorkflowStep::DataSetB);
    QVERIFY(m_page->_dataSetBReady);
    QCOMPARE(m_page->ui._datasetBLabel->text(), QStringLiteral("b.txt"));
    QCOMPARE(metaA.last().at(0).toString(), QStringLiteral("3"));
    QVERIFY(m_page->ui._AnalyzeButton->isEnabled());

    // The same file as both sets.
    m_page->onDataset_B_Dropped(a);
    QCOMPARE(catcher.texts,
             QStringList{QStringLiteral("Cannot accept data set.\nPlease select two different files to compare")});
    // The refusal also discards the B that was loaded before. The page is left with A alone and
    // waits for another file.
    QVERIFY(!m_page->_dataSetBReady);
    QVERIFY(m_model->getDataSetB().isEmpty());

    // Two of A's three targets: A is cut down to the pairs.
    m_page->onDataset_B_Dropped(writeCgats(dir, QStringLiteral("subset.txt"), 60, 2));
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(m_page->_dataSetBReady);
    // The subset file holds the targets A2 and B1. A loses its first patch so that both sides have
    // the same length and equal targets row by row.
    QCOMPARE(m_model->getDataSetA().size(), 2);
    QCOMPARE(m_model->getDataSetB().size(), 2);
    // Set again before the analysis, as the statistics depend on the step and the drops above
    // announce other steps.
    m_workflow->setWorkflowStep(eWorkflowStep::Comparison);
    m_page->onPerformDataAnalysis();
    QCOMPARE(m_page->ui._measurementDetailControl->detailModel->rowCount(), 2);

    // A new A discards B.
    m_page->onDataset_A_Dropped(a);
    // A new A has to drop B, because B had been matched against the old one and A may have been
    // cut down to fit it.
    QVERIFY(m_page->_dataSetAReady);
    QVERIFY(!m_page->_dataSetBReady);
    QVERIFY(m_model->getDataSetB().isEmpty());
    QCOMPARE(m_page->ui._datasetBLabel->text(), QString());
}

void TestDataAnalysisView::loadFailures()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 1);
    QTemporaryDir dir;
    MessageCatcher catcher;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    m_page->loadDataSet(missing, DataSetA);
    // A file that cannot be opened is named with its full path. The two messages below give the
    // bare file name.
    QCOMPARE(catcher.texts.last(), QStringLiteral("Could not open file: \n\n") + missing);

    QFile cxf(dir.filePath(QStringLiteral("chart.cxf")));
    QVERIFY(cxf.open(QIODevice::WriteOnly));
    cxf.write("<cc:CxF/>");
    // Closed before loading, so that the bytes have left the buffer and the page reads the
    // complete file.
    cxf.close();
    m_page->loadDataSet(cxf.fileName(), DataSetA);
    QCOMPARE(catcher.texts.last(), QStringLiteral("Invalid file type: \n\nchart.cxf"));
    QVERIFY(!m_page->_dataSetAReady);

    QFile broken(dir.filePath(QStringLiteral("broken.TXT")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a measurement file\n");
    broken.close();
    m_page->loadDataSet(broken.fileName(), DataSetA);
    // The upper case extension is taken as a CGATS file, since the message complains about loading
    // and not about the type. It is the content that fails.
    QCOMPARE(catcher.texts.last(), QStringLiteral("Error loading CGATS measurement file: \n\nbroken.TXT"));
    QVERIFY(!m_page->_dataSetAReady);
}

void TestDataAnalysisView::sameTargets()
{
    const auto targets = [](const QVector<double>& cyans) {
        QList<Quvx::Patch> patches;
        for (double cyan : cyans) {
            Quvx::Patch patch = labPatch(50, 0, 0);
            setCmykTarget(patch, {cyan, 0, 0, 0}, patches.size() + 1);
            patches << patch;
        }
        return patches;
    };
    QVERIFY(DataAnalysisView::haveSameTargets({}, {}));
    // Targets are compared with a margin: 0.05 counts as equal and 0.5 does not. Files that round
    // their targets differently can still be paired.
    QVERIFY(DataAnalysisView::haveSameTargets(targets({0, 50}), targets({0.05, 50})));
    QVERIFY(!DataAnalysisView::haveSameTargets(targets({0, 50}), targets({0.5, 50})));
    QVERIFY(!DataAnalysisView::haveSameTargets(targets({0, 50}), targets({0})));
    // A patch without a target does not match one with a target, even if that target is 0 in all
    // channels.
    QVERIFY(!DataAnalysisView::haveSameTargets(targets({0}), {labPatch(50, 0, 0)}));
}

// A data compare report on RGB data: no summary, the four data compare
// rows, the RGB column and one row per patch in order.
void TestDataAnalysisView::dataCompareReport()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    // The writer reads names, conditions and wedge data from pages registered in a static place:
    // the first argument is the QA report page, the second the data compare page. They are set
    // back to null after writing, so that no pointer to a destroyed page remains for a later test.
    QADataReportWriter::setApplicationPages(nullptr, m_page.get());
    m_page->setReportMode(0);
    m_page->selectDisplayQualityCriteria();
    fillPairs(*m_model, {1, 2, 3});
    // Only one patch of the three gets a target. That is enough for the table to have an RGB
    // column.
    m_model->getDataSetA()[0].addTargetColor(new Quvx::RgbColorValue(255, 128.5, 0));
    m_model->setDataSetAName(QStringLiteral("/data/first.mxf"));
    m_model->setDataSetBName(QStringLiteral("/data/second.txt"));
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
    MeasurementDetailModel* detail = m_page->ui._measurementDetailControl->detailModel;

    QString html;
    QTextStream stream(&html);
    QADataReportWriter writer(&stream);
    writer.title = QStringLiteral("Data Analysis");
    writer.colorMode = QADataReportWriter::colorModeForDeviceKind(2);
    // The difference mapper supplies the title of the ΔE column, which is why the expected heading
    // is taken from its label and not written out.
    writer.deltaEMapper = detail->getDeltaE(DeltaE1976);
    writer.writeReport(detail);
    QADataReportWriter::setApplicationPages(nullptr, nullptr);

    const QString deltaETitle = writer.deltaEMapper->label(0);
    QVERIFY(html.startsWith(QStringLiteral("<html>\n<head>\n")));
    QVERIFY(html.endsWith(QStringLiteral("</table>\n</body>\n</html>\n")));
    QVERIFY(html.contains(QStringLiteral("table.measure { font-size: 6pt; }\n")));
    QVERIFY(html.contains(QStringLiteral("th.top    { background-color: black; text-align: left; }\n")));
    QVERIFY(!html.contains(QStringLiteral("class='sum'")));
    QVERIFY(html.contains(QStringLiteral("border-style: none; border-color: white;'>&ensp;</td>\n    <td class='width: "
                                         "33%; left' style='font-size: 9pt; font-weight: bold; color: red;")));
    // Builds one information row as the report writes it, label cell and value cell together.
    // Searching for both at once makes sure that a value stands beside its own label.
    const auto info = [](const QString& label, const QString& value) {
        return QStringLiteral("&ensp;%1</td>\n    <td class='left' style='width: 66%; font-size: 9pt;' "
                              "colspan='2'>&ensp;%2</td>")
            .arg(label, value);
    };
    QVERIFY(html.contains(info(QStringLiteral("Data set 1"), QStringLiteral("first.mxf"))));
    QVERIFY(html.contains(info(QStringLiteral("Data set 2"), QStringLiteral("second.txt"))));
    QVERIFY(html.contains(info(QStringLiteral("Observer angle"), QString::fromUtf8("2\u00b0"))));
    QVERIFY(html.contains(info(QStringLiteral("Illuminant"), QStringLiteral("D50"))));
    QVERIFY(html.contains(QStringLiteral("<th class=\"upper\" colspan=\"2\">Patch</th>\n<th class=\"upper\" "
                                         "colspan=\"2\">Target</th>\n<th class=\"upper\" colspan=\"4\">Measured</th>")));
    QVERIFY(html.contains(QStringLiteral("<tr>\n<th></th>\n<th>Index</th>\n<th>R G B</th>\n<th>L* a* b*</th>\n"
                                         "<th>L* a* b*</th>\n<th>%1</th>\n</tr>\n")
                              .arg(deltaETitle)));
    const QString point = QLocale::system().decimalPoint();
    QVERIFY(html.contains(QStringLiteral("</table></td>\n<td>1</td>\n<td class=\"left\">&ensp;255.00"
                                         "&emsp;&emsp;128.50&emsp;&emsp;  0.00</td>\n")
                              .replace(QLatin1Char('.'), point)));
    QVERIFY(html.contains(QStringLiteral("&ensp; 50.00&emsp;&emsp;  0.00&emsp;&emsp;  0.00</td>\n<td "
                                         "class=\"left\">&ensp; 52.00").replace(QLatin1Char('.'), point)));
    QVERIFY(html.contains(QStringLiteral("<td>  3.00</td>\n</tr>\n").replace(QLatin1Char('.'), point)));
    // Each patch row begins with one swatch cell of this class, so counting the cells counts the
    // rows.
    QCOMPARE(html.count(QStringLiteral("<td class=\"wr\">")), 3);
    QVERIFY(html.indexOf(QStringLiteral("<td>1</td>")) < html.indexOf(QStringLiteral("<td>2</td>")));
}

// A printer QA report: the verdict, the wedge and reference rows and the
// summary of the criteria in the fixed order with alternating shading.
void TestDataAnalysisView::qaReportSummary()
{
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    m_qa.controlWedgeType = 8;
    m_qa.referenceFileName = QStringLiteral("/some/folder/ref.txt");
    compare({1, 2, 3});
    StandardCriteria criteria;
    QualityStandards::LineLayout lines;
    // Builds a separate set for the report. The page's own set and its results are not involved,
    // so the measured values written next are exactly those the summary has to print.
    QualityStandards::buildPrintCriteria(0, criteria, lines);
    // Against the tolerance of 3 the value 5.5 fails and 1.234 passes, printed as 1.23. The lines
    // left alone have 0.00 as their value and a dash instead of a verdict, because they have no
    // tolerance.
    criteria.tolerances.value(1)->measuredValue = 5.5;
    criteria.tolerances.value(2)->measuredValue = 1.234;

    QString html;
    QTextStream stream(&html);
    QADataReportWriter writer(&stream);
    writer.qaReport = true;
    // Verdict text and colour are handed in by the caller. The writer does not work them out from
    // the criteria, so the two have to be set together.
    writer.resultText = QStringLiteral("Failed.");
    writer.passed = false;
    writer.criteria = &criteria;
    writer.plainHeaderStyle = true;
    writer.colorMode = 2;
    writer.writeReport(m_page->ui._measurementDetailControl->detailModel);
    QADataReportWriter::setApplicationPages(nullptr, nullptr);

    QVERIFY(html.contains(QStringLiteral("th.title  { border: 1px solid black; color: black; }\n")));
    QVERIFY(html.contains(QStringLiteral("color: red; border-style: none; border-color: white;'>&ensp;Failed.</td>")));
    QVERIFY(html.contains(QStringLiteral("&ensp;Report summary</td>")));
    QVERIFY(html.contains(QStringLiteral("&ensp;Ugra/Fogra Media Wedge CMYK V3 AED</td>")));
    QVERIFY(html.contains(QStringLiteral("colspan='2'>&ensp;ref.txt</td>")));
    // Written in the order 1, 2, 3, 6, 7, 9, 14, 10, 18, 19.
    QStringList written;
    int from = 0;
    const QString start = QStringLiteral("<tr class='");
    // Collects the shading class and the name of each summary row: three characters such as "bk0"
    // after the start, then the text of the first cell. Comparing the whole list checks order,
    // names and shading in one step.
    while ((from = html.indexOf(start + QStringLiteral("bk"), from)) >= 0) {
        const int cell = html.indexOf(QStringLiteral("&ensp;"), from) + 6;
        written << html.mid(from + start.size(), 3) + QLatin1Char(' ')
                       + html.mid(cell, html.indexOf(QStringLiteral("</td>"), cell) - cell);
        // Moves one character on, or the search would find the same row again without end.
        ++from;
    }
    const QString d = QString::fromUtf8("\u2206");
    QCOMPARE(written, (QStringList{QStringLiteral("bk0 Average %1E, all patches").arg(d),
                                   QStringLiteral("bk1 %1E, Paper White").arg(d),
                                   QStringLiteral("bk0 Average %1E, Primaries").arg(d),
                                   QStringLiteral("bk1 Average %1E of the lowest 90%").arg(d),
                                   QStringLiteral("bk0 Average %1E of the highest 10%").arg(d),
                                   QStringLiteral("bk1 Maximum %1E, all patches").arg(d),
                                   QStringLiteral("bk0 Maximum %1E of the lowest 90%").arg(d),
                                   QStringLiteral("bk1 Maximum %1E, Primaries").arg(d),
                                   QStringLiteral("bk0 Average %1H, colored gray patches").arg(d),
                                   QStringLiteral("bk1 Maximum %1H, Primaries").arg(d)}));
    const QString point = QLocale::system().decimalPoint();
    QVERIFY(html.contains(QStringLiteral("&ensp;3</td>\n    <td class='left'>&ensp;  5.50</td>\n    <td class='left' "
                                         "style='font-weight: bold; color: red;'>&ensp;Fail</td>")
                              .replace(QLatin1Char('.'), point)));
    QVERIFY(html.contains(QStringLiteral("&ensp;3</td>\n    <td class='left'>&ensp;  1.23</td>\n    <td class='left' "
                                         "style='font-weight: bold; color: green;'>&ensp;Pass</td>")
                              .replace(QLatin1Char('.'), point)));
    QVERIFY(html.contains(QStringLiteral("&ensp;&ndash;</td>\n    <td class='left'>&ensp;  0.00</td>\n    <td "
                                         "class='left' style='font-weight: bold; color: black;'>&ensp;&ndash;</td>")
                              .replace(QLatin1Char('.'), point)));
    // No CMYK target: the table has no device group.
    QVERIFY(html.contains(QStringLiteral("<tr>\n<th></th>\n<th>Index</th>\n<th>L* a* b*</th>\n<th>L* a* b*</th>\n")));
}

// A B patch without a measurement under B's condition ends the table with
// the measured-colour error; the rows before it stay written.
void TestDataAnalysisView::reportRowFailureStopsTheTable()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    QADataReportWriter::setApplicationPages(nullptr, m_page.get());
    // The second row's B side is an empty patch, while the first row is complete. The index 1 is
    // found in the output and the index 2 is not, so the failing row leaves no half-written line.
    std::unique_ptr<QStandardItemModel> table(
        pairTable({{labPatch(50, 0, 0), labPatch(51, 0, 0)}, {labPatch(50, 0, 0), Quvx::Patch()}}));
    QString html;
    const QString error = writeRows(table.get(), html);
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
    QCOMPARE(error, QStringLiteral("QADataReportWriter::addDataTableRecords(): measuredColor() failed [1]."));
    QVERIFY(html.contains(QStringLiteral("<td>1</td>")));
    QVERIFY(!html.contains(QStringLiteral("<td>2</td>")));
}

// Display QA: the automatic colour mode settles on RGB, XYZ is written
// times 100 and u'v' with three decimals; black has no u'v'.
void TestDataAnalysisView::displayQAReportColumns()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    QList<Quvx::Patch> a;
    QList<Quvx::Patch> b;
    for (double L : {100.0, 0.0}) {
        Quvx::Patch patch = labPatch(L, 0, 0);
        // Adds an XYZ reading to the L*a*b* of the patch; the display QA table needs both on the
        // measured side.
        patch.setMeasuredColor(ILLUMINATION_M2, new Quvx::XYZColorValue(0.5, 0.5, 0.5));
        patch.addTargetColor(new Quvx::RgbColorValue(L * 2.55, L * 2.55, L * 2.55));
        a << patch;
        b << labPatch(L, 1, 0);
    }
    std::unique_ptr<QStandardItemModel> table(pairTable({{a[0], b[0]}, {a[1], b[1]}}));
    QString html;
    QTextStream stream(&html);
    QADataReportWriter writer(&stream);
    writer.colorMode = 3;
    writer.printerQA = false;
    writer.model = table.get();
    // More than a question: in the automatic mode the call looks at the patches and stores the
    // mode it finds, here 1 for RGB. It has to come before the rows are written, which rely on the
    // settled mode.
    QVERIFY(writer.hasDeviceColumns());
    QCOMPARE(writer.colorMode, 1);
    writer.addDataTableRecords(table.get());
    stream.flush();
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
    const QString point = QLocale::system().decimalPoint();
    // L* 100 under D50 is the D50 white, in percent; B's values come first.
    QVERIFY(html.contains(QStringLiteral("&ensp;100.00&emsp;&emsp;  1.00").replace(QLatin1Char('.'), point)));
    QVERIFY(html.contains(QStringLiteral("<td class=\"left\">&ensp;96.420&emsp;&emsp;100.000&emsp;&emsp;82.52")
                              .replace(QLatin1Char('.'), point)));
    // The u'v' values follow from the white: the denominator X + 15Y + 3Z is 96.42 + 1500 + 247.56
    // ≈ 1844, which gives u' = 4X / 1844 ≈ 0.209 and v' = 9Y / 1844 ≈ 0.488.
    QVERIFY(html.contains(QStringLiteral("<td class=\"left\">&ensp; 0.209&emsp;&emsp; 0.488</td>\n")
                              .replace(QLatin1Char('.'), point)));
    QVERIFY(html.contains(QStringLiteral("<td class=\"left\">&ensp;-error-&emsp;&emsp;</td>\n")));
    // For black the denominator is 0 and there is no chromaticity, so the cell says so. One
    // occurrence means that the white row is not affected.
    QCOMPARE(html.count(QStringLiteral("-error-")), 1);
}

void TestDataAnalysisView::displayQAInformationRows_data()
{
    QTest::addColumn<bool>("referenceStep");
    QTest::newRow("with the reference step") << true;
    QTest::newRow("without it") << false;
}

// A display QA report names the display, its profile, the target and the
// reference of the display QA reference step; without that step it logs and
// writes no information rows.
void TestDataAnalysisView::displayQAInformationRows()
{
    QFETCH(bool, referenceStep);
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    DisplayQAReferenceInfo record;
    record.displayName = QStringLiteral("Studio Display");
    record.activeProfilePath = QStringLiteral("/profiles/Studio Display.icc");
    if (referenceStep) {
        // The callback fills the writer's structure and returns true when there is a reference. It
        // captures the local record by reference, so it must be taken back before this function
        // ends.
        QADataReportWriter::setDisplayQAReferenceSource([&record](QADataReportWriter::DisplayQAReference& reference) {
            reference.record = &record;
            reference.target = QStringLiteral("Swatchel Classic");
            reference.referenceName = QStringLiteral("sRGB reference");
            return true;
        });
    }
    Quvx::Patch a = labPatch(50, 0, 0);
    a.setMeasuredColor(ILLUMINATION_M2, new Quvx::XYZColorValue(0.5, 0.5, 0.5));
    std::unique_ptr<QStandardItemModel> table(pairTable({{a, labPatch(50, 1, 0)}}));
    QString html;
    QTextStream stream(&html);
    QADataReportWriter writer(&stream);
    writer.qaReport = true;
    writer.printerQA = false;
    // The log grows over the whole run. Remembering its length limits the later search to what
    // this report has written.
    const int before = DataAnalysisTest::mainLogText().size();
    writer.writeReport(table.get());
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
    QADataReportWriter::setDisplayQAReferenceSource(nullptr);
    const auto row = [](const QString& label, const QString& value) {
        return QStringLiteral("&ensp;%1</td>\n    <td class='left' style='width: 66%; font-size: 9pt;' "
                              "colspan='2'>&ensp;%2</td>")
            .arg(label, value);
    };
    QCOMPARE(html.contains(row(QStringLiteral("Model"), QStringLiteral("Studio Display"))), referenceStep);
    // The record holds the full path of the profile, while the report shows the file name alone.
    QCOMPARE(html.contains(row(QStringLiteral("Profile"), QStringLiteral("Studio Display.icc"))), referenceStep);
    QCOMPARE(html.contains(row(QStringLiteral("Target"), QStringLiteral("Swatchel Classic"))), referenceStep);
    QCOMPARE(html.contains(row(QStringLiteral("Reference"), QStringLiteral("sRGB reference"))), referenceStep);
    QCOMPARE(DataAnalysisTest::mainLogText().mid(before).contains(
                 QStringLiteral("Display QA Report: No QA Reference Model.")),
             !referenceStep);
}

// Wedge type 15 leaves out its five skipped patches in any workflow; a
// strip wedge of type 11 ends at the first row beyond its index table.
void TestDataAnalysisView::japanColorWedgeRows()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    // The page is registered in both places because the test changes the workflow type halfway:
    // the first part is a data compare, the second a QA report.
    QADataReportWriter::setApplicationPages(m_page.get(), m_page.get());
    // All pairs are alike, so a row can be recognised by its printed index alone.
    QVector<QPair<Quvx::Patch, Quvx::Patch>> rows(1700, qMakePair(labPatch(50, 0, 0), labPatch(51, 0, 0)));
    std::unique_ptr<QStandardItemModel> table(pairTable(rows));
    m_qa.controlWedgeType = 15;
    {
        QString html;
        QTextStream stream(&html);
        QADataReportWriter writer(&stream);
        writer.addDataTableRecords(table.get());
        stream.flush();
        QCOMPARE(html.count(QStringLiteral("<td class=\"wr\">")), 1695);
        // The rest keep their original numbers: 1700 pairs minus five give 1695 rows, and the last
        // one is still printed as 1700.
        for (int skipped : {1505, 1540, 1575, 1610, 1645})
            QVERIFY(!html.contains(QStringLiteral("<td>%1</td>").arg(skipped)));
        QVERIFY(html.contains(QStringLiteral("<td>1700</td>")));
    }
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    m_qa.controlWedgeType = 11;
    // Shortens the same table to 60 rows, more than the strip's index table covers. 54 rows are
    // written before the error ends the table.
    table->setRowCount(60);
    QString html;
    const QString error = writeRows(table.get(), html);
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
    QVERIFY2(error.endsWith(QStringLiteral(" -> Error: Gantrel to Japan Color Index Order index not valid in "
                                           "writeCGATSFieldData()")),
             qPrintable(error));
    QCOMPARE(html.count(QStringLiteral("<td class=\"wr\">")), 54);
}

// The HTML filter writes the .html file, the PDF filter the .pdf file and
// nothing beside it. The folder is remembered.
void TestDataAnalysisView::saveDataAnalysisReport()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    QADataReportWriter::setApplicationPages(nullptr, m_page.get());
    QTemporaryDir dir;
    // An empty stored folder makes the save dialog start in the home folder, which the first
    // proposed name confirms.
    PalimorSettings::instance()->setValue(QStringLiteral("DataComparePath"), QString());
    m_page->setReportMode(0);
    m_page->selectDisplayQualityCriteria();
    compare({1, 2, 3});

    MessageCatcher catcher;
    QString proposed;
    QString chosen = dir.filePath(QStringLiteral("report.html"));
    QString filter = QStringLiteral("HTML (*.html)");
    // Captures chosen and filter by reference, so one handler serves all the saves below: the test
    // changes the two variables and clicks again.
    catcher.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            // The proposal has to be read before selectFile() replaces it. Folder and last path
            // section are joined by hand, since the proposed file does not exist yet.
            proposed = files->directory().absolutePath() + QLatin1Char('/') + files->selectedFiles().value(0).section(QLatin1Char('/'), -1);
            files->selectNameFilter(filter);
            files->selectFile(chosen);
        }
    };
    m_page->on_btnSaveReport_clicked();
    QCOMPARE(proposed, QDir::homePath() + QStringLiteral("/NewDataAnalysisReport"));
    QFile html(chosen);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    QVERIFY(text.contains(QStringLiteral("font-weight: bold; text-align: right;'>Data Analysis</th>")));
    QVERIFY(text.endsWith(QStringLiteral("</html>\n")));
    // No device values: written in the RGB mode, so without a device group.
    QVERIFY(text.contains(QStringLiteral("<tr>\n<th></th>\n<th>Index</th>\n<th>L* a* b*</th>\n")));
    QCOMPARE(PalimorSettings::instance()->value(QStringLiteral("DataComparePath")).toString(), dir.path());

    chosen = dir.filePath(QStringLiteral("second.pdf"));
    filter = QStringLiteral("PDF (*.pdf)");
    m_page->on_btnSaveReport_clicked();
    QCOMPARE(proposed, dir.path() + QStringLiteral("/NewDataAnalysisReport"));
    QVERIFY(QFileInfo(chosen).size() > 0);
    // The PDF is made from the HTML text; this checks that no HTML file with the same name is left
    // beside it.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("second.html"))));
    QFile pdf(chosen);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    pdf.close();

    // A PDF saved under the name of an earlier HTML report leaves that report
    // alone, and a name typed without extension gets the filter's one.
    QFile earlier(dir.filePath(QStringLiteral("keep.html")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("<html>earlier</html>");
    earlier.close();
    chosen = dir.filePath(QStringLiteral("keep"));
    m_page->on_btnSaveReport_clicked();
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("keep.pdf"))).size() > 0);
    // Compares the content and not just the existence, since an HTML file written in between and
    // restored under the same name would otherwise go unnoticed.
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("<html>earlier</html>"));
    chosen = dir.filePath(QStringLiteral("typed"));
    filter = QStringLiteral("HTML (*.html)");
    m_page->on_btnSaveReport_clicked();
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("typed.html"))));
    // Nothing else beside the user's files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"keep.html", "keep.pdf", "report.html", "second.pdf", "typed.html"}));
    QVERIFY(catcher.texts.isEmpty());
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
}

// A disk that fills up at each point of the new report: the old report stays
// as it was, the failure is shown, nothing is left beside it.
void TestDataAnalysisView::fullDiskKeepsTheOldReport_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("room");
    // Crosses both formats with the list of rooms, so a report is cut off at each of the points
    // for HTML and for PDF.
    for (const QString filter : {QStringLiteral("HTML (*.html)"), QStringLiteral("PDF (*.pdf)")}) {
        for (const PalimorTest::Room& room : PalimorTest::Rooms)
            QTest::newRow(qPrintable(filter.section(QLatin1Char(' '), 0, 0) + QStringLiteral(", ") + QLatin1String(room.name)))
                << filter << room.percent;
    }
}

void TestDataAnalysisView::fullDiskKeepsTheOldReport()
{
    QFETCH(QString, filter);
    QFETCH(int, room);
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    QADataReportWriter::setApplicationPages(nullptr, m_page.get());
    QTemporaryDir dir;
    m_page->setReportMode(0);
    m_page->selectDisplayQualityCriteria();
    compare({1, 2, 3});
    const QString extension = filter.startsWith(QLatin1String("PDF")) ? QStringLiteral(".pdf") : QStringLiteral(".html");
    const QString scratch = dir.filePath(QStringLiteral("scratch") + extension);
    const QString chosen = dir.filePath(QStringLiteral("report") + extension);
    // The handler reads this variable when the dialog opens. It first names a scratch file and
    // later the report that is to be replaced.
    QString target = scratch;
    MessageCatcher catcher;
    catcher.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            // Without this option the file dialog would ask before replacing an existing file, and
            // the save would depend on the answer to that question.
            files->setOption(QFileDialog::DontConfirmOverwrite);
            files->selectNameFilter(filter);
            files->selectFile(target);
        }
    };
    m_page->on_btnSaveReport_clicked();
    // The first save measures how large the complete report is. The limit for the second is
    // derived from this size and the room's percentage, so the cut falls at the intended point
    // however long the report is.
    const qint64 newSize = QFileInfo(scratch).size();
    QVERIFY(newSize > 1000);
    // Removed so that the listing at the end can demand a single file in the folder.
    QVERIFY(QFile::remove(scratch));

    const QByteArray old("the report as it was\n");
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    file.close();
    target = chosen;
    {
        // The limit is tied to the scope of this object. The block ends it right after the save,
        // before the files are read and compared.
        const PalimorTest::FileSizeLimit full(PalimorTest::limitFor(newSize, room));
        m_page->on_btnSaveReport_clicked();
    }
    QCOMPARE(catcher.texts.size(), 1);
    // The message has to name the file that was not written, so the user knows which report is
    // still the old one.
    QVERIFY2(catcher.texts.first().contains(chosen), qPrintable(catcher.texts.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Hidden files are listed too, which would reveal a temporary file left from the failed
    // attempt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(chosen).fileName()});
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
}

void TestDataAnalysisView::saveQAReport()
{
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    QTemporaryDir dir;
    PalimorSettings::instance()->setValue(QStringLiteral("QAReportPath"), dir.path());
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    m_qa.controlWedgeType = 8;
    m_page->selectCriteriaByWedgeType();
    // The differences 1, 2 and 3 average 2, so a tolerance of 1 makes the report fail. It has to
    // be set before the comparison, which judges the lines.
    m_page->_isoCriteria.setTolerance(1, 1.0);
    compare({1, 2, 3});
    QVERIFY(!m_page->_allPassed);
    MessageCatcher catcher;
    QString chosen = dir.filePath(QStringLiteral("qa.pdf"));
    QString filter = QStringLiteral("PDF (*.pdf)");
    catcher.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectNameFilter(filter);
            files->selectFile(chosen);
        }
    };
    // The verdict reaches the PDF.
    m_page->on_btnSaveReport_clicked();
    QProcess pdftotext;
    // Extracts the visible text of the PDF, as its contents are compressed and cannot be searched
    // directly.
    pdftotext.start(QStringLiteral("pdftotext"), {chosen, QStringLiteral("-")});
    QVERIFY2(pdftotext.waitForFinished(20000), "pdftotext (poppler-utils) did not run");
    const QString pdfText = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(pdfText.contains(QStringLiteral("Failed.")), qPrintable(pdftotext.readAllStandardError()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("qa.html"))));

    chosen = dir.filePath(QStringLiteral("qa.html"));
    filter = QStringLiteral("HTML (*.html)");
    m_page->on_btnSaveReport_clicked();
    QFile html(chosen);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    QVERIFY(text.contains(QStringLiteral(">Verification Print</th>")));
    QVERIFY(text.contains(QStringLiteral("color: red; border-style: none; border-color: white;'>&ensp;Failed.</td>")));
    QVERIFY(text.contains(QStringLiteral("class='sum'")));
    QVERIFY(text.endsWith(QStringLiteral("</html>\n")));
    QVERIFY(catcher.texts.isEmpty());
    QADataReportWriter::setApplicationPages(nullptr, nullptr);

    // Another report mode saves nothing.
    m_page->setReportMode(2);
    // The earlier file is removed first, so that its existence after the click would show a new
    // save.
    QFile::remove(chosen);
    m_page->on_btnSaveReport_clicked();
    QVERIFY(!QFile::exists(chosen));
}

// A report longer than a page, saved as PDF: each patch row stands whole on
// one page, above the page number, on lines of its own. The reference names
// move the first page break to other places in a row.
void TestDataAnalysisView::longReportKeepsEveryRowWhole_data()
{
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("patches");
    QTest::addColumn<QString>("reference");
    const int display = int(eWorkflowType::DisplayQA);
    QTest::newRow("display QA, 24 patches") << display << 24 << QStringLiteral("FOGRA39L");
    QTest::newRow("display QA, 72 patches") << display << 72 << QStringLiteral("SWOP 2006 Coated 5");
    for (int lines : {2, 3}) {
        // Repeats the name often enough to fill the wanted number of lines: 10 times for two lines
        // and 17 times for three. Each added line pushes the table down and shifts where the page
        // ends within a row.
        QTest::addRow("display QA, 72 patches, reference name of %d lines", lines)
            << display << 72 << QStringLiteral("FOGRA39L SWOP 2006 Coated 5 ").repeated(7 * lines - 4);
    }
    QTest::newRow("printer QA, Media Wedge V3") << int(eWorkflowType::PrinterQA) << 72 << QStringLiteral("FOGRA39L");
}

void TestDataAnalysisView::longReportKeepsEveryRowWhole()
{
    QFETCH(int, workflow);
    QFETCH(int, patches);
    QFETCH(QString, reference);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), -1);
    m_workflow->setWorkflowStep(eWorkflowStep::QAReport);
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    // The callback returns the member record, so it sees the reference name that is set further
    // down, before the report is saved.
    QADataReportWriter::setDisplayQAReferenceSource([this](QADataReportWriter::DisplayQAReference& source) {
        source.record = &m_display;
        source.referenceName = m_display.referenceName;
        return true;
    });
    // A failing check returns from the function at once. The guard takes the registered page and
    // the callback back on that way too.
    const auto restore = qScopeGuard([] {
        QADataReportWriter::setApplicationPages(nullptr, nullptr);
        QADataReportWriter::setDisplayQAReferenceSource(nullptr);
    });
    // Colours from black to white: values of many lengths.
    QList<Quvx::Patch> references;
    QList<Quvx::Patch> measurements;
    for (int i = 0; i < patches; ++i) {
        // Three different strides modulo 256 spread the colours without chance: patch 1 has red
        // 47, green 91 and blue 13. The same data arises in each run, so a page break falls in the
        // same place again.
        const double red = (i * 47) % 256;
        const double green = (i * 91) % 256;
        const double blue = (i * 13) % 256;
        // Weights the channels to a lightness from 0 to 100, for patch 1 about 29.8, with a* = -11
        // and b* = 15.6. The numbers thus vary in sign and length, as do the widths of the cells.
        const double L = 100 * (0.2126 * red + 0.7152 * green + 0.0722 * blue) / 255;
        const double a = (red - green) / 4;
        const double b = (green - blue) / 5;
        // A fixed offset from the target of 0.4, -0.7 and 1.1, which gives a ΔE 1976 of √1.86 ≈
        // 1.36 in all rows.
        Quvx::Patch measured = labPatch(L + 0.4, a - 0.7, b + 1.1);
        Quvx::Patch target = labPatch(L, a, b);
        if (workflow == int(eWorkflowType::DisplayQA)) {
            measured.setMeasuredColor(ILLUMINATION_M2, new Quvx::XYZColorValue(0.2, 0.2, 0.2));
            measured.addTargetColor(new Quvx::RgbColorValue(red, green, blue));
        } else {
            // Turns RGB into CMY percentages, with 255 becoming 0 and 0 becoming 100. Black runs
            // through 0, 25, 50, 75 and 100.
            const QVector<double> cmyk{100 - red / 2.55, 100 - green / 2.55, 100 - blue / 2.55, i % 5 * 25.0};
            measured = withTarget(measured, cmyk);
            target = withTarget(target, cmyk);
        }
        measurements << measured;
        references << target;
    }
    MessageCatcher catcher;
    m_page->onSetDeltaEType(DeltaE1976);
    // The two workflows are fed differently: a display QA run is handed over as one record that
    // the page compares itself, while for printer QA the sets are filled and the analysis is
    // started.
    if (workflow == int(eWorkflowType::DisplayQA)) {
        m_display.referenceName = reference;
        m_display.displayMeasurements = measurements;
        m_display.referencePatches = references;
        m_page->onDisplayQAMeasurements(m_display);
    } else {
        m_qa.controlWedgeType = 8;
        m_qa.referenceFileName = QStringLiteral("/references/") + reference + QStringLiteral(".txt");
        m_page->selectCriteriaByWedgeType();
        m_model->getDataSetA() = references;
        m_model->getDataSetB() = measurements;
        m_page->_dataSetAReady = true;
        m_page->_dataSetBReady = true;
        m_page->onPerformDataAnalysis();
    }
    // Checked before saving, so that a refused comparison is reported with its own text and not as
    // a fault of the layout.
    QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join(QLatin1Char('\n'))));

    QTemporaryDir dir;
    QString chosen;
    QString filter;
    catcher.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectNameFilter(filter);
            files->selectFile(chosen);
        }
    };
    // The same results are saved twice. The HTML tells which words a row has to contain, and the
    // PDF is then checked against them.
    chosen = dir.filePath(QStringLiteral("qa.html"));
    filter = QStringLiteral("HTML (*.html)");
    m_page->on_btnSaveReport_clicked();
    chosen = dir.filePath(QStringLiteral("qa.pdf"));
    filter = QStringLiteral("PDF (*.pdf)");
    m_page->on_btnSaveReport_clicked();
    QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join(QLatin1Char('\n'))));

    // The words of each patch row, its cells in order, from the HTML.
    QFile htmlFile(dir.filePath(QStringLiteral("qa.html")));
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(htmlFile.readAll());
    // The first cell of a patch row holds a small table with the swatch, which the pattern steps
    // over; the captured part begins with the index cell. The short match and the dot matching
    // line ends keep a hit within one row although it spans several lines.
    const QRegularExpression rowPattern(QStringLiteral("<tr>\n<td class=\"wr\"><table>.*?</table></td>\n(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cellPattern(QStringLiteral("<td[^>]*>([^<]*)</td>"));
    QList<QStringList> rows;
    for (auto row = rowPattern.globalMatch(html); row.hasNext();) {
        QStringList words;
        for (auto cell = cellPattern.globalMatch(row.next().captured(1)); cell.hasNext();) {
            QString text = cell.next().captured(1);
            // The two space entities are turned into plain spaces before splitting, so a cell with
            // three numbers yields three words, as pdftotext does.
            text.replace(QLatin1String("&ensp;"), QLatin1String(" ")).replace(QLatin1String("&emsp;"), QLatin1String(" "));
            words << text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        rows << words;
    }
    // Guards the patterns themselves: if they stopped matching the report's markup, no rows would
    // be left to check and the layout would seem right.
    QCOMPARE(rows.size(), patches);

    QString fault;
    const QList<QList<PdfWord>> pages = pdfWords(chosen, fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // An integer division: 72 patches need at least three pages, 24 at least one.
    QVERIFY(pages.size() > patches / 30);
    fault = rowLayoutFault(pages, rows);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestDataAnalysisView::reportTakesTheTableOfItsEnd_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("data analysis") << 0;
    QTest::newRow("QA report") << 1;
}

// A comparison that ends while the save dialog is open replaces the table
// (and deletes the old one): the report holds the new table's rows.
void TestDataAnalysisView::reportTakesTheTableOfItsEnd()
{
    QFETCH(int, mode);
    WorkflowModel::setWorkflowType(mode == 0 ? eWorkflowType::DataAnalysis : eWorkflowType::PrinterQA, -1);
    // The page is registered in the place that belongs to its mode, the other stays null.
    QADataReportWriter::setApplicationPages(mode == 1 ? m_page.get() : nullptr, mode == 0 ? m_page.get() : nullptr);
    QTemporaryDir dir;
    m_page->setReportMode(mode);
    if (mode == 1) {
        m_qa.controlWedgeType = 8;
        m_page->selectCriteriaByWedgeType();
    } else {
        m_page->selectDisplayQualityCriteria();
    }
    compare({1, 2, 3});
    // Kept as an address to compare with later. The object behind it is deleted by the next
    // comparison, so it must not be used through this pointer.
    const QAbstractItemModel* before = m_page->ui._measurementDetailControl->detailModel;
    MessageCatcher catcher;
    const QString chosen = dir.filePath(QStringLiteral("report.html"));
    catcher.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            // Runs a new comparison while the save is waiting for a file name, growing the table
            // from 3 rows to 7. The save has to fetch the table after the dialog has closed.
            compare(range(1, 7));
            files->selectNameFilter(QStringLiteral("HTML (*.html)"));
            files->selectFile(chosen);
        }
    };
    m_page->on_btnSaveReport_clicked();
    QVERIFY(m_page->ui._measurementDetailControl->detailModel != before);
    QFile html(chosen);
    QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(catcher.texts.join(QLatin1Char('|'))));
    const QString text = QString::fromUtf8(html.readAll());
    QCOMPARE(text.count(QStringLiteral("<td class=\"wr\">")), 7);
    QVERIFY(catcher.texts.isEmpty());
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
}

// A display QA run is compared under the Display Quality set in a grid
// without columns; a run of different lengths is refused and clears.
void TestDataAnalysisView::displayQARun()
{
    m_workflow->setWorkflowStep(eWorkflowStep::QAReport);
    m_page->selectCriteriaByWedgeType();
    DisplayQAReferenceInfo run;
    run.referenceName = QStringLiteral("sRGB reference");
    for (int i = 0; i < 10; ++i) {
        // The measured side moves along a*, so the differences 1 to 10 are reached without any
        // change of lightness.
        run.displayMeasurements << labPatch(50, i + 1, 0);
        run.referencePatches << labPatch(50, 0, 0);
    }
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onDisplayQAMeasurements(run);
    // Without a wedge the earlier call left the criteria alone, so it is the run itself that
    // selects the Display Quality set.
    QCOMPARE(m_page->_currentCriteria, &m_page->_displayQualityCriteria);
    QVERIFY(m_page->ui._deltaEExtraStatWidget->isHidden());
    QCOMPARE(m_page->_gridColumns, 0);
    QCOMPARE(m_page->_gridLayoutMode, 1);
    QCOMPARE(m_page->_referenceFileName, QStringLiteral("sRGB reference"));
    QCOMPARE(m_page->ui._avgDeltaEMaxValLbl->text(), withCount(10, 10));

    MessageCatcher catcher;
    // Ten measurements against nine references. The page shows one message, marks the set as not
    // ready and clears the labels of the run before, so no old result stands beside a refused one.
    run.referencePatches.removeLast();
    m_page->onDisplayQAMeasurements(run);
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(!m_page->_dataSetAReady);
    QCOMPARE(m_page->ui._avgDeltaEMaxValLbl->text(), m_page->_notAvailableText);
}

void TestDataAnalysisView::showDisplayQARun(const QString& profile, bool measuredXYZ)
{
    // A helper and not a test slot: a failed check inside it leaves this function alone, so the
    // callers have to ask currentTestFailed() before they go on.
    m_workflow->setWorkflowStep(eWorkflowStep::QAReport);
    m_page->setCriteriaWidget(new CriteriaPassFailWidget);
    m_page->selectCriteriaByWedgeType();
    m_page->showDataCompareSelector(false);
    m_page->resize(1280, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    DisplayQAReferenceInfo run;
    run.referenceName = QStringLiteral("sRGB reference");
    for (int i = 0; i < 10; ++i) {
        run.displayMeasurements << labPatch(50, i + 1, 0);
        run.referencePatches << labPatch(50, 0, 0);
    }
    if (!profile.isEmpty()) {
        run.activeProfilePath = PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/") + profile;
        // The path is put into the run and into the shared record, so whichever of the two is
        // asked for the display's profile gives the same answer.
        m_display.activeProfilePath = run.activeProfilePath;
        // A blue no sRGB display shows.
        run.referencePatches.last() = labPatch(40, 60, -110);
        // The measured blue is √(10² + 8² + 2²) ≈ 13 away from its reference. The last patch
        // thereby keeps the largest difference of the run.
        run.displayMeasurements.last() = labPatch(30, 68, -112);
    }
    if (!profile.isEmpty() || measuredXYZ) {
        for (Quvx::Patch& measured : run.displayMeasurements)
            measured.setMeasuredColor(ILLUMINATION_M2, new Quvx::XYZColorValue(0.2, 0.2, 0.2));
    }
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onDisplayQAMeasurements(run);
    // Lets pending layout and paint events run, so that positions and sizes read next are final.
    QCoreApplication::processEvents();
}

void TestDataAnalysisView::hoverLeavesTheGridInPlace_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("outsideGamut");
    QTest::newRow("references inside the gamut") << QString() << false;
    QTest::newRow("a reference outside the display's gamut") << QStringLiteral("sRGB-Profile.icc") << true;
}

// The pointer moving onto patches and off them again fills and empties the
// patch texts under the grid; the grid keeps its place and scale.
void TestDataAnalysisView::hoverLeavesTheGridInPlace()
{
    QFETCH(QString, profile);
    QFETCH(bool, outsideGamut);
    showDisplayQARun(profile);
    if (QTest::currentTestFailed())
        return;
    QGraphicsView* view = m_page->ui._graphicsView;
    QTRY_VERIFY(view->isVisible());
    // The patches' centres by row.
    QMap<int, QPointF> centres;
    // Keyed by the row of the table, as the order in which a scene lists its items need not be
    // that of the patches.
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* patch = dynamic_cast<PatchCompareItem*>(item))
            centres.insert(patch->row(), item->sceneBoundingRect().center());
    QCOMPARE(centres.size(), 10);
    // Position, size and scale are taken before the first hover. The text labels below the grid
    // start out empty, and filling them could push the grid if it did not keep its place.
    const QRect place = view->geometry();
    const QTransform scale = view->transform();
    const auto unmoved = [&] {
        return view->geometry() == place && view->transform() == scale;
    };
    // First and last patch: the last one has the longer text when a profile is given, because the
    // gamut note is added to it.
    for (int row : {0, 9}) {
        QTest::mouseMove(view->viewport(), view->mapFromScene(centres.value(row)));
        QTRY_VERIFY(m_page->ui._currentPatchDataLeft->text().contains(QStringLiteral("L: <b>")));
        QVERIFY(m_page->ui._currentPatchDataRight->text().contains(QStringLiteral("DeltaE")));
        QCOMPARE(m_page->ui._currentPatchDataRight->text().contains(QADataReportWriter::outsideGamutText()),
                 outsideGamut && row == 9);
        QCoreApplication::processEvents();
        QVERIFY2(unmoved(), qPrintable(QStringLiteral("%1,%2 %3x%4 scale %5")
                                           .arg(view->x()).arg(view->y()).arg(view->width()).arg(view->height())
                                           .arg(view->transform().m11())));
    }
    // Off the patches: the texts go, the grid stays.
    const QRectF patches = view->scene()->itemsBoundingRect();
    // Just beyond the lower right corner of the patches, one unit in the scene and four pixels in
    // the view. The check after it makes sure the point is still inside the viewport, or the
    // pointer would have left the view altogether.
    const QPoint outside = view->mapFromScene(patches.bottomRight() + QPointF(1, 1)) + QPoint(4, 4);
    QVERIFY(view->viewport()->rect().contains(outside));
    QTest::mouseMove(view->viewport(), outside);
    QTRY_VERIFY(m_page->ui._currentPatchDataLeft->text().isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(unmoved());
}

// The patch under the pointer shows its difference in the formula chosen;
// a patch still shown when the formula changes shows it in the new one.
void TestDataAnalysisView::hoverFollowsTheFormula()
{
    showDisplayQARun();
    if (QTest::currentTestFailed())
        return;
    QGraphicsView* view = m_page->ui._graphicsView;
    QTRY_VERIFY(view->isVisible());
    QPointF centre;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* patch = dynamic_cast<PatchCompareItem*>(item))
            if (patch->row() == 9)
                centre = item->sceneBoundingRect().center();
    const QPoint at = view->mapFromScene(centre);
    // Reads the number behind the ΔE heading, or an empty text when no patch is shown.
    const auto shownDeltaE = [this] {
        const QString text = m_page->ui._currentPatchDataRight->text();
        const QString head = QStringLiteral("DeltaE:</td><td><b>");
        const int from = text.indexOf(head);
        return from < 0 ? QString()
                        : text.mid(from + head.size(), text.indexOf(QLatin1String("</b>"), from) - from - head.size()).trimmed();
    };
    const auto pointAtThePatch = [&] {
        // Moves to the corner first, so that the second move enters the patch anew even if the
        // pointer was already on it.
        QTest::mouseMove(view->viewport(), QPoint(1, 1));
        QTest::mouseMove(view->viewport(), at);
        QCoreApplication::processEvents();
        return shownDeltaE();
    };
    QComboBox* box = m_page->ui._cbxQADeltaE;
    const auto choose = [&](eDeltaEType type) {
        // The pointer goes from the grid to the choice: no patch is left under it on the way.
        QTest::mouseMove(box);
        // Setting the index from code does not send activated(), which Qt reserves for a choice by
        // the user. It is sent by hand so that the page reacts as it would to a click.
        box->setCurrentIndex(box->findData(int(type)));
        emit box->activated(box->currentIndex());
        QCoreApplication::processEvents();
    };
    const QString ten = QStringLiteral("10.000").replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    choose(DeltaE2000);
    const QString de2000 = pointAtThePatch();
    // The last patch differs by 10 in a* alone, which is 10.000 under the 1976 formula and another
    // number under ΔE 2000. The two have to differ, or the later comparisons could not tell which
    // formula was used.
    QVERIFY(!de2000.isEmpty() && de2000 != ten);
    choose(DeltaE1976);
    // Checked before the pointer moves again: the text already on display must change with the
    // formula.
    QCOMPARE(shownDeltaE(), ten);
    QCOMPARE(pointAtThePatch(), ten);
    choose(DeltaE2000);
    QCOMPARE(shownDeltaE(), de2000);
    QCOMPARE(pointAtThePatch(), de2000);

    // Off the patches nothing is shown, nor after a change of formula.
    QTest::mouseMove(view->viewport(), view->mapFromScene(view->scene()->itemsBoundingRect().bottomRight()) + QPoint(4, 4));
    QTRY_VERIFY(m_page->ui._currentPatchDataRight->text().isEmpty());
    choose(DeltaE1976);
    QVERIFY(m_page->ui._currentPatchDataRight->text().isEmpty());
}

// Each row of the results panel shows its value, tolerance and mark under
// those of the rows above it.
void TestDataAnalysisView::resultColumnsLineUp()
{
    showDisplayQARun();
    if (QTest::currentTestFailed())
        return;
    const Ui::DataAnalysisForm& ui = m_page->ui;
    struct Row
    {
        const char* name;
        QLabel* value;
        QLabel* tolerance;
        QLabel* mark;
    };
    const Row rows[] = {
        {"average, all", ui._deltaEValLbl, ui._deltaETolLbl, ui._deltaETotalTestLbl},
        {"average, lowest 90 %", ui._avgDeltaEBest90ValLbl, ui._avgDeltaEBest90TolLbl, ui._avgDeltaEBest90TestLbl},
        {"average, highest 10 %", ui._avgDeltaEWorst10ValLbl, ui._avgDeltaEWorst10TolLbl, ui._avgDeltaEWorst10TestLbl},
        {"deviation, all", ui._sigmaTotalValLabel, ui._avgDeltaEOuterGamutTolLbl_4, ui._avgDeltaEOuterGamutTestLbl_4},
        {"deviation, lowest 90 %", ui._sigmaBest90ValLabel, ui._avgDeltaEOuterGamutTolLbl_5,
         ui._avgDeltaEOuterGamutTestLbl_5},
        {"maximum, all", ui._avgDeltaEMaxValLbl, ui._avgDeltaEMaxTolLbl, ui._avgDeltaEMaxTestLbl},
        {"maximum, lowest 90 %", ui._maxBest90ValLbl, ui._maxBest90TolLbl, ui._maxBestTestLbl},
    };
    // The labels sit in different parent widgets, so their own x values cannot be compared.
    // Mapping them to the page gives them a common origin.
    const auto left = [this](QWidget* widget) { return widget->mapTo(m_page.get(), QPoint(0, 0)).x(); };
    const Row& first = rows[0];
    for (const Row& row : rows) {
        // A hidden label keeps an old position, so visibility is required before the columns are
        // compared.
        QVERIFY2(row.value->isVisible() && row.tolerance->isVisible(), row.name);
        QCOMPARE(left(row.value), left(first.value));
        QVERIFY2(left(row.tolerance) == left(first.tolerance),
                 qPrintable(QStringLiteral("%1: tolerance at %2, above at %3")
                                .arg(QLatin1String(row.name)).arg(left(row.tolerance)).arg(left(first.tolerance))));
        QVERIFY2(left(row.mark) == left(first.mark),
                 qPrintable(QStringLiteral("%1: mark at %2, above at %3")
                                .arg(QLatin1String(row.name)).arg(left(row.mark)).arg(left(first.mark))));
    }
}

void TestDataAnalysisView::outsideGamutReferencesAreMarked_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("marked");
    QTest::newRow("display profile sRGB") << QStringLiteral("sRGB-Profile.icc") << true;
    QTest::newRow("no active profile") << QString() << false;
}

// A reference colour beyond the display profile's gamut is marked where the
// user reads its ΔE: the patch text on the page and its row in the report,
// with a note under the table. The verdict does not change.
void TestDataAnalysisView::outsideGamutReferencesAreMarked()
{
    QFETCH(QString, profile);
    QFETCH(bool, marked);
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    m_workflow->setWorkflowStep(eWorkflowStep::QAReport);
    m_page->selectCriteriaByWedgeType();
    DisplayQAReferenceInfo run;
    if (!profile.isEmpty())
        run.activeProfilePath = PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/") + profile;
    // Written also when the path is empty, since the shared record may still hold the profile of
    // an earlier test.
    m_display.activeProfilePath = run.activeProfilePath;
    run.referenceName = QStringLiteral("reference");
    // The second reference is a blue no sRGB display shows; it measures far off.
    run.referencePatches << labPatch(50, 0, 0) << labPatch(40, 60, -110) << labPatch(60, 10, 10);
    run.displayMeasurements << labPatch(50.5, 0, 0) << labPatch(30, 68, -112) << labPatch(60, 10, 11);
    for (Quvx::Patch& measured : run.displayMeasurements)
        measured.setMeasuredColor(ILLUMINATION_M2, new Quvx::XYZColorValue(0.2, 0.2, 0.2));
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onDisplayQAMeasurements(run);
    // Kept to show at the end that hovering and saving have not altered the verdict.
    const bool passed = m_page->_allPassed;

    const QString note = QADataReportWriter::outsideGamutText();
    const Ui::DataAnalysisForm& ui = m_page->ui;
    const QAbstractItemModel* detail = ui._measurementDetailControl->detailModel;
    // Width of the note on a single line, the measure for whether the label lets it wrap.
    const int noteWidth = ui._currentPatchDataRight->fontMetrics().horizontalAdvance(note);
    for (int row = 0; row < 3; ++row) {
        m_page->onPatchMouseHover(detail, row);
        QCOMPARE(ui._currentPatchDataRight->text().contains(note), marked && row == 1);
        // The note wraps: the page does not grow wider under the pointer.
        const int least = ui._currentPatchDataRight->minimumSizeHint().width();
        // The label's least width must stay below half of the full note. A note that could not
        // wrap would raise it to the full width and push the page wider whenever the patch is
        // hovered.
        QVERIFY2(least < noteWidth / 2, qPrintable(QStringLiteral("%1, note %2").arg(least).arg(noteWidth)));
    }

    QTemporaryDir dir;
    PalimorSettings::instance()->setValue(QStringLiteral("QAReportPath"), dir.path());
    MessageCatcher catcher;
    const QString chosen = dir.filePath(QStringLiteral("qa.html"));
    catcher.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectNameFilter(QStringLiteral("HTML (*.html)"));
            files->selectFile(chosen);
        }
    };
    m_page->on_btnSaveReport_clicked();
    QFile html(chosen);
    QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(catcher.texts.join(QLatin1Char('|'))));
    const QString text = QString::fromUtf8(html.readAll());
    QCOMPARE(text.contains(QStringLiteral("<td>2&nbsp;*</td>")), marked);
    // Counts the marks as well as looking for the one at index 2, so that a mark on another row
    // does not go unnoticed.
    QCOMPARE(text.count(QStringLiteral("&nbsp;*</td>")), marked ? 1 : 0);
    QVERIFY(text.contains(QStringLiteral("<td>1</td>")) && text.contains(QStringLiteral("<td>3</td>")));
    // The note is searched in its escaped form, as it stands in the HTML, and appears once for the
    // whole table however many rows are marked.
    QCOMPARE(text.count(note.toHtmlEscaped()), marked ? 1 : 0);
    QVERIFY(text.endsWith(QStringLiteral("</html>\n")));
    QCOMPARE(m_page->_allPassed, passed);
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
}

void TestDataAnalysisView::addToTrend_data()
{
    QTest::addColumn<QString>("hardwareId");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    const QString added = QStringLiteral("This measurement was successfully added to the trend file.");
    QTest::newRow("hardware id") << "QA-DISPLAY-7" << "Main Monitor" << "QA-DISPLAY-7" << added;
    // A display without EDID reports no hardware id: its name keys the trend.
    QTest::newRow("no EDID") << "" << "Display 1" << "Display 1" << added;
    // With neither id nor name there is no key to file the value under, so the user gets an error
    // text and nothing is written.
    QTest::newRow("no display") << "" << "" << "" << "Unable to add measurement to the trend file.";
}

void TestDataAnalysisView::addToTrend()
{
    QFETCH(QString, hardwareId);
    QFETCH(QString, displayName);
    QFETCH(QString, key);
    QFETCH(QString, message);
    compare({1, 2, 3});
    QCOMPARE(m_page->_meanDeltaE, 2.0);
    m_display.hardwareId = hardwareId;
    m_display.displayName = displayName;
    // Trend files stay on disk between runs, so an old one under this key is deleted before the
    // number of entries is counted.
    DisplayQATrendingFile::deleteTrendFile(key);
    {
        MessageCatcher catcher;
        m_page->on_btnAddToTrending_clicked();
        QCOMPARE(catcher.texts, QStringList{message});
    }
    const QMap<QString, double> trend = DisplayQATrendingFile::readTrendEntries(key);
    QCOMPARE(trend.size(), key.isEmpty() ? 0 : 1);
    if (!key.isEmpty())
        QCOMPARE(trend.first(), 2.0);
    // The name is only a stand-in for a missing hardware id.
    if (!hardwareId.isEmpty())
        QVERIFY(DisplayQATrendingFile::readTrendEntries(displayName).isEmpty());
}

void TestDataAnalysisView::thresholdBoxIsWhatIsJudged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("upArrows");
    QTest::addColumn<QString>("shown");
    // "Fail", "Pass", or empty for a threshold that is not checked.
    QTest::addColumn<QString>("status");
    // The run's average is 5.50 (ΔE 1 to 10); the box holds whole numbers.
    QTest::newRow("below the average") << "5.4" << 0 << "5" << "Fail";
    QTest::newRow("at the rounded average") << "6.4" << 0 << "6" << "Pass";
    QTest::newRow("a fraction taken to 0") << "0.4" << 0 << "-" << "";
    QTest::newRow("0") << "0" << 0 << "-" << "";
    // The arrow continues from the rounded value: 0.4 has become 0 and one step leads to 1; 5.4
    // has become 5 and one step leads to 6.
    QTest::newRow("up from 0.4") << "0.4" << 1 << "1" << "Fail";
    QTest::newRow("up from 5.4") << "5.4" << 1 << "6" << "Pass";
}

// The average threshold as the user types it and steps it with the arrow:
// the box, the tolerance column, the mark, the result and the saved report
// tell the same threshold and verdict; 0 is not checked.
void TestDataAnalysisView::thresholdBoxIsWhatIsJudged()
{
    QFETCH(QString, typed);
    QFETCH(int, upArrows);
    QFETCH(QString, shown);
    QFETCH(QString, status);
    // The readings carry XYZ here because the report is written at the end, and its display table
    // needs them.
    showDisplayQARun(QString(), true);
    QCOMPARE(m_page->_meanDeltaE, 5.5);
    const Ui::DataAnalysisForm& ui = m_page->ui;
    ArdleStyleSliderWidget* box = ui._aveargeDeltaEThresholdSlider;
    QVERIFY(box->isVisible());
    PalimorTest::typeValue(box, typed);
    QToolButton* up = nullptr;
    // The box has more than one tool button, so the one wanted is recognised by its arrow.
    for (QToolButton* button : box->findChildren<QToolButton*>())
        if (button->arrowType() == Qt::UpArrow)
            up = button;
    QVERIFY(up);
    for (int i = 0; i < upArrows; ++i)
        QTest::mouseClick(up, Qt::LeftButton);

    auto* field = box->findChild<QLineEdit*>();
    QVERIFY(field);
    QCOMPARE(field->text(), shown);
    QCOMPARE(ui._deltaETolLbl->text(), shown);
    const bool checked = !status.isEmpty();
    // A threshold that is not checked cannot fail, so the overall result is expected to be PASS
    // although the line itself shows a dash.
    const bool pass = status != QStringLiteral("Fail");
    if (checked)
        QVERIFY(shows(ui._deltaETotalTestLbl, pass ? m_page->_passedIcon : m_page->_failedIcon));
    else
        QCOMPARE(ui._deltaETotalTestLbl->text(), QStringLiteral("-"));
    auto* result = m_page->findChild<QLabel*>(QStringLiteral("_resultsPassFailValLabel"));
    QVERIFY(result);
    QCOMPARE(result->text(), pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));

    // The report saved from the page.
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    // Takes the registered page back on every way out, also when a check below fails and returns
    // early.
    auto released = qScopeGuard([] { QADataReportWriter::setApplicationPages(nullptr, nullptr); });
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("qa.html"));
    {
        MessageCatcher catcher;
        catcher.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectNameFilter(QStringLiteral("HTML (*.html)"));
                files->selectFile(chosen);
            }
        };
        QVERIFY(ui.btnSaveReport->isEnabled());
        QTest::mouseClick(ui.btnSaveReport, Qt::LeftButton);
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join(QLatin1Char('|'))));
    }
    QFile html(chosen);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    const QString row = QStringLiteral("<td class='left'>&ensp;Average \u2206E, all patches</td>\n    <td class='left'>&ensp;%1</td>")
                            .arg(checked ? shown : QStringLiteral("&ndash;"));
    QVERIFY2(text.contains(row), qPrintable(text.left(6000)));
    const QString statusCell = checked
        ? QStringLiteral("color: %1;'>&ensp;%2</td>").arg(pass ? QStringLiteral("green") : QStringLiteral("red"), status)
        : QStringLiteral("color: black;'>&ensp;&ndash;</td>");
    // Cuts the text at the end of the row that was found, so the status belongs to this line and
    // not to one further down with the same wording.
    QVERIFY(text.mid(text.indexOf(row)).section(QStringLiteral("</tr>"), 0, 0).contains(statusCell));
    QVERIFY(text.contains(pass ? QStringLiteral("&ensp;Passed.</td>") : QStringLiteral("&ensp;Failed.</td>")));
}

void TestDataAnalysisView::storedThresholdKeepsItsFraction_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a half") << 2.5 << "2.5";
    QTest::newRow("a fraction below the half") << 2.4 << "2.4";
    QTest::newRow("two decimals") << 0.75 << "0.75";
    QTest::newRow("whole") << 12.0 << "12";
}

// An average threshold stored with a fraction by an earlier session: the box
// and the tolerance column show it as it is, and the thresholds stored again
// (the maximum changed, the page left) keep it.
void TestDataAnalysisView::storedThresholdKeepsItsFraction()
{
    QFETCH(double, stored);
    QFETCH(QString, shown);
    PalimorSettings* settings = PalimorSettings::instance();
    // Stored before the page is given its workflow type, since that is when it reads its
    // thresholds.
    settings->setValue(QStringLiteral("DisplayQAAverageDeltaEThreshold"), stored);
    m_page->setCriteriaWidget(new CriteriaPassFailWidget);
    m_page->setWorkflowType(eWorkflowType::DisplayQA);
    showDisplayQARun(QString(), true);
    const Ui::DataAnalysisForm& ui = m_page->ui;
    auto* field = ui._aveargeDeltaEThresholdSlider->findChild<QLineEdit*>();
    QVERIFY(field);
    QCOMPARE(field->text(), shown);
    QCOMPARE(ui._deltaETolLbl->text(), shown);

    // Changing the maximum writes both thresholds to the settings. The average must go back as it
    // came: rounding it as a typed value is rounded would turn 2.4 into 2 without the user having
    // touched it.
    PalimorTest::typeValue(ui._maxDeltaEThresholdSlider, QStringLiteral("9"));
    QCOMPARE(settings->value(QStringLiteral("DisplayQAMaxDeltaEThreshold")).toDouble(), 9.0);
    QCOMPARE(settings->value(QStringLiteral("DisplayQAAverageDeltaEThreshold")).toDouble(), stored);
    // Leaving the page stores the thresholds once more, a second occasion on which the fraction
    // could get lost.
    m_page->hide();
    QCOMPARE(settings->value(QStringLiteral("DisplayQAAverageDeltaEThreshold")).toDouble(), stored);
    QCOMPARE(field->text(), shown);
}

// Remeasure, then the run cancelled: the measurement step clears the page.
// Coming back to the report, neither the save nor the trend has a result to
// take, and the trend file gets no point.
void TestDataAnalysisView::cancelledRunHasNothingToTrend()
{
    m_display.hardwareId = QStringLiteral("QA-CANCELLED");
    DisplayQATrendingFile::deleteTrendFile(m_display.hardwareId);
    showDisplayQARun();
    QVERIFY(m_page->ui.btnAddToTrending->isEnabled());
    // The order follows the workflow: the report is left, the measurement step clears the results
    // while the page is hidden, and the page is shown again.
    m_page->hide();
    m_page->onClearDisplayQAMeasurements();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    const Ui::DataAnalysisForm& ui = m_page->ui;
    QCOMPARE(ui._deltaEValLbl->text(), m_page->_notAvailableText);
    QVERIFY(!ui.btnSaveReport->isEnabled());
    QVERIFY(ui.btnAddToTrending->isVisible());
    QVERIFY(!ui.btnAddToTrending->isEnabled());
    MessageCatcher catcher;
    QTest::mouseClick(ui.btnAddToTrending, Qt::LeftButton);
    // Nor does the button's action, however it is reached.
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "on_btnAddToTrending_clicked"));
    QCoreApplication::processEvents();
    QCOMPARE(catcher.texts, QStringList());
    QVERIFY(DisplayQATrendingFile::readTrendEntries(m_display.hardwareId).isEmpty());
}

namespace {

// The report page and a display's trends page in one sliding stack, as the
// main window shows them; the report page is the test's again afterwards.
struct ReportBesideTrends
{
    // Supplies the record as a value for the initializer list, where its display index has to be
    // set before the trends model receives its address.
    static DisplayQAReferenceInfo firstDisplayRecord()
    {
        DisplayQAReferenceInfo record;
        record.displayIndex = 0;
        return record;
    }
    static DisplayInfo displayOf(const QString& hardwareId, const QString& name)
    {
        // The one display offered to the trends page. Its hardware id is the key under which the
        // trend file is read.
        DisplayInfo display;
        display.displayId = 0;
        display.name = name;
        display.hardwareId = hardwareId;
        return display;
    }

    ReportBesideTrends(DataAnalysisView* report, const QString& hardwareId, const QString& name)
        : report(report)
        , record(firstDisplayRecord())
        , trendsModel(&record, {displayOf(hardwareId, name)})
        , stack(nullptr)
    {
        // A short animation keeps the many slides of a test quick, while the end of each is still
        // signalled.
        stack.setSpeed(60);
        stack.addWidget(report);
        // Has no owner here but the stack, which takes the page over when it is added and deletes
        // it with itself.
        trends = new DisplayQATrendsView(&trendsModel);
        stack.addWidget(trends);
        stack.resize(1280, 800);
        stack.show();
    }
    // Adding the report to the stack made the stack its parent, while the test's unique_ptr still
    // owns it. This body runs before the members are destroyed, so the page is released in time
    // and not deleted twice.
    ~ReportBesideTrends() { report->setParent(nullptr); }

    DataAnalysisView* report;
    // Declared before trendsModel, which is built with its address. Members are created in this
    // order and destroyed in reverse, so the record outlives the model.
    DisplayQAReferenceInfo record;
    DisplayQATrendsModel trendsModel;
    SlidingStackedWidget stack;
    DisplayQATrendsView* trends = nullptr;
};

}

// The trends page slides in while the report page slides out, as the main
// window changes steps: its band is drawn at the threshold the report's box
// holds, also after the data compare page, which read the thresholds when the
// workflow started, was shown and left.
void TestDataAnalysisView::trendBandFollowsTheThresholdBox()
{
    const QString key = QStringLiteral("HW-BAND");
    DisplayQATrendingFile::deleteTrendFile(key);
    QVERIFY(DisplayQATrendingFile::addTrendEntry(key, 2.4));
    // A threshold stored by an earlier session.
    PalimorSettings::instance()->setValue(QStringLiteral("DisplayQAAverageDeltaEThreshold"), 1.0);
    m_page->setCriteriaWidget(new CriteriaPassFailWidget);
    // Makes the page read the stored threshold, here 1. A band at 1 further down would therefore
    // mean that a stale value was used instead of the one in the box.
    m_page->setWorkflowType(eWorkflowType::DisplayQA);
    m_page->showDataCompareSelector(false);
    // A second page on the same model with its own copy of the thresholds, read at this moment. In
    // this function the name hides the test's helper compare().
    DataAnalysisView compare(m_model.get());
    compare.setCriteriaWidget(new CriteriaSelectorWidget);
    compare.setWorkflowType(eWorkflowType::DisplayQA);

    ReportBesideTrends pages(m_page.get(), key, QStringLiteral("Band Monitor"));
    SlidingStackedWidget& stack = pages.stack;
    DisplayQATrendsView* trends = pages.trends;
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    QVERIFY(m_page->isVisible());
    QSignalSpy slid(&stack, &SlidingStackedWidget::animationFinished);
    const auto slideTo = [&](int index) {
        // The count is remembered before the slide starts. Waiting for one more signal than before
        // makes the function usable again and again, and it gives up after five seconds.
        const int before = slid.count();
        stack.slideInIdx(index);
        return QTest::qWaitFor([&] { return slid.count() > before; }, 5000);
    };
    // Highest point 2.4: the ΔE axis runs to 4, a threshold t sits at 1 - t/4 from the top.
    const auto band = [&](const char* stop) {
        // The colour stops of the canvas background mark the band. Threshold 3 on an axis up to 4
        // puts the stop at 1 - 3/4 = 0.25 and threshold 2 puts it at 0.5.
        return trends->plot()->canvas()->styleSheet().contains(
            QStringLiteral("stop:%1 rgba(255, 255, 0, 200)").arg(QLatin1String(stop)));
    };

    PalimorTest::typeValue(m_page->ui._aveargeDeltaEThresholdSlider, QStringLiteral("3"));
    QVERIFY(slideTo(1));
    QVERIFY2(band("0.25"), qPrintable(trends->plot()->canvas()->styleSheet()));
    // Slides back and forth without a change. Leaving and entering the pages must not bring back
    // the value that was stored first.
    QVERIFY(slideTo(0));
    QVERIFY(slideTo(1));
    QVERIFY2(band("0.25"), qPrintable(trends->plot()->canvas()->styleSheet()));

    // The data compare page's copy stays its own.
    compare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&compare));
    // Hiding the data compare page is the critical moment: it still holds the threshold of 1 from
    // its start and must not store it over the 3 of the report page.
    compare.hide();
    QVERIFY(slideTo(0));
    QVERIFY(slideTo(1));
    QVERIFY2(band("0.25"), qPrintable(trends->plot()->canvas()->styleSheet()));
    QVERIFY(slideTo(0));
    // A second value after all this shows that the band still follows the box and has not just
    // kept its old position.
    PalimorTest::typeValue(m_page->ui._aveargeDeltaEThresholdSlider, QStringLiteral("2"));
    QVERIFY(slideTo(1));
    QVERIFY2(band("0.5"), qPrintable(trends->plot()->canvas()->styleSheet()));
    QVERIFY(slideTo(0));
    QVERIFY(slideTo(1));
    QVERIFY2(band("0.5"), qPrintable(trends->plot()->canvas()->styleSheet()));
}

// No threshold stored yet (a first run): the trends page's band is the
// average threshold the report page shows and judges by.
void TestDataAnalysisView::trendBandIsTheVerdictsBeforeAnyChange()
{
    // Earlier tests may have stored a threshold, so it is removed to get the state of a first
    // start.
    PalimorSettings::instance()->remove(QStringLiteral("DisplayQAAverageDeltaEThreshold"));
    m_page->setCriteriaWidget(new CriteriaPassFailWidget);
    m_page->setWorkflowType(eWorkflowType::DisplayQA);
    m_page->showDataCompareSelector(false);
    ReportBesideTrends pages(m_page.get(), QStringLiteral("HW-FIRST"), QStringLiteral("First Monitor"));
    SlidingStackedWidget& stack = pages.stack;
    DisplayQATrendsView* trends = pages.trends;
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    const double shown = m_page->ui._aveargeDeltaEThresholdSlider->data();
    // A default of 0 would mean "not checked", and two zeros would compare equal without saying
    // anything about the band.
    QVERIFY(shown > 0);
    QSignalSpy slid(&stack, &SlidingStackedWidget::animationFinished);
    stack.slideInIdx(1);
    QVERIFY(QTest::qWaitFor([&] { return slid.count() > 0; }, 5000));
    QCOMPARE(trends->plot()->threshold(), double(shown));
}

void TestDataAnalysisView::printQualityExportAsksFirst()
{
    compare({1, 2, 3});
    QTemporaryDir dir;
    PalimorSettings::instance()->setValue(QStringLiteral("IDEAllianceXMLPath"), QString());
    QStringList dialogs;
    QString proposed;
    {
        // The job information refused: no file is asked for.
        MessageCatcher catcher;
        // This catcher has no handler and so rejects the first dialog. With the job information
        // refused, the export ends there without a message.
        m_page->on_btnIDEAlliance_clicked();
    }
    MessageCatcher catcher;
    catcher.onDialog = [&](QDialog* dialog) {
        // Records the class of each dialog in turn, which is how the test sees that the options
        // come before the file name.
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            proposed = files->directory().absolutePath() + QLatin1Char('/') + files->selectedFiles().value(0).section(QLatin1Char('/'), -1);
            QCOMPARE(files->windowTitle(), QStringLiteral("Export IDEAlliance Report as"));
            files->selectFile(dir.filePath(QStringLiteral("job.xml")));
        }
    };
    m_page->on_btnIDEAlliance_clicked();
    QCOMPARE(dialogs, QStringList({QStringLiteral("IDEAllianceOptionsDialog"), QStringLiteral("QFileDialog")}));
    QCOMPARE(proposed, QDir::homePath() + QStringLiteral("/NewIDEALLianceReport.xml"));
    // The folder is remembered only for a written report.
    const QString remembered = PalimorSettings::instance()->value(QStringLiteral("IDEAllianceXMLPath")).toString();
    // Both have to agree: a folder stored without a file, or a file without a stored folder, fails
    // here. The test does not demand that the export succeeds.
    QCOMPARE(remembered.isEmpty(), !QFile::exists(dir.filePath(QStringLiteral("job.xml"))));
}

using FormLabel = QLabel* Ui::DataAnalysisForm::*;
// Makes the pointer to a form member usable as a column type of the test table. A member pointer
// is needed because the rows are made before init creates the page; the label itself is looked up
// in the page of the row that runs.
Q_DECLARE_METATYPE(FormLabel)

void TestDataAnalysisView::printLinesOfKnownPatches_data()
{
    QTest::addColumn<bool>("formulaChanged");
    QTest::addColumn<FormLabel>("label");
    QTest::addColumn<QString>("test");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("value");
    const QString d = QString::fromUtf8("\u2206");
    // The twelve smallest differences of the known patches, the part the deviation of the lowest
    // 90 % covers. The averages stop one value earlier, at eleven with the sum 48.3.
    const QVector<double> lowest12{1, 1.5, 1.8, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const QVector<double> all = lowest12 + QVector<double>{12};
    for (bool formulaChanged : {false, true}) {
        // After a comparison of equal sets (every ΔE 0), or on the same table
        // after a comparison under ΔE 2000.
        const char* path = formulaChanged ? "after ΔE 2000" : "after equal sets";
        // An empty test text stands for a line that the page shows but the report's summary does
        // not. It is passed on as it is, since arg() needs a place to fill.
        auto row = [&](const char* name, FormLabel label, const QString& test, int count, double value) {
            QTest::addRow("%s, %s", path, name)
                << formulaChanged << label << (test.isEmpty() ? test : test.arg(d)) << count << value;
        };
        row("average, all", &Ui::DataAnalysisForm::_deltaEValLbl, QStringLiteral("Average %1E, all patches"), 13,
            70.3 / 13);
        row("paper", &Ui::DataAnalysisForm::_avgDeltaEPaperValLbl, QStringLiteral("%1E, Paper White"), 1, 1.5);
        // Cyan, magenta, yellow and black have the differences 5, 10, 2 and 12, which gives an
        // average of 7.25 and, further down, a maximum of 12.
        row("average, primaries", &Ui::DataAnalysisForm::_avgDeltaEPrimariesValLbl,
            QStringLiteral("Average %1E, Primaries"), 4, (5 + 10 + 2 + 12) / 4.0);
        row("average, lowest 90 %", &Ui::DataAnalysisForm::_avgDeltaEBest90ValLbl,
            QStringLiteral("Average %1E of the lowest 90%"), 11, 48.3 / 11);
        row("average, highest 10 %", &Ui::DataAnalysisForm::_avgDeltaEWorst10ValLbl,
            QStringLiteral("Average %1E of the highest 10%"), 2, 11.0);
        row("deviation, all", &Ui::DataAnalysisForm::_sigmaTotalValLabel, QString(), 13, deviation(all));
        row("deviation, lowest 90 %", &Ui::DataAnalysisForm::_sigmaBest90ValLabel, QString(), 12, deviation(lowest12));
        row("deviation, highest 10 %", &Ui::DataAnalysisForm::_sigmaWorst10ValLabel, QString(), 1, 0.0);
        row("maximum, all", &Ui::DataAnalysisForm::_avgDeltaEMaxValLbl, QStringLiteral("Maximum %1E, all patches"), 13,
            12.0);
        row("maximum, lowest 90 %", &Ui::DataAnalysisForm::_maxBest90ValLbl,
            QStringLiteral("Maximum %1E of the lowest 90%"), 11, 10.0);
        row("maximum, primaries", &Ui::DataAnalysisForm::_deMaxLine3ValLbl, QStringLiteral("Maximum %1E, Primaries"),
            4, 12.0);
        row("maximum ΔH, primaries", &Ui::DataAnalysisForm::_avgDeltaHValLbl, QStringLiteral("Maximum %1H, Primaries"),
            4, 8.0);
        // The three greys have ΔH 1, 3.2 and 1.8, on average 2. The second grey has a ΔE of 4, so
        // a line that took ΔE by mistake would show another number.
        row("average ΔH, colour greys", &Ui::DataAnalysisForm::_averageDeltaHValLbl,
            QStringLiteral("Average %1H, colored gray patches"), 3, (1 + 3.2 + 1.8) / 3);
    }
}

// Each line of the IDEAlliance check over its own patches and its own
// quantity, on the page and in the QA report.
void TestDataAnalysisView::printLinesOfKnownPatches()
{
    QFETCH(bool, formulaChanged);
    QFETCH(FormLabel, label);
    QFETCH(QString, test);
    QFETCH(int, count);
    QFETCH(double, value);
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    m_qa.controlWedgeType = 0;
    m_page->selectCriteriaByWedgeType();
    QCOMPARE(m_page->_currentCriteria->name, QStringLiteral("IDE Alliance"));
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    // Two ways to the same final state. In both the page first holds other numbers, zeros from
    // equal sets or values under ΔE 2000, so a line that is not computed again keeps one of them
    // and is found out.
    if (formulaChanged) {
        fillKnownPatches(*m_model, false);
        m_page->onSetDeltaEType(DeltaE2000);
        m_page->onPerformDataAnalysis();
        // Changes the formula through the selection, as a user does, and expects the existing
        // table to be evaluated anew without another analysis.
        m_page->onDeltaESelectionChanged(m_page->ui._cbxQADeltaE->findData(int(DeltaE1976)));
    } else {
        fillKnownPatches(*m_model, true);
        m_page->onSetDeltaEType(DeltaE1976);
        m_page->onPerformDataAnalysis();
        fillKnownPatches(*m_model, false);
        m_page->onPerformDataAnalysis();
    }
    QCOMPARE(m_page->_deltaEType, DeltaE1976);
    // The label is reached through the member pointer of the row. The count in the text shows that
    // the line used its own patches and not the whole table.
    QCOMPARE((m_page->ui.*label)->text(), withCount(count, value));
    QVERIFY(!(m_page->ui.*label)->parentWidget()->isHidden());

    // The largest difference (K 100) alone is marked, without the ties warning.
    QCOMPARE(annotation(4)->color, QColor(Qt::red));
    for (int row = 0; row < knownPatches.size(); ++row)
        QCOMPARE(annotation(row)->marked, row == 4);
    // The differences are all distinct, so the split at 90 % is clear and no warning is scheduled.
    QVERIFY(m_timers.isEmpty());

    if (!test.isEmpty()) {
        const QString html = qaReportHtml(false);
        // The report prints two decimals with the separator of the system, while the page's label
        // uses its own format with the count.
        QCOMPARE(summaryMeasured(html, test),
                 QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLocale::system().decimalPoint()));
    }

    // Cleared for a new wedge or reference: the line keeps nothing of this comparison.
    m_page->onClearResults();
    QCOMPARE((m_page->ui.*label)->text(), m_page->_notAvailableText);
}

QString TestDataAnalysisView::qaReportHtml(bool plainHeader)
{
    QString html;
    QTextStream stream(&html);
    QADataReportWriter writer(&stream);
    writer.qaReport = true;
    writer.criteria = m_page->_currentCriteria;
    writer.colorMode = 2;
    writer.plainHeaderStyle = plainHeader;
    // Registered just around the writing, so that the function can be called from any test without
    // leaving the page behind in the writer.
    QADataReportWriter::setApplicationPages(m_page.get(), nullptr);
    writer.writeReport(m_page->ui._measurementDetailControl->detailModel);
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
    stream.flush();
    return html;
}

// The swatches of the measurement table keep their centimetre when the
// report is laid out for the PDF, which draws them from the HTML.
void TestDataAnalysisView::printedSwatchesAreACentimetreWide()
{
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, -1);
    m_qa.controlWedgeType = 0;
    m_page->selectCriteriaByWedgeType();
    m_page->_dataSetAReady = true;
    m_page->_dataSetBReady = true;
    fillKnownPatches(*m_model, false);
    m_page->onSetDeltaEType(DeltaE1976);
    m_page->onPerformDataAnalysis();
    // Uses the plain header, the form of the report that is laid out for the PDF.
    const QString html = qaReportHtml(true);

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    QTextDocument document;
    document.setHtml(html);
    // The page size in the printer's pixels makes the document break its lines and size its tables
    // as in the PDF. Without it the layout would follow the document's natural width.
    document.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    // Dots per inch divided by 2.54 centimetres per inch; a resolution of 96 would give about 37.8
    // pixels.
    const double centimetre = printer.resolution() / 2.54;
    // The width of each swatch's colour, inside its padding.
    QList<double> widths;
    std::function<void(QTextFrame*)> visit = [&](QTextFrame* frame) {
        // A swatch is recognised by its form: a table of one cell with a background. The other
        // tables of the report are passed over but searched for tables within them, which is why
        // the function calls itself for the child frames.
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table && table->rows() == 1 && table->columns() == 1
            && table->cellAt(0, 0).format().background().style() != Qt::NoBrush)
            widths << document.documentLayout()
                          ->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block())
                          .width();
        for (QTextFrame* child : frame->childFrames())
            visit(child);
    };
    visit(document.rootFrame());
    // One swatch per patch. This also guards the search: if it found none, the loop over the
    // widths would pass without checking anything.
    QCOMPARE(widths.size(), knownPatches.size());
    // A tenth less than a centimetre is accepted, which leaves room for rounding to whole pixels.
    for (double width : widths)
        QVERIFY2(width >= 0.9 * centimetre, qPrintable(QStringLiteral("%1 of %2").arg(width).arg(centimetre)));
}

PALIMOR_TEST_MAIN(TestDataAnalysisView)

#include "tst_DataAnalysisView.moc"
