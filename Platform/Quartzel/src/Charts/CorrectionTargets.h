#pragma once

#include "PatchSets.h"

#include <optional>
#include <vector>

// The two charts of the all-in-one printer line: the fixed correction
// colours and the optimised second chart computed from the measured first
// chart.
namespace Quartzel::Charts {

// The fixed correction colours (D50 L*a*b*): the primaries and secondaries
// (red, yellow, green, cyan, blue, magenta) at two chroma levels, then six
// greys.
std::vector<InkLab> correctionValuesLab();

// Black generation of the separation: a K-against-L* curve or a strength
// preset 0-8, intelligent black, the black width.
struct BlackSettings {
    bool useMaximumBlack = false;
    bool intelligentBlack = false;
    std::vector<double> black;
    std::vector<double> lightness;
    int strength = -1;
    double blackWidth = 50.0;
};

struct MeasuredPatch {
    DeviceValues device; // RGB 0-255 or CMYK 0-100 %
    InkLab lab;          // D50 L*a*b*
};

// The optimised chart of chart type 0 (CMYK) or 1 (RGB), as many patches as
// the type's fixed chart: a quick printer model is fitted to the measured
// first chart; the correction colours are separated through it (CMYK with
// the given separation settings); the rest is filled, farthest point first
// in L*a*b*, from the neutral axis, the device cube's edges and a device
// grid, each weighted by how badly the model fits the measurements nearby.
// KZR_INVALID_TARGET_TYPE for other types, KZR_BAD_PARAMETER for more
// correction colours than the chart holds or fewer than 8 measurements.
std::vector<DeviceValues> optimizedChart(int chartType, const std::vector<InkLab>& corrections,
                                         const std::vector<MeasuredPatch>& measured,
                                         const std::optional<BlackSettings>& black);

}
