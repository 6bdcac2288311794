/*
 * Takes a chart through the sheet-fed reader as a chain of callbacks: the Measure button starts a
 * run, and the steps the controller reports to stepChanged decide which command it gets next.
 * After the prescan, prescanFinished may replace the loaded chart with the one the bar code names,
 * provided its layout fits the sheet. Deliveries are then stored in the current page's patches
 * under their illumination condition. The flag stopRequested is acted on when the next scan is due
 * or the next readings arrive. The flag runFinished keeps a closing or failure message from being
 * replaced by the ready prompt.
 */
#include "OstrelMeasurementView.h"

#include "ChartReaderChartInfo.h"
#include "DeviceConstants.h"
#include "DeviceModelNames.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MeasurementModel.h"
#include "OstrelDeviceController.h"
#include "OstrelDeviceStatusControl.h"
#include "PatchGridScene.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "VexaPictureWidgets.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace OstrelPageParts {

// The listener callbacks hand over the base controller type. The cast gives null for a null
// pointer as well as for a controller of another kind, so one test by the caller covers both.
QuorvaneDevice::OstrelDeviceController* asReader(QuorvaneDevice::DeviceController* controller)
{
    return dynamic_cast<QuorvaneDevice::OstrelDeviceController*>(controller);
}

QString fileNotFound(const QString& name)
{
    // A free function has no tr() of its own. The class name is given as the context so that the
    // text is looked up together with the strings the class translates.
    return QCoreApplication::translate(
               "OstrelMeasurementView",
               "File not found: '%1'. Make sure you have saved the test chart you are trying to read.")
        .arg(name);
}

QString chartNotLoaded(const QString& name)
{
    return QCoreApplication::translate(
               "OstrelMeasurementView",
               "Test chart '%1' could not be loaded. Recreate and save the test chart and try again.")
        .arg(name);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString numberText(float value)
{
    // Six significant digits without trailing zeros: 210.0 is logged as 210 and 7.123457 as
    // 7.12346.
    return QString::number(double(value), 'g', 6);
}

// The rows and columns the reader found on the sheet are those the chart's pages are
// laid out in (a last page may hold fewer): otherwise its readings would land on
// patches of another layout.
bool chartHoldsSheetLayout(const Quvx::PatchList_t& patches, const QuorvaneDevice::OstrelChartAttributes& sheet)
{
    // A count of zero or less means the sheet's layout is not known. There is nothing to compare
    // then, and the chart passes.
    if (sheet.numberOfRows <= 0 || sheet.numberOfColumns <= 0)
        return true;
    int rows = 0;
    int columns = 0;
    // Locations count from zero, so the highest index plus one is the size: a last patch at row
    // 23, column 15 makes 24 rows by 16 columns. The maximum runs over all pages, which is why a
    // short last page does no harm. An empty list gives 0 by 0 and fails against a known layout.
    for (const Quvx::Patch& patch : patches) {
        rows = std::max(rows, patch.location.row + 1);
        columns = std::max(columns, patch.location.column + 1);
    }
    return rows == sheet.numberOfRows && columns == sheet.numberOfColumns;
}

void logChartReaderChartInfo(const QuorvaneDevice::OstrelChartAttributes& info)
{
    // The whole record is gathered in one string and logged with one call, so its lines stay
    // together in the log.
    QString text = QStringLiteral("Ostrel testchart info: \n");
    text += QStringLiteral("barcodeOnChart        \t: %1 \n").arg(boolText(info.barcodeChart));
    text += QStringLiteral("scanningIncludingUV   \t: %1 \n").arg(boolText(info.dualScan));
    text += QStringLiteral("ChartSizeX           \t: %1 \n").arg(numberText(info.chartWidth));
    text += QStringLiteral("DistToFirstField  \t: %1 \n").arg(numberText(info.distanceToFirstField));
    text += QStringLiteral("DistToFirstLineY \t: %1 \n").arg(numberText(info.distanceToFirstLineY));
    text += QStringLiteral("DistToLargeBar    \t: %1 \n").arg(numberText(info.distanceToLargeBar));
    text += QStringLiteral("LargeBarSizeX        \t: %1 \n").arg(numberText(info.largeBarWidth));
    text += QStringLiteral("LargeBarSizeY        \t: %1 \n").arg(numberText(info.largeBarHeight));
    text += QStringLiteral("MarkerDistance        \t: %1 \n").arg(numberText(info.markerDistance));
    text += QStringLiteral("NumberOfColumns       \t: %1 \n").arg(info.numberOfColumns);
    text += QStringLiteral("NumberOfRows          \t: %1 \n").arg(info.numberOfRows);
    text += QStringLiteral("PatchSizeX           \t: %1 \n").arg(numberText(info.patchWidth));
    text += QStringLiteral("PatchSizeY           \t: %1 \n").arg(numberText(info.patchHeight));
    MeasurementViewBase::measurementLog()->info(text);
}

}

// The status control, scene and instructions are created here and handed to the base view. The
// null stands where the hand-held instrument's page passes a calibration widget; this page has
// none.
OstrelMeasurementView::OstrelMeasurementView(MeasurementModel* measurementModel, QWidget* parent)
    : MeasurementViewBase(measurementModel, new OstrelDeviceStatusControl(measurementModel), new PatchGridScene,
                          new OstrelInstructions, nullptr, parent)
{
    ignoreDeliveries = false;
    runFinished = false;
    readerController = nullptr;
    barcodePage = 0;
    // Comes after the fields are set, so that a callback arriving from here on finds them in their
    // starting state.
    followDevice(QuorvaneDevice::kQuvDeviceIdentifierOstrel, this);
    initControls();
    connect(ui.measureBtn, &QPushButton::clicked, this, &OstrelMeasurementView::onMeasureButtonFromInstructions);
}

OstrelMeasurementView::~OstrelMeasurementView() = default;

// Looked up at each call and not kept, and null when there is no such controller, so each caller
// has to test the result.
QuorvaneDevice::OstrelDeviceController* OstrelMeasurementView::controller()
{
    return OstrelPageParts::asReader(
        QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierOstrel));
}

void OstrelMeasurementView::showStatusPicture()
{
    // The constructor created the status control with exactly this type, which is what makes the
    // unchecked cast valid.
    auto* status = static_cast<OstrelDeviceStatusControl*>(statusControl);
    // The OBC workflow has one picture whatever the mode. Otherwise the picture follows the
    // chart's mode, so this has to run after the mode is written, as setMeasurementMode does.
    if (currentWorkflowType() == eWorkflowType::PrinterProfileOBC)
        status->showOBCImage();
    else
        status->showConditionImage(chart().measurementMode);
}

// The mode is kept in the chart, not in the view: 1 is single scan, 2 dual scan, 3 spot and 4 dual
// spot. The reader hears of it later, as the dualScan flag at ChartInserted and as its scan mode
// at ChartPrescanned.
void OstrelMeasurementView::setMeasurementMode(int mode)
{
    chart().measurementMode = mode;
    showStatusPicture();
}

void OstrelMeasurementView::on_barcodeCheckBox_toggled(bool checked)
{
    // The model has the last word: the wish is written and read back, and the box and the status
    // picture show what the model kept.
    model->setUseBarcode(checked);
    const bool used = model->useBarcode();
    // If the model kept another value, setChecked would emit toggled and enter this slot again.
    // The blocker silences the box until the function returns.
    const QSignalBlocker quiet(ui.barcodeCheckBox);
    ui.barcodeCheckBox->setChecked(used);
    static_cast<OstrelDeviceStatusControl*>(statusControl)->showBarcode(used);
}

void OstrelMeasurementView::on_cancelButton_clicked()
{
    // No sheet in the reader yet: the run ends here, the pages read so far stay.
    QuorvaneDevice::OstrelDeviceController* reader = controller();
    if (reader && reader->currentStep() == QuorvaneDevice::ChartInsert) {
        reader->resetStep();
        setMeasuringUi(false);
        showDeviceReady();
        return;
    }
    // From here a stop is only a request: showMeasuringRows and measurementsReceived test
    // stopRequested and cancel at the controller when they next run.
    requestStop();
}

void OstrelMeasurementView::onMeasureButtonFromInstructions()
{
    // The measurement page has to be in front before the run starts, because its messages and its
    // Cancel button are on that page.
    showMeasurementPageInBasicMode();
    on_measureButton_clicked();
}

void OstrelMeasurementView::setMeasuringUi(bool measuring)
{
    setPageButtonsForRun(measuring);
    ui.barcodeCheckBox->setEnabled(!measuring);
    ui.numberOfMeasurementPerPatch->setEnabled(!measuring);
    // For linearization the device panel stays disabled even between runs, in line with showEvent,
    // which fixes that workflow to single scan.
    ui.deviceInfoWidget->setEnabled(!measuring
                                    && currentWorkflowType() != eWorkflowType::PrinterProfileLinearization);
    ui.measureButton->setEnabled(!measuring);
    ui.cancelButton->setEnabled(measuring);
    emit sgMeasurementInProgress(measuring);
}

QString OstrelMeasurementView::decodeError(int responseCode)
{
    // Code 43 has its own wording because the advice depends on the run: with bar code reading on,
    // the operator is sent to the printed code, otherwise to the choice of chart. Other codes get
    // the base class's text.
    if (responseCode != 43)
        return MeasurementViewBase::decodeError(responseCode);
    if (model->useBarcode())
        return tr("Unable to identify the barcode for this chart, please ensure that a barcode is printed on the sheet "
                  "and try again.");
    return tr("Unable to read the chart. Please make sure the target matches the specified test chart and try again.");
}

// Runs in the constructor and again at each showEvent, since the workflow may be another one by
// then: PrinterProfileEasy hides the bar code controls, other workflows show them.
void OstrelMeasurementView::initControls()
{
    ui.singleScan->setText(tr("Single scan (M2)"));
    ui.dualScan->setText(tr("Dual scan (M0,M1,M2 and OBC)"));
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.dualSpotMode), static_cast<QWidget*>(ui.calibrateButton),
          static_cast<QWidget*>(ui.lblLowResolutionTestChart), static_cast<QWidget*>(ui.lowResolutionTestChartCheckBox),
          static_cast<QWidget*>(ui.lblMpp), static_cast<QWidget*>(ui.numberOfMeasurementPerPatch),
          static_cast<QWidget*>(ui.averagingButton), static_cast<QWidget*>(ui._averageMeasurementLineFrame)})
        widget->hide();
    const bool barcode = currentWorkflowType() != eWorkflowType::PrinterProfileEasy;
    ui.lblBarcode->setVisible(barcode);
    ui.barcodeCheckBox->setVisible(barcode);
    scene->setSelectionMode(PatchGridScene::DoubleRow);
}

void OstrelMeasurementView::showEvent(QShowEvent* event)
{
    // The closing message of a run speaks of its readings: a chart without
    // any (a later workflow's) is greeted afresh once the reader reports.
    if (runFinished && !chart().hasAnyMeasurement()) {
        runFinished = false;
        ui._messageLabel->clear();
    }
    MeasurementViewBase::showEvent(event);
    initControls();
    const eWorkflowType type = currentWorkflowType();
    ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    const bool japanColor = type == eWorkflowType::PrinterQA && reference && reference->isJapanColorWedge(true);
    int mode = chart().measurementMode;
    // A Japan Color wedge and the OBC workflow leave dual scan as the only choice, so mode becomes
    // 2 whatever the chart held before.
    if (japanColor || type == eWorkflowType::PrinterProfileOBC) {
        ui.singleScan->hide();
        ui.dualScan->setVisible(supportsDualScan());
        ui.dualScan->setEnabled(japanColor);
        ui.dualScan->setChecked(true);
        mode = 2;
    } else if (type == eWorkflowType::PrinterProfileLinearization) {
        ui.dualScan->hide();
        ui.singleScan->show();
        ui.singleScan->setChecked(true);
        ui.singleScan->setEnabled(false);
        mode = 1;
    } else {
        for (QRadioButton* button : {ui.dualScan, ui.singleScan}) {
            button->show();
            button->setEnabled(true);
        }
        (mode == 1 ? ui.singleScan : ui.dualScan)->setChecked(true);
    }
    ui.spotMode->hide();
    // Called after the branches so that chart, button and picture agree. Checking a button is not
    // enough, because the mode slots react to clicks and setChecked emits none.
    setMeasurementMode(mode);

    QuorvaneDevice::OstrelDeviceController* reader = controller();
    if (!reader) {
        ui.measureButton->setEnabled(false);
        ui.cancelButton->setEnabled(false);
        return;
    }
    // initControls has just written the label that lists M1. It is corrected here for a reader
    // without that illumination.
    ui.dualScan->setText(reader->hasM1Illumination() ? tr("Dual scan (M0,M1,M2 and OBC)")
                                                     : tr("Dual scan (M0,M2 and OBC)"));
    if (type == eWorkflowType::PrinterProfileEasy)
        model->setUseBarcode(false);
    // The buttons are set only while the reader is idle or absent. In any other step they stay as
    // the run left them, so showing the page again does not take Cancel away in the middle of a
    // sheet.
    if (reader->currentStep() == QuorvaneDevice::NoDevice || reader->currentStep() == QuorvaneDevice::Ready) {
        ui.measureButton->setEnabled(deviceReady);
        ui.cancelButton->setEnabled(false);
    }
}

void OstrelMeasurementView::onUpdateView()
{
    MeasurementViewBase::onUpdateView();
    // The slot is called with the model's own value, which brings the box and the status picture
    // in line with the model.
    on_barcodeCheckBox_toggled(model->useBarcode());
    (chart().measurementMode == 1 ? ui.singleScan : ui.dualScan)->setChecked(true);
    showStatusPicture();
}

void OstrelMeasurementView::on_measureButton_clicked()
{
    QuorvaneDevice::OstrelDeviceController* reader = controller();
    if (!reader) {
        ui._messageLabel->setText(tr("Error initializing device. Please restart"));
        return;
    }
    // Asked before the reader is touched, so a refused sheet leaves the controller's step and the
    // buttons as they were.
    if (refuseOtherSheet())
        return;
    // The sheet of the page shown goes in, also a page read before.
    reader->askOperator(currentPage - 1);
    // A controller still standing at the last run's Error or ChartMeasured step gets an update of
    // its own, ahead of the one that begins the new run.
    if (reader->currentStep() == QuorvaneDevice::Error || reader->currentStep() == QuorvaneDevice::ChartMeasured)
        reader->update();
    MeasurementViewBase::on_measureButton_clicked();
    leavePatchViewer();
    scene->setSelectionMode(PatchGridScene::DoubleRow);
    scene->selectFirst();
    ui._messageLabel->setText(tr("Analyzing test chart...."));
    setMeasuringUi(true);
    // Cleared before the closing update, which may report steps at once: with a stop left over
    // from an earlier run, showMeasuringRows would cancel this one at its first rows.
    stopRequested = false;
    reader->update();
}

// Where a step needs a command, its case sends it: ChartInserted passes the chart's attributes,
// ChartPrescan starts the prescan, ChartPrescanned sets the mode and MeasureScan reads a pair of
// rows. The answers come back through prescanFinished, modeChanged and measurementsReceived. For a
// controller of another kind reader is null; messages and buttons still change, but no command
// goes out.
void OstrelMeasurementView::stepChanged(QuorvaneDevice::DeviceController* device,
                                        QuorvaneDevice::DeviceControllerStep step)
{
    QuorvaneDevice::OstrelDeviceController* reader = OstrelPageParts::asReader(device);
    switch (step) {
    case QuorvaneDevice::NoDevice:
        showPageForDeviceLost();
        statusControl->showDeviceNotFound();
        scene->clearSelection();
        deviceReady = false;
        // Cleared so that the ready prompt appears when a device returns. setMeasuringUi(false) is
        // not used here because it would enable Measure with no device to start.
        runFinished = false;
        ui.cancelButton->setEnabled(false);
        ui.measureButton->setEnabled(false);
        emit sgMeasurementInProgress(false);
        break;
    case QuorvaneDevice::Ready:
        showDeviceReady();
        break;
    case QuorvaneDevice::MeasureScan:
        if (reader)
            showMeasuringRows(reader);
        setDoubleClick(false);
        break;
    case QuorvaneDevice::ChartPrescan:
        ui._messageLabel->setText(tr("Analyzing test chart...."));
        if (reader) {
            reader->prescan();
            setDoubleClick(false);
        }
        break;
    case QuorvaneDevice::ChartInsert:
        ui._messageLabel->setText(tr("Please insert test chart paper in device to start measurement"));
        break;
    case QuorvaneDevice::ChartInserted:
        if (reader)
            reader->setChartAttributes(chartReaderChartInfo());
        break;
    case QuorvaneDevice::ChartPrescanned:
        // Only mode 2 asks for the dual scan, and any other value reads singly. The answer arrives
        // in modeChanged, whose update takes the controller on.
        if (reader)
            reader->setMode(chart().measurementMode == 2 ? QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual
                                                         : QuorvaneDevice::kQuvDeviceModeScanningReflectance);
        break;
    case QuorvaneDevice::ChartCancelled:
        if (reader)
            returnToReadyAfterStop(reader);
        setDoubleClick(true);
        break;
    case QuorvaneDevice::ChartMeasured:
        finishPage();
        setDoubleClick(true);
        break;
    default:
        setDoubleClick(true);
        break;
    }
}

void OstrelMeasurementView::showDeviceReady()
{
    showStatusPicture();
    showPageForDeviceReady(true);
    if (QuorvaneDevice::OstrelDeviceController* reader = controller())
        statusControl->showDeviceFound(reader);
    // After a finished or failed run the message on screen survives this one Ready. The flag is
    // then cleared below, so the next Ready shows the prompt again.
    if (!runFinished)
        ui._messageLabel->setText(tr("Please press \"Measure\" to begin measuring"));
    deviceReady = true;
    runFinished = false;
    ui.cancelButton->setEnabled(false);
    ui.measureButton->setEnabled(true);
}

QuorvaneDevice::OstrelChartAttributes OstrelMeasurementView::chartReaderChartInfo()
{
    QuorvaneDevice::OstrelChartAttributes record;
    record.dualScan = chart().measurementMode == 2;
    record.barcodeChart = model->useBarcode();
    ChartReaderChartInfo geometry;
    // With bar code reading on, the sheet may belong to another chart than the loaded one, so the
    // loaded chart's geometry is not given to the reader.
    if (!record.barcodeChart && model->chartReaderChartInfo(geometry)) {
        record.numberOfRows = geometry.numberOfRows;
        record.numberOfColumns = geometry.numberOfColumns;
        record.chartWidth = geometry.chartSizeX;
        record.largeBarWidth = geometry.barSizeX;
        record.largeBarHeight = geometry.barSizeY;
        record.distanceToLargeBar = geometry.distancePaperEdgeToBar;
        record.distanceToFirstLineY = geometry.distBarToFirstLine;
        record.markerDistance = geometry.markersDistance;
        record.patchWidth = geometry.patchSizeX;
        record.patchHeight = geometry.patchSizeY;
        record.distanceToFirstField = geometry.markerPatchDistance;
        OstrelPageParts::logChartReaderChartInfo(record);
        return record;
    }
    MeasurementViewBase::measurementLog()->error(LOG_LOCATION, QStringLiteral("Unable to get Ostrel testchart info."));
    return record;
}

// Settles which chart the sheet belongs to before its rows are scanned. Without bar code reading
// the loaded chart stands and the controller moves on. Otherwise the text is split at its first
// blank: "2 Gloss Target" gives page 2 of the chart "Gloss Target". A text without a blank serves
// as both: "17" gives chart "17" and page 17, "Target" gives chart "Target" and page 0.
void OstrelMeasurementView::prescanFinished(QuorvaneDevice::DeviceController* device)
{
    chartName.clear();
    QuorvaneDevice::OstrelDeviceController* reader = OstrelPageParts::asReader(device);
    if (!model->useBarcode() || !reader) {
        device->update();
        return;
    }
    // Kept in a field because loadChartReference needs it to cancel or continue the run, also when
    // it is reached through the file dialog.
    readerController = reader;
    const QString text = QString::fromUtf8(reader->barcodeText().c_str());
    const int blank = text.indexOf(QLatin1Char(' '));
    bool isNumber = false;
    if (blank < 0) {
        chartName = text;
        barcodePage = text.toInt(&isNumber, 10);
    } else {
        barcodePage = text.left(blank).toInt(&isNumber, 10);
        chartName = text.mid(blank + 1);
    }
    // Zero stands for no page, and loadChartReference then leaves the shown page alone.
    if (!isNumber)
        barcodePage = 0;
    if (model->findTestChartForBarcode(chartName).exists()) {
        loadChartReference(chartName);
        return;
    }
    failRun(OstrelPageParts::fileNotFound(chartName));
    QMessageBox box(QMessageBox::Warning, EditionFacts::instance()->applicationName(),
                    tr("The reference file for the test chart %1 could not be found in the test chart folder.")
                        .arg(chartName),
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    box.setInformativeText(tr("Press 'OK' to locate the reference file in your file system.")
                           + tr(" Without the corresponding reference file the measurement of this test chart is not "
                                "possible."));
    if (box.exec() == QMessageBox::Ok)
        tryToLoadChart();
}

bool OstrelMeasurementView::tryToLoadChart()
{
    const QString folder = WorkspaceUtilities::testChartsFolderFor(WorkflowModel::getWorkflowType(),
                                                                   WorkflowModel::getColorSpace());
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Find Reference"), folder,
                                                        tr("Test Chart Reference Files (*%1)").arg(QStringLiteral(".txf")));
    // A dismissed dialog returns an empty string. The empty QFileInfo makes loadChartReference
    // search by name once more, and if the file is still missing the measurement is cancelled
    // there.
    return loadChartReference(chartName, chosen.isEmpty() ? QFileInfo() : QFileInfo(chosen));
}

// Ends a run with a message that outlasts it: runFinished stops returnToReadyAfterStop and the
// next showDeviceReady from writing the ready prompt over it.
void OstrelMeasurementView::failRun(const QString& message)
{
    ui._messageLabel->setText(message);
    runFinished = true;
    setMeasuringUi(false);
}

// Finds the file, loads it if needed, turns to the sheet's page, compares the layouts and only
// then lets the controller go on. Every return of false has first cancelled the measurement, when
// there is a controller, and shown the reason.
bool OstrelMeasurementView::loadChartReference(const QString& name, const QFileInfo& chosen)
{
    const QFileInfo file = chosen.filePath().isEmpty() ? model->findTestChartForBarcode(name) : chosen;
    if (!file.exists()) {
        if (readerController)
            readerController->cancelMeasurement();
        failRun(OstrelPageParts::fileNotFound(chartName));
        return false;
    }
    // A chart with this title is already loaded and is not loaded again, so the pages read from it
    // so far are not replaced.
    if (!model->hasChartTitle(file.completeBaseName())) {
        const int mode = chart().measurementMode;
        if (!model->loadTestChartFile(file)) {
            if (readerController)
                readerController->cancelMeasurement();
            failRun(OstrelPageParts::chartNotLoaded(name));
            return false;
        }
        // The loaded file may bring a mode of its own. The mode chosen before the load is put back
        // together with its button, so a change of chart does not change how the sheet is scanned.
        if (chart().measurementMode != mode) {
            QRadioButton* button =
                mode == 1 ? ui.singleScan : mode == 3 ? ui.spotMode : mode == 4 ? ui.dualSpotMode : ui.dualScan;
            button->setChecked(true);
            setMeasurementMode(mode);
        }
    }
    // Pages count from one here. Zero, or a number beyond the chart's last page, leaves the
    // current page as it is.
    if (barcodePage >= 1 && barcodePage <= chart().numberOfPages()) {
        setCurrentPage(barcodePage);
        setMeasuringUi(true);
        ui.deviceInfoWidget->setEnabled(false);
    }
    // Compared after the load, because chart() now is the chart the sheet has to fit, and before
    // the update, because the next step may already scan rows.
    if (readerController
        && !OstrelPageParts::chartHoldsSheetLayout(chart().patchesRef(), readerController->chartAttributes())) {
        readerController->cancelMeasurement();
        failRun(OstrelPageParts::chartNotLoaded(name));
        return false;
    }
    if (readerController)
        readerController->update();
    return true;
}

void OstrelMeasurementView::showMeasuringMessage()
{
    // The marker covers a pair of rows and currentRow is the first of them: at row 5 of page 2 the
    // text names rows 5 and 6 on page 2.
    ui._messageLabel->setText(tr("Measuring rows %1 and %2 on page %3")
                                  .arg(scene->currentRow())
                                  .arg(scene->currentRow() + 1)
                                  .arg(currentPage));
}

void OstrelMeasurementView::showMeasuringRows(QuorvaneDevice::OstrelDeviceController* reader)
{
    showMeasuringMessage();
    ui.cancelButton->setEnabled(true);
    ui.measureButton->setEnabled(false);
    // A new scan ends the refusal of deliveries that a stop had left in force in
    // measurementsReceived.
    ignoreDeliveries = false;
    // A stop asked for between two scans is carried out here in place of the next scan. The flag
    // is cleared so that it cancels once.
    if (stopRequested) {
        reader->cancelMeasurement();
        stopRequested = false;
        return;
    }
    reader->measure();
}

void OstrelMeasurementView::measurementsReceived(QuorvaneDevice::DeviceController* device,
                                                 const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    QuorvaneDevice::OstrelDeviceController* reader = OstrelPageParts::asReader(device);
    // After a stop, readings still on their way belong to the cancelled pass and are dropped until
    // the next MeasureScan step.
    if (!reader || ignoreDeliveries)
        return;
    resetMeasurementCalibration();
    if (stopRequested) {
        reader->cancelMeasurement();
        stopRequested = false;
        ignoreDeliveries = true;
        scene->selectFirst();
        return;
    }
    const bool dualPass = processMeasurementsReceived(measurements);
    // The readings are labelled with the model that took them, when it reads the chart's layout.
    const int measuredBy = chartReaderModel(reader->hasM1Illumination(), reader->isXl());
    if (chartDeviceCode(measuredBy) == chartDeviceCode(chart().measurementDevice()))
        chart().setMeasurementDevice(measuredBy);
    // The rows of a dual scan arrive once per condition. A delivery with M1 or M2 values leaves
    // the marker where it is, while an M0 delivery goes on to refreshPatchView. In a single scan
    // dualPass stays false, so each delivery moves on.
    if (dualPass) {
        bool isNumber = false;
        const int serial = QString::fromStdString(reader->serialNumber()).toInt(&isNumber, 10);
        chart().setMeasurementDeviceSerialNumber(isNumber ? serial : 0);
        return;
    }
    const unsigned finishedBefore = finishedPages;
    refreshPatchView();
    // Moving the marker lets the instrument's events run: the page may have
    // been finished meanwhile (and the next one shown), and its final message stays.
    if (finishedPages == finishedBefore && scene->hasSelection())
        showMeasuringMessage();
}

bool OstrelMeasurementView::processMeasurementsReceived(const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    const bool dualScan = chart().measurementMode == 2;
    bool dualPass = false;
    for (const QuorvaneDevice::Measurement& reading : measurements) {
        const QuorvaneDevice::MeasurementRep& representation = reading.representationAtIndex(0);
        Quvx::Patch* patch = currentPagePatch(representation);
        // A reading that has no patch on the current page is skipped, and the rest of the delivery
        // is still stored.
        if (!patch)
            continue;
        const std::string illumination = representation.attributeForKey(QuorvaneDevice::kQuvDeviceAttributeIllumination);
        eIlluminationMode condition = ILLUMINATION_NONE;
        if (illumination == QuorvaneDevice::kQuvDeviceIlluminationM0)
            condition = ILLUMINATION_M0;
        else if (illumination == QuorvaneDevice::kQuvDeviceIlluminationM1)
            condition = ILLUMINATION_M1;
        else if (illumination == QuorvaneDevice::kQuvDeviceIlluminationM2)
            condition = ILLUMINATION_M2;
        else
            throw Exception(QStringLiteral("Ostrel: unsupported illumination mode."));
        // The condition has to be settled before the value is made, as it is the value's label in
        // the patch. An unknown illumination throws before this point, and readings stored earlier
        // in the same delivery stay.
        auto* value = new Quvx::MeasuredColorValue(condition, nullptr);
        value->addColorValues(reading);
        patch->addMeasuredColor(value);
        if (dualScan && condition != ILLUMINATION_M0)
            dualPass = true;
    }
    return dualPass;
}

void OstrelMeasurementView::finishPage()
{
    // Raised first, because measurementsReceived compares it before and after moving the marker to
    // learn whether the page ended meanwhile.
    ++finishedPages;
    if (currentPage < chart().numberOfPages()) {
        ui._messageLabel->setText(
            tr("Please insert page %1 into device and press \"Measure\" to continue...").arg(currentPage + 1));
        on__pageForwardButton_clicked();
    } else {
        model->finalizeMeasurement(false);
        const int condition = chart().selectedMeasurementCondition();
        // A condition of -1 skips the check and counts as good. A custom condition is verified by
        // its M0 values, any other by its own.
        const bool good = condition == -1
                          || verifyMeasurements(condition == ILLUMINATION_CUSTOM ? ILLUMINATION_M0
                                                                                : static_cast<eIlluminationMode>(condition));
        if (QuorvaneDevice::OstrelDeviceController* reader = controller())
            statusControl->showDeviceFound(reader);
        showMeasurementFinished(good);
        // Set before the box below opens: its event loop can deliver the reader's Ready step, and
        // showDeviceReady would then replace the closing message.
        runFinished = true;
        if (chart().measurementMode == 2 && currentWorkflowType() == eWorkflowType::PrinterProfileOBC
            && !model->isOpticalBrightenerPresent()) {
            QMessageBox box(QMessageBox::Information, tr("No optical brighteners detected"),
                            tr("OBC is not necessary for this paper."), QMessageBox::Ok, QApplication::activeWindow());
            box.exec();
        }
    }
    setMeasuringUi(false);
}

void OstrelMeasurementView::returnToReadyAfterStop(QuorvaneDevice::OstrelDeviceController* reader)
{
    // A run called off with a failure keeps its message.
    if (!runFinished)
        ui._messageLabel->setText(tr("Please press \"Measure\" to begin measuring"));
    // The readings of the broken pass go and the buttons are freed before the update, which may
    // report Ready at once.
    dropReadingsOfPass();
    setMeasuringUi(false);
    reader->update();
    onUpdateView();
}

void OstrelMeasurementView::modeChanged(QuorvaneDevice::DeviceController* device, const std::string&)
{
    // Answers the setMode call made at ChartPrescanned: the update takes the controller to its
    // next step.
    if (OstrelPageParts::asReader(device))
        device->update();
}

void OstrelMeasurementView::deviceError(QuorvaneDevice::DeviceController* device, int errorCode)
{
    if (!OstrelPageParts::asReader(device))
        return;
    // Code 0 says nothing that could be decoded, so it gets a general text.
    ui._messageLabel->setText(errorCode == 0 ? tr("Internal device error. Could not measure selected row")
                                             : decodeError(errorCode));
    runFinished = true;
    setMeasuringUi(false);
}
