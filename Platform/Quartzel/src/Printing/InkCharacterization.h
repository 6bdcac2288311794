#pragma once

#include "InkMixingModel.h"

#include <vector>

namespace Quartzel {

// One measured patch of a printer chart: coverages 0-1 per ink and its
// D50 L*a*b*.
struct PrintedPatch {
    std::vector<double> coverages;
    cmsCIELab lab{};
};

// Fits the ink-mixing model to a printer chart: paper and solid inks are
// taken from the chart's paper and single-ink solid patches, the measured
// solid overprints replace the model's estimates; each ink's
// coverage curve from its single-ink tints (the effective coverage that
// reproduces each tint best); and the Yule-Nielsen factor (1 to 4 in steps of 0.5) that
// gives the smallest mean colour difference over all patches.
// KZR_TARGET_INVALID_DATA when the paper or a solid is missing.
InkMixingModel characterizeInks(const std::vector<PrintedPatch>& patches, int inkCount);

// Mean CIE 1976 colour difference of the model over the patches.
double meanDifference(const InkMixingModel& model, const std::vector<PrintedPatch>& patches);

}
