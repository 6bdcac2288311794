#pragma once

#include "IDeviceControllerListener.h"

namespace QuorvaneDevice {

// A listener of the hand-held spectrophotometer: also hears measurements start.
class VexaDeviceControllerListener : public IDeviceControllerListener
{
public:
    virtual void measureStarted(DeviceController* controller, bool fromButton) = 0;
};

}
