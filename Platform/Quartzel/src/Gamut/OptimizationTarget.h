#pragma once

#include "../Objects/Color.h"

#include <string>
#include <vector>

namespace Quartzel {

// Largest chart the optimisation target makes.
constexpr int MaximumOptimizationPatches = 5000;

// The device colours of a chart that refines a printer profile (RGB, CMYK or
// CMYK with 1-4 extra inks), patchCount of them:
// - first the colours every refinement needs, as far as the count allows:
//   paper, each ink's solid (for RGB the three primaries and their three
//   mixtures), the darkest black, then the profile's own grey axis (L* 10 to
//   90 through its relative colorimetric B2A table) while they take no more
//   than a quarter of the chart;
// - then colours the profile prints within its gamut (L*a*b* grid through
//   its B2A and back through its A2B, kept where the round trip stays within
//   4 CIELAB units) and device colours on a grid within the profile's total
//   ink limit, each time the one farthest in L*a*b* from every colour already
//   chosen, so that the chart covers the gamut evenly.
// Every colour carries its "Location" map ("Page" 1, "Row" and "Column" on a
// near-square grid from 0, "SampleID" from 1, "SampleName" the same number).
// KZR_BAD_PARAMETER for a count below 1, KZR_OUT_OF_RANGE above the maximum
// or beyond what the gamut offers, KZR_COLORSPACE_NOTSUPPORTED for other
// colour spaces, profile opening statuses.
std::vector<ColorPtr> optimizationTarget(const std::string& profilePath, int patchCount);

}
