#pragma once

#include "ColorimetryStatus.h"
#include "Matrix3.h"

#include <vector>

namespace Colorimetry {

// The engine's colour-space codes.
enum class ColorSpace : int {
    Xyz = 0,
    Lab = 1,
    Luv = 2,
    Ycbcr = 3,
    Yxy = 4,
    Rgb = 5,
    Grayscale = 6,
    Hsv = 7,
    Hls = 8,
    Cmyk = 9,
    Cmy = 10,
    Spectral = 12,
    CmykPlus1 = 13,
    CmykPlus2 = 14,
    CmykPlus3 = 15,
    CmykPlus4 = 16,
    Lch = 17,
    Xy = 18,
    UvPrime = 19,
    IsoVisualDensity = 21,
    IsoType1Density = 22,
    IsoType2Density = 23,
    StatusADensity = 24,
    StatusMDensity = 25,
    StatusTDensity = 26,
    StatusEDensity = 27,
    StatusIDensity = 28,
    None = 29,
};

// Whether convertColorSpace reads and writes the space: XYZ, Lab, Luv, Yxy,
// LCh, xy, u'v', and sRGB with HSV, HLS and YCbCr.
bool isConvertibleColorSpace(int code);
// Coordinates of a convertible space: 2 for xy and u'v', else 3.
int convertibleCoordinateCount(ColorSpace space);

// Coordinates of one colour in another space. XYZ, Lab, Luv, Yxy and LCh
// refer to the reference white (XYZ on the colour's own scale); RGB is sRGB
// (0-255, D65), reached from the reference white with Bradford. Chromaticities
// carry no luminance and convert only to each other. Statuses: unknown or
// unconvertible spaces ColorSpaceNotSupported, a wrong count NumCoordsMismatch,
// values that are not finite BadValue, a white that is not positive
// BadParameter, an undefined result (a Yxy with y = 0) MathError.
Status convertColorSpace(ColorSpace from, const std::vector<double>& coordinates, ColorSpace to,
                         const Triple& referenceWhite, std::vector<double>& result);
// The same for count coordinates at a pointer.
Status convertColorSpace(ColorSpace from, const double* coordinates, int count, ColorSpace to,
                         const Triple& referenceWhite, std::vector<double>& result);

}
