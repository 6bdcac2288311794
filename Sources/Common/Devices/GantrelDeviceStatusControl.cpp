/*
 * Translates the events of one instrument into calls on the base panel. Most handlers read the
 * current mode, calibration status and illumination from the controller they are given, which must
 * not be null, and keep no copy of them. Mode and illumination both write the condition pictures,
 * so the order of those calls decides what is seen.
 */
#include "GantrelDeviceStatusControl.h"

#include "DeviceConstants.h"
#include "DeviceController.h"

using namespace QuorvaneDevice;

GantrelDeviceStatusControl::GantrelDeviceStatusControl(QWidget* parent)
    : DeviceStatusControlBase(parent)
    , m_devicePixmap(devicePicture(QStringLiteral("DSD-Gantrel")))
{
    // Cleared here because the not-found state does not touch the barcode picture.
    setBarcodePixmap(QPixmap());
    // Inside a constructor this virtual call resolves to this class's version; an override in a
    // further derived class would not run.
    showDeviceNotFound();
}

void GantrelDeviceStatusControl::showDeviceNotFound()
{
    showNotFoundState(tr("Gantrel not found"), false);
}

void GantrelDeviceStatusControl::showDeviceFound(DeviceController* controller)
{
    setDevicePixmap(m_devicePixmap);
    showFoundBadge();
    deviceBecameReady(controller);
    updateFromController(controller);
}

void GantrelDeviceStatusControl::deviceBecameReady(DeviceController* controller)
{
    showIlluminationCondition(controller->illuminationMode(), QStringLiteral("GantrelDeviceStatusControl"));
}

// The illumination comes last and replaces the condition pictures chosen by the mode: spot mode
// clears them, then illumination 2 shows the UV-cut picture.
void GantrelDeviceStatusControl::updateFromController(DeviceController* controller)
{
    showMode(controller->currentMode());
    showCalibrationState(controller->calibrationStatus());
    deviceBecameReady(controller);
}

void GantrelDeviceStatusControl::showMode(const std::string& mode)
{
    if (mode == QuorvaneDevice::kQuvDeviceModeSpotReflectance) {
        setScanModePixmap(m_spotPixmap);
        setModePixmaps(QPixmap(), QPixmap());
    } else if (mode == QuorvaneDevice::kQuvDeviceModeScanningReflectance) {
        setScanModePixmap(m_singleScanPixmap);
        setModePixmaps(QPixmap(), m_uvIncludedPixmap);
    } else if (mode == QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual) {
        setScanModePixmap(m_spotPixmap);
        setModePixmaps(QPixmap(), m_m012Pixmap);
    } else if (mode == QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual) {
        setScanModePixmap(m_singleScanPixmap);
        setModePixmaps(QPixmap(), m_m012Pixmap);
    } else {
        // An unknown mode removes the scan picture but leaves the condition pictures as they were.
        setScanModePixmap(QPixmap());
    }
}

void GantrelDeviceStatusControl::modeChanged(DeviceController* controller)
{
    showMode(controller->currentMode());
}

void GantrelDeviceStatusControl::deviceError(DeviceController* controller, int errorCode)
{
    // Codes below 1 are not errors and leave the panel unchanged, including an error already
    // shown.
    if (errorCode < 1)
        return;
    updateFromController(controller);
    showError(errorCode);
}

void GantrelDeviceStatusControl::calibrationStarted()
{
    setMessageText(tr("Calibrating device..."));
}

void GantrelDeviceStatusControl::calibrationFinished(DeviceController* controller, int errorCode)
{
    // Refreshing first keeps the calibration picture current even on failure, where the next call
    // just sets the message.
    updateFromController(controller);
    showCalibrationResult(controller, errorCode, tr("...error with calibration"));
}

void GantrelDeviceStatusControl::measurementStarted()
{
    setMessageText(tr("...measuring"));
}
