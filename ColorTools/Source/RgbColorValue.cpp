/*
 * Holds an RGB colour in two forms: three device coordinates on a scale of 0 to 255, and a QColor.
 * Assigning a QColor fills both, while the conversion to QColor rebuilds it from the coordinates
 * each time, so the coordinates are what counts. The coordinate checks report bad numbers in the
 * log, and the constructors and the assignment keep the value regardless. The channels are taken
 * as sRGB, both for the input profile and for convertToSrgb().
 */
#include "RgbColorValue.h"

#include "ColorToolsLog.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace Quvx {

const double RgbColorValue::MAX_RGB_CHANNEL_VALUE = 255.0;

RgbColorValue::RgbColorValue()
    : DeviceDependentColorValue(kQuvColorSpace_RGB)
{
}

RgbColorValue::RgbColorValue(const QVector<double>& coordinates)
    : DeviceDependentColorValue(kQuvColorSpace_RGB, coordinates)
{
    checkCoordinates(coordinates);
}

RgbColorValue::RgbColorValue(const double* values, unsigned long count)
    : DeviceDependentColorValue(kQuvColorSpace_RGB, values, count)
{
    checkCoordinates(this->coordinates());
}

RgbColorValue::RgbColorValue(double r, double g, double b)
    : DeviceDependentColorValue(kQuvColorSpace_RGB, QVector<double>{r, g, b})
{
    checkCoordinates(coordinates());
}

RgbColorValue::RgbColorValue(const QColor& colour)
    : DeviceDependentColorValue(kQuvColorSpace_RGB)
{
    *this = colour;
}

RgbColorValue::RgbColorValue(const RgbColorValue& other)
    : DeviceDependentColorValue(other)
    , m_colour(other.m_colour)
{
}

RgbColorValue::~RgbColorValue() = default;

RgbColorValue& RgbColorValue::operator=(_QuvColor* color)
{
    assignFromEngineColor(color);
    return *this;
}

RgbColorValue& RgbColorValue::operator=(const RgbColorValue& other)
{
    // The inherited part needs its own copy() call, because the copy() of this class covers only
    // the QColor.
    ColorValue::copy(other);
    copy(other);
    return *this;
}

RgbColorValue& RgbColorValue::operator=(const QColor& colour)
{
    m_colour = colour;
    const QVector<double> channels{double(colour.red()), double(colour.green()), double(colour.blue())};
    storeCoordinates(channels);
    // Display colours derived from the former coordinates would no longer fit, so they are cleared
    // along with the change.
    clearDisplayColors();
    checkCoordinates(channels);
    return *this;
}

bool RgbColorValue::init(_QuvColor* color)
{
    return checkColorSpace(color);
}

void RgbColorValue::copy(const RgbColorValue& other)
{
    m_colour = other.m_colour;
}

RgbColorValue::operator QColor()
{
    const double red = R() / MAX_RGB_CHANNEL_VALUE;
    const double green = G() / MAX_RGB_CHANNEL_VALUE;
    const double blue = B() / MAX_RGB_CHANNEL_VALUE;
    const auto inScale = [](double fraction) { return fraction >= 0.0 && fraction <= 1.0; };
    // A channel of 127.5 gives 0.5, which setRgbF() accepts. A channel of 300 gives about 1.18 and
    // makes the whole colour invalid instead of being clipped.
    if (inScale(red) && inScale(green) && inScale(blue))
        m_colour.setRgbF(red, green, blue, 1.0);
    else
        m_colour = QColor();
    return m_colour;
}

bool RgbColorValue::isWhite() const
{
    for (double value : coordinates()) {
        // Only two decimals count, and the rest is cut off, not rounded: 255.009 becomes 25500 and
        // is white, while 254.995 becomes 25499 and is not.
        if (std::trunc(value * 100.0) != 25500.0)
            return false;
    }
    return true;
}

bool RgbColorValue::convertToSrgb(RgbColorValue& rgb)
{
    rgb = *this;
    return true;
}

QString RgbColorValue::inputProfile() const
{
    return ProfilesDirectory::getInstance()->srgbProfilePath();
}

bool RgbColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_RGB)
        return true;
    logError(LOG_LOCATION,
             QStringLiteral("RgbColorValue::checkColorSpace(): QuvColorRef must be RGB (found colorspace=%1).").arg(colorSpace));
    return false;
}

bool RgbColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    if (coordinates.size() != 3) {
        logError(LOG_LOCATION, QStringLiteral("RgbColorValue: Expected 3 coordinates, got %1.").arg(coordinates.size()));
        return false;
    }
    for (double value : coordinates) {
        if (value < 0.0 || value > MAX_RGB_CHANNEL_VALUE) {
            // The size check above guarantees that these three indexes exist.
            logError(LOG_LOCATION, QStringLiteral("RgbColorValue: bad coordinate value(s) = (%1, %2, %3).")
                                       .arg(coordinates[0])
                                       .arg(coordinates[1])
                                       .arg(coordinates[2]));
            return false;
        }
    }
    return true;
}

}
