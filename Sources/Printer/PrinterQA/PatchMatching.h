#pragma once

#include <Patch.h>

// Copies into found the first patch of the list whose CMYK target lies
// within 0.1 of the patch's in every component; list patches without a CMYK
// target are passed over. False, found unchanged, when the patch has no CMYK
// target or nothing matches.
bool findPatchWithSameTarget(const Quvx::PatchList_t& list, const Quvx::Patch* patch, Quvx::Patch* found);
