#pragma once

#include "DisplayProfileTypes.h"
#include "RawDisplayModel.h"

// The calibration that brings a display to its targets, as a video LUT:
//   1. the target white's direction w (Y = 1) and its channel amounts
//      alpha = M^-1 w; the brightest white of that colour is 1 / max(alpha);
//   2. the white's amounts alpha L_w, L_w the target luminance (less black)
//      or that brightest white;
//   3. a black raised neutrally for a contrast or black target;
//   4. amounts a(d) = a_b + (a_w - a_b) t(d) along the tone curve t, and each
//      channel's LUT entry f^-1(a(d)).
// Greys so keep the target white's chromaticity down to the display's black.
namespace Quartzel::DisplayProfile {

struct Calibration {
    VideoLut lut;
    Vec3 whiteAmounts{1, 1, 1};
    Vec3 blackAmounts{0, 0, 0};
    // The calibrated white and black the targets aim at (absolute Y, the
    // display's black and the flare included).
    double whiteLuminance = 0;
    double blackLuminance = 0;
};

// KZR_WHITEPOINT_ERROR for a target white outside the primaries,
// KZR_INVALID_GAMMA for a tone curve that is not increasing.
Calibration calibrate(const RawDisplayModel& model, const Settings& settings, const Vec3& flare);

// A linear LUT.
VideoLut identityLut();

// KZR_INVALID_GAMMA unless the curve rises from 0 to 1 without falling.
void checkToneTarget(const ToneTarget& tone);
// The tone curve at d (0-1), normalised to 0 at black and 1 at white; the
// native tone is the model's grey response.
double toneValue(const ToneTarget& tone, double d, const RawDisplayModel* model);

// CIE daylight chromaticity x, y of a correlated colour temperature
// (4000-25000 K).
std::array<double, 2> daylightChromaticity(double kelvin);

}
