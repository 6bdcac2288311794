#pragma once

#include "DeviceController.h"

namespace QuorvaneDevice {

// The all-in-one instrument: reflective rows and spots, emission and ambient
// light, calibrating itself on a button press once that is switched on.
class NuboDeviceController : public DeviceController
{
public:
    NuboDeviceController();

    void enableAutoCalibrate();
    // Remembers the mode for the calibration rules and asks the device for it.
    void setMeasurementMode(const std::string& mode);
    void resetCalibration(bool clearDevice);
    void restartSteps();
    DeviceControllerStep stepForMode(const Device& device);

    int calibrationStatus() override;

protected:
    void onBeginCalibrate(const Command& command) override;
    void onCalibrateFinished(const Command& command, int errorCode) override;
    void onBeginMeasure(const Command& command) override;
    void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                           int errorCode) override;
    void onSetModeFinished(const Command& command, int errorCode) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onDeviceDisconnected() override;
    void notifyDisconnected(IDeviceControllerListener* listener) override;
    void onCalibrationStatusChanged(int status) override;
    void onModeChanged(const std::string& mode) override;
    void onModesChanged(const std::vector<std::string>& modes) override;
    void enterStep() override;
    DeviceControllerStep nextStep() override;
    void notifyStep() override;

private:
    bool needsCalibration();
    bool isBlackCalibrationMode() const;

    std::string m_requestedMode;
};

}
