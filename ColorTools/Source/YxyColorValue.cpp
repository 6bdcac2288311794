/*
 * Holds luminance with chromaticity and converts it to XYZ by arithmetic or to Lab through the Quv
 * engine. Coordinates are kept in the order Y, x, y, and instrument readings are reversed to fit
 * it. The setters share one path that replaces a coordinate, drops the display colours and checks
 * the result. Screen colours are taken from the D50 Lab conversion, without the per-display white
 * points that XYZColorValue uses.
 */
#include "YxyColorValue.h"

#include "ColorToolsLog.h"
#include "EngineHandles.h"
#include "LabColorValue.h"
#include "MeasurementRep.h"
#include "ProfilesDirectory.h"
#include "XYZColorValue.h"

namespace Quvx {

YxyColorValue::YxyColorValue()
    : ColorValue(kQuvColorSpace_Yxy, QVector<double>{0.0, 0.0, 0.0})
{
}

YxyColorValue::YxyColorValue(const QVector<double>& coordinates)
    : ColorValue(kQuvColorSpace_Yxy, coordinates)
{
    checkCoordinates(coordinates);
}

// Delegates to the vector constructor, so the check runs once. Luminance comes first, before the
// chromaticity.
YxyColorValue::YxyColorValue(double Y, double x, double y)
    : YxyColorValue(QVector<double>{Y, x, y})
{
}

YxyColorValue::YxyColorValue(const double* values, unsigned long count)
    : ColorValue(kQuvColorSpace_Yxy, values, count)
{
    checkCoordinates(coordinates());
}

YxyColorValue::YxyColorValue(const YxyColorValue& other)
    : ColorValue(other)
{
}

YxyColorValue::~YxyColorValue() = default;

YxyColorValue& YxyColorValue::operator=(const YxyColorValue& other)
{
    // Qualified because the class's own copy() has an empty body and would leave the value
    // unchanged.
    ColorValue::copy(other);
    return *this;
}

YxyColorValue& YxyColorValue::operator=(_QuvColor* color)
{
    // The result is dropped, so nothing is reported here when the colour is refused; the XYZ
    // counterpart logs it.
    assignFromEngineColor(color);
    return *this;
}

YxyColorValue& YxyColorValue::operator=(const QuorvaneDevice::MeasurementRep& representation)
{
    // The local vector gives both reverse iterators the same container. A reading of (0.3290,
    // 0.3127, 100) is stored as Y = 100, x = 0.3127, y = 0.3290.
    const std::vector<double> values = representation.values();
    setCoordinates(QVector<double>(values.rbegin(), values.rend()));
    return *this;
}

bool YxyColorValue::init(_QuvColor* color)
{
    return checkColorSpace(color);
}

// Index 0 is Y, 1 is x and 2 is y. When replaceCoordinate() reports false, the display colours are
// kept and no check runs.
void YxyColorValue::replaceAndCheck(int index, double value)
{
    if (replaceCoordinate(index, value)) {
        clearDisplayColors();
        checkCoordinates(coordinates());
    }
}

void YxyColorValue::setY(double value)
{
    replaceAndCheck(0, value);
}

void YxyColorValue::setx(double value)
{
    replaceAndCheck(1, value);
}

void YxyColorValue::sety(double value)
{
    replaceAndCheck(2, value);
}

bool YxyColorValue::convertTo(XYZColorValue& xyz) const
{
    // The limit also catches negative y and keeps the divisions below from blowing up; xyz is left
    // untouched.
    if (y() < 0.001) {
        logError(LOG_LOCATION, QStringLiteral("%1 -> Cannot convert Yxy to XYZ when y == 0.").arg(LOG_LOCATION));
        return false;
    }
    // X = xY / y and Z = Y(1 - x - y) / y. For Y = 100, x = 0.3127, y = 0.3290 this gives about
    // (95.05, 100, 108.9). With Y = 10, x = 0.7, y = 0.4 Z becomes -2.5, which is stored all the
    // same.
    const QVector<double> converted{x() * Y() / y(), Y(), Y() * (1.0 - x() - y()) / y()};
    // The check only logs: a chromaticity outside the locus gives a negative Z.
    xyz.storeCoordinates(converted);
    xyz.clearDisplayColors();
    xyz.checkCoordinates(converted);
    return true;
}

bool YxyColorValue::convertTo(LabColorValue& lab, QuvIlluminantType illuminant, QuvObserverType observer)
{
    const EngineDefinition definition(QuvCreateD502degLabColorSpaceDefinition());
    KZRStatus status = KZR_SUCCESS;
    const EngineIlluminant source(QuvIlluminantCreateForStandard(illuminant, &status));
    if (!definition || !source || status != KZR_SUCCESS)
        return false;
    QuvSetColorSpaceDefinitionIlluminant(definition.get(), source.get(), &status);
    // The observer is set only after the illuminant succeeded, so the second call cannot overwrite
    // an earlier error in status.
    if (status == KZR_SUCCESS)
        QuvSetColorSpaceDefinitionObserverCurve(definition.get(), observer, &status);
    if (status != KZR_SUCCESS)
        return false;
    const EngineColor converted(QuvConvertColorWithColorSpaceDefinition(quvUpdate(), definition.get(), &status));
    if (!converted || status != KZR_SUCCESS)
        return false;
    lab = converted.get();
    // The Lab value refers to the white it was computed for.
    lab.setIlluminantAndObserver(illuminant, observer);
    return true;
}

bool YxyColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_Yxy)
        return true;
    logError(LOG_LOCATION, QStringLiteral("YxyColorValue::checkColorSpace(): QuvColorRef must be Yxy (found colorspace=%1).")
                               .arg(colorSpace));
    return false;
}

// Unlike the XYZ check, this one logs negative values as well. Nothing limits x + y, so a sum
// above 1 passes.
bool YxyColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    if (coordinates.size() != 3) {
        logError(LOG_LOCATION, QStringLiteral("YxyColorValue: Expected 3 coordinates, got %1.").arg(coordinates.size()));
        return false;
    }
    if (coordinates[0] < 0.0 || coordinates[1] < 0.0 || coordinates[2] < 0.0) {
        logError(LOG_LOCATION, QStringLiteral("YxyColorValue: bad coordinate value(s) = (%1, %2, %3).")
                                   .arg(coordinates[0])
                                   .arg(coordinates[1])
                                   .arg(coordinates[2]));
        return false;
    }
    return true;
}

QString YxyColorValue::inputProfile() const
{
    return ProfilesDirectory::getInstance()->xyzProfilePath();
}

bool YxyColorValue::setDisplayRGB(_QuvTransform*, RgbColorValue&)
{
    return false;
}

// On failure the colour keeps its old value; no white is substituted.
bool YxyColorValue::setDisplayRGB(int display, QColor& colour)
{
    LabColorValue lab;
    if (!convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
        return false;
    colour = lab.displayRGB(display);
    return true;
}

}
