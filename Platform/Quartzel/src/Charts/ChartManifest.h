#pragma once

#include "ChartLayout.h"

#include <string>
#include <vector>

// The layout manifest the simulated instruments read a saved chart page by:
// written only while the device framework runs its simulator (it sets the
// environment variable QUORVANE_DEVICE_SIMULATOR to 1), into
// $XDG_STATE_HOME/quorvane-device/manifests/<SHA-256 of the page file>.json
// (~/.local/state when XDG_STATE_HOME is unset). It holds the page file (absolute), the layout, the
// page, its size and resolution, channels and ink names, the bar-code text
// and every patch's rectangle (mm from the page's top-left corner) with its
// list index, page, row and column; never a device value.
namespace Quartzel::Charts {

bool simulatorActive();
std::string manifestFolder();

struct ManifestPage {
    std::string pageFile;
    int page = 1;
    int channels = 4;
    std::vector<std::string> inkNames;
    std::string barcode; // empty without a bar code
    double resolution = 300;
};

// The manifest's JSON text.
std::string manifestText(const ChartLayout& layout, const ManifestPage& page);
// Writes the manifest of a page file (whole, then renamed); false when it
// could not be written. Nothing when the simulator is not active.
bool writeManifest(const ChartLayout& layout, const ManifestPage& page);

}
