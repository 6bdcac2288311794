#pragma once

#include <map>
#include <string>

// A process-wide registry of shared objects by name, so that separately built
// parts can find the main program's objects once it hands them its registry.
class CrossLibraryLinker
{
public:
    using Registry = std::map<std::string, void*>;

    // Makes this module's own registry the one in use.
    CrossLibraryLinker();
    virtual ~CrossLibraryLinker() = default;

    static void resetRegistry();
    // Makes another module's registry the one in use.
    virtual void setRegistry(Registry* registry);
    virtual Registry* registry();

    // The object registered under the name; when there is none, the given
    // object is registered and returned.
    static void* getOrRegister(const std::string& name, void* object);

private:
    static Registry* s_registryInUse;
};
