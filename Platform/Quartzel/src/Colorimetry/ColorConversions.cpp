/*
 * Converts single colours between XYZ and Lab, LCh, Luv, Yxy, xy and u'v' with closed formulas and
 * no stored state. Lab and Luv share one pair of constants that splits the lightness curve into a
 * cube root and a straight line near black. The conversions differ in how they meet a vanishing
 * denominator: some fall back to the white's chromaticity or to zeros, others return MathError and
 * leave the output as it was.
 */
#include "ColorConversions.h"
#include "ColorimetryConstants.h"

#include <cmath>

namespace Colorimetry {

namespace {

constexpr double labEpsilon = 216.0 / 24389.0; // (6/29)^3
constexpr double labKappa = 24389.0 / 27.0;    // (29/3)^3

// The two branches meet at labEpsilon, where both give 6/29: labKappa times labEpsilon is 8, and
// (8 + 16) / 116 = 6/29. The line also takes zero and negative ratios.
double labForward(double t)
{
    return t > labEpsilon ? std::cbrt(t) : (labKappa * t + 16.0) / 116.0;
}

double labInverse(double f)
{
    // Testing the cube against labEpsilon switches branches at the same point as labForward, so
    // the two stay inverses.
    const double cube = f * f * f;
    return cube > labEpsilon ? cube : (116.0 * f - 16.0) / labKappa;
}

double xyzSum(const Triple& xyz)
{
    return xyz[0] + xyz[1] + xyz[2];
}

// u', v' of an XYZ; false when the denominator vanishes.
bool uvPrimeOf(const Triple& xyz, Pair& uv)
{
    const double d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    if (d == 0.0 || !std::isfinite(d))
        return false;
    uv = {4.0 * xyz[0] / d, 9.0 * xyz[1] / d};
    return true;
}

}

Triple xyzToLab(const Triple& xyz, const Triple& white)
{
    const double fx = labForward(xyz[0] / white[0]);
    const double fy = labForward(xyz[1] / white[1]);
    const double fz = labForward(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Triple labToXyz(const Triple& lab, const Triple& white)
{
    const double fy = (lab[0] + 16.0) / 116.0;
    const double fx = fy + lab[1] / 500.0;
    const double fz = fy - lab[2] / 200.0;
    // The limit is L* = 8. For L* = 50, fy is 66 / 116 = 0.569 and yr its cube, 0.184.
    const double yr = lab[0] > labKappa * labEpsilon ? fy * fy * fy : lab[0] / labKappa;
    return {white[0] * labInverse(fx), white[1] * yr, white[2] * labInverse(fz)};
}

Triple labToLch(const Triple& lab)
{
    // atan2 gives -180 to 180 degrees, so the negative half is lifted by a turn: -90 becomes 270.
    double hue = std::atan2(lab[2], lab[1]) * 180.0 / pi;
    if (hue < 0.0)
        hue += 360.0;
    return {lab[0], std::hypot(lab[1], lab[2]), hue};
}

Triple lchToLab(const Triple& lch)
{
    const double radians = lch[2] * pi / 180.0;
    return {lch[0], lch[1] * std::cos(radians), lch[1] * std::sin(radians)};
}

Triple xyzToLuv(const Triple& xyz, const Triple& white)
{
    const double yr = xyz[1] / white[1];
    const double lightness = yr > labEpsilon ? 116.0 * std::cbrt(yr) - 16.0 : labKappa * yr;
    Pair uv{0.0, 0.0}, uvWhite{0.0, 0.0};
    // Black has no chromaticity, so u* and v* become 0 and only the lightness is kept.
    if (!uvPrimeOf(xyz, uv) || !uvPrimeOf(white, uvWhite))
        return {lightness, 0.0, 0.0};
    return {lightness, 13.0 * lightness * (uv[0] - uvWhite[0]), 13.0 * lightness * (uv[1] - uvWhite[1])};
}

Triple luvToXyz(const Triple& luv, const Triple& white)
{
    const double lightness = luv[0];
    // Leaving here keeps the divisions by lightness below away from zero.
    if (lightness <= 0.0)
        return {0.0, 0.0, 0.0};
    const double fy = (lightness + 16.0) / 116.0;
    const double y = white[1] * (lightness > labKappa * labEpsilon ? fy * fy * fy : lightness / labKappa);
    Pair uvWhite{0.0, 0.0};
    uvPrimeOf(white, uvWhite);
    const double u = luv[1] / (13.0 * lightness) + uvWhite[0];
    const double v = luv[2] / (13.0 * lightness) + uvWhite[1];
    if (v == 0.0)
        return {0.0, y, 0.0};
    // Solves u' = 4X / d and v' = 9Y / d for X and Z with Y known, which is why v must not be
    // zero.
    return {y * 9.0 * u / (4.0 * v), y, y * (12.0 - 3.0 * u - 20.0 * v) / (4.0 * v)};
}

Triple xyzToYxy(const Triple& xyz, const Triple& white)
{
    const Pair xy = xyzToXy(xyz, white);
    return {xyz[1], xy[0], xy[1]};
}

Status yxyToXyz(const Triple& yxy, Triple& xyz)
{
    const double luminance = yxy[0], x = yxy[1], y = yxy[2];
    // Written as a negation so that a NaN y is refused too.
    if (!(y > 0.0))
        return MathError;
    xyz = {x * luminance / y, luminance, (1.0 - x - y) * luminance / y};
    return Success;
}

Pair xyzToXy(const Triple& xyz, const Triple& white)
{
    const double sum = xyzSum(xyz);
    if (sum == 0.0) {
        const double whiteSum = xyzSum(white);
        return {white[0] / whiteSum, white[1] / whiteSum};
    }
    return {xyz[0] / sum, xyz[1] / sum};
}

Pair xyzToUvPrime(const Triple& xyz, const Triple& white)
{
    Pair uv{0.0, 0.0};
    // uvPrimeOf writes its result only on success, so a black takes the white's values.
    if (!uvPrimeOf(xyz, uv))
        uvPrimeOf(white, uv);
    return uv;
}

Status xyToUvPrime(const Pair& xy, Pair& uvPrime)
{
    // This is X + 15Y + 3Z divided by X + Y + Z, with z = 1 - x - y. For x = 0.3127, y = 0.3290 it
    // is 6.3226, giving u' = 0.1978 and v' = 0.4683.
    const double d = -2.0 * xy[0] + 12.0 * xy[1] + 3.0;
    if (d == 0.0)
        return MathError;
    uvPrime = {4.0 * xy[0] / d, 9.0 * xy[1] / d};
    return Success;
}

Status uvPrimeToXy(const Pair& uvPrime, Pair& xy)
{
    const double d = 6.0 * uvPrime[0] - 16.0 * uvPrime[1] + 12.0;
    if (d == 0.0)
        return MathError;
    xy = {9.0 * uvPrime[0] / d, 4.0 * uvPrime[1] / d};
    return Success;
}

}
