/*
 * Drives a colorimeter through chained commands: a response reaching handleCommandResponse()
 * triggers the next command, and three flags record what is still to follow. A full run selects a
 * calibration, writes the screen mode, flashes the LED and then measures; a plain measure() joins
 * that chain at the LED. Steps alternate between Ready and MeasureSpot, and measurements are
 * passed on only in the latter. A product that isUsable() rejects is given no step when it
 * connects.
 */
#include "Lumo3DeviceController.h"

#include "Customization.h"
#include "DisplaySelector.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "DisplayTechnologyNames.h"
#include "Logger.h"
#include "Lumo3DeviceControllerListener.h"

#include <cstdlib>

namespace QuorvaneDevice {

namespace {

const std::string ledOff = "OFF";
const std::string ledPulse = "PULSE";
const std::string ledFlash = "FLASH";
const std::string ledRepetitions = "128";
const char* const calibrationKeyAttribute = "Calibration_InternalKey";

}

Lumo3DeviceController::Lumo3DeviceController()
    : DeviceController(lumo3ModelIdentifier)
{
}

// Yields null while disconnected even if device() still holds an object, so the senders below need
// just one null check.
Device* Lumo3DeviceController::connectedDevice()
{
    return isConnected() ? device() : nullptr;
}

// Looks at the product type, not at the connection, which is why requestCalibrations() tests both.
// Without a device the answer is false.
bool Lumo3DeviceController::isUsable()
{
    Device* current = device();
    return current && current->intAttributeForKey("ProductType") == 1;
}

bool Lumo3DeviceController::isSupportedProduct()
{
    return isUsable();
}

void Lumo3DeviceController::restartSteps()
{
    setStep(isConnected() && isUsable() ? Ready : NoDevice, true);
}

void Lumo3DeviceController::requestCalibrations()
{
    if (!connectedDevice() || !isUsable())
        return;
    // The file is added before the list is requested, so the answer can include it. A missing file
    // does not stop the request.
    addCalibrationFromFile();
    sendCommand(Command(kQuvDeviceLumo3CommandGetCalibrations));
}

void Lumo3DeviceController::addCalibrationFromFile()
{
    QString path;
    if (!Customization::getInstance()->loadsCalibrationFile(path)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("EDR file does not exists in the path %1.").arg(path));
        return;
    }
    Device* current = device();
    if (!current)
        return;
    QuvTypeRef info = QuvDictionaryCreate();
    QuvTypeRef fileName = QuvStringWithCStringUsingEncoding(path.toUtf8().constData(), 0);
    QuvDictionarySetObjectForKey(info, fileName, QuvConstStringCreateWithCString("filename"));
    QuvTypeRef command = QuvDeviceCommandWithInfo(QuvConstStringCreateWithCString("AddCalibrationFromFile"), info, 0);
    QuvDeviceSendCommand(current->typeRef(), command);
    // The three objects created for this call are released once the command has been sent; the
    // constant strings used as keys are not.
    QuvRelease(command);
    QuvRelease(fileName);
    QuvRelease(info);
}

std::string Lumo3DeviceController::currentCalibrationKey()
{
    Device* current = connectedDevice();
    return current ? current->stringAttributeForKey(calibrationKeyAttribute) : std::string();
}

bool Lumo3DeviceController::selectCalibration(const std::string& key, bool measureAfterwards)
{
    // Selecting the key already in use sends nothing and returns false. No response will then
    // arrive to continue the chain, so after a false from setCalibration() no measurement follows.
    if (!connectedDevice() || currentCalibrationKey() == key)
        return false;
    Command command(kQuvDeviceCommandSetAttribute);
    command.setArgumentForKey(calibrationKeyAttribute, "key");
    command.setArgumentForKey(key, "value");
    // Set before sending, because the response handler reads it. A plain selection stores false
    // here and so drops a screen mode write still waiting from an earlier setCalibration().
    m_screenModeAfterCalibration = measureAfterwards;
    sendCommand(command);
    return true;
}

bool Lumo3DeviceController::selectCalibration(const std::string& key)
{
    return selectCalibration(key, false);
}

bool Lumo3DeviceController::setCalibration(const std::string& key)
{
    return selectCalibration(key, true);
}

void Lumo3DeviceController::setScreenMeasureMode(const std::string& calibrationMatrix)
{
    if (!connectedDevice())
        return;
    // An instrument that supports AIO gets that mode whatever the display. Otherwise the matrix
    // name's index decides: 2 gives CRT, 17 gives Burst, and any other index falls back to LCD.
    std::string mode = "AIO";
    if (!isAIOModeSupported()) {
        const int set = cmfIndexFromName(QString::fromStdString(calibrationMatrix));
        mode = set == 2 ? kQuvDeviceLumo3ScreenMeasureModeCRT
                        : set == 17 ? kQuvDeviceLumo3ScreenMeasureModeBurst : kQuvDeviceLumo3ScreenMeasureModeLCD;
    }
    Command command(kQuvDeviceCommandSetAttribute);
    command.setArgumentForKey(kQuvDeviceLumo3AttributeScreenMeasureMode, "key");
    command.setArgumentForKey(mode, "value");
    sendCommand(command);
}

bool Lumo3DeviceController::isAIOModeSupported()
{
    Device* current = device();
    return current && current->boolAttributeForKey(kQuvDeviceLumo3AIOModeSupported);
}

std::string Lumo3DeviceController::currentCalibrationMatrix()
{
    return DisplaySelector::getInstance()->currentCalibrationMatrix().toStdString();
}

void Lumo3DeviceController::measure()
{
    // Only the LED command goes out here. The flag makes its response start the real measurement
    // in handleCommandResponse(), so it has to be set first.
    m_measureAfterLed = true;
    setLedShortFlash();
}

// The arguments after the configuration are off time, on time and repetitions: the short flash is
// 0 off, 0.08 on, once, while the pulse is 7.5 off, 1.4 on, 128 times.
void Lumo3DeviceController::setLedShortFlash() { setLed(ledFlash, "0", "0.08", "1"); }
void Lumo3DeviceController::setLedDoubleFlash() { setLed(ledFlash, "1", "1", "2"); }
void Lumo3DeviceController::setLedPulse() { setLed(ledPulse, "7.5", "1.4", ledRepetitions); }
void Lumo3DeviceController::setLedFlash() { setLed(ledFlash, "0.1", "0.1", ledRepetitions); }
void Lumo3DeviceController::setLedOff() { setLed(ledOff, "0", "0", "0"); }

void Lumo3DeviceController::setLed(const std::string& configuration, const std::string& offTime,
                                   const std::string& onTime, const std::string& repetition)
{
    if (!connectedDevice())
        return;
    Command command(kQuvDeviceLumo3CommandSetLed);
    command.setArgumentForKey(configuration, "LEDConfig");
    command.setArgumentForKey(offTime, "LEDOffTime");
    command.setArgumentForKey(onTime, "LEDOnTime");
    command.setArgumentForKey(repetition, "LEDRepetition");
    sendCommand(command);
}

DeviceControllerStep Lumo3DeviceController::nextStep()
{
    if (!device())
        return NoDevice;
    switch (currentStep()) {
    case Ready:
        return MeasureSpot;
    case MeasureSpot:
    case Error:
        return Ready;
    // NoDevice ends up here if a device exists. That step is left through restartSteps() or the
    // connection handlers, which set Ready directly.
    default:
        THROW_DEVICE_EXCEPTION("nextStep undefined");
    }
}

void Lumo3DeviceController::enterStep() {}

void Lumo3DeviceController::notifyStep()
{
    announceStep();
}

void Lumo3DeviceController::onDeviceConnected()
{
    if (!isUsable())
        return;
    // A reconnection in the middle of MeasureSpot keeps that step; only NoDevice and Error go back
    // to Ready.
    const bool restart = currentStep() == NoDevice || currentStep() == Error;
    setStep(restart ? Ready : currentStep(), true);
}

void Lumo3DeviceController::notifyConnected(IDeviceControllerListener* listener)
{
    if (!isUsable())
        return;
    if (currentStep() == NoDevice || currentStep() == Error)
        setStep(Ready, false);
    // Just the listener passed in is told the current step, after a stale NoDevice or Error has
    // been replaced by Ready.
    listener->stepChanged(this, currentStep());
}

void Lumo3DeviceController::onDeviceDisconnected()
{
    DeviceController::onDeviceDisconnected();
    notifyListeners([](IDeviceControllerListener* listener) {
        // Listeners that implement only the general interface fail the cast and are skipped.
        if (auto* colorimeter = dynamic_cast<Lumo3DeviceControllerListener*>(listener))
            colorimeter->deviceDisconnected();
    });
}

void Lumo3DeviceController::onModeChanged(const std::string& mode)
{
    if (!isUsable())
        return;
    notifyListeners([&](IDeviceControllerListener* listener) { listener->modeChanged(this, mode); });
}

void Lumo3DeviceController::onCalibrateFinished(const Command&, int) {}

void Lumo3DeviceController::onMeasureFinished(const Command&, const std::vector<Measurement>& measurements,
                                              int errorCode)
{
    if (errorCode != 0 || measurements.empty()) {
        reportError(errorCode);
        return;
    }
    // Measurements arriving in another step, such as Ready, are dropped without an error.
    if (currentStep() != MeasureSpot)
        return;
    notifyListeners([&](IDeviceControllerListener* listener) { listener->measurementsReceived(this, measurements); });
}

void Lumo3DeviceController::onCommandFinished(const Command&, int errorCode)
{
    if (errorCode != 0)
        reportError(errorCode);
}

bool Lumo3DeviceController::handleCommandResponse(const CommandResponse& response)
{
    // A failed response triggers no further command, so a chain does not go on past the failure.
    if (response.errorCode() != 0)
        return false;
    const std::string name = response.command().name();
    if (name == kQuvDeviceLumo3CommandGetCalibrations) {
        deliverCalibrations(response);
        return true;
    }
    if (name == kQuvDeviceCommandSetAttribute)
        return continueAfterAttribute();
    // LED commands sent for their own sake, such as setLedPulse(), leave the flag clear, and their
    // responses are returned as unhandled.
    if (name == kQuvDeviceLumo3CommandSetLed && m_measureAfterLed) {
        m_measureAfterLed = false;
        // The base version is named explicitly: calling measure() would flash the LED again, and
        // its response would lead back here without end.
        DeviceController::measure();
        return true;
    }
    return false;
}

// Advances the chain by one stage per attribute response. After setCalibration() the first
// response writes the screen mode and arms the second flag; the second response calls measure().
// Each flag is cleared before its stage runs, so a later attribute write does not repeat it, and
// with both clear the response counts as unhandled.
bool Lumo3DeviceController::continueAfterAttribute()
{
    if (!connectedDevice())
        return false;
    if (m_screenModeAfterCalibration) {
        m_screenModeAfterCalibration = false;
        setScreenMeasureMode(currentCalibrationMatrix());
        m_measureAfterScreenMode = true;
        return true;
    }
    if (m_measureAfterScreenMode) {
        m_measureAfterScreenMode = false;
        measure();
        return true;
    }
    return false;
}

void Lumo3DeviceController::deliverCalibrations(const CommandResponse& response)
{
    std::vector<std::string> keys;
    for (const std::map<std::string, std::string>& calibration : response.data().arrayFromData()) {
        const auto type = calibration.find("Type");
        const auto key = calibration.find("InternalKey");
        // Entries lacking either field are skipped, as are negative types: "-1" is left out, "0"
        // is kept. Text that is not a number also converts to 0 and is kept.
        if (type != calibration.end() && key != calibration.end() && std::atoi(type->second.c_str()) >= 0)
            keys.push_back(key->second);
    }
    // Listeners are called even when no key passed the filter, so they must accept an empty list.
    notifyListeners([&](IDeviceControllerListener* listener) {
        if (auto* colorimeter = dynamic_cast<Lumo3DeviceControllerListener*>(listener))
            colorimeter->calibrationsReceived(this, keys);
    });
}

}
