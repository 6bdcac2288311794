/*
 * Converts one colour between any two supported spaces, mostly by way of XYZ. Arguments are
 * checked first, then shortcuts handle equal spaces, pairs of chromaticities, pairs within the RGB
 * family, and Lab with LCh; whatever is left goes through toXyz and fromXyz. The RGB family hangs
 * on sRGB, so its path to XYZ also adapts between the sRGB white and the caller's white and
 * rescales. The helpers rely on the checks having passed and do not repeat them.
 */
#include "ColorSpaceConversion.h"

#include "ChromaticAdaptation.h"
#include "ColorConversions.h"
#include "RgbConversions.h"
#include "Spectrum.h"

#include <cmath>

namespace Colorimetry {

namespace {

// The family decides both the route a conversion takes and the number of coordinates.
enum class Family { Tristimulus, Rgb, Chromaticity };

Family familyOf(ColorSpace space)
{
    switch (space) {
    case ColorSpace::Rgb:
    case ColorSpace::Hsv:
    case ColorSpace::Hls:
    case ColorSpace::Ycbcr: return Family::Rgb;
    case ColorSpace::Xy:
    case ColorSpace::UvPrime: return Family::Chromaticity;
    // Unconvertible codes land here too, so the space must be tested with isConvertibleColorSpace
    // before the family means anything.
    default: return Family::Tristimulus;
    }
}

std::vector<double> asVector(const Triple& v)
{
    return {v[0], v[1], v[2]};
}

Triple rgbFrom(ColorSpace space, const Triple& v)
{
    switch (space) {
    case ColorSpace::Hsv: return hsvToRgb(v);
    case ColorSpace::Hls: return hlsToRgb(v);
    case ColorSpace::Ycbcr: return ycbcrToRgb(v);
    default: return v;
    }
}

Triple rgbTo(ColorSpace space, const Triple& rgb)
{
    switch (space) {
    case ColorSpace::Hsv: return rgbToHsv(rgb);
    case ColorSpace::Hls: return rgbToHls(rgb);
    case ColorSpace::Ycbcr: return rgbToYcbcr(rgb);
    default: return rgb;
    }
}

// The white scaled to Y = 100.
Triple relativeWhite(const Triple& white)
{
    // Needs a positive Y, which checkArguments ensures.
    const double scale = 100.0 / white[1];
    return {white[0] * scale, 100.0, white[2] * scale};
}

bool isSrgbWhite(const Triple& relative)
{
    // Y is not compared because relativeWhite has set it to 100. A white of 0.9505, 1, 1.089
    // scales to the sRGB white, and the tolerance absorbs the rounding.
    return std::fabs(relative[0] - srgbD65White[0]) < 1e-9 && std::fabs(relative[2] - srgbD65White[2]) < 1e-9;
}

// XYZ on the white's scale from sRGB, and back.
Triple xyzFromRgb(const Triple& rgb, const Triple& white)
{
    const Triple relative = relativeWhite(white);
    Triple xyz = srgbToXyz(rgb);
    if (!isSrgbWhite(relative))
        xyz = adaptationMatrix(AdaptationMethod::Bradford, srgbD65White, relative).apply(xyz);
    // The adaptation works at Y = 100, so the caller's scale comes back last: with a white of Y =
    // 1, RGB white ends at Y = 1.
    const double scale = white[1] / 100.0;
    return {xyz[0] * scale, xyz[1] * scale, xyz[2] * scale};
}

Triple rgbFromXyz(const Triple& xyz, const Triple& white)
{
    const Triple whiteRelative = relativeWhite(white);
    const double scale = 100.0 / white[1];
    // Undoes xyzFromRgb in reverse order: scale to Y = 100 first, then adapt to the sRGB white,
    // then encode.
    Triple relative{xyz[0] * scale, xyz[1] * scale, xyz[2] * scale};
    if (!isSrgbWhite(whiteRelative))
        relative = adaptationMatrix(AdaptationMethod::Bradford, whiteRelative, srgbD65White).apply(relative);
    return xyzToSrgb(relative);
}

Status toXyz(ColorSpace space, const Triple& v, const Triple& white, Triple& xyz)
{
    switch (space) {
    case ColorSpace::Lab: xyz = labToXyz(v, white); return Success;
    case ColorSpace::Lch: xyz = labToXyz(lchToLab(v), white); return Success;
    case ColorSpace::Luv: xyz = luvToXyz(v, white); return Success;
    case ColorSpace::Yxy: return yxyToXyz(v, xyz);
    case ColorSpace::Xyz: xyz = v; return Success;
    // Meant for the RGB family only. Chromaticities would end up here as well, but
    // convertColorSpace handles or refuses them earlier.
    default: xyz = xyzFromRgb(rgbFrom(space, v), white); return Success;
    }
}

// Returns a vector rather than a Triple because xy and u'v' have two coordinates.
std::vector<double> fromXyz(ColorSpace space, const Triple& xyz, const Triple& white)
{
    switch (space) {
    case ColorSpace::Lab: return asVector(xyzToLab(xyz, white));
    case ColorSpace::Lch: return asVector(labToLch(xyzToLab(xyz, white)));
    case ColorSpace::Luv: return asVector(xyzToLuv(xyz, white));
    case ColorSpace::Yxy: return asVector(xyzToYxy(xyz, white));
    case ColorSpace::Xyz: return asVector(xyz);
    case ColorSpace::Xy: {
        const Pair xy = xyzToXy(xyz, white);
        return {xy[0], xy[1]};
    }
    case ColorSpace::UvPrime: {
        const Pair uv = xyzToUvPrime(xyz, white);
        return {uv[0], uv[1]};
    }
    default: return asVector(rgbTo(space, rgbFromXyz(xyz, white)));
    }
}

Status convertChromaticity(ColorSpace from, const double* in, ColorSpace to, std::vector<double>& out)
{
    Pair converted;
    // Equal spaces have already been answered, so the source alone fixes the direction.
    const Status status = from == ColorSpace::Xy ? xyToUvPrime({in[0], in[1]}, converted)
                                                 : uvPrimeToXy({in[0], in[1]}, converted);
    if (status == Success)
        out = {converted[0], converted[1]};
    return status;
}

Status checkArguments(ColorSpace from, const double* coordinates, int count, ColorSpace to, const Triple& white)
{
    // The spaces come first because the expected count depends on them, and the count precedes
    // allFinite so that no more than two or three values are read through the pointer.
    if (!isConvertibleColorSpace(static_cast<int>(from)) || !isConvertibleColorSpace(static_cast<int>(to)))
        return ColorSpaceNotSupported;
    if (count != convertibleCoordinateCount(from))
        return NumCoordsMismatch;
    if (!allFinite(coordinates, count) || !isFinite(white))
        return BadValue;
    if (!(white[0] > 0.0 && white[1] > 0.0 && white[2] > 0.0))
        return BadParameter;
    // Only this direction is refused; a full colour may still be reduced to a chromaticity.
    if (familyOf(from) == Family::Chromaticity && familyOf(to) != Family::Chromaticity)
        return ColorSpaceNotSupported;
    return Success;
}

}

bool isConvertibleColorSpace(int code)
{
    // ColorSpace has int as its underlying type, so any code can be cast, and unknown ones reach
    // the default.
    switch (static_cast<ColorSpace>(code)) {
    case ColorSpace::Xyz:
    case ColorSpace::Lab:
    case ColorSpace::Luv:
    case ColorSpace::Ycbcr:
    case ColorSpace::Yxy:
    case ColorSpace::Rgb:
    case ColorSpace::Hsv:
    case ColorSpace::Hls:
    case ColorSpace::Lch:
    case ColorSpace::Xy:
    case ColorSpace::UvPrime: return true;
    default: return false;
    }
}

int convertibleCoordinateCount(ColorSpace space)
{
    return familyOf(space) == Family::Chromaticity ? 2 : 3;
}

Status convertColorSpace(ColorSpace from, const std::vector<double>& coordinates, ColorSpace to,
                         const Triple& referenceWhite, std::vector<double>& result)
{
    return convertColorSpace(from, coordinates.data(), static_cast<int>(coordinates.size()), to, referenceWhite,
                             result);
}

Status convertColorSpace(ColorSpace from, const double* coordinates, int count, ColorSpace to,
                         const Triple& referenceWhite, std::vector<double>& result)
{
    if (const Status status = checkArguments(from, coordinates, count, to, referenceWhite); status != Success)
        return status;
    // Copying avoids the rounding of a round trip, yet the count, the values and the white have
    // been checked all the same.
    if (from == to) {
        result.assign(coordinates, coordinates + count);
        return Success;
    }
    if (familyOf(from) == Family::Chromaticity)
        return convertChromaticity(from, coordinates, to, result);
    // Chromaticities have left by now, so three coordinates are certain.
    const Triple in{coordinates[0], coordinates[1], coordinates[2]};
    // Within this family the white has no influence on the result.
    if (familyOf(from) == Family::Rgb && familyOf(to) == Family::Rgb) {
        result = asVector(rgbTo(to, rgbFrom(from, in)));
        return Success;
    }
    if ((from == ColorSpace::Lab || from == ColorSpace::Lch) && (to == ColorSpace::Lab || to == ColorSpace::Lch)) {
        // The spaces differ here, so the target alone tells which way to go.
        result = asVector(to == ColorSpace::Lch ? labToLch(in) : lchToLab(in));
        return Success;
    }
    Triple xyz;
    // Of the sources that get this far only Yxy can fail, and result then keeps its old content.
    if (const Status status = toXyz(from, in, referenceWhite, xyz); status != Success)
        return status;
    // A black still gets a defined chromaticity: Luv 0, 0, 0 becomes XYZ 0, 0, 0, and as xy it
    // returns the white's x and y.
    result = fromXyz(to, xyz, referenceWhite);
    return Success;
}

}
