/*
 * Stores observers and picks who hears a device's event. sameKey decides identity for both add and
 * remove, so a removal must name the same context and device as the registration did. Recipient
 * lists hold shared pointers, so they stay usable while add and remove change the registry. No
 * lock is taken here, so calls from different threads must not overlap.
 */
#include "ObserverRegistry_p.h"

#include <algorithm>

namespace quvdev {

static bool sameKey(const Registration& registration, void* context, const QString* deviceName)
{
    if (registration.context != context)
        return false;
    // A null name is the key for all devices and never equals a named one, so one context can hold
    // both kinds.
    if (!deviceName)
        return registration.allDevices;
    return !registration.allDevices && registration.deviceName == *deviceName;
}

RegistrationPtr ObserverRegistry::add(void* context, const QString* deviceName,
                                      QuvDeviceObserverCallback deviceCallback,
                                      QuvCommandResponseObserverCallback responseCallback, bool* isNew)
{
    for (const RegistrationPtr& existing : m_registrations) {
        if (sameKey(*existing, context, deviceName)) {
            // This changes the shared object, so recipient lists already handed out see the new
            // callbacks too. The id and the position stay as they were.
            existing->deviceCallback = deviceCallback;
            existing->responseCallback = responseCallback;
            *isNew = false;
            return existing;
        }
    }
    auto registration = std::make_shared<Registration>();
    // Ids start at 1 and are not reused after a removal.
    registration->id = m_nextId++;
    registration->context = context;
    registration->allDevices = deviceName == nullptr;
    registration->deviceName = deviceName ? *deviceName : QString();
    registration->deviceCallback = deviceCallback;
    registration->responseCallback = responseCallback;
    m_registrations.push_back(registration);
    *isNew = true;
    return registration;
}

void ObserverRegistry::remove(void* context, const QString* deviceName)
{
    auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                           [&](const RegistrationPtr& r) { return sameKey(*r, context, deviceName); });
    if (it == m_registrations.end())
        return;
    (*it)->alive = false;
    // The flag is cleared first because erase invalidates the iterator. Lists that still hold this
    // registration can tell from it that the observer is gone.
    m_registrations.erase(it);
}

std::vector<RegistrationPtr> ObserverRegistry::recipientsFor(const QString& deviceName) const
{
    std::vector<RegistrationPtr> recipients;
    // Two passes give the order: with a on X, b on all devices and c on X, an event of X yields b,
    // a, c. A context registered both ways appears twice.
    for (const RegistrationPtr& r : m_registrations) {
        if (r->allDevices)
            recipients.push_back(r);
    }
    for (const RegistrationPtr& r : m_registrations) {
        if (!r->allDevices && r->deviceName == deviceName)
            recipients.push_back(r);
    }
    return recipients;
}

}
