// Calibration targets: the luminance, white point, tone curve and primaries
// held in the colour space of the controller's calibration state.

#include "CalibrationState.h"
#include "DisplayColorSpace.h"
#include "DisplayController.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "YxyColorValue.h"

namespace controllertargets {

CVAL::xyColorValue chromaticity(double x, double y)
{
    CVAL::xyColorValue value;
    value.setValue(x, y);
    return value;
}

}

// Null stands both for no state and for a state without a colour space. The pointer is fetched
// anew on each call, so the accessors below work on whatever the state holds at that moment.
DisplayColorSpace* DisplayController::colorSpace() const
{
    return m_state ? m_state->colorSpace() : nullptr;
}

// True means there is no colour space, as with calibrationNotLoaded. The same message is logged
// whether the state itself or just its colour space is missing.
bool DisplayController::colorSpaceNotSet(const char* location)
{
    if (colorSpace())
        return false;
    Logger::getInstance()->error(QString::fromLatin1(location), QStringLiteral("Display color space must set first."));
    return true;
}

bool DisplayController::setLuminance(double luminance)
{
    // The && keeps the null pointer from being used when no colour space is set. False can
    // therefore mean a missing space, which is logged here, or a value the colour space refused.
    // The other setters follow the same pattern.
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setLuminance(luminance);
}

bool DisplayController::luminance(double& luminance)
{
    // On failure the caller's variable is left as it was, so the return value must be checked
    // before using it.
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    luminance = colorSpace()->m_luminance;
    return true;
}

bool DisplayController::setNativeLuminance()
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setNativeLuminance();
}

bool DisplayController::isNativeLuminance()
{
    // False also comes back when there is no colour space; the log entry is what tells the two
    // cases apart.
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->m_nativeLuminance;
}

bool DisplayController::whitePointName(QString& name)
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->whitePointName(name);
}

int DisplayController::whitePointType()
{
    // -1 marks a missing colour space.
    return colorSpaceNotSet(CAL_LOCATION_C) ? -1 : colorSpace()->m_whitePointType;
}

bool DisplayController::setWhitePoint(double x, double y)
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setWhitePoint(controllertargets::chromaticity(x, y));
}

// Turns a colour temperature into a chromaticity and sets that as the target. A failed conversion
// returns before the colour space is touched, so the old white point stays.
bool DisplayController::setWhitePoint(double kelvin)
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    CVAL::YxyColorValue white;
    if (!white.fromTemperature(kelvin, false))
        return false;
    // Only x and y are taken over. The Y of the converted colour is dropped, since the target
    // luminance is kept separately and set through setLuminance.
    return colorSpace()->setWhitePoint(controllertargets::chromaticity(white.x(), white.y()));
}

bool DisplayController::whitePoint(CVAL::xyColorValue& white)
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    white = colorSpace()->m_whitePoint;
    return true;
}

bool DisplayController::setWhitePointIlluminant(ColorCalibrator::eCIEIlluminant illuminant)
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setWhitePointIlluminant(illuminant);
}

ColorCalibrator::eCIEIlluminant DisplayController::whitePointIlluminant()
{
    // -1 is also the value setUniformityWhitePoint reads as "no standard illuminant, use the
    // chromaticity". A caller getting -1 cannot tell that case from a missing colour space by the
    // value alone.
    return colorSpaceNotSet(CAL_LOCATION_C) ? ColorCalibrator::eCIEIlluminant(-1)
                                            : colorSpace()->m_whitePointIlluminant;
}

bool DisplayController::setWhitePointNative()
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setWhitePointNative();
}

bool DisplayController::isWhitePointNative()
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->isWhitePointNative();
}

bool DisplayController::setGamma(double gamma)
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setGamma(gamma);
}

bool DisplayController::gamma(double& gamma)
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    // This is the stored number alone and does not consult the sRGB flag. Ask isGammaSrgb as well
    // to learn which tone curve is the target.
    gamma = colorSpace()->m_gamma;
    return true;
}

bool DisplayController::setGammaSrgb()
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setsRGBGamma();
}

bool DisplayController::isGammaSrgb()
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->m_sRGBGamma;
}

bool DisplayController::setRedPrimary(double x, double y)
{
    // The two numbers are packed into a chromaticity without a range check here; accepting or
    // refusing them is left to the colour space.
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setRedPrimary(controllertargets::chromaticity(x, y));
}

bool DisplayController::setGreenPrimary(double x, double y)
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setGreenPrimary(controllertargets::chromaticity(x, y));
}

bool DisplayController::setBluePrimary(double x, double y)
{
    return !colorSpaceNotSet(CAL_LOCATION_C) && colorSpace()->setBluePrimary(controllertargets::chromaticity(x, y));
}

bool DisplayController::redPrimary(CVAL::xyColorValue& primary)
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    primary = colorSpace()->m_redPrimary;
    return true;
}

bool DisplayController::greenPrimary(CVAL::xyColorValue& primary)
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    primary = colorSpace()->m_greenPrimary;
    return true;
}

bool DisplayController::bluePrimary(CVAL::xyColorValue& primary)
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    primary = colorSpace()->m_bluePrimary;
    return true;
}

bool DisplayController::stateSetColorSpace(ColorCalibrator::eDisplayColorSpace type)
{
    // Tested separately so that the log names the missing state, rather than the colour space
    // message of colorSpaceNotSet.
    if (!m_state) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("No calibration state."));
        return false;
    }
    m_state->setColorSpace(type);
    // Success is judged by whether the state holds a colour space after the call.
    return !colorSpaceNotSet(CAL_LOCATION_C);
}

ColorCalibrator::eDisplayColorSpace DisplayController::stateColorSpace() const
{
    // Asks colorSpace() directly, so a missing space is an ordinary answer, None, and logs
    // nothing. colorSpaceNotSet is not const and could not be called from here.
    return colorSpace() ? colorSpace()->m_type : ColorCalibrator::None;
}

bool DisplayController::stateColorSpaceName(QString& name)
{
    if (!colorSpace())
        return false;
    name = colorSpace()->name();
    return true;
}

void DisplayController::createColorSpaces()
{
    const ColorCalibrator::eDisplayColorSpace order[] = {ColorCalibrator::AdobeRGB, ColorCalibrator::sRGB,
                                                         ColorCalibrator::Rec709,   ColorCalibrator::Rec601,
                                                         ColorCalibrator::DCIP3,    ColorCalibrator::SMPTEC,
                                                         ColorCalibrator::Native,   ColorCalibrator::Custom};
    // standardLuminance calls this only while the map is empty, so a type does not get a second
    // object that would displace the first. None is not in the list and has no entry.
    for (ColorCalibrator::eDisplayColorSpace type : order)
        _colorSpaceMap.insert(type, new DisplayColorSpace(type));
}

// Gives the luminance of a colour space as constructed, not the target set through setLuminance,
// and needs no calibration state. The map is filled on first use.
bool DisplayController::standardLuminance(ColorCalibrator::eDisplayColorSpace type, double& luminance)
{
    if (_colorSpaceMap.isEmpty())
        createColorSpaces();
    // value() gives a null pointer for a type that is not in the map, which is the unsupported
    // case below.
    DisplayColorSpace* space = _colorSpaceMap.value(type);
    if (!space) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unsupported colorspace %1.").arg(int(type)));
        return false;
    }
    luminance = space->m_luminance;
    return true;
}
