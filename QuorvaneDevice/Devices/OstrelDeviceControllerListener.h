#pragma once

#include "IDeviceControllerListener.h"

namespace QuorvaneDevice {

// A listener of the chart reader: also hears that the prescan is done.
class OstrelDeviceControllerListener : public IDeviceControllerListener
{
public:
    virtual void prescanFinished(DeviceController* controller) = 0;
};

}
