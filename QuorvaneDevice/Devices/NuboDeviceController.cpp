/*
 * Steps an instrument through resetting its calibration, setting a mode, calibrating if needed,
 * and measuring a spot or a scan, then back to Ready. The current mode picks the kind of
 * measurement. Connecting may also switch on calibration by button press, and an empty mode list
 * moves the sequence straight to Calibrate. Mode, calibration status and measurement start are
 * relayed to the listeners.
 */
#include "NuboDeviceController.h"

#include "DeviceConstants.h"
#include "DeviceException.h"
#include "NuboDeviceControllerListener.h"

namespace QuorvaneDevice {

namespace {

const char* const autoCalibrateAttribute = "AutoCalibratesOnButtonPress";

// The dual modes count as scanning on this instrument.
bool isNuboSpotMode(const std::string& mode)
{
    return mode == kQuvDeviceModeSpotEmission || mode == kQuvDeviceModeSpotReflectance
        || mode == kQuvDeviceModeSpotAmbientLight;
}

}

NuboDeviceController::NuboDeviceController()
    : TileCalibratingController(kQuvDeviceIdentifierNubo, kQuvDeviceModeScanningReflectance)
{
}

// Writes only if the attribute reads exactly "false", so connecting again with it already on sends
// nothing.
void NuboDeviceController::enableAutoCalibrate()
{
    Device* current = device();
    if (current && current->stringAttributeForKey(autoCalibrateAttribute) == "false")
        writeAttribute(autoCalibrateAttribute, "true");
}

void NuboDeviceController::restartSteps()
{
    setStep(isConnected() ? Ready : NoDevice, true);
}

DeviceControllerStep NuboDeviceController::stepForMode(const Device& device)
{
    // Any mode outside the three spot modes leads to MeasureScan, including one this code does not
    // know.
    return isNuboSpotMode(device.mode()) ? MeasureSpot : MeasureScan;
}

DeviceControllerStep NuboDeviceController::nextStep()
{
    Device* current = device();
    if (!current)
        return NoDevice;
    switch (currentStep()) {
    case Ready:
        return ResetCalibration;
    case ResetCalibration:
        return SetMode;
    case SetMode:
        // Calibrate is skipped when no calibration is needed; both paths then choose the measuring
        // step by the mode the device has at that moment.
        return needsCalibration() ? Calibrate : stepForMode(*current);
    case Calibrate:
        return stepForMode(*current);
    case MeasureSpot:
    case MeasureScan:
    case Error:
        return Ready;
    default:
        THROW_DEVICE_EXCEPTION("nextStep undefined");
    }
}

void NuboDeviceController::enterStep() {}

void NuboDeviceController::notifyStep()
{
    announceStep();
}

void NuboDeviceController::onDeviceConnected()
{
    // The base class's result decides whether the attribute is checked, here and for a listener
    // joining later.
    if (resumeOrStartConnection())
        enableAutoCalibrate();
}

void NuboDeviceController::notifyConnected(IDeviceControllerListener* listener)
{
    if (resumeOrStartConnectionFor(listener))
        enableAutoCalibrate();
}

void NuboDeviceController::onBeginMeasure(const Command& command)
{
    const bool fromButton = isFromButton(command);
    notifyListeners([&](IDeviceControllerListener* listener) {
        // Only listeners of the extended type learn that a measurement began and whether the
        // button started it.
        if (auto* allInOne = dynamic_cast<NuboDeviceControllerListener*>(listener))
            allInOne->measureStarted(this, fromButton);
    });
}

void NuboDeviceController::onCalibrationStatusChanged(int status)
{
    announceCalibrationStatus(status);
}

void NuboDeviceController::onModeChanged(const std::string& mode)
{
    notifyListeners([&](IDeviceControllerListener* listener) { listener->modeChanged(this, mode); });
}

// A list with at least one mode changes nothing here; only an empty one forces the step, whatever
// the current step is.
void NuboDeviceController::onModesChanged(const std::vector<std::string>& modes)
{
    // The dial on calibrate offers no mode: the instrument waits for its calibration.
    if (modes.empty())
        setStep(Calibrate, true);
}

}
