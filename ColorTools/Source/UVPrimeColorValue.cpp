/*
 * Holds a u'v' chromaticity and relates it to xy by the closed CIE formulas, without calling the
 * colour engine. It carries no luminance, and accordingly it names no input profile and refuses to
 * give a screen colour.
 */
#include "UVPrimeColorValue.h"

#include "ColorToolsLog.h"

namespace Quvx {

UVPrimeColorValue::UVPrimeColorValue()
    : ColorValue(kQuvColorSpace_upvp)
{
}

UVPrimeColorValue::UVPrimeColorValue(const QVector<double>& coordinates)
    : ColorValue(kQuvColorSpace_upvp, coordinates)
{
}

UVPrimeColorValue::UVPrimeColorValue(const UVPrimeColorValue& other)
    : ColorValue(other)
{
}

UVPrimeColorValue::~UVPrimeColorValue() = default;

UVPrimeColorValue& UVPrimeColorValue::operator=(const UVPrimeColorValue& other)
{
    ColorValue::copy(other);
    return *this;
}

// For u' = 0.1978 and v' = 0.4683 the denominator is 1.1868 - 7.4928 + 12 = 5.694, which gives x =
// 0.3126 and y = 0.3290. With a zero denominator x and y stay untouched.
bool UVPrimeColorValue::convertToxy(double& x, double& y)
{
    const double denominator = 6.0 * u() - 16.0 * v() + 12.0;
    if (denominator == 0.0)
        return false;
    x = 9.0 * u() / denominator;
    y = 4.0 * v() / denominator;
    return true;
}

bool UVPrimeColorValue::fromxy(double x, double y)
{
    const double denominator = -2.0 * x + 12.0 * y + 3.0;
    // Refused before anything is stored, so the value and its display colours stay as they were.
    if (denominator == 0.0)
        return false;
    QVector<double> values = coordinates();
    values << 4.0 * x / denominator << 9.0 * y / denominator;
    storeCoordinates(values);
    clearDisplayColors();
    return true;
}

bool UVPrimeColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_upvp)
        return true;
    logError(LOG_LOCATION, QStringLiteral("QuvColorRef must be u'v' (found colorspace=%1).").arg(colorSpace));
    return false;
}

bool UVPrimeColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    return checkChromaticity(coordinates, 0.6, 0.6);
}

QString UVPrimeColorValue::inputProfile() const
{
    return QString();
}

bool UVPrimeColorValue::setDisplayRGB(_QuvTransform*, RgbColorValue&)
{
    return false;
}

}
