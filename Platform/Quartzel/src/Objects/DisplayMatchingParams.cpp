/*
 * Keeps the calibration target consistent while it is edited one setting at a time. Setters check
 * their input before storing it, so a refused value leaves the previous target in place, and those
 * that touch the white point, tone response or black also update the flags that say which of the
 * related fields counts. Whites and primaries arrive as standard codes or as colours, which
 * chromaticityOf reduces to x and y.
 */
#include "DisplayMatchingParams.h"

#include "Failure.h"
#include "ParamsChecks.h"

#include <array>
#include <cmath>

using namespace Quartzel;

namespace {

struct StandardSpace {
    Chromaticity red, green, blue, white;
    int whiteIlluminant;
};

constexpr Chromaticity D65White{0.3127, 0.3290};

// Primaries and whites as the standards give them: IEC 61966-2-1 (sRGB),
// Adobe RGB (1998), ITU-R BT.709, ITU-R BT.601 (625 lines), SMPTE RP 145
// (SMPTE-C), SMPTE RP 431-2 (DCI-P3); native holds the BT.709 primaries.
constexpr std::array<StandardSpace, 7> StandardSpaces{{
    {{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}, D65White, MatchingWhiteD65}, // sRGB
    {{0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}, D65White, MatchingWhiteD65}, // Adobe RGB
    {{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}, D65White, MatchingWhiteD65}, // Rec. 709
    {{0.640, 0.330}, {0.290, 0.600}, {0.150, 0.060}, D65White, MatchingWhiteD65}, // Rec. 601
    {{0.630, 0.340}, {0.310, 0.595}, {0.155, 0.070}, D65White, MatchingWhiteD65}, // SMPTE-C
    {{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, {0.314, 0.351}, MatchingWhiteCustom}, // DCI-P3
    {{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}, D65White, MatchingWhiteD65}, // native
}};

// CIE daylight illuminants D50, D55, D65, D75 (2° observer).
constexpr std::array<Chromaticity, 4> StandardWhites{{
    {0.3457, 0.3585},
    {0.3324, 0.3474},
    {0.3127, 0.3290},
    {0.2990, 0.3149},
}};

// Yxy stores the luminance first, so x and y sit at indexes 1 and 2 and the luminance is dropped.
// The caller passes the status for a bad chromaticity, which lets primaries and whites fail
// differently.
Chromaticity chromaticityOf(const _QuvColor& color, KZRStatus invalid)
{
    const std::vector<double>& values = color.coordinates();
    Chromaticity result;
    if (color.colorSpace() == kQuvColorSpace_xy)
        result = {values[0], values[1]};
    else if (color.colorSpace() == kQuvColorSpace_Yxy)
        result = {values[1], values[2]};
    else
        fail(KZR_COLORSPACE_MISMATCH);
    checkChromaticity(result.x, result.y, invalid);
    return result;
}

}

RefPtr<_QuvDisplayMatchingParams> _QuvDisplayMatchingParams::create()
{
    return RefPtr<_QuvDisplayMatchingParams>::adopt(new _QuvDisplayMatchingParams());
}

void _QuvDisplayMatchingParams::setStandardSpace(QuvStandardRGBColorSpace space)
{
    codeInRange(space, kQuvStandardRGB_sRGB, kQuvStandardRGB_Native);
    // The code is the row index, so the rows must stay in the order of the QuvStandardRGB
    // constants, and the range check above must come first.
    const StandardSpace& standard = StandardSpaces[static_cast<size_t>(space)];
    standardSpace = space;
    red = standard.red;
    green = standard.green;
    blue = standard.blue;
    white = standard.white;
    whiteIlluminant = standard.whiteIlluminant;
    whiteNative = false;
}

void _QuvDisplayMatchingParams::setPrimary(Chromaticity& primary, const _QuvColor& color)
{
    // primary is a reference to the field to replace, such as red; the white point is left alone.
    primary = chromaticityOf(color, KZR_OUT_OF_RANGE);
    standardSpace = -1;
}

void _QuvDisplayMatchingParams::setWhite(const _QuvColor& color)
{
    white = chromaticityOf(color, KZR_WHITEPOINT_ERROR);
    whiteIlluminant = MatchingWhiteCustom;
    whiteNative = false;
}

void _QuvDisplayMatchingParams::setWhiteToStandard(int illuminant)
{
    failUnless(illuminant >= MatchingWhiteD50 && illuminant <= MatchingWhiteD75, KZR_WHITEPOINT_ERROR);
    // The table starts at D50, whose code is 1: D65 has code 3 and reads index 2, {0.3127,
    // 0.3290}.
    white = StandardWhites[static_cast<size_t>(illuminant - MatchingWhiteD50)];
    whiteIlluminant = illuminant;
    whiteNative = false;
}

void _QuvDisplayMatchingParams::setWhiteNative(int native)
{
    // The chromaticity in white survives the switch to native. Passing 0 clears only the flag and
    // does not bring back an earlier whiteIlluminant.
    whiteNative = flagValue(native);
    if (whiteNative)
        whiteIlluminant = MatchingWhiteNone;
}

void _QuvDisplayMatchingParams::setGamma(double value)
{
    failUnless(std::isfinite(value) && value > 0.0 && value <= 10.0, KZR_INVALID_GAMMA);
    gamma = value;
    sRGBGamma = false;
}

void _QuvDisplayMatchingParams::setSRGBGamma()
{
    sRGBGamma = true;
}

void _QuvDisplayMatchingParams::setLuminosity(double luminance)
{
    finiteValue(luminance);
    failUnless(luminance > 0.0 && luminance <= 10000.0, KZR_OUT_OF_RANGE);
    luminosity = luminance;
}

void _QuvDisplayMatchingParams::setContrastRatio(double ratio)
{
    finiteValue(ratio);
    failUnless(ratio > 0.0, KZR_OUT_OF_RANGE);
    contrastRatio = ratio;
    // While this flag is set contrastRatio is unused, so it must be cleared for the new ratio to
    // count.
    blackPointToMinimumNeutral = false;
}

void _QuvDisplayMatchingParams::setBlackPointToMinimumNeutral()
{
    blackPointToMinimumNeutral = true;
}

void _QuvDisplayMatchingParams::setLutSteps(int& steps, int value)
{
    failUnless(value >= 2 && value <= 65536, KZR_OUT_OF_RANGE);
    steps = value;
}

void _QuvDisplayMatchingParams::setMatrixLimit(double& limit, double value)
{
    limit = finiteValue(value);
}

namespace Quartzel {

ColorPtr chromaticityColor(const Chromaticity& chromaticity)
{
    return Color::create(kQuvColorSpace_xy, {chromaticity.x, chromaticity.y});
}

}
