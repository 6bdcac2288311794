/*
 * Declares a step-driven controller that adds device settings and feature questions to the mode
 * and calibration handling of TileCalibratingController, with the step order and connection
 * reactions supplied by protected overrides.
 */
#pragma once

#include "TileCalibratingController.h"

namespace QuorvaneDevice {

// The hand-held spectrophotometer: reflectance spots and rows, emission and
// ambient light, calibration on the white tile, mode changes and hardware
// questions.
class VexaDeviceController : public TileCalibratingController
{
public:
    VexaDeviceController();

    int illuminationMode() override;

    void restartSteps();
    void setLowResolutionScan(bool on);
    bool lowResolutionScan();
    // Judges by the mode of the device passed in, not by the mode last requested.
    DeviceControllerStep stepForMode(const Device& device);

    virtual bool isNewHardwareRevision();
    // Shares its name with the overload above, so a subclass that overrides just one of them hides
    // the other from calls through its own type.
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
    void onBeginMeasure(const Command& command) override;
    void onCommandFinished(const Command& command, int errorCode) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onCalibrationStatusChanged(int status) override;
    void enterStep() override;
    DeviceControllerStep nextStep() override;
    void notifyStep() override;
};

}
