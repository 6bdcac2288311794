/*
 * Maps each known colour space to its number of coordinates; the other two checks are built on
 * that table, so a space added to the switch becomes known to both at once.
 */
#include "ColorSpaces.h"

namespace Quartzel {

int coordinateCount(QuvColorSpace colorSpace) noexcept
{
    switch (colorSpace) {
    case kQuvColorSpace_Gray:
    case kQuvColorSpace_DensityISOVisual:
    case kQuvColorSpace_DensityISOType1:
    case kQuvColorSpace_DensityISOType2:
        return 1;
    case kQuvColorSpace_xy:
    case kQuvColorSpace_upvp:
        return 2;
    case kQuvColorSpace_XYZ:
    case kQuvColorSpace_Lab:
    case kQuvColorSpace_Luv:
    case kQuvColorSpace_Ycb:
    case kQuvColorSpace_Yxy:
    case kQuvColorSpace_RGB:
    case kQuvColorSpace_HSV:
    case kQuvColorSpace_HLS:
    case kQuvColorSpace_CMY:
    case kQuvColorSpace_LCh:
    case kQuvColorSpace_DensityStatusA:
    case kQuvColorSpace_DensityStatusM:
    case kQuvColorSpace_DensityStatusT:
    case kQuvColorSpace_DensityStatusE:
    case kQuvColorSpace_DensityStatusI:
        return 3;
    case kQuvColorSpace_CMYK:
        return 4;
    case kQuvColorSpace_CMYKPlus1:
    case kQuvColorSpace_CMYKPlus2:
    case kQuvColorSpace_CMYKPlus3:
    case kQuvColorSpace_CMYKPlus4:
        // Relies on the four CMYKPlus constants having consecutive values: CMYKPlus3 lies 2 above
        // CMYKPlus1 and so gives 5 + 2 = 7.
        return 5 + (colorSpace - kQuvColorSpace_CMYKPlus1);
    case kQuvColorSpace_Spectral:
        return DefaultSpectralCount;
    default:
        return -1;
    }
}

bool isKnownColorSpace(QuvColorSpace colorSpace) noexcept
{
    return coordinateCount(colorSpace) > 0;
}

bool acceptsCoordinateCount(QuvColorSpace colorSpace, int count) noexcept
{
    // Spectral colours may be sampled differently from the default, so 31 values pass here
    // although coordinateCount reports 36.
    if (colorSpace == kQuvColorSpace_Spectral)
        return count > 0;
    return count == coordinateCount(colorSpace);
}

}
