/*
 * Runs the measure page for instruments that pass isSupported, adding a two-pass strip reading to
 * the base page. In dual scan a row takes a forward strip (direction 1), which is only checked,
 * then a backward strip (direction 2), which is stored before the marker moves on; outside dual
 * scan one accepted delivery is enough. The controller holds the direction, while forwardPassDone
 * and awaitingBackwardPass record on the page how far the pair has got. Code that changes mode,
 * handles an error or follows a step therefore has to keep direction and flags in agreement.
 */
#include "VexaGen2MeasurementView.h"

#include "DeviceConstants.h"
#include "MeasuredColor.h"
#include "MeasureReferenceChartWorkflow.h"
#include "MeasurementModel.h"
#include "PalimorSettings.h"
#include "PatchGridScene.h"
#include "TestChartInfo.h"
#include "Utilities.h"
#include "Vexa2DeviceStatusControl.h"
#include "VexaGen2DeviceController.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>

namespace VexaGen2PageParts {

eWorkflowType workflowType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

bool chromabinReference()
{
    // The cast gives null when another workflow, or none, is current, so the result is then false.
    auto* workflow = dynamic_cast<MeasureReferenceChartWorkflow*>(WorkFlow::currentInstance());
    return workflowType() == eWorkflowType::MeasureReferenceChart && workflow && workflow->isChromabinReference();
}

}

VexaGen2MeasurementView::VexaGen2MeasurementView(MeasurementModel* measurementModel, QWidget* parent)
    : VexaBaseMeasurementView(new Vexa2DeviceStatusControl, measurementModel, parent)
{
}

// Null when there is no controller or it is of another class, so callers test the result, or test
// inDualScan() first.
QuorvaneDevice::VexaGen2DeviceController* VexaGen2MeasurementView::gen2Controller()
{
    return dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(controller());
}

// Accepts null and answers false for it. A disconnected instrument fails too, so the listener
// methods that ask this first also turn away a device that has just gone.
bool VexaGen2MeasurementView::isSupported(QuorvaneDevice::DeviceController* device)
{
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
    return vexa && vexa->isConnected() && vexa->isNewHardwareRevision() && vexa->hasUVIllumination();
}

// Asks the instrument for its present mode, not the chart for the wanted one; the two can differ.
// True also means that gen2Controller() is not null, which is why callers test this before they
// use the pointer.
bool VexaGen2MeasurementView::inDualScan() const
{
    QuorvaneDevice::VexaGen2DeviceController* gen2 = gen2Controller();
    return gen2 && gen2->isConnected() && gen2->currentMode() == QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual;
}

void VexaGen2MeasurementView::showEvent(QShowEvent* event)
{
    // Calls the grandparent's showEvent and passes over VexaBaseMeasurementView's, so the mode,
    // first patch and calibration steps at the end of this method have to be done here.
    MeasurementViewBase::showEvent(event);
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    if (!isSupported(vexa)) {
        ui.spotMode->setText(tr("Spot (M0)"));
        return;
    }
    ui.dualSpotMode->hide();
    ui.spotMode->setText(tr("Spot (M0,M1,M2 and OBC)"));
    int mode = chart().measurementMode;
    QRadioButton* button = mode == 1 ? ui.singleScan : ui.dualScan;
    // Two workflows override the mode stored in the chart: PrinterProfileOBC forces 2 and
    // PrinterProfileLinearization forces 1, each hiding the button that would lead away from it.
    // The others keep the chart's own mode.
    switch (VexaGen2PageParts::workflowType()) {
    case eWorkflowType::PrinterProfileOBC:
        ui.spotMode->show();
        ui.singleScan->hide();
        ui.dualScan->setVisible(supportsDualScan());
        mode = 2;
        button = ui.dualScan;
        break;
    case eWorkflowType::PrinterProfileLinearization:
        ui.spotMode->hide();
        ui.singleScan->show();
        ui.dualScan->hide();
        mode = 1;
        button = ui.singleScan;
        break;
    default:
        ui.spotMode->show();
        ui.singleScan->show();
        ui.dualScan->setVisible(supportsDualScan());
        break;
    }
    button->setChecked(true);
    ui.dualSpotMode->hide();
    // This can ask the user about losing readings: a chart measured in mode 1 and opened in the
    // OBC workflow arrives here with mode 2.
    handleDeviceMeasurementMode(mode);
    selectFirstPatchIfCalibrated(vexa);
    resumeCalibration();
}

void VexaGen2MeasurementView::onMeasurementDropped(QString fileName)
{
    MeasurementViewBase::onMeasurementDropped(fileName);
    // Runs after the base has taken the file, so the patch count is worked out from the chart and
    // marker as the base leaves them.
    configureScanning(controller());
}

// The lines of another page may hold another number of patches.
void VexaGen2MeasurementView::shownPageChanged()
{
    configureScanning(controller());
    VexaBaseMeasurementView::shownPageChanged();
}

void VexaGen2MeasurementView::on_spotMode_clicked()
{
    // Comes before the mode change because resetScanDirection only writes the direction while the
    // instrument is still in dual scan.
    resetScanDirection();
    handleDeviceMeasurementMode(3);
}

void VexaGen2MeasurementView::on_singleScan_clicked()
{
    resetScanDirection();
    handleDeviceMeasurementMode(1);
}

std::string VexaGen2MeasurementView::desiredMode()
{
    switch (chart().measurementMode) {
    case 1:
        return QuorvaneDevice::kQuvDeviceModeScanningReflectance;
    case 3:
        return QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual;
    // Mode 2 and any value other than 1 or 3 end in dual scanning.
    default:
        return QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual;
    }
}

void VexaGen2MeasurementView::updateDeviceStatus(QuorvaneDevice::DeviceController* device)
{
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
    if (vexa && vexa->isNewHardwareRevision() && statusControl)
        statusControl->showDeviceFound(device);
}

void VexaGen2MeasurementView::playStartSound(int delayMs)
{
    QuorvaneDevice::VexaGen2DeviceController* gen2 = gen2Controller();
    // The backward pass cuts the delay of the start sound to 1 ms; the other scans keep the
    // caller's delay.
    if (inDualScan() && gen2->scanningDirection() == 2)
        delayMs = 1;
    VexaBaseMeasurementView::playStartSound(delayMs);
}

void VexaGen2MeasurementView::deviceBecameOnline(QuorvaneDevice::DeviceController* device)
{
    VexaBaseMeasurementView::deviceBecameOnline(device);
    auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(device);
    if (!gen2)
        return;
    PalimorSettings* settings = PalimorSettings::instance();
    // Precision calibration is on unless the setting turns it off, as the default for a missing
    // value is true.
    if (settings->value(QString::fromStdString(QuorvaneDevice::kQuvDeviceVexaAttributePrecisionCalibration), true).toBool())
        gen2->setPrecisionCalibration();
    if (settings->value(QStringLiteral("SimulateLampRestore"), false).toBool())
        gen2->simulateLampRestore();
}

void VexaGen2MeasurementView::configureScanning(QuorvaneDevice::DeviceController* device)
{
    auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(device);
    // Outside a scan mode nothing is sent, so callers may call this after any change without
    // checking the mode themselves.
    if (!gen2 || !gen2->isConnected() || !isScanMode(gen2->currentMode()))
        return;
    gen2->setPositionRecognition();
    // The patches of the line to be read: on a one-page chart several lines
    // can hold one patch fewer than the chart has columns.
    const int onLine = scene->hasSelection() ? patchesOnLine(currentPage, scene->currentRow() - 1) : 0;
    // A marker on a line of 14 patches in a 15-column chart gives 14. With no selection, or a line
    // for which the layout gives 0, the column count 15 is used.
    gen2->setNumberOfPatchesPerLine(onLine > 0 ? onLine : chart().numberOfColumns());
}

void VexaGen2MeasurementView::resetScanDirection()
{
    // Cleared even outside dual scan, so a backward pass still owed is forgotten whatever the
    // instrument's mode.
    awaitingBackwardPass = false;
    QuorvaneDevice::VexaGen2DeviceController* gen2 = gen2Controller();
    if (inDualScan() && gen2->scanningDirection() != 1)
        gen2->setScanningDirection(1);
}

void VexaGen2MeasurementView::handleDeviceMeasurementMode(int mode)
{
    const int current = chart().measurementMode;
    // Readings are only at stake when single scan is entered from 2 or 3, or left. Going from 2 to
    // 3 keeps them without a question; 2 to 1 and 1 to 3 ask first, provided the chart holds a
    // reading.
    const bool crossesSingleScan = current == 1 || (mode == 1 && (current == 2 || current == 3));
    if (gen2Controller() && mode != current && crossesSingleScan && chart().hasAnyMeasurement()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            QApplication::activeWindow(), tr("Clear measured data"),
            tr("Warning: All measured data will be lost. Change measurement mode?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Closing the box counts as No. The clicked button is already checked by then, so the old
        // one is checked again, and the early return keeps the base from changing the mode.
        if (answer != QMessageBox::Yes) {
            checkModeButton(current);
            return;
        }
        chart().clearMeasurements();
        scene->selectFirst();
        onUpdateView();
    }
    VexaBaseMeasurementView::handleDeviceMeasurementMode(mode);
    ui.WidgetChkBox->hide();
}

void VexaGen2MeasurementView::stepChanged(QuorvaneDevice::DeviceController* device,
                                          QuorvaneDevice::DeviceControllerStep step)
{
    if (!isSupported(device)) {
        // An instrument that has gone is no longer connected and so fails isSupported; NoDevice is
        // let through so that the base still learns of the loss.
        if (step == QuorvaneDevice::NoDevice)
            VexaBaseMeasurementView::stepChanged(device, step);
        return;
    }
    VexaBaseMeasurementView::stepChanged(device, step);
    if (step != QuorvaneDevice::MeasureScan || chart().measurementDevice() != 1)
        return;
    // A new scan step starts a row with the forward pass. Between the two passes, or while a
    // measurement start is being handled, the direction must stay, or the backward strip would be
    // taken for another forward one.
    if (!forwardPassDone && !handlingMeasurementStart && !awaitingBackwardPass && inDualScan())
        gen2Controller()->setScanningDirection(1);
    configureScanning(device);
}

void VexaGen2MeasurementView::measureStarted(QuorvaneDevice::DeviceController* device, bool startedOnDevice)
{
    if (!isSupported(device))
        return;
    // Marks the time spent in the base call, so that a step change arriving inside it does not set
    // the direction back to 1.
    handlingMeasurementStart = true;
    VexaBaseMeasurementView::measureStarted(device, startedOnDevice);
    handlingMeasurementStart = false;
}

void VexaGen2MeasurementView::calibrationStarted(QuorvaneDevice::DeviceController* device)
{
    // Calibration events of an unsupported device are dropped, here and in the next two methods,
    // so they cannot alter this page's calibration state.
    if (isSupported(device))
        VexaBaseMeasurementView::calibrationStarted(device);
}

void VexaGen2MeasurementView::calibrationFinished(QuorvaneDevice::DeviceController* device, bool startedOnDevice,
                                                  int errorCode)
{
    if (isSupported(device))
        VexaBaseMeasurementView::calibrationFinished(device, startedOnDevice, errorCode);
}

void VexaGen2MeasurementView::calibrationStatusChanged(QuorvaneDevice::DeviceController* device, int state)
{
    if (isSupported(device))
        VexaBaseMeasurementView::calibrationStatusChanged(device, state);
}

void VexaGen2MeasurementView::modeChanged(QuorvaneDevice::DeviceController* device, const std::string& mode)
{
    if (!isSupported(device))
        return;
    VexaBaseMeasurementView::modeChanged(device, mode);
    // Dual scan is entered with the forward pass, whatever direction the instrument had before.
    if (mode == QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual)
        gen2Controller()->setScanningDirection(1);
}

void VexaGen2MeasurementView::deviceError(QuorvaneDevice::DeviceController* device, int errorCode)
{
    if (!isSupported(device))
        return;
    VexaBaseMeasurementView::deviceError(device, errorCode);
    // An error gives up a half-read row. With both flags down, the next MeasureScan step in dual
    // scan sets the direction to 1 again.
    forwardPassDone = false;
    awaitingBackwardPass = false;
}

void VexaGen2MeasurementView::attributesChanged(QuorvaneDevice::DeviceController* device,
                                                const std::map<std::string, std::string>& changedAttributes)
{
    auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(device);
    // Only the first direction report after an accepted forward pass sets the light;
    // forwardPassDone is then cleared. awaitingBackwardPass stays up, so stepChanged still leaves
    // direction 2 alone.
    if (!isSupported(device) || !gen2 || !forwardPassDone)
        return;
    const auto last = changedAttributes.find(QuorvaneDevice::kQuvDeviceVexaAttributeLastScanningDirection);
    if (last != changedAttributes.end()) {
        gen2->setIndicatorLed(last->second == QuorvaneDevice::kQuvDeviceVexaLastScanningDirectionLeftToRight ? 4 : 5);
        forwardPassDone = false;
    } else if (changedAttributes.count(QuorvaneDevice::kQuvDeviceVexaAttributeScanningDirection)) {
        // The report holds only the new scanning direction, so the last one is asked of the
        // controller. A value that is neither left-to-right nor right-to-left leaves the light as
        // it was.
        const std::string direction = gen2->lastScanningDirection();
        if (direction == QuorvaneDevice::kQuvDeviceVexaLastScanningDirectionLeftToRight)
            gen2->setIndicatorLed(4);
        else if (direction == QuorvaneDevice::kQuvDeviceVexaLastScanningDirectionRightToLeft)
            gen2->setIndicatorLed(5);
        forwardPassDone = false;
    }
}

void VexaGen2MeasurementView::handleMeasurements(QuorvaneDevice::DeviceController* device,
                                                   const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(device);
    if (!gen2 || !isSupported(device))
        return;
    std::vector<QuorvaneDevice::Measurement> readings = measurements;
    // Read once before processing, so both dual checks below follow the mode the strip arrived in.
    const bool dual = inDualScan();
    // For a Chromabin reference the forward strip loses its first reading before the count is
    // checked, while a backward strip is passed on whole.
    if (VexaGen2PageParts::chromabinReference() && !readings.empty() && (!dual || gen2->scanningDirection() == 1))
        readings.erase(readings.begin());
    resetMeasurementCalibration();
    const bool ok = processMeasurements(device, readings);
    if (dual) {
        if (gen2->scanningDirection() == 1) {
            // A refused forward strip leaves the direction at 1, so the same row is read forward
            // again.
            if (!ok)
                return;
            gen2->setScanningDirection(2);
            forwardPassDone = true;
            awaitingBackwardPass = true;
            ui._messageLabel->setText(tr("Forward scan complete: Please scan the row again in the opposite direction "
                                         "to complete the measurement"));
            Utilities::getInstance()->beep();
            return;
        }
        // Reached whether or not the backward strip was accepted: a refused one sends the row back
        // to its forward pass, as its first half was never stored.
        gen2->setScanningDirection(1);
        forwardPassDone = false;
        awaitingBackwardPass = false;
    }
    if (!ok)
        return;
    Utilities::getInstance()->beep();
    const bool finished = advanceAfterReading(device);
    // The next line may hold another number of patches.
    if (!finished)
        configureScanning(device);
    if (finished && VexaGen2PageParts::workflowType() == eWorkflowType::PrinterProfileOBC
        && !model->isOpticalBrightenerPresent())
        QMessageBox::information(QApplication::activeWindow(), tr("No optical brighteners detected"),
                                 tr("OBC is not necessary for this paper."));
}

bool VexaGen2MeasurementView::convertMeasurements(const std::vector<QuorvaneDevice::Measurement>& measurements,
                                                  QVector<Quvx::MeasuredColor>& colors)
{
    if (!VexaBaseMeasurementView::convertMeasurements(measurements, colors)) {
        setIndicatorLed(2);
        return false;
    }
    QuorvaneDevice::VexaGen2DeviceController* gen2 = gen2Controller();
    // A backward strip must bring three entries in its first color; an empty strip, or one with 1
    // or 2 entries, is refused. The direction goes back to 1 because the row has to start over.
    if (inDualScan() && gen2->scanningDirection() == 2 && (colors.isEmpty() || colors.first().size() != 3)) {
        gen2->setScanningDirection(1);
        setIndicatorLed(2);
        ui._messageLabel->setText(tr("Error: Incomplete dual measurement. Wait until the blue light on the device is "
                                     "flashing before starting backward scanning. Please scan row %1 again.")
                                      .arg(currentChartRow()));
        return false;
    }
    return true;
}

bool VexaGen2MeasurementView::processMeasurementsReceivedPerRow(
    const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    QuorvaneDevice::VexaGen2DeviceController* gen2 = gen2Controller();
    if (!gen2)
        return false;
    const int sceneRow = scene->currentRow();
    const int chartRow = currentChartRow();
    QVector<Quvx::MeasuredColor> colors;
    // The count is checked first, so a strip with the wrong number of patches is never converted.
    if (!checkPatchCount(measurements) || !convertMeasurements(measurements, colors))
        return false;
    QList<QColor> reference;
    QList<QColor> measured;
    // The scene counts rows from 1 and the lookup from 0, so scene row 3 is row 2 here and in
    // storeStrip.
    if (!getReferenceAndMeasuredQColors(colors, sceneRow - 1, reference, measured)) {
        setIndicatorLed(2);
        return false;
    }
    const int order = model->checkMeasurementOrder(reference, measured);
    // Codes 0 to 3 are the orders storeStrip can work with; -1 or 4, for instance, means the
    // colors fit none of them and the row is refused.
    if (order < 0 || order > 3) {
        ui._messageLabel->setText(
            tr("Error: Reference colors do not match measured values. Make sure you are scanning row %1 and try again ")
                .arg(chartRow));
        Utilities::getInstance()->tripleBeep();
        if (inDualScan())
            gen2->setScanningDirection(1);
        setIndicatorLed(3);
        return false;
    }
    // The forward strip ends here, checked but not stored. Returning true makes handleMeasurements
    // turn to direction 2, and the row is filled from the backward strip.
    if (inDualScan() && gen2->scanningDirection() == 1)
        return true;
    setIndicatorLed(1);
    return storeStrip(colors, order, reference.size(), sceneRow - 1, 0);
}
