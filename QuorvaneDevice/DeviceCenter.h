#pragma once

#include "Device.h"
#include "Type.h"

#include <map>
#include <memory>
#include <string>

namespace QuorvaneDevice {

class ICommandResponseObserver;
class IDeviceObserver;

// The framework's device centre: observer registration and a cache of the
// reported devices by path.
class DeviceCenter : public Type
{
public:
    DeviceCenter(QuvTypeRef center, bool owned);
    DeviceCenter(const DeviceCenter&) = delete;
    DeviceCenter& operator=(const DeviceCenter&) = delete;

    // The one centre of the process, made on first use and kept.
    static DeviceCenter* distributedCenter();

    // The cached device of the path; null when none was reported.
    Device* deviceByPath(const std::string& path);
    // Whether a device of that name is attached now, whether or not a
    // controller handles it.
    bool hasDeviceNamed(const std::string& name);
    // Whether the framework has reported the devices that were attached when
    // it started; until then a missing device may only not be found yet.
    bool isEnumerationFinished();

    // An empty device name registers for every device.
    void registerDeviceObserver(IDeviceObserver* observer, std::string deviceName);
    void unregisterDeviceObserver(IDeviceObserver* observer, std::string deviceName);
    void registerCommandResponseObserver(ICommandResponseObserver* observer, std::string deviceName, bool flag);
    void unregisterCommandResponseObserver(ICommandResponseObserver* observer, std::string deviceName);

    // Keeps the cache: adds a device on its first event, drops it on removal.
    void updateDevices(QuvDeviceRef device, unsigned int kind);

private:
    std::map<std::string, std::unique_ptr<Device>> m_devices;
};

// The callbacks the layer hands to the framework.
void deviceCenterCallback(void* context, QuvDeviceRef device, unsigned int kind);
void deviceObserverCallback(void* context, QuvDeviceRef device, unsigned int kind);
void commandResponseObserverCallback(void* context, QuvTypeRef response);

}
