#pragma once

namespace QuorvaneDevice {

class Device;

// Hears of devices: kind 2 means removed, 3 changed.
class IDeviceObserver
{
public:
    virtual void deviceChanged(const Device& device, unsigned int kind) = 0;
};

}
