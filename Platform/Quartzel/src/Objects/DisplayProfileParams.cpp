/*
 * Fills in the settings a display profile is built from. White point, gamma and luminance can each
 * be given in several ways, and a type field selects one. The white point and measured luminance
 * setters switch that field along with the value; setting a target luminosity does not, so its
 * type is set separately through setLuminanceType. Checks run before the first assignment, so a
 * refused value leaves the earlier settings intact.
 */
#include "DisplayProfileParams.h"

#include "Failure.h"
#include "ParamsChecks.h"

#include <cmath>
#include <string>

namespace Quartzel {
namespace {

constexpr double HighestLuminance = 10000.0; // cd/m²
constexpr double HighestGamma = 10.0;

// Measured whites and luminances come as Yxy or as an emissive spectrum.
ColorPtr measurementCopy(const Color& color)
{
    failUnless(color.colorSpace() == kQuvColorSpace_Yxy || color.isSpectral(), KZR_COLORSPACE_MISMATCH);
    return color.copy();
}

// Turns a null name into a string object made from empty text, so an unnamed measurement is
// accepted.
UniStringPtr nameOrEmpty(UniStringPtr name)
{
    return name ? std::move(name) : UniString::fromUtf8(std::string());
}

double checkedGamma(double value)
{
    failUnless(std::isfinite(value) && value > 0.0 && value <= HighestGamma, KZR_INVALID_GAMMA);
    return value;
}

}

RefPtr<DisplayProfileParams> DisplayProfileParams::create()
{
    return RefPtr<DisplayProfileParams>::adopt(new DisplayProfileParams());
}

void DisplayProfileParams::setContrastRatio(double ratio)
{
    finiteValue(ratio);
    // -1 is the single negative value let through, as it selects the engine's default; -0.5 is
    // refused.
    failUnless(ratio == -1.0 || ratio >= 0.0, KZR_OUT_OF_RANGE);
    contrastRatio = ratio;
}

void DisplayProfileParams::setBlackLuminance(double luminance)
{
    blackLuminance = valueInRange(luminance, 0.0, HighestLuminance);
}

void DisplayProfileParams::setIterativeGridPoints(int points)
{
    failUnless(points == 0 || (points >= 2 && points <= 17), KZR_OUT_OF_RANGE);
    iterativeGridPoints = points;
}

void DisplayProfileParams::setInitialPatchSet(int patches)
{
    failUnless(patches == 0 || (patches >= 5 && patches <= 1000), KZR_OUT_OF_RANGE);
    initialPatchSet = patches;
}

void DisplayProfileParams::setLuminanceType(int type)
{
    luminanceType = static_cast<DisplayLuminanceType>(codeInRange(type, 0, 5));
}

void DisplayProfileParams::setTargetLuminosity(double luminance)
{
    targetLuminosity = valueInRange(luminance, 0.0, HighestLuminance);
}

void DisplayProfileParams::setMeasuredLuminance(UniStringPtr name, const Color& color, double luminance)
{
    valueInRange(luminance, 0.0, HighestLuminance);
    // Both members are built before the assignment, so a colour in the wrong space throws while
    // the old measurement is still whole.
    measuredLuminance = {nameOrEmpty(std::move(name)), measurementCopy(color)};
    measuredLuminanceValue = luminance;
    luminanceType = DisplayLuminanceType::Measured;
}

void DisplayProfileParams::setGammaValue(double value)
{
    gamma = checkedGamma(value);
    gammaType = DisplayGammaType::Value;
    // Choosing an explicit gamma ends native gamma, which would otherwise stay on beside the new
    // type.
    nativeGamma = false;
}

void DisplayProfileParams::setCustomGamma(double value, const std::array<double, 4>& curve)
{
    checkedGamma(value);
    for (double parameter : curve)
        finiteValue(parameter);
    gamma = value;
    customGammaCurve = curve;
    gammaType = DisplayGammaType::CustomCurve;
    nativeGamma = false;
}

void DisplayProfileParams::setSRGBGamma()
{
    gammaType = DisplayGammaType::SRGB;
    nativeGamma = false;
}

void DisplayProfileParams::setNativeGamma()
{
    // gammaType and gamma are left as they were, so the earlier choice is still recorded while the
    // flag is on.
    nativeGamma = true;
}

void DisplayProfileParams::setNativeWhitePoint()
{
    whitePointType = DisplayWhitePointType::Native;
}

void DisplayProfileParams::setWhitePointIlluminant(int illuminant)
{
    failUnless(illuminant >= 0 && illuminant <= 3, KZR_WRONG_ILLUMINANT);
    whitePointIlluminant = illuminant;
    whitePointType = DisplayWhitePointType::CIEIlluminant;
}

void DisplayProfileParams::setWhitePointDaylightTemperature(double kelvin)
{
    // The range in which the CIE daylight locus is defined.
    finiteValue(kelvin);
    failUnless(kelvin >= 4000.0 && kelvin <= 25000.0, KZR_WHITEPOINT_ERROR);
    daylightTemperature = kelvin;
    whitePointType = DisplayWhitePointType::DaylightTemperature;
}

void DisplayProfileParams::setWhiteYxy(double Y, double x, double y, int type)
{
    const auto whiteType = static_cast<DisplayWhitePointType>(type);
    // The cast accepts other integers too, so this test is what limits type to 3 or 7; both share
    // whiteYxy and differ only in the stored type.
    failUnless(whiteType == DisplayWhitePointType::Yxy || whiteType == DisplayWhitePointType::YxyFromMeasurementSource,
               KZR_WHITEPOINT_ERROR);
    failUnless(finiteValue(Y) >= 0.0, KZR_WHITEPOINT_ERROR);
    checkChromaticity(x, y, KZR_WHITEPOINT_ERROR);
    whiteYxy = {Y, x, y};
    whitePointType = whiteType;
}

void DisplayProfileParams::setWhiteYupvp(double Y, double up, double vp)
{
    failUnless(finiteValue(Y) >= 0.0, KZR_WHITEPOINT_ERROR);
    finiteValue(up);
    finiteValue(vp);
    failUnless(up > 0.0 && vp > 0.0, KZR_WHITEPOINT_ERROR);
    // Standard conversion from u'v' to xy, used only for checking; the values are stored as given.
    // The default 0.1978, 0.4683 gives 1.1868 - 7.4928 + 12 = 5.694, hence x = 1.7802 / 5.694,
    // about 0.3126, and y = 1.8732 / 5.694, about 0.3290. A denominator of zero or below would
    // make the quotients meaningless.
    const double denominator = 6.0 * up - 16.0 * vp + 12.0;
    failUnless(denominator > 0.0, KZR_WHITEPOINT_ERROR);
    checkChromaticity(9.0 * up / denominator, 4.0 * vp / denominator, KZR_WHITEPOINT_ERROR);
    whiteYupvp = {Y, up, vp};
    whitePointType = DisplayWhitePointType::Upvp;
}

void DisplayProfileParams::setMeasuredWhitePoint(UniStringPtr name, const Color& color)
{
    measuredWhite = {nameOrEmpty(std::move(name)), measurementCopy(color)};
    whitePointType = DisplayWhitePointType::Measured;
}

}
