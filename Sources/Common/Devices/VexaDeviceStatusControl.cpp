/*
 * Keeps the hand-held panel in step with its controller. Found devices, mode changes and error
 * codes of 1 or more all pass through showMode(), which sets the scan picture and the condition
 * pictures together, and then refresh the calibration state. The not-found title and the device
 * picture come from virtual methods, so a derived panel can replace them and keep the rest of the
 * flow.
 */
#include "VexaDeviceStatusControl.h"

#include "DeviceConstants.h"
#include "VexaGen2DeviceController.h"

using namespace QuorvaneDevice;

namespace {

bool isNewHandHeld(DeviceController* controller)
{
    // A null controller or one of another type gives a null cast, and so false.
    auto* handHeld = dynamic_cast<VexaDeviceController*>(controller);
    return handHeld && handHeld->isNewHardwareRevision();
}

}

VexaDeviceStatusControl::VexaDeviceStatusControl(QWidget* parent)
    : DeviceStatusControlBase(parent)
    , m_vexa2Pixmap(devicePicture(QStringLiteral("DSD-Vexa2")))
    , m_vexaPixmap(devicePicture(QStringLiteral("DSD-Vexa")))
{
    setBarcodePixmap(QPixmap());
    // Calls notFoundText(), which resolves to this class's version while the base is being built;
    // a derived panel has to set its own title in its constructor.
    showDeviceNotFound();
}

QString VexaDeviceStatusControl::notFoundText()
{
    return tr("Vexa not found");
}

void VexaDeviceStatusControl::updateDevicePixmap(DeviceController* controller)
{
    // A controller of another type has no picture here, so the label is cleared.
    if (!dynamic_cast<VexaGen2DeviceController*>(controller))
        setDevicePixmap(QPixmap());
    else
        setDevicePixmap(isNewHandHeld(controller) ? m_vexa2Pixmap : m_vexaPixmap);
}

void VexaDeviceStatusControl::showDeviceNotFound()
{
    showNotFoundState(notFoundText(), true);
}

void VexaDeviceStatusControl::showDeviceFound(DeviceController* controller)
{
    updateDevicePixmap(controller);
    showFoundBadge();
    // A first value for the condition: showMode() then replaces it in the dual modes and clears it
    // for emission, ambient light and unknown modes.
    deviceBecameReady(controller);
    showMode(controller);
    showCalibrationState(controller->calibrationStatus());
}

void VexaDeviceStatusControl::deviceBecameReady(DeviceController* controller)
{
    showIlluminationCondition(controller->illuminationMode(), QStringLiteral("VexaDeviceStatusControl"));
}

void VexaDeviceStatusControl::showMode(DeviceController* controller)
{
    const std::string mode = controller->currentMode();
    if (mode == QuorvaneDevice::kQuvDeviceModeSpotReflectance || mode == QuorvaneDevice::kQuvDeviceModeScanningReflectance) {
        setScanModePixmap(mode == QuorvaneDevice::kQuvDeviceModeSpotReflectance ? m_spotPixmap : m_singleScanPixmap);
        // Single-condition reflectance depends on the instrument's illumination, so that is asked
        // for again at each mode change.
        deviceBecameReady(controller);
    } else if (mode == QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual || mode == QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual) {
        // Spot measuring looks the same in single and dual mode; only the condition picture tells
        // them apart. Scanning has a dual picture of its own.
        setScanModePixmap(mode == QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual ? m_spotPixmap : m_dualScanPixmap);
        setModePixmaps(QPixmap(), m_m012Pixmap);
    } else if (mode == QuorvaneDevice::kQuvDeviceModeSpotEmission) {
        setScanModePixmap(m_screenPixmap);
        // Both condition labels are emptied, or the illumination of an earlier reflectance mode
        // would remain.
        setModePixmaps(QPixmap(), QPixmap());
    } else if (mode == QuorvaneDevice::kQuvDeviceModeSpotAmbientLight) {
        setScanModePixmap(m_ambientPixmap);
        setModePixmaps(QPixmap(), QPixmap());
    } else {
        setScanModePixmap(QPixmap());
        setModePixmaps(QPixmap(), QPixmap());
    }
}

void VexaDeviceStatusControl::modeChanged(DeviceController* controller)
{
    showMode(controller);
    showCalibrationState(controller->calibrationStatus());
}

void VexaDeviceStatusControl::deviceError(DeviceController* controller, int errorCode)
{
    if (errorCode < 1)
        return;
    showMode(controller);
    showCalibrationState(controller->calibrationStatus());
    showError(errorCode);
}

void VexaDeviceStatusControl::calibrationStarted()
{
    setMessageText(tr("Calibrating device..."));
}

void VexaDeviceStatusControl::calibrationFinished(DeviceController* controller, int errorCode)
{
    // The hint about the white tile is for the new hardware revision alone; other controllers get
    // the short text.
    const QString text = isNewHandHeld(controller)
                             ? tr("...error during calibration. Make sure the white tile protector is in the open "
                                  "position and white tile is clean.")
                             : tr("...error during calibration.");
    showCalibrationResult(controller, errorCode, text);
}

void VexaDeviceStatusControl::calibrationStatusChanged(DeviceController* controller)
{
    showCalibrationState(controller->calibrationStatus());
}
