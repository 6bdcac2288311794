#pragma once

#include "Command.h"
#include "CommandResponse.h"
#include "Device.h"
#include "DeviceControllerStep.h"
#include "ICommandResponseObserver.h"
#include "IDeviceControllerListener.h"
#include "IDeviceObserver.h"
#include "Receipt.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace QuorvaneDevice {

// The controller of one kind of instrument, by device identifier: adopts a
// device of that name, sends it commands, dispatches the responses to hooks
// and runs the step machine whose rules each instrument family supplies.
// Made once by the registry and never destroyed.
class DeviceController : public IDeviceObserver, public ICommandResponseObserver
{
public:
    explicit DeviceController(const std::string& identifier);

    // The registry: the one controller of the identifier, or null.
    static DeviceController* controllerForDevice(const std::string& deviceIdentifier);

    void deviceChanged(const Device& device, unsigned int kind) override;
    virtual void measure();
    virtual void enable();
    virtual bool isEnabled();
    virtual void disable();
    virtual void calibrate();
    virtual void calibrateBlack();
    virtual int calibrationStatus();
    virtual bool isBlackCalibrated();
    virtual int sensorPosition();
    virtual std::string currentMode();
    virtual void setMode(const std::string& mode);
    virtual bool hasMode(const std::string& mode);
    virtual std::vector<std::string> modes();
    virtual int illuminationMode();
    virtual void setRecognition(const std::string& value);
    virtual int lastLaunchErrorCode();
    virtual std::string serialNumber();
    virtual ~DeviceController();

    std::string deviceIdentifier() const { return m_identifier; }
    DeviceControllerStep currentStep() const { return m_step; }
    bool isConnected() const { return m_connected; }
    // True while the answer to the last command sent is awaited; other answers are ignored meanwhile,
    // but for those of a reading the button began before a mode change reached the device.
    bool isCommandPending() const { return m_commandPending; }
    // The mode the readings being handed on were taken in: the device's when
    // its button began them, else its current one.
    std::string readingMode();
    // A calibration asked for or begun on the device, its answer not in yet.
    bool isCalibrating() const { return m_calibrating; }
    void update();
    // Shows the operator of a simulated instrument what the program asks for
    // next, as the window shows a person: the chart page, row and column (from
    // 0, -1 for none; a page of -1 asks for nothing). Nothing on real hardware.
    void askOperator(int page, int row = -1, int column = -1);
    void addListener(IDeviceControllerListener* listener);
    void removeListener(IDeviceControllerListener* listener);

protected:
    virtual void onBeginCalibrate(const Command& command);
    virtual void onCalibrateFinished(const Command& command, int errorCode) = 0;
    virtual void onBeginMeasure(const Command& command);
    virtual void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                                   int errorCode) = 0;
    virtual void onSetModeFinished(const Command& command, int errorCode);
    virtual void onCommandFinished(const Command& command, int errorCode);
    virtual void onCancelMeasureFinished(const Command& command);
    virtual void onPrescanFinished(const Command& command, int errorCode);
    virtual void onDeviceConnected() = 0;
    virtual void notifyConnected(IDeviceControllerListener* listener) = 0;
    // No device: step 0, told to every listener, or to the one given.
    virtual void onDeviceDisconnected();
    virtual void notifyDisconnected(IDeviceControllerListener* listener);
    virtual void onCalibrationStatusChanged(int status);
    virtual void onModeChanged(const std::string& mode);
    virtual void onModesChanged(const std::vector<std::string>& modes);
    virtual void onSoftwareMeasureAvailableChanged(bool available);
    virtual void onAttributesChanged(const std::map<std::string, std::string>& changedAttributes);

public:
    void commandResponseReceived(const CommandResponse& response) override;

protected:
    virtual void enterStep() = 0;
    virtual DeviceControllerStep nextStep() = 0;
    virtual void notifyStep() = 0;
    virtual bool handleCommandResponse(const CommandResponse& response);

    void setStep(DeviceControllerStep step, bool notify);
    Device* device() const;
    void sendCommand(const Command& command);
    void notifyError(int errorCode);
    // The error told to every listener, then step 6 announced.
    void reportError(int errorCode);
    // stepChanged with the current step to every listener of a copy of the list.
    void announceStep();
    void notifyUpdated();
    bool hasFeature(const std::string& key);
    // The measurement condition of the device's illumination attribute:
    // 1 gives M0 (0), 0 gives M2 (2), anything else and no device -1.
    int conditionOfIllumination();
    // Hardware revisions E to Z are the newer hardware.
    static bool isNewHardwareRevisionOf(const Device& device);
    // Whether the instrument itself (its button) started the command.
    static bool isFromButton(const Command& command);

    // Steps shared by the instruments that calibrate on a tile or in the dark
    // (hand-held and all-in-one).
    // A step in progress is told again; otherwise Ready is set and true returned.
    bool resumeOrStartConnection();
    bool resumeOrStartConnectionFor(IDeviceControllerListener* listener);
    void announceCalibrationStarted();
    // An error is reported (step 6), then every listener hears the calibration end.
    void finishCalibration(const Command& command, int errorCode);
    // An error is reported (step 6) and false returned; otherwise every listener hears the mode.
    bool announceModeChange(int errorCode);
    // An error is reported (step 6); otherwise the new mode is told and the steps move on.
    void finishModeChange(int errorCode);
    // A mode change is asked for from the current step; until it is answered,
    // a reading the button begins belongs to the measuring step it left.
    void noteModeChangeFromCurrentStep();
    // Status 0 asks for a calibration (step 2); every listener hears the status.
    void announceCalibrationStatus(int status);
    // Black calibration in the emission and ambient modes, the tile otherwise.
    int calibrationStatusInMode(bool blackCalibrationMode);
    bool needsCalibrationInMode(bool blackCalibrationMode);
    // Measurements reach the listeners in the measuring steps 3 and 4, and
    // those of a reading the device's button began in them (or while the mode
    // was being changed from them) whatever step followed.
    void deliverMeasurements(const std::vector<Measurement>& measurements);
    // Step 201; then either the steps move on or the device forgets its calibration.
    void resetCalibrationSteps(bool clearDevice);
    // An attribute write straight to the device: not awaited, no receipt kept.
    void writeAttribute(const std::string& key, const std::string& value);
    const std::vector<IDeviceControllerListener*>& listeners() const { return m_listeners; }
    bool isListening(IDeviceControllerListener* listener) const
    {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }
    // Tells every listener of a copy of the list that is still listening: a
    // listener may open a dialog, and one removed (or deleted) while it runs
    // is not told.
    template <typename Call> void notifyListeners(Call call)
    {
        const std::vector<IDeviceControllerListener*> copy = m_listeners;
        for (IDeviceControllerListener* listener : copy) {
            if (isListening(listener))
                call(listener);
        }
    }

private:
    void updateConnected();
    void handleDeviceChanges(const Device& device, QuvDeviceChangeFlags changes);
    std::map<std::string, std::string> changedAttributes(const Device& device) const;
    void attachReadyDeviceOrForget();
    bool attachDevice(const std::string& path);
    void dispatchResponse(const CommandResponse& response, const Command& command, int errorCode);

    DeviceControllerStep m_step = NoDevice;
    bool m_connected = false;
    std::vector<IDeviceControllerListener*> m_listeners;
    std::string m_devicePath;
    std::string m_identifier;
    std::map<std::string, std::string> m_attributes;
    bool m_commandPending = false;
    bool m_calibrating = false;
    // A mode change asked for from a measuring step is unanswered.
    bool m_modeChangeFromMeasuring = false;
    // A reading the button began while measuring is unanswered.
    bool m_buttonReading = false;
    // Its answer is being handled.
    bool m_buttonReadingLanding = false;
    std::string m_buttonReadingMode;
    Receipt m_lastReceipt;
};

}
