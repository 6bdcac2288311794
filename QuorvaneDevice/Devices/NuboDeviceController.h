#pragma once

#include "TileCalibratingController.h"

namespace QuorvaneDevice {

// The all-in-one instrument: reflective rows and spots, emission and ambient
// light, calibrating itself on a button press once that is switched on.
class NuboDeviceController : public TileCalibratingController
{
public:
    NuboDeviceController();

    void enableAutoCalibrate();
    void restartSteps();
    DeviceControllerStep stepForMode(const Device& device);


protected:
    void onBeginMeasure(const Command& command) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onCalibrationStatusChanged(int status) override;
    void onModeChanged(const std::string& mode) override;
    void onModesChanged(const std::vector<std::string>& modes) override;
    void enterStep() override;
    DeviceControllerStep nextStep() override;
    void notifyStep() override;
};

}
