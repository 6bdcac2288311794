/*
 * Lets modules share objects through a map from name to pointer, with s_registryInUse choosing
 * whose map is used.
 */
#include "CrossLibraryLinker.h"

namespace {

CrossLibraryLinker::Registry& ownRegistry()
{
    static CrossLibraryLinker::Registry registry;
    return registry;
}

}

CrossLibraryLinker::Registry* CrossLibraryLinker::s_registryInUse = &ownRegistry();

// Creating a linker also undoes an earlier setRegistry, so hand over a registry after
// construction.
CrossLibraryLinker::CrossLibraryLinker()
{
    resetRegistry();
}

void CrossLibraryLinker::resetRegistry()
{
    s_registryInUse = &ownRegistry();
}

void CrossLibraryLinker::setRegistry(Registry* registry)
{
    s_registryInUse = registry;
}

CrossLibraryLinker::Registry* CrossLibraryLinker::registry()
{
    return s_registryInUse;
}

void* CrossLibraryLinker::getOrRegister(const std::string& name, void* object)
{
    // Looking up a new name inserts a null entry, so registering null leaves the name open for a
    // later object.
    void*& entry = (*s_registryInUse)[name];
    if (!entry)
        entry = object;
    return entry;
}
