/*
 * Keeps three densities in the order blue, green, red, together with the density space given at
 * construction. The constructors that take coordinates store them through the base class and then
 * run checkCoordinates, which logs a bad set but does not stop the construction. checkColorSpace
 * guards against colours of other spaces, and init is only that check and takes over no
 * coordinates.
 */
#include "DensityColorValue.h"

#include "ColorToolsLog.h"
#include "ProfilesDirectory.h"

namespace Quvx {

DensityColorValue::DensityColorValue(QuvColorSpace colorSpace)
    : ColorValue(colorSpace, QVector<double>{0.0, 0.0, 0.0})
{
}

DensityColorValue::DensityColorValue(const QVector<double>& coordinates, QuvColorSpace colorSpace)
    : ColorValue(colorSpace, coordinates)
{
    // The check has to be called here because the base constructor cannot reach this class's
    // override: while it runs, the object is still only a ColorValue.
    checkCoordinates(coordinates);
}

DensityColorValue::DensityColorValue(const double* values, unsigned long count, QuvColorSpace colorSpace)
    : ColorValue(colorSpace, values, count)
{
    checkCoordinates(coordinates());
}

// Delegates to the vector constructor, so the coordinates are checked once, there.
DensityColorValue::DensityColorValue(double blue, double green, double red, QuvColorSpace colorSpace)
    : DensityColorValue(QVector<double>{blue, green, red}, colorSpace)
{
}

DensityColorValue::DensityColorValue(const DensityColorValue& other)
    : ColorValue(other)
{
}

DensityColorValue::~DensityColorValue() = default;

DensityColorValue& DensityColorValue::operator=(const DensityColorValue& other)
{
    ColorValue::copy(other);
    return *this;
}

DensityColorValue& DensityColorValue::operator=(_QuvColor* color)
{
    assignFromEngineColor(color);
    return *this;
}

void DensityColorValue::copy(const DensityColorValue& other)
{
    ColorValue::copy(other);
}

bool DensityColorValue::init(_QuvColor* color)
{
    return checkColorSpace(color);
}

bool DensityColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    // The range test relies on the density spaces having consecutive enum values. Both conditions
    // must hold, so another density space is refused too, and a value built with a space outside
    // the range refuses even its own.
    const bool isDensity = colorSpace >= kQuvColorSpace_DensityISOVisual && colorSpace <= kQuvColorSpace_DensityStatusI;
    if (isDensity && colorSpace == this->colorSpace())
        return true;
    logError(LOG_LOCATION, QStringLiteral("DensityColorValue::checkColorSpace(): QuvColorRef must be current density "
                                          "type (found colorspace=%1).")
                               .arg(colorSpace));
    return false;
}

bool DensityColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    // The count is tested first because the code below reads indexes 0 to 2. Zero is an allowed
    // density; anything below it is not.
    if (coordinates.size() != 3) {
        logError(LOG_LOCATION,
                 QStringLiteral("DensityColorValue: Expected %1 coordinates, got %2.").arg(3).arg(coordinates.size()));
        return false;
    }
    if (coordinates[0] < 0.0 || coordinates[1] < 0.0 || coordinates[2] < 0.0) {
        logError(LOG_LOCATION, QStringLiteral("DensityColorValue: bad coordinate value(s) = (%1, %2, %3).")
                                   .arg(coordinates[0])
                                   .arg(coordinates[1])
                                   .arg(coordinates[2]));
        return false;
    }
    return true;
}

QString DensityColorValue::toString()
{
    return QStringLiteral("blue: %1\t green: %2\t red: %3\n").arg(blue()).arg(green()).arg(red());
}

QString DensityColorValue::inputProfile() const
{
    // Densities have no profile of their own here and use the CMYK one.
    return ProfilesDirectory::getInstance()->cmykProfilePath();
}

bool DensityColorValue::setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb)
{
    return applyTransform(transform, rgb);
}

}
