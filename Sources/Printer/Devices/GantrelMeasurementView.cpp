/*
 * Runs the measure page for the Gantrel table, from placing the chart to the last page's check,
 * for two generations of the instrument. The table drives the flow: its controller reports steps
 * to stepChanged, which answers with a command or a prompt and often calls update so that the
 * table goes on. Rows arrive separately in measurementsReceived, are stored in the patches and
 * compared with the chart's target colours. Both paths share the flags droppingRows,
 * stopRequested, colorQuestionOpen and runDiscarded, which on_measureButton_clicked, stopRun and
 * returnToReady must keep in step. The second-generation class adds the dual modes and replaces
 * the mode handling.
 */
#include "GantrelMeasurementView.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorValue.h"
#include "DeviceConstants.h"
#include "EditionFacts.h"
#include "GantrelDeviceController.h"
#include "GantrelDeviceStatusControl.h"
#include "GantrelPatchGridScene.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColor.h"
#include "MeasuredColorValue.h"
#include "MeasurementModel.h"
#include "QuartzelSDKWrapper.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "VexaPictureWidgets.h"
#include "WorkFlow.h"
#include "QuvShrinkWidget.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace GantrelPageParts {

// Gives null for a null pointer as well as for a controller of another instrument, so callers need
// just one test.
QuorvaneDevice::GantrelDeviceController* asTable(QuorvaneDevice::DeviceController* controller)
{
    return dynamic_cast<QuorvaneDevice::GantrelDeviceController*>(controller);
}

// True while the user is placing the crosshair on one of the three corner patches.
// on_cancelButton_clicked needs to tell this phase from a running scan.
bool waitsForCorner(QuorvaneDevice::DeviceControllerStep step)
{
    return step == QuorvaneDevice::TableSetPosition1 || step == QuorvaneDevice::TableSetPosition2
        || step == QuorvaneDevice::TableSetPosition3;
}

}

GantrelMeasurementView::GantrelMeasurementView(MeasurementModel* measurementModel, QWidget* parent)
    : MeasurementViewBase(measurementModel, new GantrelDeviceStatusControl, new GantrelPatchGridScene,
                          new GantrelInstructions, nullptr, parent)
{
    colorDifferenceWarned = false;
    followDevice(QuorvaneDevice::kQuvDeviceIdentifierGantrel, this);
    // The qualified name makes it plain that this class's controls are set up here, also while a
    // GantrelGen2MeasurementView is being built, whose own part does not exist yet.
    GantrelMeasurementView::initControls();
    connect(ui.measureBtn, &QPushButton::clicked, this, &GantrelMeasurementView::onMeasureButtonFromInstructions);
}

GantrelMeasurementView::~GantrelMeasurementView() = default;

QuorvaneDevice::GantrelDeviceController* GantrelMeasurementView::controller()
{
    return GantrelPageParts::asTable(
        QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierGantrel));
}

// Device choice 2 turns away a table of the new hardware revision; with other choices each Gantrel
// table is accepted. The table must not be null.
bool GantrelMeasurementView::servesTable(QuorvaneDevice::GantrelDeviceController* table)
{
    return chart().measurementDevice() != 2 || !table->isNewHardwareRevision();
}

// The filter for the calibration, mode, attribute and error callbacks: null means another
// instrument or a table that the chosen device rules out, and the callback then does nothing.
QuorvaneDevice::GantrelDeviceController* GantrelMeasurementView::servedTable(QuorvaneDevice::DeviceController* device)
{
    QuorvaneDevice::GantrelDeviceController* table = GantrelPageParts::asTable(device);
    return table && servesTable(table) ? table : nullptr;
}

GantrelPatchGridScene* GantrelMeasurementView::gantrelScene() const
{
    // The static cast holds because the constructor hands a GantrelPatchGridScene to the base
    // class. A derived view that passed another scene would break it.
    return static_cast<GantrelPatchGridScene*>(scene);
}

void GantrelMeasurementView::on_lowResolutionTestChartCheckBox_toggled(bool checked)
{
    chart().lowTestChartResolution = checked;
}

void GantrelMeasurementView::on_numberOfMeasurementPerPatch_dataChanged(float value)
{
    chart().measurementPerPatch = int(value);
}

// The page has to be switched before the run starts, since on_measureButton_clicked writes its
// messages and button states to the measurement page. From there both buttons share one path.
void GantrelMeasurementView::onMeasureButtonFromInstructions()
{
    showMeasurementPageInBasicMode();
    on_measureButton_clicked();
}

// Reads the label when the timer fires, not when the error came in, so the box shows whatever text
// stands there by then. deviceError starts it after 30 ms.
void GantrelMeasurementView::onShowErrorDialog()
{
    WorkFlow::showInformationMessage(ui._messageLabel->text());
}

void GantrelMeasurementView::on_cancelButton_clicked()
{
    // While the table waits for the corners, nothing runs that could stop by itself.
    QuorvaneDevice::GantrelDeviceController* table = controller();
    // In the corner phase the position is accepted to bring the table out of waiting, the helpers
    // are removed and the page goes straight back to ready. In other steps, or without a table,
    // the request goes to requestStop.
    if (table && GantrelPageParts::waitsForCorner(table->currentStep())) {
        table->acceptChartPosition();
        gantrelScene()->hidePositionHelpers();
        returnToReady(table);
        return;
    }
    requestStop();
}

// Switches the page between running and idle. Measure and Cancel are opposites here, and the
// resolution and averaging settings are locked during a run because stepChanged hands them to the
// table when it locates the chart.
void GantrelMeasurementView::setMeasuringUi(bool measuring)
{
    setPageButtonsForRun(measuring);
    ui.lowResolutionTestChartCheckBox->setEnabled(!measuring);
    ui.numberOfMeasurementPerPatch->setEnabled(!measuring);
    ui.measureButton->setEnabled(!measuring);
    ui.cancelButton->setEnabled(measuring);
    emit sgMeasurementInProgress(measuring);
}

// Device choice 4 and the easy profile workflow leave the user no choice of mode, so initControls
// hides the mode buttons for them.
bool GantrelMeasurementView::modesChoosable() const
{
    return chart().measurementDevice() != 4 && currentWorkflowType() != eWorkflowType::PrinterProfileEasy;
}

// Keeps the readings per patch in line with the mode: scanning sets 0, spot raises it to at least
// 1. A stored 3 stays 3 in spot mode, becomes 0 on a change to scanning and comes back as 1, so
// the earlier value is lost. Low resolution is offered for scanning only, and not in the easy
// profile workflow.
void GantrelMeasurementView::applySpotControls(bool spot)
{
    if (spot) {
        chart().measurementPerPatch = qMax(1, chart().measurementPerPatch);
    } else {
        chart().measurementPerPatch = 0;
    }
    const bool lowResolution = !spot && currentWorkflowType() != eWorkflowType::PrinterProfileEasy;
    ui.lblLowResolutionTestChart->setVisible(lowResolution);
    ui.lowResolutionTestChartCheckBox->setVisible(lowResolution);
    setAveragingVisible(spot);
}

// Mode 4 is ignored and leaves both the chart and the controls as they were; the second-generation
// class overrides this to accept it. Mode 3 is the spot mode, other values are treated as
// scanning.
void GantrelMeasurementView::setMeasurementMode(int mode)
{
    if (mode == 4)
        return;
    applySpotControls(mode == 3);
    chart().measurementMode = mode;
}

void GantrelMeasurementView::setAveragingVisible(bool visible)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui.averagingButtonWidget), static_cast<QWidget*>(ui.averagingButton),
                            static_cast<QWidget*>(ui._averageMeasurementLineFrame)})
        widget->setVisible(visible);
}

// The part of the set-up that both generations use. The limits 1 to 5 are set before the value, so
// that the slider already has its range when it receives the chart's number.
void GantrelMeasurementView::initCommonControls()
{
    ui.calibrateButton->hide();
    setAveragingVisible(modesChoosable() && measurementModeChoice() == 3);
    ui.lblLowResolutionTestChart->show();
    ui.lowResolutionTestChartCheckBox->show();
    ui.lblBarcode->hide();
    ui.barcodeCheckBox->hide();
    ui.numberOfMeasurementPerPatch->setLowerLimit(1);
    ui.numberOfMeasurementPerPatch->setUpperLimit(5);
    ui.numberOfMeasurementPerPatch->setData(chart().measurementPerPatch);
}

void GantrelMeasurementView::initControls()
{
    initCommonControls();
    const bool choosable = modesChoosable();
    ui.spotMode->setVisible(choosable);
    ui.singleScan->setVisible(choosable);
    ui.lblMeasurementMode->setVisible(choosable);
    ui.dualSpotMode->hide();
    ui.dualScan->hide();
}

void GantrelMeasurementView::configureModes(QuorvaneDevice::GantrelDeviceController* table)
{
    statusControl->showDeviceFound(table);
    labelModesByIllumination(table);
}

// The illumination is asked for only when the table is connected; without a connection the labels
// fall back to M0.
void GantrelMeasurementView::labelModesByIllumination(QuorvaneDevice::GantrelDeviceController* table)
{
    const bool m2 = table->isConnected() && table->isM2Illumination();
    ui.spotMode->setText(m2 ? tr("Spot (M2)") : tr("Spot (M0)"));
    ui.singleScan->setText(m2 ? tr("Single scan (M2)") : tr("Single scan (M0)"));
}

void GantrelMeasurementView::onUpdateView()
{
    MeasurementViewBase::onUpdateView();
    // With device choice 4 the mode buttons are left alone and one reading per patch is set.
    // Otherwise the chart's stored mode is put back on the buttons and applied.
    if (chart().measurementDevice() == 4) {
        chart().measurementPerPatch = 1;
    } else {
        const int mode = chart().measurementMode;
        modeButton(mode)->setChecked(true);
        setMeasurementMode(mode);
    }
    // Comes after setMeasurementMode, which may have changed the number of readings per patch;
    // read earlier, the slider could show the value of the previous mode.
    ui.numberOfMeasurementPerPatch->setData(chart().measurementPerPatch);
    ui.lowResolutionTestChartCheckBox->setChecked(chart().lowTestChartResolution);
}

// Modes 2 and 3 have their own buttons; each other number, 1 included, gives the single scan, so
// the result is a usable button even for an unknown mode.
QRadioButton* GantrelMeasurementView::modeButton(int mode)
{
    return mode == 2 ? ui.dualScan : mode == 3 ? ui.spotMode : ui.singleScan;
}

void GantrelMeasurementView::showEvent(QShowEvent* event)
{
    MeasurementViewBase::showEvent(event);
    // Must run before the special cases below: it shows the mode buttons again where they are
    // choosable, and the colour wedge case then hides the spot button.
    initControls();
    QuorvaneDevice::GantrelDeviceController* table = controller();
    if (table) {
        // The easy profile workflow fixes the settings: full resolution and single scan. The
        // recognition can be set only on a connected table, hence the extra test.
        if (currentWorkflowType() == eWorkflowType::PrinterProfileEasy) {
            chart().lowTestChartResolution = false;
            ui.singleScan->setChecked(true);
            setMeasurementMode(1);
            if (table->isConnected())
                table->setRecognition(QuorvaneDevice::kQuvDeviceVexaRecognitionBasic);
        }
        // The buttons are set only while the table is idle. In other steps a run may be going on,
        // and showing the page again must not enable Measure in the middle of it.
        if (table->currentStep() == QuorvaneDevice::NoDevice || table->currentStep() == QuorvaneDevice::Ready) {
            ui.measureButton->setEnabled(deviceReady);
            ui.cancelButton->setEnabled(false);
        }
    } else {
        ui.measureButton->setEnabled(false);
        ui.cancelButton->setEnabled(false);
    }
    ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    // A Japan Color wedge is measured by single scan only, so the spot button goes and mode 1 is
    // stored even if the chart had another mode.
    if (currentWorkflowType() == eWorkflowType::PrinterQA && reference && reference->isJapanColorWedge(true)) {
        ui.spotMode->hide();
        ui.singleScan->setChecked(true);
        setMeasurementMode(1);
    }
    if (table && table->currentStep() != QuorvaneDevice::NoDevice && servesTable(table)) {
        configureModes(table);
    } else {
        statusControl->showDeviceNotFound();
        // A table is there but does not fit the chosen device: it is shown as not found, and
        // Measure is switched off although deviceReady may have enabled it above.
        if (table && !servesTable(table))
            ui.measureButton->setEnabled(false);
    }
}

void GantrelMeasurementView::on_measureButton_clicked()
{
    QuorvaneDevice::GantrelDeviceController* table = controller();
    if (!table) {
        ui._messageLabel->setText(tr("Error initializing device. Please restart."));
        return;
    }
    if (refuseOtherSheet())
        return;
    // A table still standing at an error or at the end of the previous page is moved on first; the
    // update at the end of this method then starts the new run.
    if (table->currentStep() == QuorvaneDevice::Error || table->currentStep() == QuorvaneDevice::TableMeasured)
        table->update();
    MeasurementViewBase::on_measureButton_clicked();
    ui._messageLabel->setText(tr("Initializing device. Please wait..."));
    // Everything is locked, Cancel too, while the device initialises. The corner steps enable
    // Cancel again, as from then on there is something to cancel.
    for (QWidget* widget : {static_cast<QWidget*>(ui._pageForwardButton), static_cast<QWidget*>(ui._pageBackButton),
                            static_cast<QWidget*>(ui.lowResolutionTestChartCheckBox),
                            static_cast<QWidget*>(ui.numberOfMeasurementPerPatch),
                            static_cast<QWidget*>(ui.measureButton), static_cast<QWidget*>(ui.cancelButton)})
        widget->setEnabled(false);
    emit sgMeasurementInProgress(true);
    // The flags left by the last run are cleared before the closing update, since the steps and
    // rows that follow read them. A droppingRows still set would throw away the new rows, and a
    // runDiscarded still set would keep the old message in readyText.
    stopRequested = false;
    droppingRows = false;
    runDiscarded = false;
    leavePatchViewer();
    scene->setSelectionMode(PatchGridScene::Row);
    scene->clearSelection();
    table->update();
}

// The state machine of the page. Each case either waits for the user or gives the table its next
// command, and where the table has to go on by itself the case ends with update. Leaving out such
// an update would leave the run standing at that step.
void GantrelMeasurementView::stepChanged(QuorvaneDevice::DeviceController* device,
                                         QuorvaneDevice::DeviceControllerStep step)
{
    QuorvaneDevice::GantrelDeviceController* table = GantrelPageParts::asTable(device);
    if (!table)
        return;
    // Another table than the chosen one counts as none.
    if (!servesTable(table))
        step = QuorvaneDevice::NoDevice;
    switch (step) {
    case QuorvaneDevice::NoDevice:
        showDeviceNotConnected();
        break;
    // Reached for a table that waits for a run. The text comes from readyText, so a note about a
    // discarded run is not overwritten by the plain prompt.
    case QuorvaneDevice::Ready:
        showDeviceReady();
        break;
    case QuorvaneDevice::Calibrate:
        table->calibrate();
        break;
    case QuorvaneDevice::MeasureScan:
        checkCorners(table);
        break;
    case QuorvaneDevice::Error:
        statusControl->showDeviceFound(table);
        setDoubleClick(true);
        break;
    // The corners are recorded in spot mode; the change to scanning follows at TablePositionsSet,
    // when the positions are known.
    case QuorvaneDevice::TableWrongMode:
        table->setMode(QuorvaneDevice::kQuvDeviceModeSpotReflectance);
        setDoubleClick(false);
        table->update();
        break;
    case QuorvaneDevice::TableSetPosition1:
        gantrelScene()->showPosition1();
        ui.cancelButton->setEnabled(true);
        ui._messageLabel->setText(
            tr("Set position 1: Move the arm of the Gantrel and place the crosshair over the center of the patch "
               "located at the TOP LEFT of the test chart. To record the patch position, click the measurement button "
               "on the zyl."));
        break;
    case QuorvaneDevice::TableSetPosition2:
        gantrelScene()->showPosition2();
        ui.cancelButton->setEnabled(true);
        ui._messageLabel->setText(
            tr("Set position 2: Move the arm of the Gantrel and place the crosshair over the center of the patch "
               "located at the BOTTOM LEFT of the test chart. To record the patch position, click the measurement "
               "button on the zyl."));
        break;
    case QuorvaneDevice::TableSetPosition3:
        gantrelScene()->showPosition3();
        ui.cancelButton->setEnabled(true);
        ui._messageLabel->setText(
            tr("Set position 3: Move the arm of the Gantrel and place the crosshair over the center of the patch "
               "located at the BOTTOM RIGHT of the test chart. To record the patch position, click the measurement "
               "button on the zyl."));
        break;
    // Rows and columns are those of the current page, not of the whole chart, so a last page with
    // fewer rows is located with its own size.
    case QuorvaneDevice::TableLocateChart:
        table->setChartLayout(chart().rowsOnPage(currentPage), chart().columnsOnPage(currentPage),
                              chart().lowTestChartResolution, chart().measurementPerPatch, 0);
        break;
    case QuorvaneDevice::TablePositionsSet:
        table->setMode(QuorvaneDevice::kQuvDeviceModeScanningReflectance);
        setDoubleClick(false);
        table->update();
        break;
    // The run ends here without a finished page. returnToReady also clears droppingRows, so the
    // rows of the next run count again.
    case QuorvaneDevice::TablePositionAccepted:
        returnToReady(table);
        setDoubleClick(true);
        break;
    case QuorvaneDevice::TableMeasured:
        // The page ended while the colour question is still on screen. Finishing now would turn
        // the page or close the measurement before the held rows are stored, so the end is only
        // noted and measurementsReceived makes up for it after the answer.
        if (colorQuestionOpen) {
            heldPageEnd = true;
            break;
        }
        // After a stop the end of the scan must not count as a finished page: no page turn and no
        // final check, just back to ready.
        if (droppingRows)
            returnToReady(table);
        else
            finishPage(table);
        setDoubleClick(true);
        break;
    default:
        setDoubleClick(true);
        break;
    }
}

void GantrelMeasurementView::showDeviceNotConnected()
{
    showPageForDeviceLost();
    statusControl->showDeviceNotFound();
    gantrelScene()->hidePositionHelpers();
    scene->clearSelection();
    ui._messageLabel->setText(tr("Device not connected"));
    // showEvent reads this flag to decide whether Measure is enabled when the page is shown again,
    // so it has to follow the connection.
    deviceReady = false;
    ui.cancelButton->setEnabled(false);
    ui.measureButton->setEnabled(false);
    emit sgMeasurementInProgress(false);
}

void GantrelMeasurementView::showDeviceReady()
{
    showPageForDeviceReady(true);
    if (QuorvaneDevice::GantrelDeviceController* table = controller())
        statusControl->showDeviceFound(table);
    ui._messageLabel->setText(readyText());
    deviceReady = true;
    ui.cancelButton->setEnabled(false);
    ui.measureButton->setEnabled(true);
}

// Asks the user to confirm the corners before the scan. When they were found, OK starts the rows
// and Cancel gives the position up. When they were not, Retry sets the corners again and Cancel
// measures all the same. Reason 1 selects the text about wrong dimensions, other reasons the one
// about the crosshair.
void GantrelMeasurementView::checkCorners(QuorvaneDevice::GantrelDeviceController* table)
{
    int reason = 0;
    if (table->checkChartCorners(int(currentWorkflowType()), reason, chart().patchWidthValue(),
                                 chart().patchHeightValue())) {
        QMessageBox box(QMessageBox::Information, tr("Gantrel info"), tr("The corner patches have been located."),
                        QMessageBox::Ok | QMessageBox::Cancel);
        box.setInformativeText(
            tr("If the corner patch locations are correct, click 'OK' to read all patches, or 'Cancel' to start over."));
        if (box.exec() == QMessageBox::Ok) {
            startMeasuringRows(table);
        } else {
            table->acceptChartPosition();
            returnToReady(table);
            gantrelScene()->hidePositionHelpers();
        }
        return;
    }
    const QString detail =
        reason == 1 ? tr("Test chart appears to have incorrect dimensions. It may be in the wrong orientation.")
                    : tr("Error detecting the corner positions of the test chart. Please make sure that the cross "
                         "hairs on the Gantrel arm are positioned correctly on the corner patches.");
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("Incorrect corner point selection. Press 'Retry' to try again or 'Cancel' to continue anyway."),
                    QMessageBox::Retry | QMessageBox::Cancel, QApplication::activeWindow());
    box.setInformativeText(detail);
    if (box.exec() == QMessageBox::Retry) {
        // The step is reset before update, so that the table begins again with the corners instead
        // of going on from the failed check.
        table->resetStep();
        table->update();
    } else {
        startMeasuringRows(table);
    }
}

void GantrelMeasurementView::startMeasuringRows(QuorvaneDevice::GantrelDeviceController* table)
{
    gantrelScene()->hidePositionHelpers();
    // The first row must be marked before the message is written, because showMeasuringRow takes
    // the row number from the scene's mark.
    scene->selectFirst();
    showMeasuringRow();
    table->measure();
    ui.cancelButton->setEnabled(true);
    setDoubleClick(false);
}

// The marked row counted over the chart's pages.
int GantrelMeasurementView::markedChartRow()
{
    int row = scene->currentRow();
    // With 25 rows on a page, row 4 of page 3 is 4 + 2 x 25 = 54. Page 1 adds nothing.
    if (currentPage > 1)
        row += (currentPage - 1) * chart().numberOfRows();
    return row;
}

void GantrelMeasurementView::showMeasuringRow()
{
    ui._messageLabel->setText(tr("Measuring row %1 on page %2").arg(markedChartRow()).arg(currentPage));
}

void GantrelMeasurementView::measurementsReceived(QuorvaneDevice::DeviceController* device,
                                                  const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    QuorvaneDevice::GantrelDeviceController* table = GantrelPageParts::asTable(device);
    if (!table)
        return;
    // The message box runs its own event loop, so further rows can arrive while the question is
    // open. They are kept in the order of arrival and handled after the answer; this test comes
    // first so that a held row is not processed or dropped early.
    if (colorQuestionOpen) {
        heldRows.push_back(measurements);
        return;
    }
    if (droppingRows)
        return;
    resetMeasurementCalibration();
    // 0 means stored, 2 stored but far from the target colours, and 1 that a reading could not be
    // used; processingProblem then holds the text.
    const int result = processMeasurementsReceived(measurements);
    if (result == 0) {
        bool isNumber = false;
        // A serial number that is not a plain decimal number is stored as 0: "1234" gives 1234,
        // "G1234" gives 0.
        const int serial = QString::fromStdString(table->serialNumber()).toInt(&isNumber, 10);
        chart().setMeasurementDeviceSerialNumber(isNumber ? serial : 0);
    } else if (result == 2) {
        // The table goes on scanning while the user reads the warning.
        colorQuestionOpen = true;
        const bool confirmed = confirmColorDifference();
        colorQuestionOpen = false;
        std::vector<std::vector<QuorvaneDevice::Measurement>> held;
        // The held rows are moved to a local list and the flags cleared before they are replayed.
        // The replay calls this method again, which would otherwise put the rows straight back
        // into heldRows.
        held.swap(heldRows);
        const bool pageEnded = heldPageEnd;
        heldPageEnd = false;
        // Cancel discards the whole run. The held rows go with it, as they are only in the local
        // list now.
        if (!confirmed) {
            discardRun(table);
            return;
        }
        // If rows or the page end were held, the replay does the remaining work and the method
        // returns. If nothing was held, the confirmed row goes on to the common end below like a
        // normal one.
        if (!held.empty() || pageEnded) {
            refreshPatchView();
            for (const std::vector<QuorvaneDevice::Measurement>& rows : held) {
                measurementsReceived(table, rows);
                if (droppingRows)
                    return;
            }
            if (pageEnded) {
                finishPage(table);
                setDoubleClick(true);
            }
            return;
        }
    } else {
        // The line and the box say what went wrong; the box keeps the text
        // when the stopping table puts its own on the line first.
        const QString problem = processingProblem.arg(markedChartRow()).arg(currentPage);
        ui._messageLabel->setText(problem);
        QTimer::singleShot(50, this, [problem] { WorkFlow::showInformationMessage(problem); });
        stopRequested = true;
        stopRun(table);
        return;
    }
    refreshPatchView();
    if (!stopRequested) {
        // The rows that came in while this one was stored may have ended
        // the page: its message stays.
        if (table->currentStep() == QuorvaneDevice::MeasureScan)
            showMeasuringRow();
        return;
    }
    // A stop asked for during the row takes effect only here, after the row has been stored;
    // stopRun then removes the readings of the pass.
    stopRun(table);
}

// Drops the readings of this pass and brings the table to rest. The table may still send rows
// after requestStop, so droppingRows makes measurementsReceived ignore them until returnToReady
// clears it. It is set before the branch because returnToReady resets it at once when the page had
// already ended.
void GantrelMeasurementView::stopRun(QuorvaneDevice::GantrelDeviceController* table)
{
    dropReadingsOfPass();
    onUpdateView();
    stopRequested = false;
    droppingRows = true;
    // A page the table has already finished has no scan left to cancel.
    if (table->currentStep() == QuorvaneDevice::TableMeasured)
        returnToReady(table);
    else
        table->requestStop();
}

void GantrelMeasurementView::discardRun(QuorvaneDevice::GantrelDeviceController* table)
{
    // Set before stopRun, which may call returnToReady and with it readyText; set later, the user
    // would see the plain prompt instead of the reason.
    runDiscarded = true;
    stopRequested = true;
    stopRun(table);
    ui._messageLabel->setText(table->currentStep() == QuorvaneDevice::MeasureScan
                                  ? tr("Canceling measurements. Please wait...")
                                  : readyText());
    // Readings from earlier pages can remain after the discard, so the step stays green if the
    // chart still has any.
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, chart().hasMeasurements());
}

// Stores one batch of readings in the patches of the current page and compares their mean colour
// difference with a limit. The patches are already filled when 2 is returned, so a caller that
// rejects the batch has to remove the readings itself, as stopRun does.
int GantrelMeasurementView::processMeasurementsReceived(const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    const bool measureChart = currentWorkflowType() == eWorkflowType::MeasureChart;
    Quvx::PatchList_t& patches = model->patchList();
    double sum = 0;
    for (QuorvaneDevice::Measurement reading : measurements) {
        Quvx::Patch* patch = currentPagePatch(reading.representationAtIndex(0));
        if (!patch)
            continue;
        Quvx::MeasuredColor color;
        // Set before the two conversions so that both failures share it. Row and page stay open as
        // %1 and %2 for the caller to fill in.
        processingProblem = tr("Error: The measurements of row %1 on page %2 could not be read. Please measure the "
                               "page again.");
        if (!color.setMeasuredColorValues(reading)) {
            MeasurementViewBase::measurementLog()->error(
                LOG_LOCATION,
                QStringLiteral("GantrelMeasurementView::processMeasurementsReceived. Error converting QZD Measurements"));
            return 1;
        }
        if (!patch->setMeasuredColor(color)) {
            MeasurementViewBase::measurementLog()->error(
                LOG_LOCATION,
                QStringLiteral("GantrelMeasurementView::processMeasurementsReceived. Error Adding MeasureColor into patch"));
            return 1;
        }
        // The MeasureChart workflow only stores the readings; nothing is compared, so it does not
        // lead to the colour question.
        if (measureChart)
            continue;
        const double difference = getTarget2MeasurementDeltaE(*patch);
        if (difference < 0) {
            processingProblem = tr("Error: The measurements of row %1 on page %2 could not be compared with the "
                                   "colours of the test chart. Please measure the page again.");
            MeasurementViewBase::measurementLog()->error(
                LOG_LOCATION, QStringLiteral("GantrelMeasurementView::processMeasurementsReceived. Error calling "
                                             "getTarget2MeasurementDeltaE()"));
            return 1;
        }
        sum += difference;
    }
    // An empty batch returns before the division by its size.
    if (measureChart || measurements.empty())
        return 0;
    const double mean = sum / double(measurements.size());
    // The limit is 50, or 40 when the first patch's target has exactly four coordinates.
    // Differences of 30, 45 and 60 have the mean 45: that gives 2 with four coordinates and 0 with
    // three. A mean equal to the limit still passes.
    double threshold = 50.0;
    Quvx::ColorValue* firstTarget = nullptr;
    if (!patches.isEmpty() && patches.first().targetColor(firstTarget) && firstTarget
        && firstTarget->coordinates().size() == 4)
        threshold = 40.0;
    return mean > threshold ? 2 : 0;
}

// Returns the colour difference between the patch's target, converted to an estimated Lab value,
// and its first measured colour. A real difference cannot be negative, so -1 is free to mean
// failure, and the caller stops the run on it.
double GantrelMeasurementView::getTarget2MeasurementDeltaE(Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    if (!patch.targetColor(target) || !target || target->coordinates().size() < 3) {
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("GantrelMeasurementView::getTarget2MeasurementDeltaE(): Couldn't get target color."));
        return -1;
    }
    // Targets with more than four coordinates are not converted. They count as a difference of 0,
    // so such charts do not raise the warning.
    if (target->coordinates().size() > 4)
        return 0;
    Quvx::LabColorValue estimated;
    if (!QuartzelSDKWrapper::instance()->convertTargetColorToEstimatedLab(target->coordinates(), estimated)) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("GantrelMeasurementView::convertTargetColorToEstimatedLab(): Couldn't get estimated Lab"));
        return -1;
    }
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::LabColorValue measuredLab;
    if (!patch.measuredColorByIndex(0, measured) || !measured || !measured->convertToDefaultLab(measuredLab)) {
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("GantrelMeasurementView::getTarget2MeasurementDeltaE(): Couldn't get Lab values."));
        return -1;
    }
    // The 1976 formula is the straight distance in Lab: (50, 0, 0) and (50, 30, 40) are 50 apart.
    return estimated.deltaE(DeltaE1976, &measuredLab);
}

// Asks once and takes later differences as accepted, so the user is not stopped at each row of a
// chart already confirmed. returnToReady clears the flag, and the question can come again. Closing
// the box without OK counts as a refusal.
bool GantrelMeasurementView::confirmColorDifference()
{
    if (colorDifferenceWarned)
        return true;
    colorDifferenceWarned = true;
    QMessageBox box(QMessageBox::Information, EditionFacts::instance()->applicationName(),
                    tr("The test chart colors differ significantly from the measurements."),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setInformativeText(
        tr("Please make sure that you are measuring the correct test chart page and press 'OK' to continue"));
    return box.exec() == QMessageBox::Ok;
}

// On a page before the last one it asks for the next sheet and turns the page; on the last one it
// closes the measurement and checks it. The page number is put into the text before the turn:
// after page 2 of 3 it asks for page 3.
void GantrelMeasurementView::finishPage(QuorvaneDevice::GantrelDeviceController* table)
{
    if (currentPage < chart().numberOfPages()) {
        ui._messageLabel->setText(
            tr("Please place page %1 on the Gantrel table and press \"Measure\" to continue...").arg(currentPage + 1));
        on__pageForwardButton_clicked();
    } else {
        // The measurement is finalised and the illumination mode selected before
        // verifyMeasurements runs. With mode -1 there is no check and the result counts as good.
        model->finalizeMeasurement(false);
        const int mode = table->illuminationMode();
        model->setSelectedIlluminationMode(static_cast<eIlluminationMode>(mode));
        const bool good = mode == -1 || verifyMeasurements(static_cast<eIlluminationMode>(mode));
        statusControl->showDeviceFound(table);
        showMeasurementFinished(good);
    }
    setMeasuringUi(false);
}

// A discarded run changes the prompt until the next press of Measure clears runDiscarded, so the
// explanation survives repeated returns to ready.
QString GantrelMeasurementView::readyText() const
{
    if (runDiscarded)
        return tr("The measurements were discarded because the test chart colors differ significantly from the "
                  "measurements. Place the correct test chart page on the Gantrel table and press \"Measure\" to "
                  "measure it again.");
    return tr("Press \"Measure\" to begin measuring. The Gantrel will calibrate automatically.");
}

// The common way back to idle after a cancel, a stop or an accepted position. update comes last,
// so the flags and controls are already reset when the table goes on to its next step.
void GantrelMeasurementView::returnToReady(QuorvaneDevice::GantrelDeviceController* table)
{
    ui._messageLabel->setText(readyText());
    droppingRows = false;
    setMeasuringUi(false);
    // Nothing is read until the next Measure: no row marked.
    scene->clearSelection();
    statusControl->showDeviceFound(table);
    colorDifferenceWarned = false;
    table->update();
}

void GantrelMeasurementView::calibrationStarted(QuorvaneDevice::DeviceController* device)
{
    if (!servedTable(device))
        return;
    statusControl->calibrationStarted();
    // Disabled for the length of the calibration; calibrationFinished enables it again whether or
    // not an error came back.
    ui.deviceInfoWidget->setEnabled(false);
}

void GantrelMeasurementView::calibrationFinished(QuorvaneDevice::DeviceController* device, bool, int errorCode)
{
    QuorvaneDevice::GantrelDeviceController* table = servedTable(device);
    if (!table)
        return;
    statusControl->calibrationFinished(table, errorCode);
    // Only a successful calibration moves the table on. After an error the run does not continue
    // by itself.
    if (errorCode == 0)
        table->update();
    ui.deviceInfoWidget->setEnabled(true);
}

void GantrelMeasurementView::modeChanged(QuorvaneDevice::DeviceController* device, const std::string&)
{
    if (servedTable(device))
        statusControl->modeChanged(device);
}

void GantrelMeasurementView::attributesChanged(QuorvaneDevice::DeviceController* device,
                                               const std::map<std::string, std::string>& changed)
{
    // Of all attributes only the illumination mode matters here; other changes are ignored.
    if (!servedTable(device) || !changed.count(QuorvaneDevice::kQuvDeviceAttributeIlluminationMode))
        return;
    if (auto* gantrelStatus = dynamic_cast<GantrelDeviceStatusControl*>(statusControl))
        gantrelStatus->updateFromController(device);
}

void GantrelMeasurementView::deviceError(QuorvaneDevice::DeviceController* device, int errorCode)
{
    QuorvaneDevice::GantrelDeviceController* table = servedTable(device);
    if (!table)
        return;
    // The status control hears of errors only during calibration. The message line and the box
    // show them in each step.
    if (table->currentStep() == QuorvaneDevice::Calibrate)
        statusControl->deviceError(table, errorCode);
    QString text = decodeError(errorCode);
    // A code without a text of its own gets the text of code 14, so the line and the box are not
    // left empty.
    if (text.isEmpty())
        text = decodeError(14);
    ui._messageLabel->setText(text);
    QTimer::singleShot(30, this, &GantrelMeasurementView::onShowErrorDialog);
    setMeasuringUi(false);
}

// Second generation.

GantrelGen2MeasurementView::GantrelGen2MeasurementView(MeasurementModel* measurementModel, QWidget* parent)
    : GantrelMeasurementView(measurementModel, parent)
{
    connect(ui.dualSpotMode, &QRadioButton::clicked, this, &GantrelGen2MeasurementView::on_dualSpotMode_clicked);
}

void GantrelGen2MeasurementView::on_dualSpotMode_clicked(bool checked)
{
    if (checked)
        setMeasurementMode(4);
}

// Unlike the base version this accepts mode 4 and treats it as a spot mode, with at least one
// reading per patch and the averaging controls shown.
void GantrelGen2MeasurementView::setMeasurementMode(int mode)
{
    applySpotControls(mode == 3 || mode == 4);
    chart().measurementMode = mode;
}

void GantrelGen2MeasurementView::initControls()
{
    initCommonControls();
}

void GantrelGen2MeasurementView::configureModes(QuorvaneDevice::GantrelDeviceController* table)
{
    statusControl->showDeviceFound(table);
    if (table->isNewHardwareRevision()) {
        // The mode is stored by an explicit call because setChecked does not emit clicked, the
        // signal on_dualSpotMode_clicked listens to.
        setMeasurementMode(4);
        ui.dualSpotMode->show();
        ui.dualSpotMode->setChecked(true);
        ui.spotMode->setText(tr("Spot (M0)"));
        ui.singleScan->setText(tr("Single scan (M0)"));
        ui.dualScan->setText(tr("Dual scan (M0,M1,M2 and OBC)"));
        ui.dualSpotMode->setText(tr("Dual spot (M0,M1,M2 and OBC)"));
        return;
    }
    // Older revisions offer no dual modes: both dual buttons are hidden, and the other two are
    // named after the illumination the table reports.
    setMeasurementMode(3);
    ui.dualSpotMode->hide();
    ui.dualScan->hide();
    labelModesByIllumination(table);
}

// Mode 4 has to be caught here, since the base version would give the single scan button for it.
QRadioButton* GantrelGen2MeasurementView::modeButton(int mode)
{
    return mode == 4 ? ui.dualSpotMode : GantrelMeasurementView::modeButton(mode);
}

void GantrelGen2MeasurementView::showEvent(QShowEvent* event)
{
    // Calls MeasurementViewBase directly and so passes over GantrelMeasurementView::showEvent,
    // whose initControls would hide the two dual buttons.
    MeasurementViewBase::showEvent(event);
    const eWorkflowType type = currentWorkflowType();
    if (type == eWorkflowType::PrinterProfileOBC) {
        ui.spotMode->hide();
        ui.singleScan->hide();
        ui.dualSpotMode->show();
        ui.dualScan->show();
        ui.dualScan->setChecked(true);
        chart().measurementMode = 4;
    } else if (type == eWorkflowType::PrinterProfileLinearization) {
        for (QRadioButton* button : {ui.spotMode, ui.singleScan, ui.dualSpotMode, ui.dualScan})
            button->show();
        ui.dualScan->setChecked(true);
        chart().measurementMode = 1;
    } else {
        ui.spotMode->show();
        ui.singleScan->show();
        ui.dualSpotMode->show();
        ui.dualScan->setVisible(supportsDualScan());
        ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
        // Wedge type 14 rules out the dual scan: the button is hidden and a stored mode 2 becomes
        // 1, so that the single scan button is checked below.
        if (type == eWorkflowType::PrinterQA && reference && reference->controlWedgeType() == 14) {
            ui.dualScan->hide();
            if (chart().measurementMode == 2)
                chart().measurementMode = 1;
        }
        const int mode = chart().measurementMode;
        QRadioButton* button =
            mode == 1 ? ui.singleScan : mode == 3 ? ui.spotMode : mode == 4 ? ui.dualSpotMode : ui.dualScan;
        button->setChecked(true);
    }
    ui.lblBarcode->hide();
    ui.barcodeCheckBox->hide();
    // Applied last, when the stored mode is settled, so that the averaging and resolution controls
    // follow it.
    setMeasurementMode(chart().measurementMode);
}

void GantrelGen2MeasurementView::stepChanged(QuorvaneDevice::DeviceController* device,
                                             QuorvaneDevice::DeviceControllerStep step)
{
    QuorvaneDevice::GantrelDeviceController* table = GantrelPageParts::asTable(device);
    // Only the step after the corners differs from the first generation; all other steps, and
    // other instruments, go to the base version.
    if (!table || step != QuorvaneDevice::TablePositionsSet) {
        GantrelMeasurementView::stepChanged(device, step);
        return;
    }
    // The checked button decides the table's mode. Both dual modes have their own setting, while
    // spot and single scan share the scanning mode with basic recognition. Dual scan uses position
    // recognition, and dual spot leaves the recognition as it is.
    if (ui.dualSpotMode->isChecked()) {
        table->setMode(QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual);
    } else if (ui.dualScan->isChecked()) {
        table->setMode(QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual);
        table->setRecognition(QuorvaneDevice::kQuvDeviceVexaRecognitionPosition);
    } else {
        table->setMode(QuorvaneDevice::kQuvDeviceModeScanningReflectance);
        table->setRecognition(QuorvaneDevice::kQuvDeviceVexaRecognitionBasic);
    }
    setDoubleClick(false);
    // The mode and recognition must be set before this call, which lets the table go on with them.
    table->update();
}
