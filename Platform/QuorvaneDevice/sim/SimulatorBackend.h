#pragma once

namespace quvsim {

// Registers the simulated instruments as the driver backend "simulator".
void registerSimulatorBackend();

}
