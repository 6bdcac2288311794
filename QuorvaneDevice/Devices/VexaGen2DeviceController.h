#pragma once

#include "VexaDeviceController.h"

namespace QuorvaneDevice {

// The hand-held spectrophotometer controller for both generations, with
// what the newer hardware adds: indicator LED, row-scan settings, adaptive
// measuring, position recognition, precision calibration.
class VexaGen2DeviceController : public VexaDeviceController
{
public:
    VexaGen2DeviceController();

    void setPositionRecognition();
    void setPrecisionCalibration();
    void simulateLampRestore();
    void setNumberOfPatchesPerLine(int count);
    void setScanningDirection(int direction);
    // 1 forward, 2 backward, 0 otherwise.
    int scanningDirection();
    std::string lastScanningDirection();
    // True when accelerated (not adaptive) measuring is on.
    bool adaptiveMeasurements();
    void setAdaptiveMeasurements(bool accelerated);
    void disableSuccessIndication();
    void setIndicatorLed(int state);
    virtual void resetCalibration(bool clearDevice);

    // Whether the hand-held spectrophotometer's controller is a second-
    // generation one of hardware revision E or later with adaptive
    // measurements off: its display patches take the longer time.
    static bool measuresDisplayPatchesSlowly();

protected:
    void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                           int errorCode) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onAttributesChanged(const std::map<std::string, std::string>& changedAttributes) override;
    bool handleCommandResponse(const CommandResponse& response) override;

private:
    // A device present and the controller connected.
    Device* connectedDevice();
};

}
