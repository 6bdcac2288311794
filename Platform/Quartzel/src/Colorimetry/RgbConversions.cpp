/*
 * Converts colours between gamma-encoded sRGB and XYZ, HSV, HLS and YCbCr. The XYZ path runs
 * through a 3x3 matrix and the sRGB transfer curve, while HSV and HLS share one hue calculation
 * and one rebuild from hue, chroma and smallest component. RGB inputs are clipped to 0-255 first,
 * and hues outside 0-360 are wrapped rather than clipped.
 */
#include "RgbConversions.h"

#include <algorithm>
#include <cmath>

namespace Colorimetry {

namespace {

constexpr Matrix3 linearSrgbToXyz{{0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505}};

const Matrix3& xyzToLinearSrgb()
{
    // Inverted once, on first use, from the forward matrix itself, so the two directions cannot
    // drift apart when a coefficient changes.
    static const Matrix3 inverse = [] {
        Matrix3 result;
        linearSrgbToXyz.inverse(result);
        return result;
    }();
    return inverse;
}

double encodeSrgb(double linear)
{
    if (linear >= 1.0)
        return 1.0;
    linear = std::max(linear, 0.0);
    // The straight segment near black avoids the power curve's steep start. Linear 0.18 takes the
    // power branch and gives about 0.461.
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

double decodeSrgb(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double clamp255(double value)
{
    return std::clamp(value, 0.0, 255.0);
}

double wrapDegrees(double hue)
{
    // fmod keeps the sign of its argument: 750 becomes 30, but -30 stays -30 and needs the added
    // turn to reach 330.
    hue = std::fmod(hue, 360.0);
    return hue < 0.0 ? hue + 360.0 : hue;
}

// Hue in degrees of normalised r, g, b with maximum and spread (max - min) > 0.
double hueOf(double r, double g, double b, double maximum, double spread)
{
    double sector;
    // Exact comparison works because maximum is a copy of one component. Ties agree: for yellow
    // (1, 1, 0) the red and green branches both give sector 1, 60 degrees.
    if (maximum == r)
        sector = (g - b) / spread;
    else if (maximum == g)
        sector = (b - r) / spread + 2.0;
    else
        sector = (r - g) / spread + 4.0;
    return wrapDegrees(sector * 60.0);
}

// Normalised r, g, b from hue, chroma and the smallest component.
Triple rgbFromHue(double hue, double chroma, double minimum)
{
    const double sector = wrapDegrees(hue) / 60.0;
    const double x = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    Triple rgb;
    // A tiny negative hue can round up to exactly 360 when wrapped, which is sector 6; the modulo
    // brings it back to red.
    switch (static_cast<int>(sector) % 6) {
    case 0: rgb = {chroma, x, 0.0}; break;
    case 1: rgb = {x, chroma, 0.0}; break;
    case 2: rgb = {0.0, chroma, x}; break;
    case 3: rgb = {0.0, x, chroma}; break;
    case 4: rgb = {x, 0.0, chroma}; break;
    default: rgb = {chroma, 0.0, x}; break;
    }
    return {(rgb[0] + minimum) * 255.0, (rgb[1] + minimum) * 255.0, (rgb[2] + minimum) * 255.0};
}

Triple normalised(const Triple& rgb)
{
    return {clamp255(rgb[0]) / 255.0, clamp255(rgb[1]) / 255.0, clamp255(rgb[2]) / 255.0};
}

}

Triple xyzToSrgb(const Triple& xyz)
{
    const Triple linear = xyzToLinearSrgb().apply({xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0});
    return {255.0 * encodeSrgb(linear[0]), 255.0 * encodeSrgb(linear[1]), 255.0 * encodeSrgb(linear[2])};
}

Triple srgbToXyz(const Triple& rgb)
{
    const Triple c = normalised(rgb);
    const Triple xyz = linearSrgbToXyz.apply({decodeSrgb(c[0]), decodeSrgb(c[1]), decodeSrgb(c[2])});
    return {xyz[0] * 100.0, xyz[1] * 100.0, xyz[2] * 100.0};
}

Triple rgbToHsv(const Triple& rgb)
{
    const Triple c = normalised(rgb);
    const double maximum = std::max({c[0], c[1], c[2]});
    const double spread = maximum - std::min({c[0], c[1], c[2]});
    // A grey has no hue; 0 stands in and keeps hueOf from dividing by zero.
    const double hue = spread > 0.0 ? hueOf(c[0], c[1], c[2], maximum, spread) : 0.0;
    const double saturation = maximum > 0.0 ? spread / maximum : 0.0;
    return {hue, saturation * 100.0, maximum * 100.0};
}

Triple hsvToRgb(const Triple& hsv)
{
    const double value = std::clamp(hsv[2], 0.0, 100.0) / 100.0;
    // For HSV (120, 50, 80) the chroma is 0.4 and the smallest component 0.4, giving RGB (102,
    // 204, 102).
    const double chroma = value * std::clamp(hsv[1], 0.0, 100.0) / 100.0;
    return rgbFromHue(hsv[0], chroma, value - chroma);
}

Triple rgbToHls(const Triple& rgb)
{
    const Triple c = normalised(rgb);
    const double maximum = std::max({c[0], c[1], c[2]});
    const double minimum = std::min({c[0], c[1], c[2]});
    const double spread = maximum - minimum;
    const double lightness = (maximum + minimum) / 2.0;
    // Leaving here for greys also protects the division below, whose divisor is zero for black and
    // white.
    if (spread <= 0.0)
        return {0.0, lightness * 100.0, 0.0};
    const double saturation = spread / (1.0 - std::fabs(2.0 * lightness - 1.0));
    return {hueOf(c[0], c[1], c[2], maximum, spread), lightness * 100.0, saturation * 100.0};
}

Triple hlsToRgb(const Triple& hls)
{
    const double lightness = std::clamp(hls[1], 0.0, 100.0) / 100.0;
    const double saturation = std::clamp(hls[2], 0.0, 100.0) / 100.0;
    const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    return rgbFromHue(hls[0], chroma, lightness - chroma / 2.0);
}

Triple rgbToYcbcr(const Triple& rgb)
{
    const double r = clamp255(rgb[0]), g = clamp255(rgb[1]), b = clamp255(rgb[2]);
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    return {luma, 128.0 + (b - luma) / 1.772, 128.0 + (r - luma) / 1.402};
}

Triple ycbcrToRgb(const Triple& ycbcr)
{
    const double luma = ycbcr[0], cb = ycbcr[1] - 128.0, cr = ycbcr[2] - 128.0;
    const double r = luma + 1.402 * cr;
    const double b = luma + 1.772 * cb;
    // Solves the luma equation for green with the unclipped r and b; clipping them first would
    // shift green as well.
    const double g = (luma - 0.299 * r - 0.114 * b) / 0.587;
    return {clamp255(r), clamp255(g), clamp255(b)};
}

}
