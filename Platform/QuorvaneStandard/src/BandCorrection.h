#pragma once

#include "QuorvaneStandard.h"

namespace QuorvaneStandard {

// A per-band linear correction from one standard to another:
// target = gain * source + offset. A correction that no published data
// supports is the identity and says so.
struct BandCorrection
{
    double gain[kQuvCalBandCount];
    double offset[kQuvCalBandCount];
    bool published;
};

enum class Direction { Forward, Inverse };

// Applies the correction, or its inverse, to count values; input and output
// may be the same buffer.
void applyCorrection(const BandCorrection& correction, Direction direction, const double* input, double* output,
                     int count);

// The correction between two standards, with the direction to apply it in;
// null for the same standard or an unknown one.
const BandCorrection* correctionBetween(int fromStandard, int toStandard, Direction& direction);

// Short name of a standard code, "?" for an unknown one.
const char* standardName(int standard);

}
