#pragma once

#include "IDeviceControllerListener.h"

namespace QuorvaneDevice {

// A listener of the all-in-one instrument: also hears measurements start.
class NuboDeviceControllerListener : public IDeviceControllerListener
{
public:
    virtual void measureStarted(DeviceController* controller, bool fromButton) = 0;
};

}
