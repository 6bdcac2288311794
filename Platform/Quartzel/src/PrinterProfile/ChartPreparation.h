#pragma once

#include "LatticeFit.h"
#include "PrinterProfileTypes.h"

#include <string>
#include <vector>

namespace Quartzel::PrinterProfile {

// Measured patches made ready for fitting: checked, identical patches merged,
// device values scaled to 0-1, colours made relative to the paper white.
struct PreparedChart {
    FitSamples samples;
    std::vector<Vec3> measuredLab; // merged, as measured, same order as samples
    Vec3 mediaWhiteXyz = d50White;
    size_t whiteSample = 0;
    bool questionable = false;
    std::string note;
};

// Checks and prepares the patches of a chart; returns StatusSuccess or the
// status that tells what is wrong (with a message).
int prepareChart(const std::vector<Patch>& patches, DeviceSpace space, PreparedChart& chart, std::string& message);

}
