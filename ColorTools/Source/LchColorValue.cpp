/*
 * Represents a colour by lightness, chroma and hue, and turns it into Lab by trigonometry instead
 * of through the engine. Display goes by way of a temporary Lab value, so the Lab code does the
 * transform for both forms. Constructors that take coordinates check their count and range, but a
 * failed check is only logged there.
 */
#include "LchColorValue.h"

#include "ColorToolsLog.h"
#include "LabColorValue.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace Quvx {

LchColorValue::LchColorValue()
    : ColorValue(kQuvColorSpace_LCh)
{
}

LchColorValue::LchColorValue(const QVector<double>& coordinates)
    : ColorValue(kQuvColorSpace_LCh, coordinates)
{
    checkCoordinates(coordinates);
}

LchColorValue::LchColorValue(double L, double C, double h, QuvIlluminantType illuminant, QuvObserverType observer)
    : ColorValue(kQuvColorSpace_LCh, QVector<double>{L, C, h})
    , m_illuminant(illuminant)
    , m_observer(observer)
{
    checkCoordinates(coordinates());
}

LchColorValue::LchColorValue(const double* values, unsigned long count)
    : ColorValue(kQuvColorSpace_LCh, values, count)
{
    checkCoordinates(coordinates());
}

LchColorValue::LchColorValue(const LchColorValue& other)
    : ColorValue(other)
{
}

LchColorValue::~LchColorValue() = default;

LchColorValue& LchColorValue::operator=(const LchColorValue& other)
{
    ColorValue::copy(other);
    return *this;
}

LchColorValue& LchColorValue::operator=(_QuvColor* color)
{
    assignFromEngineColor(color);
    return *this;
}

bool LchColorValue::init(_QuvColor* color)
{
    return checkColorSpace(color);
}

bool LchColorValue::convertTo(LabColorValue& lab) const
{
    // Hue is in degrees, while cos and sin take radians. Chroma 10 at hue 90 gives an a of about 0
    // and a b of 10; with chroma 0 both are 0 whatever the hue.
    const double hue = h() * M_PI / 180.0;
    lab.setCoordinates({L(), c() * std::cos(hue), c() * std::sin(hue)});
    return true;
}

bool LchColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_LCh)
        return true;
    logError(LOG_LOCATION, QStringLiteral("LchColorValue::checkColorSpace(): QuvColorRef must be Lab (found colorspace=%1).")
                               .arg(colorSpace));
    return false;
}

bool LchColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    if (coordinates.size() != 3) {
        logError(LOG_LOCATION, QStringLiteral("LchColorValue: Expected 3 coordinates, got %1.").arg(coordinates.size()));
        return false;
    }
    // Both bounds are inclusive, so hue 360 is accepted as well as 0. A NaN fails the comparisons
    // and is refused too.
    const auto within = [](double value, double high) { return value >= 0.0 && value <= high; };
    if (!within(coordinates[0], 100.0) || !within(coordinates[1], 100.0) || !within(coordinates[2], 360.0)) {
        logError(LOG_LOCATION, QStringLiteral("LchColorValue: bad coordinate value(s) = (%1, %2, %3).")
                                   .arg(coordinates[0])
                                   .arg(coordinates[1])
                                   .arg(coordinates[2]));
        return false;
    }
    return true;
}

QString LchColorValue::inputProfile() const
{
    return ProfilesDirectory::getInstance()->labProfilePath();
}

bool LchColorValue::setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb)
{
    // The temporary starts with the default D50 and 2-degree labels, and convertTo() fills in its
    // coordinates only.
    LabColorValue lab;
    convertTo(lab);
    return lab.setDisplayRGB(transform, rgb);
}

}
