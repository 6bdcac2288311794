#pragma once

#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QString>

#include <memory>
#include <vector>

namespace quvdev {

// One observer registration; (context, device name) identifies it.
struct Registration {
    quint64 id = 0;
    void* context = nullptr;
    bool allDevices = true;
    QString deviceName;
    QuvDeviceObserverCallback deviceCallback = nullptr;
    QuvCommandResponseObserverCallback responseCallback = nullptr;
    bool alive = true;
};

using RegistrationPtr = std::shared_ptr<Registration>;

// Observer registrations in registration order.
class ObserverRegistry
{
public:
    // Adds a registration, or updates the callbacks of an existing one with the
    // same key. isNew tells which happened.
    RegistrationPtr add(void* context, const QString* deviceName, QuvDeviceObserverCallback deviceCallback,
                        QuvCommandResponseObserverCallback responseCallback, bool* isNew);
    void remove(void* context, const QString* deviceName);
    // Who hears an event of a device with that name: the observers of all devices
    // first, then the observers of that name, each group in registration order.
    std::vector<RegistrationPtr> recipientsFor(const QString& deviceName) const;

private:
    std::vector<RegistrationPtr> m_registrations;
    quint64 m_nextId = 1;
};

}
