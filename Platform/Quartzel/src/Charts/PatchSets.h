#pragma once

#include <array>
#include <vector>

// The device values of every chart type the engine makes, as plain numbers
// (RGB 0-255, CMYK and extra inks 0-100 %). Every set is deterministic: the
// same call gives the same list in the same order. The sets and the method
// are written down in PatchSets.md beside this file.
namespace Quartzel::Charts {

using DeviceValues = std::vector<double>;

// Engine chart types.
enum ChartType {
    ChartCmyk50 = 0,
    ChartRgb50 = 1,
    ChartRgb343 = 2,
    ChartRgb729 = 3,
    ChartRgb1728 = 4,
    ChartCmyk328 = 5,
    ChartCmyk530 = 6,
    ChartCmyk917 = 7,
    ChartCmyk1379 = 8,
    ChartCmyk2989 = 9,
    ChartEci2002 = 10,
    ChartIt873 = 11,
    ChartIt874 = 12,
    ChartCmykPlus1 = 13,
    ChartCmykPlus4 = 16,
    ChartCmykVariable = 17,
    ChartRgbVariable = 18,
    ChartLinear = 19,
};

// Channels of a chart type's device values (3 RGB, 4 CMYK, 5-8 CMYK+N); 0
// for a type outside 0-18.
int chartChannels(int chartType);
// The fixed count of types 0-12; 0 for the variable kinds.
int fixedChartCount(int chartType);

// An extra ink as the caller describes it: its solid's L*a*b*.
using InkLab = std::array<double, 3>;

// What a variable or extra-ink chart is made from.
struct VariableChartRequest {
    int channels = 4;            // 3 RGB, 4 CMYK, 5-8 CMYK+N
    int inkLimit = 400;          // percent; ignored for RGB
    int darkLightRatio = 50;     // 0-100, 50 neutral, higher is darker
    int patchCount = 0;
    std::vector<InkLab> extraInks; // one per channel beyond four
    // Per channel, the arc-length map of a measured ramp: pairs of (device
    // value 0-100 %, arc fraction 0-1) rising in both; empty for none.
    std::vector<std::vector<std::array<double, 2>>> linearization;
};

// Fixed chart of type 0-12. The standard charts 10-12 are returned exactly as
// published whatever the ink limit; the others keep within it.
// KZR_INVALID_TARGET_TYPE for other types.
std::vector<DeviceValues> fixedChart(int chartType, int inkLimit);

// Variable RGB, CMYK or CMYK+N chart of exactly patchCount patches: anchors
// first, then a low-discrepancy fill warped by the dark/light ratio, every
// patch within the ink limit, no two alike. KZR_BAD_PARAMETER for a count
// below the anchors or above 20000, KZR_OUT_OF_RANGE for a ratio outside
// 0-100.
std::vector<DeviceValues> variableChart(const VariableChartRequest& request);

// Per-channel ramps of `steps` equal steps from paper to full plus one shared
// paper patch first: channels x (steps - 1) + 1 patches. RGB ramps lower one
// channel from 255 with the others at 255. KZR_BAD_PARAMETER for fewer than
// 2 or more than 256 steps.
std::vector<DeviceValues> linearChart(int channels, int steps);

// The arc-length map of one channel from measured L*a*b* along its ramp:
// (device value in %, L*a*b*) pairs in any order, paper included.
// KZR_BAD_PARAMETER for fewer than 8 points.
std::vector<std::array<double, 2>> arcLengthMap(std::vector<std::pair<double, std::array<double, 3>>> ramp);

}
