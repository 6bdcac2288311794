/*
 * Saves the comparison shown in the data analysis view as an HTML or PDF report or an XML export,
 * adds its average to the trend file, and starts comparisons from incoming display and printer
 * measurements. A report save asks for a name, builds the HTML in memory with QADataReportWriter
 * and passes it to saveReport; for a PDF the text goes on through htmlAsPdf, printReport and
 * pageBreaks. The detail table is fetched again after the name dialog, because the dialog runs an
 * event loop in which the table can be replaced. The slots at the end set the ready flags and
 * start or refuse a comparison, whose results the save slots then read.
 */
#include "DataAnalysisView.h"

#include "DataAnalysisModel.h"
#include "DeltaEDataMappers.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplayQATrendingFile.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "IDEAllianceOptionsDialog.h"
#include "IDEAllianceOptionsInfo.h"
#include "Logger.h"
#include "MeasurementDetailControl.h"
#include "MeasurementDetailModel.h"
#include "OverrideCursor.h"
#include "PalimorSettings.h"
#include "PdfInMemory.h"
#include "PrinterQAInfo.h"
#include "QADataReportWriter.h"
#include "ReferenceQASettingsModel.h"
#include "SaveFileDialog.h"
#include "TestChartInfo.h"
#include "WholeFile.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace DataAnalysisReportsDetail {

// True when every patch holds a reading under the condition.
bool readUnder(const QList<Quvx::Patch>& patches, int condition)
{
    // Only the answer of measuredColor counts here; the pointer it fills is not read.
    Quvx::MeasuredColorValue* measured = nullptr;
    for (const Quvx::Patch& patch : patches) {
        if (!patch.measuredColor(static_cast<eIlluminationMode>(condition), measured))
            return false;
    }
    // An empty list passes the loop without a test, so it is refused here: no patches means no
    // readings.
    return !patches.isEmpty();
}

// Gives the text that the "Can't compare" messages of onQAReferenceFileSelected insert for a
// condition number; a number outside the three cases gets a general phrase.
QString conditionName(int condition)
{
    switch (condition) {
    case ILLUMINATION_M0:
        return QStringLiteral("M0");
    case ILLUMINATION_M1:
        return QStringLiteral("M1");
    case ILLUMINATION_M2:
        return QStringLiteral("M2");
    default:
        return DataAnalysisView::tr("the chosen condition's");
    }
}

// A key that was never stored and one stored empty both lead to the home directory, so a dialog
// always gets a folder to start in.
QString rememberedFolder(const char* key)
{
    const QString folder = PalimorSettings::instance()->value(QLatin1String(key), QString()).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// Stores the folder of the saved file, not its name, for the next dialog that uses the same key.
// The callers get here only after a successful write, so a cancelled or failed save keeps the
// folder remembered before.
void rememberFolder(const char* key, const QString& name)
{
    PalimorSettings* settings = PalimorSettings::instance();
    settings->setValue(QLatin1String(key), QFileInfo(name).absolutePath());
    settings->sync();
}

// Asks for the report's name; PDF is wanted when the PDF filter was chosen.
// A name typed without the filter's extension gets it.
QString askReportName(QWidget* parent, const QString& caption, const char* key, const QString& proposed, bool& pdf)
{
    QString filter;
    QString name = SaveFileDialog::getSaveFileName(parent, caption, rememberedFolder(key) + QDir::separator() + proposed,
                                                   DataAnalysisView::tr("HTML (*.html);;PDF (*.pdf)"), &filter);
    // The format is recognised by the end of the filter text, so a translation of that text has to
    // keep the "(*.pdf)" ending.
    pdf = filter.endsWith(QLatin1String(".pdf)"));
    // An empty name means the dialog was cancelled; the callers test for it before they save
    // anything.
    if (name.isEmpty())
        return name;
    // A known extension in the name wins over the filter: "a.pdf" typed under the HTML filter
    // gives a PDF. Any other suffix counts as part of the name, so "proof.v2" under the PDF filter
    // becomes "proof.v2.pdf".
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        pdf = suffix == QLatin1String("pdf");
    else
        name += pdf ? QStringLiteral(".pdf") : QStringLiteral(".html");
    return name;
}

// Writes the finished report as the named HTML file, or converted into the
// named PDF; the file is replaced whole or left as it was.
void saveReport(const QString& html, const QString& name, bool pdf)
{
    // The content is complete before the file is touched. An empty array is taken as a failed
    // conversion and throws, and runReported shows the text to the user.
    const QByteArray bytes = pdf ? DataAnalysisView::htmlAsPdf(html) : html.toUtf8();
    if (bytes.isEmpty())
        throw Exception(DataAnalysisView::tr("Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(name), DataAnalysisView::tr("the PDF could not be made")));
    QString error;
    if (!WholeFile::write(name, bytes, &error))
        throw Exception(error);
}

// Runs one step of a save; an Exception shows its text, any other failure a
// general text, as the workflow's critical message. False after a failure.
bool runReported(const std::function<void()>& step)
{
    // Exceptions have to end here, as the callers are slots and Qt does not support exceptions
    // that pass through its signal and event handling. A caller with more work to do goes by the
    // return value.
    try {
        step();
        return true;
    } catch (const Exception& e) {
        // The text is read as UTF-8, so an Exception has to hold its message in that encoding for
        // translated letters to come out right.
        WorkFlow::showCriticalMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        WorkFlow::showCriticalMessage(DataAnalysisView::tr("Unexpected exception occurred."));
    }
    return false;
}

// The detail table a save writes; null, logged for the operation, without one.
MeasurementDetailModel* savedTable(MeasurementDetailControl* control, const char* operation)
{
    // The operation's name only serves the log line. The save slots call this before the dialog,
    // so that nobody is asked for a name in vain, and the report slots again after it.
    if (!control->detailModel)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("DataAnalysisView::%1(): getSourceModel() failed.")
                                                   .arg(QLatin1String(operation)));
    return control->detailModel;
}

// A place where a page may end: the end of what stands before it and the
// start of what follows (the same for text, the text of two table rows for a
// row border, which lies between them).
struct PageBreak
{
    // Lower edge of the last content on the page above, as a y position in the document's layout.
    qreal end;
    // Upper edge of the first content on the page below; it differs from end only between table
    // rows and just before a table.
    qreal start;
    // Orders the breaks, limits the clip of a page and is the origin of the next one. For row
    // texts that end at 100 and start at 110 it is 105, so each page gets half of the gap.
    qreal middle() const { return (end + start) / 2; }
};

// True when every cell of the row with text is bold, as heading cells are.
bool headingRow(QTextTable* table, int row)
{
    // Only the first block of a cell is looked at, and cells without text are passed over. A row
    // with no text at all therefore counts as a heading and stays with the row below it.
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        const QTextBlock block = cell.firstCursorPosition().block();
        if (!block.text().trimmed().isEmpty() && block.charFormat().fontWeight() < QFont::Bold)
            return false;
    }
    return true;
}

// Where a page may end: between the blocks of the top frame and between the
// rows of its tables, so that no table row is cut or shared by two pages.
QList<PageBreak> pageBreaks(QTextDocument& document)
{
    // The positions come from the finished layout, so the paint device, the margins and the page
    // size must be set before the call, as printReport does.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    QList<PageBreak> breaks;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            // The table's border is drawn from a few pixels above its box: a
            // page that ends before the table stops short of it.
            const QRectF box = layout->frameBoundingRect(table);
            // A table whose box starts at 300 gives the break 296 to 300: the page above is
            // clipped at the middle, 298, and the next page begins there. Below the table no such
            // allowance is made.
            breaks << PageBreak{box.top() - 4, box.top()} << PageBreak{box.bottom(), box.bottom()};
            // Negative until a first row has been measured.
            qreal previousBottom = -1;
            for (int row = 0; row < table->rows(); ++row) {
                // The start values are swapped on purpose, top at the table's lower edge and
                // bottom at its upper one, so that the first cell text found replaces both.
                qreal top = box.bottom();
                qreal bottom = box.top();
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // cellAt returns a merged cell for each row it covers, so only a cell that
                    // begins and ends in this row can tell where the row's text lies. A cell that
                    // spans columns is measured more than once, which changes neither minimum nor
                    // maximum.
                    if (cell.row() != row || cell.rowSpan() != 1)
                        continue;
                    // The text of the cell; a table inside it (a swatch) and
                    // the empty blocks around that may reach into the borders.
                    for (auto part = cell.begin(); !part.atEnd(); ++part) {
                        if (part.currentFrame() || part.currentBlock().text().trimmed().isEmpty())
                            continue;
                        const QRectF rect = layout->blockBoundingRect(part.currentBlock());
                        top = std::min(top, rect.top());
                        bottom = std::max(bottom, rect.bottom());
                    }
                }
                // Heading rows stay with the row below them.
                if (row > 0 && previousBottom >= 0 && top >= previousBottom && !headingRow(table, row - 1))
                    breaks << PageBreak{previousBottom, top};
                // Becomes the upper side of the next possible break. With this row's text ending
                // at 120 and the next one starting at 128, the break is 120 to 128; if the next
                // text started above 120, the rows would overlap and no break would be added.
                previousBottom = bottom;
            }
        } else if (it.currentFrame()) {
            // Any other frame offers only its outer edges, so a page does not end at a line inside
            // it as long as another break fits.
            const QRectF box = layout->frameBoundingRect(it.currentFrame());
            breaks << PageBreak{box.top(), box.top()} << PageBreak{box.bottom(), box.bottom()};
        } else {
            const QTextBlock block = it.currentBlock();
            const QRectF box = layout->blockBoundingRect(block);
            breaks << PageBreak{box.top(), box.top()} << PageBreak{box.bottom(), box.bottom()};
            for (int line = 1; block.layout() && line < block.layout()->lineCount(); ++line) {
                const qreal y = box.top() + block.layout()->lineAt(line).y();
                breaks << PageBreak{y, y};
            }
        }
    }
    // printReport searches from the back and takes the first break that fits, which is the lowest
    // one only in a sorted list.
    std::sort(breaks.begin(), breaks.end(),
              [](const PageBreak& a, const PageBreak& b) { return a.middle() < b.middle(); });
    return breaks;
}

// Prints the report's HTML page by page as the text document prints itself
// (2 cm margins, the page number at the bottom right), but ends pages only
// where pageBreaks allows. Each page draws only what lies between its breaks:
// nothing of a row of the next page reaches the PDF, not even hidden.
bool printReport(const QString& html, QPagedPaintDevice& device)
{
    QTextDocument document;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Has to come before the HTML is laid out: fonts are then measured at the device's resolution,
    // and the layout's positions are in the same units the painter draws in.
    layout->setPaintDevice(&device);
    document.setHtml(html);
    // 2 cm in whole device pixels: at 96 dpi, 2 / 2.54 * 96 is 75.59, cut to 75.
    const qreal margin = int((2 / 2.54) * device.logicalDpiY());
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(margin);
    document.rootFrame()->setFrameFormat(frame);
    const QSizeF body(device.width(), device.height());
    // A height of -1 leaves the document as one page as tall as its content. With a real height
    // the layout would paginate by itself and shift the positions that pageBreaks measures.
    document.setPageSize(QSizeF(body.width(), -1));

    QPainter painter(&device);
    // The device could not be opened for painting; nothing has been drawn yet.
    if (!painter.isActive())
        return false;
    // The screen's resolution is needed only to place the page number; without a screen 96 dpi is
    // assumed.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenDpiX = screen ? screen->logicalDotsPerInchX() : 96;
    const qreal screenDpiY = screen ? screen->logicalDotsPerInchY() : 96;
    const QFont numberFont = document.defaultFont();
    const QFontMetricsF numberMetrics(numberFont, &device);
    // Right end and baseline of the page number. With device and screen both at 96 dpi and a
    // margin of 75, the number ends 75 pixels from the right edge and its top lies 5 pixels below
    // the text area.
    const QPointF numberPlace(body.width() - margin * device.logicalDpiX() / screenDpiX,
                              body.height() - margin * device.logicalDpiY() / screenDpiY + numberMetrics.ascent()
                                  + 5 * device.logicalDpiY() / screenDpiY);

    const QList<PageBreak> breaks = pageBreaks(document);
    const qreal pageHeight = body.height() - 2 * margin;
    // The document's height includes the frame's margin at both ends, so the content runs from
    // margin to this value.
    const qreal end = document.size().height() - margin;
    // The first page starts below the top margin, and each later one at the break that closed the
    // page before it, so no strip between two pages is lost or drawn twice.
    PageBreak top{margin, margin};
    // The half pixel keeps a rounding remainder from producing an empty last page.
    for (int page = 1; top.start < end - 0.5; ++page) {
        PageBreak bottom{end, end};
        if (top.middle() + pageHeight < end) {
            // Used when no allowed break fits, as with a table row taller than a page: the page is
            // then cut at its full height, and the loop still moves forward.
            bottom = PageBreak{top.middle() + pageHeight, top.middle() + pageHeight};
            for (auto at = breaks.crbegin(); at != breaks.crend(); ++at) {
                // Takes the lowest break that fits. With a page height of 900 a page that starts
                // at 75 reaches 975, so of breaks at 940, 970 and 990 it ends at 970. The second
                // test leaves out the break that opened this page; choosing it again would keep
                // the loop in place for ever.
                if (at->middle() <= top.middle() + pageHeight && at->end > top.start + 0.5) {
                    bottom = *at;
                    break;
                }
            }
        }
        // The device starts with its first page open, so a new one is requested only from the
        // second page on.
        if (page > 1 && !device.newPage())
            return false;
        painter.save();
        // Shifts the layout so that the page's start lands on the top margin: for a start of 975
        // and a margin of 75, everything is drawn 900 higher.
        painter.translate(0, margin - top.middle());
        // The two clips differ. The painter's clip cuts the picture at the middle of each break,
        // so that borders in the gap still show; the context's clip goes by the text edges and
        // makes the layout leave out what lies beyond them.
        painter.setClipRect(QRectF(0, top.middle(), body.width(), bottom.middle() - top.middle()));
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top.start, body.width(), bottom.end - top.start);
        // The context starts with the application's palette, whose text color could be a light one
        // and hard to read on paper.
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        // Ends the shift and the clip, as the page number stands in the bottom margin, outside the
        // clipped area.
        painter.restore();
        const QString number = QString::number(page);
        painter.setFont(numberFont);
        // Taking off the width aligns the number to the right, so 9 and 10 end at the same place.
        painter.drawText(QPointF(qRound(numberPlace.x() - numberMetrics.horizontalAdvance(number)), qRound(numberPlace.y())),
                         number);
        top = bottom;
    }
    // An output that cannot be finished makes the whole print fail, even when each page was drawn.
    return painter.end();
}

} // namespace DataAnalysisReportsDetail

// The mode decides which report is written; with a mode other than 0 or 1 the button does nothing.
void DataAnalysisView::on_btnSaveReport_clicked()
{
    if (_reportMode == 1)
        onSaveAsQAReportButtonPressed();
    else if (_reportMode == 0)
        onSaveAsDataAnalysisButtonPressed();
}

void DataAnalysisView::on_btnAddToTrending_clicked()
{
    // Without results there is no average to add.
    if (!_resultsValid)
        return;
    EditionFacts* edition = EditionFacts::instance();
    const QString title = edition ? edition->applicationName() : QCoreApplication::applicationName();
    const DisplayQAReferenceInfo& reference = model()->getDisplayQAReferenceInfo();
    // The key is made from the hardware ID and the display name, so the trend is kept per display.
    const QString display = DisplayQATrendingFile::displayKey(reference.hardwareId, reference.displayName);
    if (DisplayQATrendingFile::addTrendEntry(display, _meanDeltaE))
        QMessageBox::information(QApplication::activeWindow(), title,
                                 tr("This measurement was successfully added to the trend file."), QMessageBox::Ok);
    else
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Error"),
                             tr("Unable to add measurement to the trend file."));
}

void DataAnalysisView::on_btnIDEAlliance_clicked()
{
    using namespace DataAnalysisReportsDetail;
    // The table is only tested here; the export itself goes through model().
    if (!savedTable(ui._measurementDetailControl, "on_btnIDEAlliance_clicked"))
        return;
    IDEAllianceOptionsInfo start;
    IDEAllianceOptionsDialog dialog(start, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return;
    IDEAllianceOptionsInfo options;
    options = dialog.info;
    const QString name = QFileDialog::getSaveFileName(nullptr, tr("Export IDEAlliance Report as"),
                                                      rememberedFolder("IDEAllianceXMLPath") + QDir::separator()
                                                          + tr("NewIDEALLianceReport.xml"),
                                                      QStringLiteral("*.xml"));
    if (name.isEmpty())
        return;
    if (model()->exportIDEAllianceReport(name, options))
        rememberFolder("IDEAllianceXMLPath", name);
}

// Building and writing form one guarded step, as nothing follows a successful save here; the QA
// report needs two.
void DataAnalysisView::onSaveAsDataAnalysisButtonPressed()
{
    using namespace DataAnalysisReportsDetail;
    if (!savedTable(ui._measurementDetailControl, "onSaveAsDataAnalysisButtonPressed"))
        return;
    bool pdf = false;
    const QString name = askReportName(this, tr("Save data analysis report as"), "DataComparePath",
                                       tr("NewDataAnalysisReport"), pdf);
    // A comparison that ended while the dialog was open replaced the table: the one saved is taken now.
    MeasurementDetailModel* detail = savedTable(ui._measurementDetailControl, "onSaveAsDataAnalysisButtonPressed");
    if (name.isEmpty() || !detail)
        return;
    runReported([&] {
        QString html;
        QTextStream stream(&html);
        QADataReportWriter writer(&stream);
        writer.title = tr("Data Analysis");
        const int kind = detail->deviceColorKind;
        // Device kind 0 is reported as kind 2 here, while the QA report passes the kind on
        // unchanged.
        writer.colorMode = QADataReportWriter::colorModeForDeviceKind(kind == 0 ? 2 : kind);
        writer.deltaEMapper = detail->getDeltaE(_deltaEType);
        writer.qaReport = false;
        writer.writeReport(detail);
        stream.flush();
        saveReport(html, name, pdf);
        rememberFolder("DataComparePath", name);
    });
}

// Builds the HTML in one guarded step and writes it in a second: a failure while building leaves
// the file untouched, and sgQAReportSaved goes out only after the write has succeeded.
void DataAnalysisView::onSaveAsQAReportButtonPressed()
{
    using namespace DataAnalysisReportsDetail;
    if (!savedTable(ui._measurementDetailControl, "onSaveAsQAReportButtonPressed"))
        return;
    bool pdf = false;
    const QString name = askReportName(this, tr("Save QA report as"), "QAReportPath", tr("NewQAReport"), pdf);
    // Taken after the dialog, as the title: both follow a comparison that ended while it was open.
    MeasurementDetailModel* detail = savedTable(ui._measurementDetailControl, "onSaveAsQAReportButtonPressed");
    if (name.isEmpty() || !detail)
        return;
    const QString title = _wedgeCriteriaSelected ? tr("Verification Print") : tr("Verification Display");
    const QString passedText = QCoreApplication::translate("QObject", "Passed.");
    const QString failedText = QCoreApplication::translate("QObject", "Failed.");
    QString html;
    const bool written = runReported([&] {
        QTextStream stream(&html);
        QADataReportWriter writer(&stream);
        writer.title = title;
        DetailDataMapper* mapper = detail->getDeltaE(_deltaEType);
        const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
        // For a Japan Color wedge the column gets a label that names the formula. The label is set
        // on the mapper itself, not on the writer, so it stays in force after the report. Other
        // mapper types fail the cast and keep their own label.
        if (reference && reference->isJapanColorWedge(false)) {
            if (auto* deltaE = qobject_cast<JapanColorDataMapper*>(mapper)) {
                if (_deltaEType == DeltaEJapanColor76)
                    deltaE->labelOverride = QCoreApplication::translate("QObject", "Japan Color (DeltaE 76)");
                else if (_deltaEType == DeltaEJapanColor2000)
                    deltaE->labelOverride = QCoreApplication::translate("QObject", "Japan Color (DeltaE 2000)");
            }
        }
        writer.deltaEMapper = mapper;
        writer.criteria = _currentCriteria;
        writer.resultText = _allPassed ? passedText : failedText;
        writer.passed = _allPassed;
        writer.printerQA = _wedgeCriteriaSelected;
        writer.qaReport = true;
        writer.plainHeaderStyle = pdf;
        writer.outsideGamutRows = _outsideGamutRows;
        // The display workflow has the fixed color mode 3; in the other workflows it follows from
        // the device kind of the table.
        writer.colorMode = WorkflowModel::getWorkflowType() == int(eWorkflowType::DisplayQA)
            ? 3
            : QADataReportWriter::colorModeForDeviceKind(detail->deviceColorKind);
        const int wedge = reference ? reference->controlWedgeType() : -1;
        StandardCriteria* proofSet = _japanColorCriteria.value(wedge, nullptr);
        // The criteria are compared by address: only when the very object kept for this wedge type
        // is in use does the writer read through the proxy, which has an empty index set and lives
        // just for this call.
        if (proofSet && _currentCriteria == proofSet) {
            IndexMaskProxyModel allRows{QSet<int>()};
            allRows.setSourceModel(detail);
            writer.writeReport(&allRows);
        } else {
            writer.writeReport(detail);
        }
        stream.flush();
    });
    if (!written)
        return;
    if (runReported([&] {
            saveReport(html, name, pdf);
            rememberFolder("QAReportPath", name);
        }))
        emit sgQAReportSaved();
}

// Renders at screen resolution, so that pixel sizes in the HTML keep about the proportions they
// have on screen. The creator entry reads "organization-application" and stays empty without an
// edition.
QByteArray DataAnalysisView::htmlAsPdf(const QString& html)
{
    EditionFacts* edition = EditionFacts::instance();
    const QString creator = edition ? edition->organizationName() + QStringLiteral("-") + edition->applicationName() : QString();
    return PdfInMemory::make(QPrinter::ScreenResolution, creator, [&](QPagedPaintDevice& device) {
        return DataAnalysisReportsDetail::printReport(html, device);
    });
}

// Compares a display measurement with its reference. Flags, criteria and grid settings are all in
// place before compareDataSets starts; a pair that cannot be compared turns both flags off and
// clears the old results.
void DataAnalysisView::onDisplayQAMeasurements(DisplayQAReferenceInfo displayQAInfo)
{
    OverrideCursor wait(Qt::WaitCursor);
    const QList<Quvx::Patch> measurements = displayQAInfo.displayMeasurements;
    const QList<Quvx::Patch> references = displayQAInfo.referencePatches;
    if (canCompareDataSets(measurements, tr("Display measurement"), references, tr("Reference measurement"))) {
        _referenceFileName = displayQAInfo.referenceName;
        _dataSetAReady = true;
        _dataSetBReady = true;
        _currentCriteria = &_displayQualityCriteria;
        _wedgeCriteriaSelected = false;
        ui._deltaEExtraStatWidget->hide();
        ui._deltaHExtraStatWidget->hide();
        _gridLayoutMode = 1;
        _gridColumns = 0;
        compareDataSets(measurements, references, 2);
    } else {
        _dataSetAReady = false;
        _dataSetBReady = false;
        onClearResults();
    }
}

// Compares the printer's control wedge with the chosen reference chart. Old results are cleared
// and the criteria chosen before any test, so each way out, also one without a comparison, leaves
// nothing of the previous chart's results.
void DataAnalysisView::onQAReferenceFileSelected(TestChartInfo chart)
{
    OverrideCursor wait(Qt::WaitCursor);
    const QList<Quvx::Patch> reference = chart.patches();
    const PrinterQAInfo* qa = _model->printerQAInfo();
    const QList<Quvx::Patch> device = qa ? qa->controlWedgePatches : QList<Quvx::Patch>();
    onClearResults();
    selectCriteriaByWedgeType();
    // Each side is read under its own condition; a side without readings
    // there gets no verdict.
    _cannotCompareText.clear();
    if (isMeasured(device) && isMeasured(reference)) {
        using namespace DataAnalysisReportsDetail;
        // Column 0 stands for the reference and column 1 for the wedge, the order in which
        // compareDataSets gets them below.
        const int referenceCondition = _model->columnCondition(0);
        const int wedgeCondition = _model->columnCondition(1);
        // readUnder asks for a reading in each patch, so a single reference patch without M1
        // already gives "the reference has no M1 readings". If both sides lack readings, the
        // message names the reference.
        if (!readUnder(reference, referenceCondition))
            _cannotCompareText = tr("Can't compare: the reference has no %1 readings")
                                     .arg(conditionName(referenceCondition));
        else if (!readUnder(device, wedgeCondition))
            _cannotCompareText = tr("Can't compare: the measurement has no %1 readings")
                                     .arg(conditionName(wedgeCondition));
    }
    // The text was emptied above, so it is set here only if this call found a missing condition.
    // Both flags go off before the buttons are updated.
    if (!_cannotCompareText.isEmpty()) {
        Logger::mainLog()->info(QStringLiteral("%1: %2.").arg(LOG_LOCATION, _cannotCompareText));
        ui._measurementCompleteLbl->setText(_cannotCompareText);
        _dataSetAReady = false;
        _dataSetBReady = false;
        updateButtonStates();
        return;
    }
    // A wedge not yet measured is compared once its readings arrive.
    if (isMeasured(device)
        && canCompareDataSets(device, tr("Device measurement"), reference, tr("Reference measurement"))) {
        _dataSetAReady = true;
        _dataSetBReady = true;
        // The reference goes first here, unlike in onDisplayQAMeasurements, where the measurement
        // does.
        compareDataSets(reference, device, 1);
    } else {
        _dataSetAReady = false;
        _dataSetBReady = false;
    }
}

// Results go first and the criteria after them, the same order as in onQAReferenceFileSelected.
void DataAnalysisView::onClearDisplayQAMeasurements()
{
    onClearResults();
    selectDefaultCriteria();
}
