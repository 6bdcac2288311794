#pragma once

#include "DisplayCalibrationTypes.h"

// The colour space a calibration aims at, as the XYZ of linear RGB with the
// white at Y = 1: T = P diag(P^-1 W) for the primaries P and the white W. Native
// primaries or a native white are the panel's. checkTarget refuses what no
// display can show before anything is measured.
namespace Quartzel::DisplayCalibration {

struct TargetSpace {
    Matrix3 rgbToXyz;
    std::array<Pair, 3> primaries{};
    Pair white{};
};

// Refuses primaries outside the spectral locus (StatusOutOfRange), primaries on
// one line (StatusSingular), a white outside their triangle
// (StatusWhitePointError) and a contrast ratio of 1 or less (StatusOutOfRange).
void checkTarget(const Target& target);

// nativePrimaries: the panel's full-drive primaries above black (columns).
TargetSpace targetSpace(const Target& target, const Matrix3& nativePrimaries);

// Whether a chromaticity lies inside the CIE 1931 spectral locus.
bool insideSpectralLocus(const Pair& xy);

}
