/*
 * Maps backend names to factories and builds a backend on request; an unknown name gives null.
 */
#include "BackendRegistry_p.h"

#include "sim/SimulatorBackend.h"

#include <QMap>

namespace quvdev {

// A function-local static is constructed on first use, whatever the order of static
// initialisation.
static QMap<QString, DriverBackendFactory>& factories()
{
    static QMap<QString, DriverBackendFactory> map;
    return map;
}

void BackendRegistry::add(const QString& name, DriverBackendFactory factory)
{
    factories().insert(name, std::move(factory));
}

std::unique_ptr<DriverBackend> BackendRegistry::create(const QString& name)
{
    auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}

void BackendRegistry::registerBuiltInBackends()
{
    quvsim::registerSimulatorBackend();
}

}
