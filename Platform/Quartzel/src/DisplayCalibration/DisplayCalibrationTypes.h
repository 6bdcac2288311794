#pragma once

#include "Colorimetry/Matrix3.h"

#include <array>
#include <string>
#include <vector>

// Plain inputs and outputs of a hardware display calibration: the target a
// monitor is brought to, measured patches, and the tables its scaler applies
// (one pre-LUT curve for all channels, a 3 x 3 matrix, a post-LUT per channel).
// No engine object appears here: the C interface translates its objects into these.
namespace Quartzel::DisplayCalibration {

using Colorimetry::Matrix3;
using Colorimetry::Pair;
using Colorimetry::Triple;

// Statuses a calibration refuses with (the engine's status numbers).
enum Status : int {
    StatusSuccess = 0,
    StatusWhitePointError = 11,
    StatusBadParameter = 27,
    StatusNotReady = 33,
    StatusBadValue = 46,
    StatusOutOfRange = 48,
    StatusNoMoreTargets = 50,
    StatusSingular = 65,
    StatusInvalidData = 79,
    StatusMissingWhite = 129,
    StatusWhiteDarkerThanBlack = 131,
};

// Thrown inside the calibration to end a step with a status.
struct Refusal {
    Status status;
    std::string reason;
};

// What the calibrated monitor is to show.
struct Target {
    // Primaries (xy of red, green, blue); the panel's own when nativePrimaries.
    bool nativePrimaries = false;
    std::array<Pair, 3> primaries{{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}};
    // White chromaticity; the panel's own when nativeWhite.
    bool nativeWhite = false;
    Pair white{0.3127, 0.3290};
    // Tone response: the IEC 61966-2-1 curve, or a power law of `gamma`.
    bool srgbCurve = true;
    double gamma = 2.2;
    double luminance = 120.0; // cd/m²
    // White to black luminance; 0 keeps the panel's own black.
    double contrastRatio = 0.0;
    // Ranges of the matrix coefficients the scaler takes.
    double minimumDiagonal = -1.9995;
    double maximumDiagonal = 1.9995;
    double minimumOffDiagonal = -0.9995;
    double maximumOffDiagonal = 0.9995;
};

// One measured colour: the 8-bit RGB shown and the XYZ measured (cd/m²).
struct Patch {
    Triple rgb{};
    Triple xyz{};
};

// Lines the calibration reports about what it clamped or found doubtful.
using Notes = std::vector<std::string>;

}
