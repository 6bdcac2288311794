/*
 * Runs the measure page of one hand-held instrument on top of VexaBaseMeasurementView. When the
 * device goes online, calibrates or fails, the base class acts first and the low-resolution
 * controls are then refreshed from the device. Readings arrive in handleMeasurements, which drops
 * a leading one for chromabin references before passing the rest on.
 * processMeasurementsReceivedPerRow compares a strip with the reference colors of its row, shows
 * the outcome on the indicator and stores the strip in the order that matched.
 */
#include "VexaMeasurementView.h"

#include "DeviceConstants.h"
#include "MeasuredColor.h"
#include "MeasureReferenceChartWorkflow.h"
#include "MeasurementModel.h"
#include "PatchGridScene.h"
#include "TestChartInfo.h"
#include "Utilities.h"
#include "VexaDeviceController.h"
#include "VexaDeviceStatusControl.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace VexaPageGen1Parts {

// The cast yields null when there is no workflow or one of another type, so callers get false then
// and treat the chart as an ordinary one.
bool chromabinReference()
{
    auto* workflow = dynamic_cast<MeasureReferenceChartWorkflow*>(WorkFlow::currentInstance());
    return WorkflowModel::getWorkflowType() == int(eWorkflowType::MeasureReferenceChart) && workflow
        && workflow->isChromabinReference();
}

}

VexaMeasurementView::VexaMeasurementView(MeasurementModel* measurementModel, QWidget* parent)
    : VexaBaseMeasurementView(new VexaDeviceStatusControl, measurementModel, parent)
{
}

void VexaMeasurementView::setupDeviceControls()
{
    VexaBaseMeasurementView::setupDeviceControls();
    // Hidden after the base setup has run. The M0 text below holds until updateDeviceStatus learns
    // whether the device has a UV-cut filter.
    ui.dualScan->hide();
    ui.dualSpotMode->hide();
    ui.lblLowResolutionTestChart->show();
    ui.lowResolutionTestChartCheckBox->show();
    ui.spotMode->setText(tr("Spot (M0)"));
}

void VexaMeasurementView::updateDeviceStatus(QuorvaneDevice::DeviceController* device)
{
    if (statusControl)
        statusControl->showDeviceFound(device);
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
    // A null device, another controller type or a lost connection counts as no filter, so both
    // labels fall back to M0.
    const bool uvCut = vexa && vexa->isConnected() && vexa->hasUVCutFilter();
    ui.spotMode->setText(uvCut ? tr("Spot (M2)") : tr("Spot (M0)"));
    ui.singleScan->setText(uvCut ? tr("Single scan (M2)") : tr("Single scan (M0)"));
}

void VexaMeasurementView::handleDeviceMeasurementMode(int mode)
{
    ui.lblLowResolutionTestChart->setVisible(mode != 3);
    ui.lowResolutionTestChartCheckBox->setVisible(mode != 3);
    VexaBaseMeasurementView::handleDeviceMeasurementMode(mode);
}

void VexaMeasurementView::deviceBecameOnline(QuorvaneDevice::DeviceController* device)
{
    VexaBaseMeasurementView::deviceBecameOnline(device);
    ui.dualScan->hide();
    if (isHandHeld(device)) {
        useBasicRecognitionForSingleScan(device);
        updateLowResolutionControls(device);
    }
}

void VexaMeasurementView::updateLowResolutionControls(QuorvaneDevice::DeviceController* device)
{
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
    const bool available = vexa && vexa->isConnected() && vexa->hasLowResolution();
    ui.lblLowResolutionTestChart->setEnabled(available);
    ui.lowResolutionTestChartCheckBox->setEnabled(available);
    // A null controller makes available false, so the && never reaches vexa. An option that is not
    // available is also unchecked.
    ui.lowResolutionTestChartCheckBox->setChecked(available && vexa->lowResolutionScan());
}

// Acts only if a new-revision device is already in reflectance scanning mode and otherwise does
// nothing. That is why it is tried again when the device comes online, when the page is shown and
// after each SetMode step.
void VexaMeasurementView::useBasicRecognitionForSingleScan(QuorvaneDevice::DeviceController* device)
{
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
    if (vexa && vexa->isConnected() && vexa->isNewHardwareRevision()
        && vexa->currentMode() == QuorvaneDevice::kQuvDeviceModeScanningReflectance)
        vexa->setBasicRecognition();
}

void VexaMeasurementView::showEvent(QShowEvent* event)
{
    // Written to the chart itself, and before the base class handles the event, so the base class
    // meets mode 1 and not 2.
    if (chart().measurementMode == 2)
        chart().measurementMode = 1;
    VexaBaseMeasurementView::showEvent(event);
    if (QuorvaneDevice::VexaDeviceController* vexa = controller()) {
        useBasicRecognitionForSingleScan(vexa);
        updateLowResolutionControls(vexa);
        selectFirstPatchIfCalibrated(vexa);
    }
}

void VexaMeasurementView::stepChanged(QuorvaneDevice::DeviceController* device,
                                      QuorvaneDevice::DeviceControllerStep step)
{
    if (!isHandHeld(device))
        return;
    // These two steps reach the base class without the acceptsDevice test; the other steps must
    // pass it first.
    if (step == QuorvaneDevice::NoDevice || step == QuorvaneDevice::Ready) {
        VexaBaseMeasurementView::stepChanged(device, step);
        return;
    }
    if (!acceptsDevice(device))
        return;
    VexaBaseMeasurementView::stepChanged(device, step);
    if (step == QuorvaneDevice::SetMode)
        useBasicRecognitionForSingleScan(device);
}

void VexaMeasurementView::calibrationStarted(QuorvaneDevice::DeviceController* device)
{
    VexaBaseMeasurementView::calibrationStarted(device);
    updateLowResolutionControls(device);
}

void VexaMeasurementView::calibrationFinished(QuorvaneDevice::DeviceController* device, bool startedOnDevice,
                                              int errorCode)
{
    VexaBaseMeasurementView::calibrationFinished(device, startedOnDevice, errorCode);
    updateLowResolutionControls(device);
}

void VexaMeasurementView::deviceError(QuorvaneDevice::DeviceController* device, int errorCode)
{
    VexaBaseMeasurementView::deviceError(device, errorCode);
    updateLowResolutionControls(device);
}

void VexaMeasurementView::handleMeasurements(QuorvaneDevice::DeviceController* device,
                                               const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!acceptsDevice(device))
        return;
    std::vector<QuorvaneDevice::Measurement> readings = measurements;
    // Works on a copy because the argument is const. The empty test is needed since erasing from
    // an empty vector is undefined.
    if (VexaPageGen1Parts::chromabinReference() && !readings.empty())
        readings.erase(readings.begin());
    resetMeasurementCalibration();
    // Rejected readings stop here, with neither the beep nor the advance.
    if (!processMeasurements(device, readings))
        return;
    Utilities::getInstance()->beep();
    advanceAfterReading(device);
}

bool VexaMeasurementView::processMeasurementsReceivedPerRow(const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    const int sceneRow = scene->currentRow();
    const int chartRow = currentChartRow();
    QVector<Quvx::MeasuredColor> colors;
    QList<QColor> reference;
    QList<QColor> measured;
    // The order counts: the conversion fills colors, which the reference lookup then reads. The
    // first failure ends the chain and shows state 2, while a color mismatch further down shows 3.
    if (!checkPatchCount(measurements) || !convertMeasurements(measurements, colors)
        || !getReferenceAndMeasuredQColors(colors, sceneRow - 1, reference, measured)) {
        setIndicatorLed(2);
        return false;
    }
    // Results 0 to 3 are matches and are passed on to storeStrip; a value outside that range is a
    // mismatch and nothing is stored.
    const int order = model->checkMeasurementOrder(reference, measured);
    if (order >= 0 && order <= 3)
        setIndicatorLed(1);
    int offset = 0;
    // Counts the places the last row leaves unfilled: with 6 columns and 16 patches, row 3 gives 3
    // * 6 - 16 = 2. Other rows and other charts keep 0.
    if (VexaPageGen1Parts::chromabinReference() && isLastChartRow(chartRow))
        offset = chartRow * chart().numberOfColumns() - chart().patchCount();
    if (order >= 0 && order <= 3)
        return storeStrip(colors, order, reference.size(), sceneRow - 1, offset);
    ui._messageLabel->setText(
        tr("Error: Reference colors do not match measured values. Make sure you are scanning row %1 and try again ")
            .arg(chartRow));
    Utilities::getInstance()->tripleBeep();
    setIndicatorLed(3);
    return false;
}
