#pragma once

#include <string>

namespace QuorvaneDevice {
class DeviceController;
class Lumo3DeviceController;
class VexaDeviceController;
}

// The two instruments that measure displays, as the full-screen pages ask
// for them: the registered controllers and their modes.
namespace DisplayInstruments {

// The registered colorimeter controller, or null.
QuorvaneDevice::Lumo3DeviceController* colorimeter();
// The registered hand-held spectrophotometer controller, or null.
QuorvaneDevice::VexaDeviceController* handHeld();
// The controller as a colorimeter or hand-held controller, or null.
QuorvaneDevice::Lumo3DeviceController* asColorimeter(QuorvaneDevice::DeviceController* controller);
QuorvaneDevice::VexaDeviceController* asHandHeld(QuorvaneDevice::DeviceController* controller);
// Whether the registered hand-held is of the second generation.
bool isSecondGenerationHandHeld();
bool isEmissionMode(const std::string& mode);
bool isAmbientMode(const std::string& mode);

}
