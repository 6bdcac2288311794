#pragma once

#include "QuorvaneDevice/DeviceDriver.h"

namespace quvdev {

// The named driver backends (the simulator registers itself here).
class BackendRegistry
{
public:
    static void add(const QString& name, DriverBackendFactory factory);
    static std::unique_ptr<DriverBackend> create(const QString& name);
    static void registerBuiltInBackends();
};

}
