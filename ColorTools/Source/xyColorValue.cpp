/*
 * Keeps an x, y pair on top of the base ColorValue, starting at (0, 0) and tagged as xy for good.
 * An engine colour is taken in through the base's assignFromEngineColor. It offers nothing for the
 * screen: the profile is an empty string and the transform step reports false.
 */
#include "xyColorValue.h"

#include "ColorToolsLog.h"

namespace Quvx {

xyColorValue::xyColorValue()
    : ColorValue(kQuvColorSpace_xy, QVector<double>{0.0, 0.0})
{
}

xyColorValue::xyColorValue(const QVector<double>& coordinates)
    : ColorValue(kQuvColorSpace_xy, coordinates)
{
}

xyColorValue::~xyColorValue() = default;

xyColorValue& xyColorValue::operator=(const xyColorValue& other)
{
    ColorValue::copy(other);
    return *this;
}

xyColorValue& xyColorValue::operator=(_QuvColor* const& color)
{
    assignFromEngineColor(color);
    return *this;
}

// Takes both coordinates in one step, then clears the display colours.
void xyColorValue::setValue(double x, double y)
{
    storeCoordinates({x, y});
    clearDisplayColors();
}

bool xyColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_xy)
        return true;
    logError(LOG_LOCATION, QStringLiteral("QuvColorRef must be xy (found colorspace=%1).").arg(colorSpace));
    return false;
}

bool xyColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    return checkChromaticity(coordinates, 0.75, 0.85);
}

QString xyColorValue::inputProfile() const
{
    return QString();
}

// Returns false without touching the RGB argument, so a caller must not read a result from it.
bool xyColorValue::setDisplayRGB(_QuvTransform*, RgbColorValue&)
{
    return false;
}

}
