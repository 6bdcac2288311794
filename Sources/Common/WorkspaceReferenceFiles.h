#pragma once

#include <functional>

// The built-in reference files of the workspace (the reference charts and the
// scanner references) are written by an installer the program sets, after its
// window is up; whatever reads them calls ensureInstalled first.
namespace WorkspaceReferenceFiles {

void setInstaller(std::function<void()> installer);
// Runs the installer set, once.
void ensureInstalled();

}
