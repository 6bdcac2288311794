#pragma once

#include "Matrix3.h"

namespace Colorimetry {

// sRGB (IEC 61966-2-1) with components 0-255, and the spaces derived from it.
// XYZ is relative to the sRGB white (srgbD65White), Y = 100.

// Components outside 0-255 are clipped.
Triple xyzToSrgb(const Triple& xyz);
Triple srgbToXyz(const Triple& rgb);

// H 0-360 degrees, S and V 0-100.
Triple rgbToHsv(const Triple& rgb);
Triple hsvToRgb(const Triple& hsv);

// H 0-360 degrees, L and S 0-100.
Triple rgbToHls(const Triple& rgb);
Triple hlsToRgb(const Triple& hls);

// ITU-R BT.601 full range (JFIF): Y, Cb, Cr 0-255, the chroma centred on 128.
Triple rgbToYcbcr(const Triple& rgb);
Triple ycbcrToRgb(const Triple& ycbcr);

}
