/*
 * Gives out one shared controller per instrument identifier, made on first request. A request
 * passes the edition check, then the map lookup, and only then creation, after which the
 * controller is registered for device events and command responses. The lock covers everything
 * from lookup to registration, so two threads cannot make two controllers for one identifier.
 */
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "Logger.h"
#include "GantrelDeviceController.h"
#include "Lumo3DeviceController.h"
#include "NuboDeviceController.h"
#include "OstrelDeviceController.h"
#include "VexaGen2DeviceController.h"

#include "Customization.h"

#include <QMutex>

#include <map>
#include <memory>

namespace QuorvaneDevice {

namespace {

// The one lock of the instrument layer: lookup, creation and registration.
QMutex registryLock;

// Callers must hold registryLock, as the map has no protection of its own. It is never deleted, so
// it remains usable while static objects are destroyed at exit.
std::map<std::string, DeviceController*>& registry()
{
    static auto* controllers = new std::map<std::string, DeviceController*>();
    return *controllers;
}

// Whether the edition offers that kind of instrument; unknown identifiers are logged.
bool isOfferedByEdition(const std::string& identifier)
{
    const Customization* edition = Customization::getInstance();
    if (identifier == kQuvDeviceIdentifierNubo)
        return edition->isNuboSupported();
    if (identifier == lumo3ModelIdentifier)
        return edition->isLumo3Supported();
    if (identifier == kQuvDeviceIdentifierVexa)
        return edition->isVexaSupported();
    if (identifier == kQuvDeviceIdentifierGantrel)
        return edition->isGantrelSupported();
    if (identifier == kQuvDeviceIdentifierOstrel)
        return edition->isOstrelSupported();
    Logger::mainLog()->error(QStringLiteral("DeviceController.cpp:50"),
                             QStringLiteral("Unhandled device: %1").arg(QString::fromStdString(identifier)));
    return false;
}

// A new instrument kind needs a branch here and in isOfferedByEdition. With only one of them,
// controllerForDevice returns null.
std::unique_ptr<DeviceController> makeController(const std::string& identifier)
{
    if (identifier == kQuvDeviceIdentifierVexa)
        return std::make_unique<VexaGen2DeviceController>();
    if (identifier == kQuvDeviceIdentifierOstrel)
        return std::make_unique<OstrelDeviceController>();
    if (identifier == lumo3ModelIdentifier)
        return std::make_unique<MultiLumo3DeviceController>();
    if (identifier == kQuvDeviceIdentifierGantrel)
        return std::make_unique<GantrelDeviceController>();
    if (identifier == kQuvDeviceIdentifierNubo)
        return std::make_unique<NuboDeviceController>();
    return nullptr;
}

}

DeviceController* DeviceController::controllerForDevice(const std::string& deviceIdentifier)
{
    const std::string identifier = deviceIdentifier;
    // The edition is asked on every request, before the lookup, so even an existing controller is
    // withheld when the edition does not offer its kind.
    if (!isOfferedByEdition(identifier))
        return nullptr;
    // This mutex is not recursive. Controller constructors and the registrations below run while
    // it is held, so they must not call controllerForDevice on the same thread.
    QMutexLocker lock(&registryLock);
    std::map<std::string, DeviceController*>& controllers = registry();
    const auto known = controllers.find(identifier);
    if (known != controllers.end())
        return known->second;
    std::unique_ptr<DeviceController> made = makeController(identifier);
    if (!made)
        return nullptr;
    // The map keeps a plain pointer and nothing here deletes it, so callers may keep the result
    // but must not delete it.
    DeviceController* controller = made.release();
    controllers.emplace(identifier, controller);
    DeviceCenter* center = DeviceCenter::distributedCenter();
    // The same controller is passed as two observer types, and each call converts it to the base
    // pointer that its callback expects.
    center->registerDeviceObserver(controller, identifier);
    center->registerCommandResponseObserver(controller, identifier, true);
    return controller;
}

}
