#include "WorkspaceReferenceFiles.h"

namespace {

std::function<void()>& pendingInstaller()
{
    static std::function<void()> installer;
    return installer;
}

}

void WorkspaceReferenceFiles::setInstaller(std::function<void()> installer)
{
    pendingInstaller() = std::move(installer);
}

void WorkspaceReferenceFiles::ensureInstalled()
{
    // Taken before it runs: the installer's own reads do not start it again.
    const std::function<void()> installer = std::move(pendingInstaller());
    pendingInstaller() = nullptr;
    if (installer)
        installer();
}
