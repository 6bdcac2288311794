/*
 * Extends the hand-held controller with settings for scanning, the indicator LED and precision
 * calibration, and with its own handling of launch errors and failed measurements. Each attribute
 * write is guarded by connectedDevice(), so without a connection nothing is written. A launch
 * error ends the connection path in the Error step before the base class runs; otherwise the base
 * class carries on the step sequence. setIndicatorLed() works only once the attribute that
 * disableSuccessIndication() writes reads true.
 */
#include "VexaGen2DeviceController.h"

#include "DeviceConstants.h"
#include "VexaDeviceControllerListener.h"

#include <QApplication>
#include <QMessageBox>

namespace QuorvaneDevice {

VexaGen2DeviceController::VexaGen2DeviceController() = default;

Device* VexaGen2DeviceController::connectedDevice()
{
    return isConnected() ? device() : nullptr;
}

void VexaGen2DeviceController::setPositionRecognition()
{
    setRecognition(kQuvDeviceVexaRecognitionPosition);
}

void VexaGen2DeviceController::setPrecisionCalibration()
{
    if (connectedDevice())
        writeAttribute(kQuvDeviceVexaAttributePrecisionCalibration, "yes");
}

void VexaGen2DeviceController::simulateLampRestore()
{
    if (connectedDevice())
        writeAttribute("SimulateLampRestore", "yes");
}

void VexaGen2DeviceController::setNumberOfPatchesPerLine(int count)
{
    Device* current = connectedDevice();
    // Compares first, so a count the device already holds causes no write.
    if (current && current->intAttributeForKey(kQuvDeviceVexaAttributeNumberOfPatchesPerLine) != count)
        writeAttribute(kQuvDeviceVexaAttributeNumberOfPatchesPerLine, std::to_string(count));
}

void VexaGen2DeviceController::setScanningDirection(int direction)
{
    if (connectedDevice())
        writeAttribute(kQuvDeviceVexaAttributeScanningDirection, std::to_string(direction));
}

int VexaGen2DeviceController::scanningDirection()
{
    Device* current = connectedDevice();
    if (!current)
        return 0;
    const std::string direction = current->stringAttributeForKey(kQuvDeviceVexaAttributeScanningDirection);
    if (direction == kQuvDeviceVexaScanningDirectionForward)
        return 1;
    if (direction == kQuvDeviceVexaScanningDirectionBackward)
        return 2;
    // 0 stands for no connection as well as for a direction that is neither forward nor backward.
    return 0;
}

std::string VexaGen2DeviceController::lastScanningDirection()
{
    Device* current = connectedDevice();
    if (!current)
        return kQuvDeviceVexaLastScanningDirectionUndefined;
    return current->stringAttributeForKey(kQuvDeviceVexaAttributeLastScanningDirection);
}

bool VexaGen2DeviceController::adaptiveMeasurements()
{
    Device* current = connectedDevice();
    // The sense is reversed against the attribute: a device whose attribute reads true gives false
    // here, and setAdaptiveMeasurements(true) writes false so that this later returns true.
    return current && current->stringAttributeForKey(kQuvDeviceVexaAttributeAdaptiveMeasurements) != kQuvDeviceTrue;
}

bool VexaGen2DeviceController::measuresDisplayPatchesSlowly()
{
    // The cast gives null for no controller and for one of another class, and both answer false.
    auto* handheld = dynamic_cast<VexaGen2DeviceController*>(controllerForDevice(kQuvDeviceIdentifierVexa));
    // Needs adaptiveMeasurements() to be false, which for a connected device means that the
    // attribute itself reads true.
    return handheld && !handheld->adaptiveMeasurements() && handheld->isNewHardwareRevision();
}

void VexaGen2DeviceController::setAdaptiveMeasurements(bool accelerated)
{
    if (connectedDevice())
        writeAttribute(kQuvDeviceVexaAttributeAdaptiveMeasurements, accelerated ? kQuvDeviceFalse : kQuvDeviceTrue);
}

void VexaGen2DeviceController::disableSuccessIndication()
{
    Device* current = connectedDevice();
    if (!current || !isNewHardwareRevision())
        return;
    // Older hardware is left alone, and newer hardware is written to only while the attribute
    // still reads false.
    if (current->stringAttributeForKey(kQuvDeviceVexaAttributeOnMeasurementSuccessNoLedIndication) == kQuvDeviceFalse)
        writeAttribute(kQuvDeviceVexaAttributeOnMeasurementSuccessNoLedIndication, kQuvDeviceTrue);
}

void VexaGen2DeviceController::setIndicatorLed(int state)
{
    Device* current = connectedDevice();
    if (!current || !isNewHardwareRevision()
        || current->stringAttributeForKey(kQuvDeviceVexaAttributeOnMeasurementSuccessNoLedIndication) != kQuvDeviceTrue)
        return;
    static const std::map<int, const std::string*> values = {
        {2, &kQuvDeviceVexaIndicatorLedMeasureFailed},   {3, &kQuvDeviceVexaIndicatorLedMeasureWrongRow},
        {4, &kQuvDeviceVexaIndicatorLedWaitForScanLeft}, {5, &kQuvDeviceVexaIndicatorLedWaitForScanRight},
        {6, &kQuvDeviceVexaIndicatorLedWaitForScan},     {7, &kQuvDeviceVexaIndicatorLedOff}};
    // States 2 to 7 have their own value; another number, such as 1 or 8, shows MeasureSucceeded.
    const auto found = values.find(state);
    writeAttribute(kQuvDeviceVexaAttributeIndicatorLed,
                   found == values.end() ? kQuvDeviceVexaIndicatorLedMeasureSucceeded : *found->second);
}

void VexaGen2DeviceController::resetCalibration(bool clearDevice)
{
    VexaDeviceController::resetCalibration(clearDevice);
    // The base reset runs with or without a connection; this further reset needs both the clear
    // request and a connected device.
    if (clearDevice && connectedDevice())
        writeAttribute("Reset", "All");
}

void VexaGen2DeviceController::onMeasureFinished(const Command&, const std::vector<Measurement>& measurements,
                                                 int errorCode)
{
    if (errorCode == 0 && !measurements.empty()) {
        deliverMeasurements(measurements);
        return;
    }
    // After a failed dual scan the direction is set to 1, forward, before the error is reported;
    // in other modes it is not touched.
    if (currentMode() == kQuvDeviceModeScanningReflectanceDual)
        setScanningDirection(1);
    reportError(errorCode);
}

void VexaGen2DeviceController::onDeviceConnected()
{
    const int code = lastLaunchErrorCode();
    // Returning here keeps the base class from starting its steps on a device that failed to
    // launch.
    if (code != 0) {
        setStep(Error, false);
        notifyError(code);
        return;
    }
    disableSuccessIndication();
    VexaDeviceController::onDeviceConnected();
}

void VexaGen2DeviceController::notifyConnected(IDeviceControllerListener* listener)
{
    const int code = lastLaunchErrorCode();
    if (code != 0) {
        setStep(Error, false);
        // Only this listener hears the code, unlike in onDeviceConnected(), which calls
        // notifyError().
        listener->deviceError(this, code);
        return;
    }
    VexaDeviceController::notifyConnected(listener);
}

void VexaGen2DeviceController::onAttributesChanged(const std::map<std::string, std::string>& changedAttributes)
{
    notifyListeners([&](IDeviceControllerListener* listener) {
        if (auto* handHeld = dynamic_cast<VexaDeviceControllerListener*>(listener))
            handHeld->attributesChanged(this, changedAttributes);
    });
}

bool VexaGen2DeviceController::handleCommandResponse(const CommandResponse& response)
{
    // A failed LampRestore or an answer to another command returns false and is not handled here.
    if (response.errorCode() != 0 || response.command().name() != "LampRestore")
        return false;
    notifyListeners([](IDeviceControllerListener*) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Precision Calibration"),
                                 QStringLiteral("A precision calibration is necessary.\n This process can take "
                                                "several minutes."),
                                 QMessageBox::Ok);
    });
    return true;
}

}
