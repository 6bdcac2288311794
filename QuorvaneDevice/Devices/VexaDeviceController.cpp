/*
 * Steps a hand-held instrument through reset, mode setting, calibration when needed and measuring,
 * then back to Ready. nextStep() picks the following step from the current one, the calibration
 * need and the device's mode, while command answers and connection events prompt the moves.
 * Settings go to the device as attributes, and attribute reads answer false without a device. Once
 * a connection is up, two start-up settings are applied where the hardware calls for them.
 */
#include "VexaDeviceController.h"

#include "DeviceConstants.h"
#include "DeviceException.h"
#include "VexaDeviceControllerListener.h"

namespace QuorvaneDevice {

namespace {

bool isVexaSpotMode(const std::string& mode)
{
    // Modes outside these four count as scans, so stepForMode() gives MeasureScan for them, an
    // unknown mode included.
    return mode == kQuvDeviceModeSpotEmission || mode == kQuvDeviceModeSpotReflectance
        || mode == kQuvDeviceModeSpotReflectanceDual || mode == kQuvDeviceModeSpotAmbientLight;
}

}

VexaDeviceController::VexaDeviceController()
    : TileCalibratingController(kQuvDeviceIdentifierVexa, kQuvDeviceModeSpotReflectance)
{
}

void VexaDeviceController::restartSteps()
{
    // After a failed launch the step stays as it is, so an Error step is not replaced by Ready.
    if (lastLaunchErrorCode() != 0)
        return;
    setStep(isConnected() ? Ready : NoDevice, true);
}

void VexaDeviceController::setLowResolutionScan(bool on)
{
    if (isConnected())
        writeAttribute(kQuvDeviceAttributeLowResolutionScan, on ? kQuvDeviceTrue : kQuvDeviceFalse);
}

bool VexaDeviceController::lowResolutionScan()
{
    Device* current = device();
    return current && current->stringAttributeForKey(kQuvDeviceAttributeLowResolutionScan) == kQuvDeviceTrue;
}

DeviceControllerStep VexaDeviceController::stepForMode(const Device& device)
{
    return isVexaSpotMode(device.mode()) ? MeasureSpot : MeasureScan;
}

int VexaDeviceController::illuminationMode()
{
    return conditionOfIllumination();
}

bool VexaDeviceController::isNewHardwareRevision()
{
    Device* current = device();
    return current && isNewHardwareRevision(*current);
}

bool VexaDeviceController::isNewHardwareRevision(const Device& device)
{
    return isNewHardwareRevisionOf(device);
}

void VexaDeviceController::setBasicRecognition()
{
    setRecognition(kQuvDeviceVexaRecognitionBasic);
}

bool VexaDeviceController::hasUVCutFilter() { return hasFeature(kQuvDeviceVexaFeatureHasUVCutFilter); }
bool VexaDeviceController::hasZebraRulerSensor() { return hasFeature(kQuvDeviceVexaFeatureHasZebraRulerSensor); }
bool VexaDeviceController::hasIndicatorLed() { return hasFeature(kQuvDeviceVexaFeatureHasIndicatorLed); }
bool VexaDeviceController::hasAmbientLight() { return hasFeature(kQuvDeviceVexaFeatureHasAmbientLight); }
bool VexaDeviceController::hasLowResolution() { return hasFeature(kQuvDeviceVexaFeatureHasLowResolution); }
bool VexaDeviceController::hasUVLed() { return hasFeature(kQuvDeviceVexaFeatureHasUVLed); }
bool VexaDeviceController::hasWavelengthLed() { return hasFeature(kQuvDeviceVexaFeatureHasWavelengthLed); }
// Follows the virtual hasUVLed(), so an override of that one changes this answer too.
bool VexaDeviceController::hasUVIllumination() { return hasUVLed(); }

void VexaDeviceController::enableCalibrateOnButtonPress()
{
    Device* current = device();
    // Writes only when the attribute reads as false; a value that is already true or is something
    // else is left alone.
    if (current && current->stringAttributeForKey(kQuvDeviceAttributeCalibratesOnButtonPress) == kQuvDeviceFalse)
        writeAttribute(kQuvDeviceAttributeCalibratesOnButtonPress, kQuvDeviceTrue);
}

void VexaDeviceController::applyOlderHardwareSetting()
{
    // device() is tested first because isNewHardwareRevision() also answers false when no device
    // is there, which would look like older hardware.
    if (device() && !isNewHardwareRevision() && !hasLowResolution())
        writeAttribute("A30930D", kQuvDeviceTrue);
}

DeviceControllerStep VexaDeviceController::nextStep()
{
    Device* current = device();
    if (!current)
        return NoDevice;
    switch (currentStep()) {
    case Ready:
        return ResetCalibration;
    case Calibrate:
    case SetMode:
        // Both steps lead to the same choice: after SetMode a calibration may be due, and after
        // Calibrate the need is asked again, so a calibration that did not satisfy the rules leads
        // back to Calibrate.
        return needsCalibration() ? Calibrate : stepForMode(*current);
    case MeasureSpot:
    case MeasureScan:
    case Error:
        return Ready;
    case ResetCalibration:
        return SetMode;
    default:
        THROW_DEVICE_EXCEPTION("nextStep undefined");
    }
}

void VexaDeviceController::enterStep() {}

void VexaDeviceController::notifyStep()
{
    announceStep();
}

void VexaDeviceController::onDeviceConnected()
{
    if (!resumeOrStartConnection())
        return;
    enableCalibrateOnButtonPress();
    applyOlderHardwareSetting();
}

void VexaDeviceController::notifyConnected(IDeviceControllerListener* listener)
{
    if (!resumeOrStartConnectionFor(listener))
        return;
    enableCalibrateOnButtonPress();
    applyOlderHardwareSetting();
}

void VexaDeviceController::onBeginMeasure(const Command& command)
{
    const bool fromButton = isFromButton(command);
    notifyListeners([&](IDeviceControllerListener* listener) {
        // Plain listeners have no measureStarted(), so only those of the hand-held type are told.
        if (auto* handHeld = dynamic_cast<VexaDeviceControllerListener*>(listener))
            handHeld->measureStarted(this, fromButton);
    });
}

void VexaDeviceController::onCommandFinished(const Command& command, int errorCode)
{
    if (errorCode != 0) {
        reportError(errorCode);
        return;
    }
    // Only a cleared calibration calls update() here; other successful commands leave the step
    // alone.
    if (command.name() == kQuvDeviceCommandClearCalibration)
        update();
}

void VexaDeviceController::onCalibrationStatusChanged(int status)
{
    announceCalibrationStatus(status);
}

}
