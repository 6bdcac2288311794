#pragma once

#include "DeviceController.h"

namespace QuorvaneDevice {

// The hand-held spectrophotometer: reflectance spots and rows, emission and
// ambient light, calibration on the white tile, mode changes and hardware
// questions.
class VexaDeviceController : public DeviceController
{
public:
    VexaDeviceController();

    int calibrationStatus() override;
    int illuminationMode() override;

    // Remembers the mode for the calibration rules and asks the device for it.
    void setMeasurementMode(const std::string& mode);
    void resetCalibration(bool clearDevice);
    void restartSteps();
    void setLowResolutionScan(bool on);
    bool lowResolutionScan();
    DeviceControllerStep stepForMode(const Device& device);

    virtual bool isNewHardwareRevision();
    virtual bool isNewHardwareRevision(const Device& device);
    virtual void setBasicRecognition();
    virtual bool hasUVCutFilter();
    virtual bool hasZebraRulerSensor();
    virtual bool hasIndicatorLed();
    virtual bool hasAmbientLight();
    virtual bool hasLowResolution();
    virtual bool hasUVLed();
    virtual bool hasWavelengthLed();
    virtual bool hasUVIllumination();
    virtual void enableCalibrateOnButtonPress();
    virtual void applyOlderHardwareSetting();

protected:
    void onBeginCalibrate(const Command& command) override;
    void onCalibrateFinished(const Command& command, int errorCode) override;
    void onBeginMeasure(const Command& command) override;
    void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                           int errorCode) override;
    void onSetModeFinished(const Command& command, int errorCode) override;
    void onCommandFinished(const Command& command, int errorCode) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onDeviceDisconnected() override;
    void notifyDisconnected(IDeviceControllerListener* listener) override;
    void onCalibrationStatusChanged(int status) override;
    void enterStep() override;
    DeviceControllerStep nextStep() override;
    void notifyStep() override;

private:
    bool needsCalibration();
    bool isBlackCalibrationMode() const;

    std::string m_requestedMode;
};

}
