/*
 * Looks up the registered controllers of the two display instruments, narrows them to their own
 * types and classifies mode strings. Each call asks the registry again and nothing is kept here,
 * so callers should test every returned pointer.
 */
#include "DisplayInstruments.h"

#include "DeviceConstants.h"
#include "DeviceController.h"
#include "Lumo3DeviceController.h"
#include "VexaDeviceController.h"

namespace DisplayInstruments {

QuorvaneDevice::Lumo3DeviceController* colorimeter()
{
    return asColorimeter(QuorvaneDevice::DeviceController::controllerForDevice(lumo3ModelIdentifier));
}

QuorvaneDevice::VexaDeviceController* handHeld()
{
    return asHandHeld(QuorvaneDevice::DeviceController::controllerForDevice(vexaModelIdentifier));
}

QuorvaneDevice::Lumo3DeviceController* asColorimeter(QuorvaneDevice::DeviceController* controller)
{
    // The cast gives null for a null controller as well as for one of another type, so a single
    // test covers both.
    return dynamic_cast<QuorvaneDevice::Lumo3DeviceController*>(controller);
}

QuorvaneDevice::VexaDeviceController* asHandHeld(QuorvaneDevice::DeviceController* controller)
{
    return dynamic_cast<QuorvaneDevice::VexaDeviceController*>(controller);
}

bool isSecondGenerationHandHeld()
{
    QuorvaneDevice::VexaDeviceController* controller = handHeld();
    // False also when no hand-held is registered, so it does not prove that an older one is
    // present.
    return controller && controller->isNewHardwareRevision();
}

bool isEmissionMode(const std::string& mode)
{
    return mode == QuorvaneDevice::kQuvDeviceModeSpotEmission;
}

bool isAmbientMode(const std::string& mode)
{
    return mode == QuorvaneDevice::kQuvDeviceModeSpotAmbientLight;
}

}
