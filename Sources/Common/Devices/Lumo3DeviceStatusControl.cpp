/*
 * Translates controller events into the pictures and texts of one status panel. A found device and
 * a mode change re-read the controller's mode and calibration status, and an error of 1 or more
 * does so before its text is shown. The class stores no device state, so what it shows is as fresh
 * as the last event it was given.
 */
#include "Lumo3DeviceStatusControl.h"

#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceController.h"

using namespace QuorvaneDevice;

Lumo3DeviceStatusControl::Lumo3DeviceStatusControl(QWidget* parent)
    : DeviceStatusControlBase(parent)
    , m_devicePixmap(devicePicture(QStringLiteral("DSD-Lumo3")))
{
    setBarcodePixmap(QPixmap());
    // During construction this runs this class's own version, so the "Lumo not found" title is in
    // place before an event arrives.
    showDeviceNotFound();
}

void Lumo3DeviceStatusControl::showDeviceNotFound()
{
    showNotFoundState(tr("Lumo not found"), true);
    // Must follow showNotFoundState(), which writes the general "please connect" message that this
    // text replaces.
    if (olderColorimeterAttached())
        setMessageText(olderColorimeterText());
}

bool Lumo3DeviceStatusControl::olderColorimeterAttached()
{
    return DeviceCenter::distributedCenter()->hasDeviceNamed(QuorvaneDevice::kQuvDeviceIdentifierLumo);
}

QString Lumo3DeviceStatusControl::olderColorimeterText()
{
    return tr("The Lumo attached is a first-generation colorimeter, which cannot measure displays. Connect a Lumo3 "
              "colorimeter or a Vexa hand-held spectrophotometer.");
}

void Lumo3DeviceStatusControl::showDeviceFound(DeviceController* controller)
{
    setDevicePixmap(m_devicePixmap);
    showFoundBadge();
    showMode(controller->currentMode());
    showCalibrationState(controller->calibrationStatus());
}

void Lumo3DeviceStatusControl::showMode(const std::string& mode)
{
    // Modes without a branch here, such as the dual reflectance ones, clear the picture so that
    // the previous mode's does not linger.
    if (mode == QuorvaneDevice::kQuvDeviceModeSpotEmission)
        setScanModePixmap(m_screenPixmap);
    else if (mode == QuorvaneDevice::kQuvDeviceModeSpotReflectance)
        setScanModePixmap(m_spotPixmap);
    else if (mode == QuorvaneDevice::kQuvDeviceModeSpotAmbientLight)
        setScanModePixmap(m_ambientPixmap);
    else if (mode == QuorvaneDevice::kQuvDeviceModeScanningReflectance)
        setScanModePixmap(m_singleScanPixmap);
    else
        setScanModePixmap(QPixmap());
}

void Lumo3DeviceStatusControl::modeChanged(DeviceController* controller)
{
    showMode(controller->currentMode());
    showCalibrationState(controller->calibrationStatus());
}

void Lumo3DeviceStatusControl::deviceError(DeviceController* controller, int errorCode)
{
    // Codes below 1 are not treated as errors: 0 or -1024 leaves the panel as it was.
    if (errorCode < 1)
        return;
    showMode(controller->currentMode());
    showCalibrationState(controller->calibrationStatus());
    showError(errorCode);
}

void Lumo3DeviceStatusControl::calibrationStarted()
{
    setMessageText(tr("Calibrating device..."));
}

void Lumo3DeviceStatusControl::calibrationFinished(DeviceController* controller, int errorCode)
{
    showCalibrationResult(controller, errorCode, tr("...error with calibration"));
}

void Lumo3DeviceStatusControl::calibrationStatusChanged(DeviceController* controller)
{
    showCalibrationState(controller->calibrationStatus());
}
