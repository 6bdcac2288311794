#pragma once

#include "DisplayProfileTypes.h"

#include <vector>

// The two lists of patches a display is measured with. The first holds
// white, black, the three primaries and greys (one in the deep shadows, the
// others evenly spaced in L* through a nominal gamma of 2.2); the second is
// an N x N x N grid of the calibrated display, painted through the
// provisional video LUT so that each patch shows the display as it will look
// once calibrated. RGB values are 8-bit drives, 0-255.
namespace Quartzel::DisplayProfile {

// Patch-set sizes as the parameters give them (0 lets the engine choose).
int initialPatchCount(int requested);
int gridPointCount(int requested);

std::vector<Vec3> initialPatchSet(int count);
// The grid of calibrated drives, red slowest, blue fastest: level k of
// `points` is k / (points - 1).
std::vector<Vec3> calibratedGridLevels(int points);
// Those levels as raw 8-bit drives: through the LUT (rounded), or, without
// one, as they are.
std::vector<Vec3> gridPatchSet(int points, const VideoLut* lut);

// A table's value at a drive 0-1, read between its entries (0-1).
double lutValue(const std::vector<std::uint16_t>& table, double drive);

}
