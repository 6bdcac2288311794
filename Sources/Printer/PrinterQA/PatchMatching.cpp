/*
 * Looks up a patch by its CMYK target, walking the list in order so that the earliest match wins
 * even if a later one is closer.
 */
#include "PatchMatching.h"

namespace {

const double sameTargetTolerance = 0.1;

}

bool findPatchWithSameTarget(const Quvx::PatchList_t& list, const Quvx::Patch* patch, Quvx::Patch* found)
{
    Quvx::ColorValue* target = nullptr;
    if (!patch || !patch->targetColor(kQuvColorSpace_CMYK, target))
        return false;
    for (const Quvx::Patch& candidate : list) {
        Quvx::ColorValue* candidateTarget = nullptr;
        if (!candidate.targetColor(kQuvColorSpace_CMYK, candidateTarget))
            continue;
        if (target->withinTolerance(candidateTarget, sameTargetTolerance)) {
            // Found may be null when only the answer matters.
            if (found)
                *found = candidate;
            return true;
        }
    }
    return false;
}
