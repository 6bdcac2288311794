/*
 * Connects the framework's device events to C++ objects. The constructor registers the centre
 * itself, so events pass through deviceCenterCallback to updateDevices, which maintains the cache
 * that deviceByPath reads. Other observers are registered directly with the framework and are
 * reached through their own callbacks, not through the cache. The framework holds plain pointers
 * as contexts, so an observer must stay alive until it is unregistered.
 */
#include "DeviceCenter.h"

#include "CommandResponse.h"
#include "DeviceException.h"
#include "FrameworkText.h"
#include "ICommandResponseObserver.h"
#include "IDeviceObserver.h"

#include <exception>

namespace QuorvaneDevice {

DeviceCenter::DeviceCenter(QuvTypeRef center, bool owned)
    : Type(center, owned)
{
    // The null name asks for events of every device, and this comes back as the callback's
    // context.
    QuvDeviceCenterRegisterDeviceObserver(typeRef(), this, nullptr, deviceCenterCallback);
}

DeviceCenter* DeviceCenter::distributedCenter()
{
    // The centre is never deleted, so the context pointer registered in its constructor stays
    // valid until the process ends.
    static DeviceCenter* center = new DeviceCenter(QuvDeviceCenterGetDistributedCenter(), false);
    return center;
}

Device* DeviceCenter::deviceByPath(const std::string& path)
{
    const auto found = m_devices.find(path);
    // The cache owns the device, so the pointer is valid only until the removal event for that
    // path.
    return found == m_devices.end() ? nullptr : found->second.get();
}

bool DeviceCenter::hasDeviceNamed(const std::string& name)
{
    // An empty name gives false without asking the framework, though in the registrations below it
    // stands for all devices.
    return !name.empty() && QuvDeviceCenterGetDeviceByName(typeRef(), frameworkText(name)) != nullptr;
}

bool DeviceCenter::isEnumerationFinished()
{
    return QuvDeviceCenterIsEnumerationFinished(typeRef()) != 0;
}

void DeviceCenter::registerDeviceObserver(IDeviceObserver* observer, std::string deviceName)
{
    QuvTypeRef center = HELD_REFERENCE();
    if (!observer)
        THROW_DEVICE_EXCEPTION("NULL value");
    // The pointer travels as void*, and deviceObserverCallback casts it back to IDeviceObserver*.
    // It must therefore be passed as exactly that type, since a class with several bases can have
    // a different address for each.
    QuvDeviceCenterRegisterDeviceObserver(center, observer, deviceNameOrNone(deviceName), deviceObserverCallback);
}

void DeviceCenter::unregisterDeviceObserver(IDeviceObserver* observer, std::string deviceName)
{
    QuvTypeRef center = HELD_REFERENCE();
    if (!observer)
        THROW_DEVICE_EXCEPTION("NULL value");
    QuvDeviceCenterUnregisterDeviceObserver(center, observer, deviceNameOrNone(deviceName));
}

void DeviceCenter::registerCommandResponseObserver(ICommandResponseObserver* observer, std::string deviceName,
                                                   bool flag)
{
    QuvTypeRef center = HELD_REFERENCE();
    if (!observer)
        THROW_DEVICE_EXCEPTION("NULL value");
    // The same rule holds here with ICommandResponseObserver*, the type that
    // commandResponseObserverCallback casts back to.
    QuvDeviceCenterRegisterCommandResponseObserver(center, observer, deviceNameOrNone(deviceName),
                                                   commandResponseObserverCallback, flag ? 1 : 0);
}

void DeviceCenter::unregisterCommandResponseObserver(ICommandResponseObserver* observer, std::string deviceName)
{
    QuvTypeRef center = HELD_REFERENCE();
    if (!observer)
        THROW_DEVICE_EXCEPTION("NULL value");
    QuvDeviceCenterUnregisterCommandResponseObserver(center, observer, deviceNameOrNone(deviceName));
}

void DeviceCenter::updateDevices(QuvDeviceRef device, unsigned int kind)
{
    if (!device)
        return;
    const std::string path = Device(device, false).path();
    // A known path keeps its existing Device, so pointers given out by deviceByPath survive
    // further events.
    if (m_devices.find(path) == m_devices.end())
        m_devices.emplace(path, std::make_unique<Device>(device, false));
    // Removal of an unknown path adds an entry and erases it at once, leaving the cache as it was.
    if (kind == QuvDeviceEventRemoved)
        m_devices.erase(path);
}

void deviceCenterCallback(void* context, QuvDeviceRef device, unsigned int kind)
{
    // A standard exception is stopped here, so it does not unwind into the framework code that
    // made the call. The two callbacks below do the same.
    try {
        if (context)
            static_cast<DeviceCenter*>(context)->updateDevices(device, kind);
    } catch (const std::exception&) {
    }
}

void deviceObserverCallback(void* context, QuvDeviceRef device, unsigned int kind)
{
    if (!context || !device)
        return;
    try {
        // The wrapper borrows the reference and lives only for this call, so an observer that
        // needs the device later must make its own copy.
        const Device reported(device, false);
        static_cast<IDeviceObserver*>(context)->deviceChanged(reported, kind);
    } catch (const std::exception&) {
    }
}

void commandResponseObserverCallback(void* context, QuvTypeRef response)
{
    if (!context || !response)
        return;
    try {
        // As with devices, the observer gets a response object that ends with the call.
        const CommandResponse received(response, false);
        static_cast<ICommandResponseObserver*>(context)->commandResponseReceived(received);
    } catch (const std::exception&) {
    }
}

}
