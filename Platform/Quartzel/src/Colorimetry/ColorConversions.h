#pragma once

#include "ColorimetryStatus.h"
#include "Matrix3.h"

namespace Colorimetry {

// Conversions between the tristimulus-derived spaces. XYZ and whites share one
// scale (usually Y = 100 for the white); hue angles are in degrees, 0 to 360.

// The ICC profile connection space white (D50), Y = 100.
constexpr Triple iccD50White{96.42, 100.0, 82.49};
// The sRGB white (D65): RGB 255, 255, 255 through the sRGB matrix, Y = 100.
constexpr Triple srgbD65White{95.05, 100.0, 108.90};

Triple xyzToLab(const Triple& xyz, const Triple& white);
Triple labToXyz(const Triple& lab, const Triple& white);

Triple labToLch(const Triple& lab);
Triple lchToLab(const Triple& lch);

Triple xyzToLuv(const Triple& xyz, const Triple& white);
Triple luvToXyz(const Triple& luv, const Triple& white);

// A black (X + Y + Z = 0) takes the chromaticity of the white.
Triple xyzToYxy(const Triple& xyz, const Triple& white);
// y must be positive.
Status yxyToXyz(const Triple& yxy, Triple& xyz);

Pair xyzToXy(const Triple& xyz, const Triple& white);
Pair xyzToUvPrime(const Triple& xyz, const Triple& white);
Status xyToUvPrime(const Pair& xy, Pair& uvPrime);
Status uvPrimeToXy(const Pair& uvPrime, Pair& xy);

}
