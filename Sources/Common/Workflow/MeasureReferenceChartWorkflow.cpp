/*
 * Fills the chart from a file the user picks and reports the outcome as an ImportStatus value.
 * onImportButtonPressed() asks for the file and passes it by filter to importTabDelimited(), or to
 * importReferenceFile(), which chooses the CGATS, measurement document or Chromabin reader by
 * extension. A successful import passes through finishImport(), after which the button handler
 * sets the step's state and refreshes the model. Readers and dialogs can run event loops in which
 * this object is destroyed, so a QPointer is tested before members are used again.
 */
#include "MeasureReferenceChartWorkflow.h"

#include "CGATSFile.h"
#include "CGATSHeaderInfo.h"
#include "CGATSOptionsInfo.h"
#include "ColorSample.h"
#include "EditionFacts.h"
#include "Cxf3MeasurementFile.h"
#include "Exception.h"
#include "Logger.h"
#include "NoTestChartMeasurementModel.h"
#include "OverrideCursor.h"
#include "PatchVec.h"
#include "TabDelimitedFileDialog.h"
#include "TabDelimitedInfo.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"
#include "XMLChromabinFile.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPointer>

#include <cmath>
#include <memory>

namespace {

// Side of one patch in the preview and also the gap between two pages.
const int cellSize = 10;

void logCaughtException(const QString& location, const QString& text)
{
    Logger::mainLog()->error(location, text);
    Logger::mainLog()->error(location, QStringLiteral("CMD caught exception; command canceled."));
}

void logUnexpectedException(const QString& location)
{
    Logger::mainLog()->error(location, QStringLiteral("CMD caught unexpected exception; command canceled."));
}

}

MeasureReferenceChartWorkflow::MeasureReferenceChartWorkflow(eWorkflowType type)
    : MeasurePrintChartWorkflow(type)
{
}

// Does not call the base version, so the swatch gets no colour and the chart stays 0 by 0 until a
// file fills it. The new model works on the same chart, and setMeasurementModel() takes ownership
// of it.
void MeasureReferenceChartWorkflow::onCreated()
{
    setMeasurementModel(new NoTestChartMeasurementModel(&chart(), true));
    setNumberOfRows(0);
    setNumberOfColumns(0);
}

// These are the two steps onImportButtonPressed() handles; it returns at once for others, so a
// step added here needs a branch there.
bool MeasureReferenceChartWorkflow::hasImportButton(eWorkflowStep step)
{
    return step == eWorkflowStep::Measurement || step == eWorkflowStep::DefineChart;
}

QString MeasureReferenceChartWorkflow::helpTopic()
{
    return QStringLiteral("DefineReference");
}

bool MeasureReferenceChartWorkflow::canImport(TestChartInfo& chart)
{
    return checkImportColorSpace(chart);
}

bool MeasureReferenceChartWorkflow::isChromabinReference()
{
    return m_chromabinReference;
}

void MeasureReferenceChartWorkflow::updateDeviceChoices()
{
    // Devices 5 to 8 get the chart reader list, others the handheld list. Without a model the
    // device counts as -1 and so gets the handheld list.
    const int device = measurementModel() ? measurementModel()->testChartInfo()->measurementDevice() : -1;
    emit sgSetDeviceChoices(device >= 5 && device <= 8 ? chartReaderModelNames() : handheldModelNames());
}

// Draws the chart's own patches at their stored places, page after page. The scene is cleared
// before the model is tested, so without a model the preview is empty.
void MeasureReferenceChartWorkflow::drawChartPreview(QGraphicsScene& scene, QGraphicsView* view, QRectF& sceneRect)
{
    scene.clear();
    if (!measurementModel())
        return;
    const int rows = numberOfRows();
    const int columns = numberOfColumns();
    const int pages = pageCount();
    const int pageWidth = columns * cellSize;
    const int pageHeight = rows * cellSize;
    // Pages wider than high are stacked downwards; others, square ones included, go side by side.
    // Three pages of 10 rows by 20 columns measure 200 by 100 each, so they are stacked in a
    // rectangle 200 wide and 3 * 100 + 2 * 10 = 320 high.
    const bool stacked = pageHeight < pageWidth;
    if (stacked) {
        sceneRect.setWidth(pageWidth);
        sceneRect.setHeight(pages * pageHeight + (pages - 1) * cellSize);
    } else {
        sceneRect.setWidth(pages * pageWidth + (pages - 1) * cellSize);
        sceneRect.setHeight(pageHeight);
    }
    scene.setSceneRect(sceneRect);
    // Distance from the start of one page to the next: 100 + 10 = 110 in that example, so page 3
    // starts at (3 - 1) * 110 = 220.
    const int pitch = (stacked ? pageHeight : pageWidth) + cellSize;
    for (const Quvx::Patch& patch : measurementModel()->testChartInfo()->patchesRef()) {
        // A patch with a negative row or column has no cell in the grid and would be drawn outside
        // its page.
        if (patch.location.row < 0 || patch.location.column < 0)
            continue;
        auto* sample = new ColorSample(patch, cellSize, view);
        sample->setDisplayMode(1);
        sample->setBorderWidth(0);
        sample->setBorderColor(Qt::black);
        sample->setRounded(false);
        const int pageOffset = (patch.location.page - 1) * pitch;
        sample->setPos(patch.location.column * cellSize + (stacked ? 0 : pageOffset),
                       patch.location.row * cellSize + (stacked ? pageOffset : 0));
        scene.addItem(sample);
    }
}

// Writes the attributes as the caller passes them; unlike the base version it does not add the
// grid's through saveCustomAttributes().
bool MeasureReferenceChartWorkflow::saveWorkflow(const QString& path, AttributeMap& attributes)
{
    std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
    if (!file)
        return false;
    return guarded([&] { return file->saveWorkflow(measurementModel(), attributes); });
}

bool MeasureReferenceChartWorkflow::loadWorkflow(const QString& path, AttributeMap& attributes)
{
    int version = 0;
    std::unique_ptr<Cxf3MeasurementFile> file;
    if (!guarded([&] {
            file.reset(Cxf3MeasurementFile::open(path, version));
            return file != nullptr;
        }))
        return false;
    if (!readWorkflowDocument(file.get(), attributes))
        return false;
    // Both this and the device choices depend on what the document just supplied, the attributes
    // and the chart's device, so they have to follow the read.
    measurementModel()->setChartReaderChartInfo(attributes);
    updateDeviceChoices();
    return true;
}

// Serves loadChart() and importReferenceMeasurement(), which differ in whether measurements are
// read. The document goes into a local chart, so a failed read or a refused colour space leaves
// the current chart as it was.
bool MeasureReferenceChartWorkflow::takeChartFrom(const QString& path, bool withMeasurements)
{
    int version = 0;
    std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(path, version));
    if (!file)
        return false;
    TestChartInfo loaded;
    AttributeMap attributes;
    file->setLoadsMeasurements(withMeasurements);
    // The load and the colour-space check may ask; this workflow may be replaced meanwhile.
    const QPointer<MeasureReferenceChartWorkflow> self(this);
    // The order of the && chain matters: self is tested before checkChartColorSpace(), which is a
    // member call, and again below because that check can wait for the user too.
    const bool read = file->load(loaded, WorkflowModel::getWorkflowType()) && file->cachedCustomAttributes(attributes) &&
                      self && checkChartColorSpace(loaded);
    if (!read || !self)
        return false;
    chart() = loaded;
    // Follows the assignment, which would otherwise overwrite the values set here. The result is
    // not used, so missing attributes do not undo the import.
    loadCustomAttributes(attributes);
    measurementModel()->setChartReaderChartInfo(attributes);
    return true;
}

bool MeasureReferenceChartWorkflow::loadChart(const QString& path)
{
    if (!takeChartFrom(path, false))
        return false;
    updateDeviceChoices();
    if (auto* model = qobject_cast<NoTestChartMeasurementModel*>(measurementModel()))
        model->refresh(false);
    return true;
}

bool MeasureReferenceChartWorkflow::importReferenceMeasurement(const QString& path)
{
    return takeChartFrom(path, true);
}

bool MeasureReferenceChartWorkflow::importChromabinXml(const QString& path)
{
    XMLChromabinFile reader(chart(), Logger::mainLog());
    if (!reader.load(path)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error reading Chromabin XML file"));
        return false;
    }
    // Taken over only after load() has succeeded; the chart reader geometry below is passed on
    // only when the file supplied it.
    chart() = reader.testChartInfo();
    if (reader.hasChartReaderGeometry) {
        if (auto* model = qobject_cast<NoTestChartMeasurementModel*>(measurementModel()))
            model->storeChartReaderChartInfo(reader.chartReaderGeometry);
    }
    return true;
}

// Checks that the patches form rows and columns and derives the page count from the grid. On false
// the page count is unchanged and acceptCgats() refuses the file.
bool MeasureReferenceChartWorkflow::applyPatchLayout()
{
    Quvx::PatchVec patches(chart().patchesRef());
    if (patches.rowCount() <= 0 || patches.columnCount() <= 0)
        return false;
    // drawChartPreview() multiplies rows and columns straight into positions, so they have to
    // start at 0; numbering from 1 would shift the drawing by one cell.
    patches.convertToZeroOrigin();
    const int count = measurementModel() ? measurementModel()->testChartInfo()->patchesRef().size() : 0;
    // The division below is done in double because integers would lose the remainder before ceil()
    // sees it: 250 patches on a 10 by 12 grid give 250 / 120 = 2.08, hence 3 pages and not 2.
    const int cells = numberOfRows() * numberOfColumns();
    // Without a grid there are no pages to count; keep one.
    setNumberOfPages(cells > 0 ? static_cast<int>(std::ceil(double(count) / cells)) : 1);
    return true;
}

// When canImport() refuses, neither signal is sent and the page is not told to update. The step
// state sent here is provisional for a button import, as onImportButtonPressed() sends the final
// one.
void MeasureReferenceChartWorkflow::finishImport()
{
    if (canImport(chart())) {
        emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
        emit sgUpdateView();
    }
}

int MeasureReferenceChartWorkflow::importTabDelimited(const QString& path)
{
    try {
        // Opened only to find out whether the file can be read, then closed at once; the dialog is
        // given the path and does the reading.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            WorkFlow::showWarningMessage(tr("Unable to load Tab Delimited Text measurement"));
            return Refused;
        }
        file.close();
        int result = 0;
        {
            // The block confines the wait cursor to the load, so it is gone before a warning is
            // shown.
            OverrideCursor wait(Qt::WaitCursor);
            TabDelimitedInfo options;
            options.inkColorSpaceIndex = WorkflowModel::getColorSpace();
            chart().colorSpace = WorkflowModel::getColorSpace();
            // The reader asks for the measurement condition; this workflow may
            // be replaced meanwhile.
            const QPointer<MeasureReferenceChartWorkflow> self(this);
            TabDelimitedFileDialog dialog(&chart(), options, QApplication::activeWindow());
            result = dialog.loadFile(path, &chart(), true);
            if (!self)
                return Cancelled;
        }
        // The dialog returns 1 for a cancel, which gets no message, 0 for success and other values
        // for a file it could not use.
        if (result == 1)
            return Cancelled;
        if (result != 0) {
            WorkFlow::showWarningMessage(tr("Invalid Tab Delimited Text measurement file."));
            return Refused;
        }
        finishImport();
        return Imported;
    } catch (const Exception& error) {
        logCaughtException(LOG_LOCATION, QString::fromUtf8(error.what()));
    } catch (...) {
        logUnexpectedException(LOG_LOCATION);
    }
    return Refused;
}

// Runs after the reader has been given chart() to fill and decides whether the result can be used.
// File kind, colour space and layout are checked in turn, and the first failure ends the import
// before the device, the condition or the Chromabin flag is set.
int MeasureReferenceChartWorkflow::acceptCgats(CGATSFile& reader, CGATSHeaderInfo& header, const QString& prefix)
{
    if (reader.fileKind() != 0 && reader.fileKind() != 1) {
        WorkFlow::showCriticalMessage(prefix + tr("It is not in the format generated by Lathmark5 CGATS."));
        return Refused;
    }
    if (!checkChartColorSpace(chart()))
        return Refused;
    if (!applyPatchLayout()) {
        WorkFlow::showCriticalMessage(prefix + tr("File does not contain layout (i.e., row, column) information."));
        return Refused;
    }
    // Device 5 lies in the range updateDeviceChoices() treats as chart readers, while 2 and 0 do
    // not, so a later call there picks the same list as the one sent here.
    if (header.hasChartReaderInfo) {
        chart().setMeasurementDevice(5);
        emit sgSetDeviceChoices(chartReaderModelNames());
    } else {
        chart().setMeasurementDevice(header.hasGapToPatchRatio ? 2 : 0);
        emit sgSetDeviceChoices(handheldModelNames());
    }
    chart().setSelectedMeasurementCondition(header.measurementCondition);
    m_chromabinReference = false;
    finishImport();
    return Imported;
}

int MeasureReferenceChartWorkflow::importCgats(const QString& path)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> reader(CGATSFile::openForReading(path, options));
    if (!reader) {
        WorkFlow::showCriticalMessage(tr("Error opening CGATS file: \n\n%1.").arg(path));
        return Refused;
    }
    CGATSHeaderInfo header;
    int result = 0;
    {
        OverrideCursor wait(Qt::WaitCursor);
        // The reader asks for the measurement condition and the calibration;
        // this workflow may be replaced meanwhile.
        const QPointer<MeasureReferenceChartWorkflow> self(this);
        result = reader->load(path, chart(), &header);
        if (!self)
            return Cancelled;
    }
    const QString prefix = tr("Cannot accept CGATS file: \n\n%1 \n\n").arg(path);
    if (result == CGATS_LOAD_SUCCESS)
        return acceptCgats(*reader, header, prefix);
    if (result == CGATS_LOAD_CANCELLED)
        return Cancelled;
    if (result == CGATS_LOAD_GRID_MISMATCH) {
        // For 10 rows, 12 columns and 3 strips this is 120 per page and 360 in total, which the
        // message sets against the declared number of sets.
        const int perPage = header.numberOfRows * header.numberOfColumns;
        // arg() fills the lowest marker still present, so numbering from %2 works. The calls bind
        // to the tr() text before the + is applied, so a percent sequence in the path inside
        // prefix is left alone.
        WorkFlow::showCriticalMessage(
            prefix + tr("File data has inconsistent patch count.\n\nChart dimensions:\t%2 rows, %3 columns, %4 pages.\n"
                        "Patches implied:\t%5 per page (%6 total).\nPatches declared:\t%7 total.")
                         .arg(header.numberOfRows)
                         .arg(header.numberOfColumns)
                         .arg(header.numberOfStrips)
                         .arg(perPage)
                         .arg(perPage * header.numberOfStrips)
                         .arg(header.numberOfSets));
        return PatchCountMismatch;
    }
    if (result == CGATS_LOAD_NEEDS_LINE_FEEDS) {
        // The normalised copy goes back through importReferenceFile(), which chooses the reader by
        // the copy's own extension. That method turns exceptions into a status, so the copy is
        // removed after a failed import as well.
        const QString copy = CGATSFile::normalizeLineEndings(path);
        if (!copy.isEmpty() && QFile::exists(copy)) {
            const auto imported = importReferenceFile(copy);
            QFile::remove(copy);
            return imported;
        }
        QMessageBox::warning(QApplication::activeWindow(), EditionFacts::instance()->applicationName(),
                             tr("Cannot load CGATS file %1").arg(QFileInfo(path).completeBaseName() + QStringLiteral(".txt")),
                             QMessageBox::Ok);
        return Refused;
    }
    WorkFlow::showCriticalMessage(tr("Error reading CGATS file: \n\n%1.").arg(path));
    return Refused;
}

// The flag changes only on success, so a failed import leaves the value that belongs to the
// earlier reference.
int MeasureReferenceChartWorkflow::finishDocumentImport(bool imported, bool chromabin, const QString& failure)
{
    if (!imported) {
        WorkFlow::showCriticalMessage(failure);
        return Refused;
    }
    m_chromabinReference = chromabin;
    finishImport();
    return Imported;
}

// Chooses by the end of the path, ignoring case. A .txt file is taken for CGATS here;
// tab-delimited text shares that extension and reaches its own reader only through the dialog's
// filter. Exceptions are logged and come back as Refused.
int MeasureReferenceChartWorkflow::importReferenceFile(const QString& path)
{
    try {
        if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            return importCgats(path);
        if (path.endsWith(QStringLiteral(".rmxf"), Qt::CaseInsensitive))
            return finishDocumentImport(importReferenceMeasurement(path), false,
                                        tr("Error opening reference measurement file: \n\n%1.").arg(path));
        if (path.endsWith(QStringLiteral("xml"), Qt::CaseInsensitive))
            return finishDocumentImport(importChromabinXml(path), true,
                                        tr("Error opening Chromabin XML file: \n\n%1.").arg(path));
        WorkFlow::showCriticalMessage(QStringLiteral("Unrecognized file extension:\n\n%1").arg(path));
    } catch (const Exception& error) {
        logCaughtException(LOG_LOCATION, QString::fromUtf8(error.what()));
    } catch (...) {
        logUnexpectedException(LOG_LOCATION);
    }
    return Refused;
}

void MeasureReferenceChartWorkflow::onImportButtonPressed(eWorkflowStep wstep)
{
    const int colorSpace = WorkflowModel::getColorSpace();
    QString folder;
    QString caption;
    QString selected;
    if (wstep == eWorkflowStep::Measurement) {
        folder = WorkspaceUtilities::measureReferenceMeasurementsFolder(colorSpace);
        caption = tr("Select reference measurement");
        // Only this step starts from the remembered filter; for a patch set the string stays empty
        // and the dialog starts with its first filter.
        selected = WorkflowSettings::instance()->measurementFilesFilter();
    } else if (wstep == eWorkflowStep::DefineChart) {
        folder = WorkspaceUtilities::patchSetsFolder(colorSpace);
        caption = tr("Select reference patch set");
    } else {
        return;
    }
    QStringList filters = {tr("Lathmark5 CGATS files (*%1)").arg(QStringLiteral(".txt")),
                           tr("Reference Measurement files (*%1)").arg(QStringLiteral(".rmxf"))};
    if (wstep == eWorkflowStep::DefineChart && WorkflowModel::getWorkflowType() == int(eWorkflowType::MeasureReferenceChart))
        filters << tr("Chromabin XML files (*%1)").arg(QStringLiteral(".xml"));
    // Two filters share .txt, so the "(TDT)" in this text is what selects the importer below; a
    // translation that dropped it would send these files to the CGATS reader.
    filters << tr("Tab Delimited Text files (TDT) (*.txt)");
    // This workflow may be replaced while the dialog, or the import's questions, are open.
    const QPointer<MeasureReferenceChartWorkflow> self(this);
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder,
                                                      filters.join(QStringLiteral(";;")), &selected);
    // Stored before the cancel test, so the filter is remembered even when no file is chosen. It
    // uses the settings and a local only, so it can come before the test of self.
    WorkflowSettings::instance()->setMeasurementFilesFilter(selected);
    if (path.isEmpty() || !self)
        return;
    const int status = selected.contains(QStringLiteral("(TDT)"), Qt::CaseInsensitive) ? importTabDelimited(path)
                                                                                       : importReferenceFile(path);
    if (!self)
        return;
    // Sent after finishImport() and so decides the state: green for Imported, not green for a
    // cancel, a refusal or a count mismatch.
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, status == Imported);
    // Refreshed whatever the status, because some readers work directly on the chart and may have
    // changed it before the import was turned down.
    if (auto* model = qobject_cast<NoTestChartMeasurementModel*>(measurementModel()))
        model->refresh(false);
}
