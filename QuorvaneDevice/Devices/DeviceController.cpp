/*
 * Keeps one named instrument attached, sends it commands and turns its answers into hook calls
 * that a subclass fills in. deviceChanged() adopts a path when it has none, works out the
 * connection, compares attributes with the last snapshot and looks for a replacement when its own
 * device goes. sendCommand() marks an answer as awaited and keeps the receipt;
 * commandResponseReceived() filters by path and receipt before dispatchResponse() picks the hook.
 * The step moves through update(), which chooses it, acts on it and then announces it, or through
 * setStep(), which skips the action. The pending, calibrating and mode-change flags link these
 * paths, and updateConnected() clears them whenever the connection changes.
 */
#include "DeviceController.h"

#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "FrameworkText.h"

#include <QuorvaneDevice/Simulator.h>

#include <QString>

#include <algorithm>

namespace QuorvaneDevice {

namespace {

// Compared with the kind passed to deviceChanged(). Any other kind still adopts a path, refreshes
// the connection and tells the listeners.
const unsigned int removedKind = 2;
const unsigned int changedKind = 3;

// All three conditions must hold: a device that is connected but disabled, for instance, is
// neither reported as connected nor chosen as a replacement.
bool isReady(const Device& device)
{
    return device.connected() && device.available() && device.enabled();
}

}

DeviceController::DeviceController(const std::string& identifier)
    : m_identifier(identifier)
    , m_lastReceipt(std::string())
{
}

DeviceController::~DeviceController()
{
    // Both registrations are keyed by the identifier, so they have to be withdrawn before it is
    // cleared below.
    DeviceCenter* center = DeviceCenter::distributedCenter();
    center->unregisterDeviceObserver(this, m_identifier);
    center->unregisterCommandResponseObserver(this, m_identifier);
    m_identifier.clear();
    m_devicePath.clear();
    m_connected = false;
    // Controllers live as long as the process: being here is a misuse, reported in the framework's log.
    DeviceException(110, "virtual QuorvaneDevice::DeviceController::~DeviceController()", __FILE__,
                    "DeviceController destructor should never be called");
}

// Looks the device up by path on each call instead of keeping a pointer, so callers must check for
// null each time, even if an earlier call found one.
Device* DeviceController::device() const
{
    if (m_devicePath.empty())
        return nullptr;
    return DeviceCenter::distributedCenter()->deviceByPath(m_devicePath);
}

void DeviceController::deviceChanged(const Device& device, unsigned int kind)
{
    const std::string path = device.path();
    // With no device attached, the first one reported is adopted, ready or not; readiness is
    // judged afterwards in updateConnected().
    if (m_devicePath.empty())
        m_devicePath = path;
    // Worked out once, before the hooks run, because they and the replacement search below can
    // change m_devicePath.
    const bool own = path == m_devicePath;
    if (own) {
        // The connection comes first: handleDeviceChanges() does nothing while m_connected is
        // false, so a device that has just become ready gets its connect hook before its change
        // hooks.
        updateConnected();
        if (kind == changedKind)
            handleDeviceChanges(device, device.changesSinceLastUpdate());
    }
    if (own && kind == removedKind) {
        // The snapshot described the device that went: changes it made after
        // its last report (a sheet ejected, say) never came, and comparing
        // the next device against it would hide the same change there.
        m_attributes.clear();
        attachReadyDeviceOrForget();
    }
    // Sent for any device reported to this controller, its own or not. After a replacement is
    // attached listeners hear it twice, once from the nested deviceChanged() and once from here.
    notifyUpdated();
}

void DeviceController::updateConnected()
{
    Device* current = device();
    // A launch error counts as connected even if the device is not ready, which lets update() pass
    // the error code on to the listeners.
    const bool connected = lastLaunchErrorCode() != 0 || (current && isReady(*current));
    if (connected == m_connected)
        return;
    // The new state and the cleared flags must be in place before the hook runs, since the hook
    // may send a command that sets m_commandPending again. Answers still owed from before the
    // change are no longer waited for.
    m_connected = connected;
    m_commandPending = false;
    m_calibrating = false;
    m_modeChangeFromMeasuring = false;
    m_buttonReading = false;
    if (connected)
        onDeviceConnected();
    else
        onDeviceDisconnected();
}

// Each flag leads to one hook, and several can fire for one report. The values come from the
// attached device looked up here, not from the one passed in.
void DeviceController::handleDeviceChanges(const Device&, QuvDeviceChangeFlags changes)
{
    Device* current = device();
    if (!current || !m_connected)
        return;
    if (changes & QuvDeviceChangeCalibrationStatus)
        onCalibrationStatusChanged(current->calibrationStatus());
    if (changes & QuvDeviceChangeMode)
        onModeChanged(current->mode());
    if (changes & QuvDeviceChangeModes)
        onModesChanged(current->modes());
    if (changes & QuvDeviceChangeSoftwareMeasureAvailable)
        onSoftwareMeasureAvailableChanged(current->softwareMeasurementAvailable());
    if (changes & QuvDeviceChangeAttributes) {
        const std::map<std::string, std::string> changed = changedAttributes(*current);
        // The snapshot is replaced before the hook runs, so a report handled inside the hook is
        // compared with the new values and does not announce the same changes again.
        m_attributes = current->attributes();
        if (!changed.empty())
            onAttributesChanged(changed);
    }
}

// Compares both ways: stored keys that are gone, then current keys that are new or different. With
// {a=1, b=2} stored and {a=1, c=3} now, the result is {b="", c=3}. A removed key therefore looks
// the same as one whose value became empty. With an empty snapshot every current attribute counts
// as changed.
std::map<std::string, std::string> DeviceController::changedAttributes(const Device& current) const
{
    const std::map<std::string, std::string> now = current.attributes();
    std::map<std::string, std::string> changed;
    for (const auto& [key, value] : m_attributes) {
        if (now.find(key) == now.end())
            changed[key] = std::string();
    }
    for (const auto& [key, value] : now) {
        const auto stored = m_attributes.find(key);
        if (stored == m_attributes.end() || stored->second != value)
            changed[key] = value;
    }
    return changed;
}

// Takes the first ready device of the same name whose path differs from the one just removed. If
// there is none, or it cannot be attached, the path is emptied so that the next device reported is
// adopted.
void DeviceController::attachReadyDeviceOrForget()
{
    QuvTypeRef devices = QuvDeviceCenterCopyDevicesWithName(QuvDeviceCenterGetDistributedCenter(),
                                                            frameworkText(m_identifier));
    // Holds the path as a string of its own, so it can still be used after the device array is
    // released.
    std::string readyPath;
    const QuvIndex count = devices ? QuvArrayGetCount(devices) : 0;
    for (QuvIndex index = 0; index < count && readyPath.empty(); ++index) {
        const Device candidate(QuvArrayGetValueAtIndex(devices, index), false);
        if (isReady(candidate) && candidate.path() != m_devicePath)
            readyPath = candidate.path();
    }
    QuvRelease(devices);
    if (readyPath.empty() || !attachDevice(readyPath))
        m_devicePath.clear();
}

bool DeviceController::attachDevice(const std::string& path)
{
    QuvDeviceRef found = QuvDeviceCenterGetDeviceByPath(QuvDeviceCenterGetDistributedCenter(), frameworkText(path));
    if (!found)
        return false;
    // Forced to false so that updateConnected() sees a change and calls onDeviceConnected() if the
    // new device is ready. Without it, a swap from one connected device to another would go
    // unnoticed.
    m_connected = false;
    // Set without telling anyone: if the device is ready, the connect hook run by deviceChanged()
    // below sets and tells the step.
    setStep(NoDevice, false);
    // The old device's answer would now fail the path check in commandResponseReceived(), so this
    // flag would stay set and block other answers.
    m_commandPending = false;
    m_calibrating = false;
    m_devicePath = path;
    deviceChanged(Device(found, false), changedKind);
    return true;
}

// While a command is awaited, answers with another receipt are dropped, apart from the exceptions
// below. When nothing is awaited, any answer from the attached device is dispatched whatever its
// receipt, which is how readings started on the instrument itself arrive.
void DeviceController::commandResponseReceived(const CommandResponse& response)
{
    if (response.devicePath() != m_devicePath)
        return;
    const Command command = response.command();
    const std::string name = command.name();
    const int errorCode = response.errorCode();
    // The device may start a calibration by itself: that answer never waits for a receipt.
    const bool answer = command.receipt().isEqualTo(m_lastReceipt) || name == kQuvDeviceCommandBeginCalibrate;
    // A reading the button began before a mode change asked for while
    // measuring reached the device is no answer to it: it is handled, and the
    // mode change still awaited.
    if (m_commandPending && !answer) {
        // Dispatched without clearing m_commandPending, so the mode change is still awaited
        // afterwards.
        if (isFromButton(command)
            && ((name == kQuvDeviceCommandBeginMeasure && m_modeChangeFromMeasuring)
                || (name == kQuvDeviceCommandMeasure && m_buttonReading)))
            dispatchResponse(response, command, errorCode);
        return;
    }
    // Cleared before the dispatch because a hook may send the next command; clearing it afterwards
    // would wipe that command's pending mark.
    m_commandPending = false;
    dispatchResponse(response, command, errorCode);
}

void DeviceController::dispatchResponse(const CommandResponse& response, const Command& command, int errorCode)
{
    const std::string name = command.name();
    if (name == kQuvDeviceCommandBeginCalibrate) {
        onBeginCalibrate(command);
    } else if (name == kQuvDeviceCommandCalibrate || name == kQuvDeviceVexaCommandCalibrateBlack) {
        onCalibrateFinished(command, errorCode);
    } else if (name == kQuvDeviceCommandCancelMeasure) {
        onCancelMeasureFinished(command);
    } else if (name == kQuvDeviceCommandBeginMeasure) {
        if (isFromButton(command)) {
            // Remembers that the reading began in a measuring step, or during a mode change asked
            // for from one. Its result can then still be delivered after the step has moved on.
            m_buttonReading = m_step == MeasureSpot || m_step == MeasureScan
                || (m_step == SetMode && m_modeChangeFromMeasuring);
            // Saved now because the device may be in another mode by the time the result arrives;
            // readingMode() returns this value while the result is handled.
            m_buttonReadingMode = currentMode();
        }
        onBeginMeasure(command);
    } else if (name == kQuvDeviceCommandMeasure) {
        // Set just for the duration of onMeasureFinished(), where deliverMeasurements() and
        // readingMode() consult it. It is taken from m_buttonReading, so it must be read before
        // that flag is cleared.
        m_buttonReadingLanding = m_buttonReading && isFromButton(command);
        if (isFromButton(command))
            m_buttonReading = false;
        onMeasureFinished(command, response.containsMeasurements() ? response.measurements() : std::vector<Measurement>(),
                          errorCode);
        m_buttonReadingLanding = false;
    } else if (name == kQuvDeviceCommandSetMode) {
        // The mode change is answered, whether it worked or not. m_buttonReading is left alone, so
        // a reading already under way can still land.
        m_modeChangeFromMeasuring = false;
        onSetModeFinished(command, errorCode);
    } else if (name == kQuvDeviceOstrelCommandPrescan) {
        onPrescanFinished(command, errorCode);
    } else if (!handleCommandResponse(response)) {
        onCommandFinished(command, errorCode);
    }
}

void DeviceController::measure()
{
    sendCommand(Command("Measure"));
}

void DeviceController::enable()
{
    sendCommand(Command("Enable"));
}

bool DeviceController::isEnabled()
{
    Device* current = device();
    return current && current->enabled();
}

void DeviceController::disable()
{
    sendCommand(Command("Disable"));
}

void DeviceController::calibrate()
{
    // Without a device sendCommand() sends nothing and no answer would come to end the
    // calibration, so the flag stays false.
    m_calibrating = device() != nullptr;
    sendCommand(Command("Calibrate"));
}

void DeviceController::calibrateBlack()
{
    m_calibrating = device() != nullptr;
    sendCommand(Command("CalibrateBlack"));
}

int DeviceController::calibrationStatus()
{
    Device* current = device();
    if (!current)
        return 0;
    const int status = current->calibrationStatus();
    // Values outside -1 to 1 are reported as 0, the same as no device: a status of 2 gives 0,
    // while -1 is passed through.
    return status >= -1 && status <= 1 ? status : 0;
}

bool DeviceController::isBlackCalibrated()
{
    Device* current = device();
    return current && current->stringAttributeForKey("IsBlackCalibrated") == "true";
}

// Returns the index of the position in the list below, so the order of the list is part of the
// contract: "Projector" gives 2. An unlisted name or no device gives -1.
int DeviceController::sensorPosition()
{
    Device* current = device();
    if (!current)
        return -1;
    static const std::vector<std::string> positions = {"WhiteTile", "Substrate", "Projector", "Ambient"};
    const auto found = std::find(positions.begin(), positions.end(), current->stringAttributeForKey("SensorPosition"));
    return found == positions.end() ? -1 : static_cast<int>(found - positions.begin());
}

std::string DeviceController::currentMode()
{
    Device* current = device();
    return current ? current->mode() : std::string();
}

std::string DeviceController::readingMode()
{
    // An empty saved mode, as when the device could not be found as the reading began, falls back
    // to the current mode.
    return m_buttonReadingLanding && !m_buttonReadingMode.empty() ? m_buttonReadingMode : currentMode();
}

// The mode is not checked against modes() here; the outcome arrives later through
// onSetModeFinished().
void DeviceController::setMode(const std::string& mode)
{
    Command command("SetMode");
    command.setArgumentForKey(mode, "Mode");
    sendCommand(command);
}

bool DeviceController::hasMode(const std::string& mode)
{
    const std::vector<std::string> known = modes();
    return std::find(known.begin(), known.end(), mode) != known.end();
}

std::vector<std::string> DeviceController::modes()
{
    Device* current = device();
    return current ? current->modes() : std::vector<std::string>();
}

int DeviceController::illuminationMode()
{
    return -1;
}

void DeviceController::setRecognition(const std::string& value)
{
    Device* current = device();
    // Writing the value the device already has is skipped, so no needless command goes out.
    if (!m_connected || !current || current->stringAttributeForKey(kQuvDeviceVexaAttributeRecognition) == value)
        return;
    writeAttribute(kQuvDeviceVexaAttributeRecognition, value);
}

// 0 stands for no error, no device and an attribute that cannot be read alike, so callers cannot
// tell these apart.
int DeviceController::lastLaunchErrorCode()
{
    Device* current = device();
    int code = 0;
    if (!current || !current->intAttributeForKey(kQuvDeviceLastLaunchErrorCode, code))
        return 0;
    return code;
}

std::string DeviceController::serialNumber()
{
    Device* current = device();
    return current ? current->serialNumber() : std::string();
}

void DeviceController::askOperator(int page, int row, int column)
{
    // Only the simulated world's instruments have an operator to tell.
    if (!m_connected)
        return;
    // Identifier and serial number joined by '#': identifier "Abc" with serial "42" gives
    // "Abc#42". This picks out one instrument among several of the same kind.
    const QString selector =
        QString::fromStdString(m_identifier) + QLatin1Char('#') + QString::fromStdString(serialNumber());
    quvsim::World::instance().askOperator(selector, page, row, column);
}

void DeviceController::onBeginCalibrate(const Command&) {}
void DeviceController::onBeginMeasure(const Command&) {}
void DeviceController::onSetModeFinished(const Command&, int) {}

void DeviceController::onDeviceDisconnected()
{
    setStep(NoDevice, true);
}

// Puts the step back without a broadcast and tells just the given listener, which suits one that
// has just been added.
void DeviceController::notifyDisconnected(IDeviceControllerListener* listener)
{
    setStep(NoDevice, false);
    listener->stepChanged(this, NoDevice);
}
void DeviceController::onCommandFinished(const Command&, int) {}
void DeviceController::onCancelMeasureFinished(const Command&) {}
void DeviceController::onPrescanFinished(const Command&, int) {}
void DeviceController::onCalibrationStatusChanged(int) {}
void DeviceController::onModeChanged(const std::string&) {}
void DeviceController::onModesChanged(const std::vector<std::string>&) {}
void DeviceController::onSoftwareMeasureAvailableChanged(bool) {}
void DeviceController::onAttributesChanged(const std::map<std::string, std::string>&) {}

bool DeviceController::handleCommandResponse(const CommandResponse&)
{
    // False passes the response on to onCommandFinished(); an override returns true once it has
    // dealt with it.
    return false;
}

void DeviceController::update()
{
    const int code = lastLaunchErrorCode();
    if (code != 0) {
        // A launch error holds the steps where they are: listeners hear the code and nothing else
        // happens.
        notifyError(code);
        return;
    }
    // The order matters: nextStep() decides from the old step, enterStep() acts on the new one,
    // and listeners are told last, when the counters and commands of that step are already set up.
    m_step = nextStep();
    enterStep();
    notifyStep();
}

// Does not run enterStep(). A caller that needs the step's entry action has to call it or go
// through update().
void DeviceController::setStep(DeviceControllerStep step, bool notify)
{
    m_step = step;
    if (notify)
        notifyStep();
}

void DeviceController::sendCommand(const Command& command)
{
    Device* current = device();
    if (!current)
        return;
    // One receipt is kept. A second command sent before the first is answered replaces it, and the
    // first one's answer is then dropped.
    m_commandPending = true;
    m_lastReceipt = current->sendCommand(command);
}

void DeviceController::writeAttribute(const std::string& key, const std::string& value)
{
    Device* current = device();
    if (!current)
        return;
    Command command(kQuvDeviceCommandSetAttribute);
    command.setArgumentForKey(key, "key");
    command.setArgumentForKey(value, "value");
    // Goes round sendCommand() so that m_commandPending and m_lastReceipt still describe the
    // command being awaited. The answer to this write is dropped if it arrives while another
    // command is pending.
    current->sendCommand(command);
}

void DeviceController::notifyError(int errorCode)
{
    // The live list: a listener must not change it while hearing an error.
    for (size_t index = 0; index < m_listeners.size(); ++index)
        m_listeners[index]->deviceError(this, errorCode);
}

void DeviceController::reportError(int errorCode)
{
    // Listeners hear the error while currentStep() still gives the step that failed; the change to
    // Error follows.
    notifyError(errorCode);
    setStep(Error, true);
}

void DeviceController::announceStep()
{
    // The step is read anew for each listener, so if one of them moves it on, those after it hear
    // the newer step.
    notifyListeners([this](IDeviceControllerListener* listener) { listener->stepChanged(this, currentStep()); });
}

void DeviceController::notifyUpdated()
{
    notifyListeners([this](IDeviceControllerListener* listener) { listener->controllerUpdated(this); });
}

bool DeviceController::hasFeature(const std::string& key)
{
    Device* current = device();
    if (!current)
        return false;
    const std::map<std::string, bool> features = current->features();
    const auto found = features.find(key);
    // A feature missing from the device's list counts the same as one listed as false.
    return found != features.end() && found->second;
}

int DeviceController::conditionOfIllumination()
{
    Device* current = device();
    if (!current)
        return -1;
    switch (current->intAttributeForKey(kQuvDeviceAttributeIlluminationMode)) {
    case 1:
        return 0;
    case 0:
        return 2;
    default:
        return -1;
    }
}

bool DeviceController::isNewHardwareRevisionOf(const Device& device)
{
    const std::string revision = device.stringAttributeForKey(kQuvDeviceHardwareRevision);
    // Just the first character counts, and it must be upper case: "E1" is new, "D9" and "e1" are
    // not. An empty revision counts as old.
    return !revision.empty() && revision[0] >= 'E' && revision[0] <= 'Z';
}

bool DeviceController::isFromButton(const Command& command)
{
    return command.argumentForKey(kQuvDeviceCommandArgSource) == kQuvDeviceCommandArgHardware;
}

bool DeviceController::resumeOrStartConnection()
{
    if (m_step != NoDevice && m_step != Error) {
        // Tells the step again without repeating its entry action, so no command is sent twice.
        setStep(m_step, true);
        return false;
    }
    setStep(Ready, true);
    return true;
}

bool DeviceController::resumeOrStartConnectionFor(IDeviceControllerListener* listener)
{
    if (m_step != NoDevice && m_step != Error) {
        listener->stepChanged(this, m_step);
        return false;
    }
    // Set silently so that listeners already there are not told of a restart; the one passed in is
    // told directly.
    setStep(Ready, false);
    listener->stepChanged(this, Ready);
    return true;
}

void DeviceController::announceCalibrationStarted()
{
    // Also covers a calibration begun on the device itself, for which calibrate() was not called.
    m_calibrating = true;
    notifyListeners([this](IDeviceControllerListener* listener) { listener->calibrationStarted(this); });
}

void DeviceController::finishCalibration(const Command& command, int errorCode)
{
    // Cleared first, so that isCalibrating() is already false when listeners hear the outcome.
    // After a failure they hear the error, then the Error step, then the end of the calibration.
    m_calibrating = false;
    if (errorCode != 0)
        reportError(errorCode);
    const bool fromButton = isFromButton(command);
    notifyListeners([&](IDeviceControllerListener* listener) {
        listener->calibrationFinished(this, fromButton, errorCode);
    });
}

bool DeviceController::announceModeChange(int errorCode)
{
    if (errorCode != 0) {
        reportError(errorCode);
        return false;
    }
    notifyListeners([this](IDeviceControllerListener* listener) {
        // Looked up again for each listener, because one called earlier may have run events in
        // which the device went away; the rest are then not told.
        if (Device* current = device())
            listener->modeChanged(this, current->mode());
    });
    return true;
}

void DeviceController::finishModeChange(int errorCode)
{
    if (announceModeChange(errorCode))
        update();
}

void DeviceController::announceCalibrationStatus(int status)
{
    // Status 0 alone changes the step; -1 and 1 are just passed on. Listeners hear the Calibrate
    // step before the status that caused it.
    if (status == 0)
        setStep(Calibrate, true);
    notifyListeners([&](IDeviceControllerListener* listener) { listener->calibrationStatusChanged(this, status); });
}

int DeviceController::calibrationStatusInMode(bool blackCalibrationMode)
{
    if (!device())
        return 0;
    if (blackCalibrationMode)
        return isBlackCalibrated() ? 1 : 0;
    // Named with its class to avoid virtual dispatch: an override of calibrationStatus() that
    // calls this helper would otherwise call itself without end.
    return DeviceController::calibrationStatus();
}

bool DeviceController::needsCalibrationInMode(bool blackCalibrationMode)
{
    if (blackCalibrationMode)
        return !isBlackCalibrated();
    Device* current = device();
    // No device counts as needing calibration, so a caller does not go on to measure without one.
    return !current || current->calibrationStatus() != QuvCalibrationStatusCalibrated;
}

void DeviceController::noteModeChangeFromCurrentStep()
{
    // Call this before the step becomes SetMode. Asked from MeasureScan it gives true, and a
    // second change asked for while in SetMode keeps that true; asked from Ready it gives false.
    m_modeChangeFromMeasuring = m_step == MeasureSpot || m_step == MeasureScan
        || (m_step == SetMode && m_modeChangeFromMeasuring);
}

void DeviceController::deliverMeasurements(const std::vector<Measurement>& measurements)
{
    if (m_step != MeasureSpot && m_step != MeasureScan && !m_buttonReadingLanding)
        return;
    notifyListeners([&](IDeviceControllerListener* listener) { listener->measurementsReceived(this, measurements); });
}

void DeviceController::resetCalibrationSteps(bool clearDevice)
{
    setStep(ResetCalibration, false);
    // When the device is told to clear its calibration, the step stays at ResetCalibration until a
    // subclass hook handles the answer.
    if (clearDevice)
        sendCommand(Command(kQuvDeviceCommandClearCalibration));
    else
        update();
}

void DeviceController::addListener(IDeviceControllerListener* listener)
{
    // Adding a listener twice has no effect; otherwise it would hear each notification twice.
    if (!listener || isListening(listener))
        return;
    m_listeners.push_back(listener);
    // A new listener hears the current state straight away, so it need not wait for the next
    // change.
    if (m_connected)
        notifyConnected(listener);
    else
        notifyDisconnected(listener);
}

// May be called from inside notifyListeners(), which walks a copy and checks each entry again
// before calling it.
void DeviceController::removeListener(IDeviceControllerListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (listener && found != m_listeners.end())
        m_listeners.erase(found);
}

}
