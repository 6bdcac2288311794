#pragma once

#include "IDeviceControllerListener.h"

#include <string>
#include <vector>

namespace QuorvaneDevice {

// A listener of the colorimeter: also hears its display calibrations and
// its disconnection.
class Lumo3DeviceControllerListener : public IDeviceControllerListener
{
public:
    virtual void calibrationsReceived(DeviceController* controller, const std::vector<std::string>& keys) = 0;
    virtual void deviceDisconnected() = 0;
};

}
