/*
 * Converts tristimulus values to Lab, Yxy, u'v' and sRGB, mostly by handing an engine colour and a
 * colour space definition to the Quv library, and by plain arithmetic for u'v'. Failures come back
 * as false, often with a log line. Painting on a screen takes two routes: setDisplayRGB() looks up
 * the white point stored for the display and goes through convertToSRGB(), while
 * convertToDisplayRGB() goes through D50 Lab and ignores that white point. The white points sit in
 * one static table shared by all instances, so setWhitePoint() has to run before the colours that
 * depend on it are computed.
 */
#include "XYZColorValue.h"

#include "ColorToolsLog.h"
#include "EngineHandles.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "OptionNames.h"
#include "ProfilesDirectory.h"
#include "UVPrimeColorValue.h"
#include "EngineConversions.h"
#include "YxyColorValue.h"

#include <cmath>

namespace Quvx {

namespace {

// Maps a display number to the copy made by setWhitePoint(). Being a function-local static, the
// map is built on first use, whatever the order of static initialisation.
QMap<int, XYZColorValue*>& displayWhitePoints()
{
    static QMap<int, XYZColorValue*> whites;
    return whites;
}

// Created once and never deleted, so the pointer that whitePoint() hands out stays valid until
// exit. Displays without an entry share this one object; changing it through the pointer would
// change the white of each of them.
XYZColorValue* defaultWhitePoint()
{
    static XYZColorValue* white = new XYZColorValue(95.0, 100.0, 108.9);
    return white;
}

const QString xyzConvertToText = QStringLiteral("XYZColorValue::convertTo(): ");

void logConvertTo(const char* what)
{
    logError(LOG_LOCATION, xyzConvertToText + QLatin1String(what));
}

}

XYZColorValue::XYZColorValue()
    : ColorValue(kQuvColorSpace_XYZ, QVector<double>{0.0, 0.0, 0.0})
{
}

XYZColorValue::XYZColorValue(double X, double Y, double Z)
    : ColorValue(kQuvColorSpace_XYZ, QVector<double>{X, Y, Z})
{
}

XYZColorValue::XYZColorValue(const QVector<double>& coordinates)
    : ColorValue(kQuvColorSpace_XYZ, coordinates)
{
    // The result is ignored: a wrong count is logged, a negative value passes without a message,
    // and construction goes on either way.
    checkCoordinates(coordinates);
}

XYZColorValue::XYZColorValue(const double* values, unsigned long count)
    : ColorValue(kQuvColorSpace_XYZ, values, count)
{
    checkCoordinates(coordinates());
}

XYZColorValue::XYZColorValue(const XYZColorValue& other)
    : ColorValue(other)
{
}

XYZColorValue::~XYZColorValue() = default;

XYZColorValue& XYZColorValue::operator=(const XYZColorValue& other)
{
    // The qualified call matters: this class declares its own copy() with an empty body, which
    // would be picked otherwise and assign nothing.
    ColorValue::copy(other);
    return *this;
}

XYZColorValue& XYZColorValue::operator=(_QuvColor* color)
{
    if (!assignFromEngineColor(color))
        logError(LOG_LOCATION, QStringLiteral("XYZColorValue::operator=(): Attempted to assign from non-XYZ color."));
    return *this;
}

bool XYZColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_XYZ)
        return true;
    logError(LOG_LOCATION, QStringLiteral("XYZColorValue::checkColorSpace(): QuvColorRef must be XYZ (found colorspace=%1).")
                               .arg(colorSpace));
    return false;
}

// Requires exactly three coordinates, none negative. Only the wrong count is logged; a negative
// value is refused silently. There is no upper limit, so a Z of 108.9 passes.
bool XYZColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    if (coordinates.size() != 3) {
        logError(LOG_LOCATION, QStringLiteral("XYZColorValue: Expected 3 coordinates, got %1.").arg(coordinates.size()));
        return false;
    }
    for (double value : coordinates) {
        if (value < 0.0)
            return false;
    }
    return true;
}

// Guards the methods that copy X, Y and Z into plain arrays for the engine. Unlike
// checkCoordinates() it accepts more than three values and does not look at their sign.
bool XYZColorValue::hasThreeCoordinates() const
{
    if (coordinates().size() >= 3)
        return true;
    logError(LOG_LOCATION, QStringLiteral("XYZColorValue: Expected 3 coordinates, got %1.").arg(coordinates().size()));
    return false;
}

QString XYZColorValue::toString()
{
    return QStringLiteral("X : %1\t Y : %2\t Z : %3\n").arg(X()).arg(Y()).arg(Z());
}

QString XYZColorValue::inputProfile() const
{
    return ProfilesDirectory::getInstance()->xyzProfilePath();
}

// Gives no colour through a transform and leaves the RGB value untouched; the overload taking a
// display number does the painting.
bool XYZColorValue::setDisplayRGB(_QuvTransform*, RgbColorValue&)
{
    return false;
}

// Returns a colour the caller must release, or null with status set to an error. Both callers wrap
// the result in an EngineColor.
_QuvColor* XYZColorValue::convertWithDefinition(QuvColorSpaceDefinitionRef definition, KZRStatus& status)
{
    _QuvColor* converted = QuvConvertColorWithColorSpaceDefinition(quvUpdate(), definition, &status);
    if (converted && status == KZR_SUCCESS)
        return converted;
    QuvColorRelease(converted);
    // A null result with a success status would look like success to a caller testing status
    // alone, so it is turned into an error here.
    if (status == KZR_SUCCESS)
        status = KZR_INVALID_HANDLE;
    return nullptr;
}

// Starts from the D50, 2 degree Lab definition and replaces its illuminant and observer before
// converting; done later, the changes would not affect the result. Each step is checked and logged
// separately, and lab is not touched until the conversion has succeeded.
bool XYZColorValue::convertTo(LabColorValue& lab, QuvIlluminantType illuminant, QuvObserverType observer)
{
    const EngineDefinition definition(QuvCreateD502degLabColorSpaceDefinition());
    if (!definition) {
        logConvertTo("QuvCreateD502degLabColorSpaceDefinition() failed.");
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    const EngineIlluminant source(QuvIlluminantCreateForStandard(illuminant, &status));
    if (!source || status != KZR_SUCCESS) {
        logConvertTo("QuvIlluminantCreateForStandard() failed.");
        return false;
    }
    QuvSetColorSpaceDefinitionIlluminant(definition.get(), source.get(), &status);
    if (status != KZR_SUCCESS) {
        logConvertTo("QuvSetColorSpaceDefinitionIlluminant() failed.");
        return false;
    }
    QuvSetColorSpaceDefinitionObserverCurve(definition.get(), observer, &status);
    if (status != KZR_SUCCESS) {
        logConvertTo("QuvSetColorSpaceDefinitionObserverCurve() failed.");
        return false;
    }
    const EngineColor converted(convertWithDefinition(definition.get(), status));
    if (!converted) {
        logConvertTo("QuvConvertColorWithColorSpaceDefinition() failed.");
        return false;
    }
    lab = converted.get();
    // The Lab value refers to the white it was computed for.
    lab.setIlluminantAndObserver(illuminant, observer);
    return true;
}

bool XYZColorValue::convertTo(LabColorValue& lab, LightingInfo& lighting, ChromaticAdaptationType adaptation)
{
    ViewingConversion conversion;
    if (!conversion.prepare(lighting, xyzConvertToText))
        return false;
    KZRStatus status = KZR_SUCCESS;
    // The unsigned cast sends negative values down this branch too: -1 becomes a very large
    // number, so only 0 to 3 reach the chromatic adaptation below.
    if (static_cast<unsigned>(adaptation) >= 4) {
        const EngineColor converted(convertWithDefinition(conversion.definition.get(), status));
        if (!converted) {
            logConvertTo("QuvConvertColorsWithColorSpaceDefinition() failed.");
            return false;
        }
        lab = converted.get();
        return true;
    }
    const double xyz[3] = {X(), Y(), Z()};
    const EngineColor color(QuvColorCreate(xyz, 3, kQuvColorSpace_XYZ, nullptr, &status));
    if (!color || status != KZR_SUCCESS) {
        logConvertTo("QuvColorCreate() failed.");
        return false;
    }
    const EngineColor converted(convertOneColor(color.get(), conversion.definition.get(), conversion.source.get(),
                                                chromaticAdaptationFromIndex(adaptation), status));
    if (!converted) {
        logConvertTo("QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation() failed.");
        return false;
    }
    lab = converted.get();
    return true;
}

bool XYZColorValue::convertTo(YxyColorValue& yxy)
{
    KZRStatus status = KZR_SUCCESS;
    const EngineColor converted(QuvConvertColor(quvUpdate(), kQuvColorSpace_Yxy, &status));
    if (!converted || status != KZR_SUCCESS)
        return false;
    yxy = converted.get();
    return true;
}

// Computes u' = 4X / (X + 15Y + 3Z) and v' = 9Y / (X + 15Y + 3Z). For the default white (95, 100,
// 108.9) the denominator is 95 + 1500 + 326.7 = 1921.7, giving about (0.1977, 0.4683).
bool XYZColorValue::convertTo(UVPrimeColorValue& uv)
{
    double sum = 0.0;
    // Only the verdict is used, not the sum. With non-negative coordinates the denominator is at
    // least as large as the sum, so a non-zero sum rules out a division by zero for black.
    if (!xyzSum(sum))
        return false;
    const double denominator = X() + 15.0 * Y() + 3.0 * Z();
    // Outside the u'v' limits the check refuses the result and uv stays.
    return uv.setCoordinates({4.0 * X() / denominator, 9.0 * Y() / denominator});
}

bool XYZColorValue::xyzSum(double& sum)
{
    sum = X() + Y() + Z();
    // Truncation makes 0.0001 the threshold: a sum of 0.00009 scales to 0.9 and counts as zero,
    // 0.00012 scales to 1.2 and does not. The sum is written in both cases.
    return std::trunc(sum * 10000.0) != 0.0;
}

bool XYZColorValue::colorTemperature(double& cct) const
{
    if (!hasThreeCoordinates())
        return false;
    const double xyz[3] = {X(), Y(), Z()};
    KZRStatus status = KZR_SUCCESS;
    // The engine's value is stored before the status is known, so cct is meaningful only when the
    // method returns true.
    cct = QuvGetColorTempFromXYZ(xyz, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION,
                 QStringLiteral("XYZColorValue::colorTemperature(): QuvGetColorTempFromXYZ() failed. Error=%1.").arg(status));
        return false;
    }
    return true;
}

// Needs a non-null other. Example: (95, 100, 108.9) against (92, 96, 108.9) gives sqrt(9 + 16 + 0)
// = 5.
double XYZColorValue::deltaE(XYZColorValue* other) const
{
    const double dX = X() - other->X();
    const double dY = Y() - other->Y();
    const double dZ = Z() - other->Z();
    return std::sqrt(dX * dX + dY * dY + dZ * dZ);
}

bool XYZColorValue::convertToD50(LabColorValue& lab, XYZColorValue& white, QVector<double>& matrix)
{
    if (!hasThreeCoordinates() || !white.hasThreeCoordinates())
        return false;
    KZRStatus status = KZR_SUCCESS;
    const double measured[3] = {X(), Y(), Z()};
    const double absoluteWhite[3] = {white.X(), white.Y(), white.Z()};
    const EngineColor color(QuvColorCreate(measured, 3, kQuvColorSpace_XYZ, nullptr, &status));
    const EngineColor whiteColor(QuvColorCreate(absoluteWhite, 3, kQuvColorSpace_XYZ, nullptr, &status));
    // The short circuit keeps the helper from running unless both engine colours were created.
    return color && whiteColor && displayMeasurementToD50(color.get(), whiteColor.get(), matrix, lab);
}

// The caller does not own the result. It is never null, because setWhitePoint() stores only real
// copies and the default covers the other displays.
XYZColorValue* XYZColorValue::whitePoint(int display)
{
    return displayWhitePoints().value(display, defaultWhitePoint());
}

bool XYZColorValue::setWhitePoint(const XYZColorValue* white, int display)
{
    if (!white)
        return false;
    // A replaced white point stays alive: callers may still hold it.
    displayWhitePoints().insert(display, new XYZColorValue(*white));
    return true;
}

bool XYZColorValue::setDisplayRGB(int display, QColor& colour)
{
    if (convertToSRGB(colour, whitePoint(display), true))
        return true;
    // On failure the colour becomes opaque white rather than keeping its old value, so a caller
    // that ignores the result still has something defined to paint.
    colour = QColor(255, 255, 255, 255);
    return false;
}

bool XYZColorValue::convertToSRGB(QColor& colour, ColorValue* white, bool emissive)
{
    if (!white || white->coordinates().size() < 3 || !hasThreeCoordinates())
        return false;
    // The white point and the emissive flag are set on this handle, and the same handle is
    // converted below, so both must be in place before the conversion.
    _QuvColor* own = quvUpdate();
    KZRStatus status = KZR_SUCCESS;
    QuvColorSetWhitePoint(own, white->coordinates().constData(), &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("QuvColorSetWhitePoint() failed. error = %1.").arg(status));
        return false;
    }
    QuvColorSetEmmisive(own, emissive ? 1 : 0, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("QuvColorSetEmmisive() failed. error = %1.").arg(status));
        return false;
    }
    const EngineDefinition srgb(QuvCreate_sRGB_ColorSpaceDefinition());
    if (!srgb) {
        logError(LOG_LOCATION, QStringLiteral("QuvCreate_sRGB_ColorSpaceDefinition() failed."));
        return false;
    }
    const EngineColor converted(QuvConvertColorWithColorSpaceDefinition(own, srgb.get(), &status));
    if (!converted || status != KZR_SUCCESS) {
        logError(LOG_LOCATION,
                 QStringLiteral("Error calling QuvConvertColorWithColorSpaceDefinition(xyzRef, sRGBDef, &quvStatus):%1")
                     .arg(status));
        return false;
    }
    double rgb[3] = {0.0, 0.0, 0.0};
    QuvColorGetCoordinates(converted.get(), rgb, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("QuvColorGetCoordinates() failed. error = %1.").arg(status));
        return false;
    }
    // Truncates first, then clamps, so colours outside sRGB still give valid channels: 254.9
    // becomes 254, 300.2 becomes 255 and -3.5 becomes 0.
    const auto channel = [](double value) { return qBound(0, static_cast<int>(value), 255); };
    colour.setRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
    return true;
}

// Leaves the colour unchanged on failure, unlike setDisplayRGB(), which falls back to white.
bool XYZColorValue::convertToDisplayRGB(int display, QColor& colour)
{
    LabColorValue lab;
    if (!convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
        return false;
    colour = lab.displayRGB(display);
    return true;
}

}
