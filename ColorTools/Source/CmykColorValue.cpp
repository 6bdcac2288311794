/*
 * Holds CMYK colours in percent, converts them to and from QColor, and checks coordinates against
 * the engine's count and the 0-100 scale. Constructors and assignments from coordinates or a
 * QColor store the values first and check them afterwards, so a failed check is logged but does
 * not undo the store. The checks take the colour space as a parameter, which lets values with
 * extra inks share them.
 */
#include "CmykColorValue.h"

#include "ColorToolsLog.h"
#include "ProfilesDirectory.h"

#include <QStringList>

#include <cmath>

namespace Quvx {

const double CmykColorValue::MAX_CMYK_CHANNEL_VALUE = 100.0;

CmykColorValue::CmykColorValue()
    : DeviceDependentColorValue(kQuvColorSpace_CMYK)
{
}

CmykColorValue::CmykColorValue(QuvColorSpace colorSpace)
    : DeviceDependentColorValue(colorSpace)
{
}

CmykColorValue::CmykColorValue(const QVector<double>& coordinates)
    : CmykColorValue(kQuvColorSpace_CMYK, coordinates)
{
}

CmykColorValue::CmykColorValue(const double* values, unsigned long count)
    : CmykColorValue(kQuvColorSpace_CMYK, values, count)
{
}

CmykColorValue::CmykColorValue(QuvColorSpace colorSpace, const QVector<double>& coordinates)
    : DeviceDependentColorValue(colorSpace, coordinates)
{
    // The colour space is passed on explicitly because a virtual call from a constructor would not
    // reach a derived class, and checkCoordinates() here expects plain CMYK.
    checkCmykCoordinates(colorSpace, coordinates);
}

CmykColorValue::CmykColorValue(QuvColorSpace colorSpace, const double* values, unsigned long count)
    : DeviceDependentColorValue(colorSpace, values, count)
{
    checkCmykCoordinates(colorSpace, coordinates());
}

CmykColorValue::CmykColorValue(_QuvColor* color)
    : DeviceDependentColorValue(color)
{
}

CmykColorValue::CmykColorValue(const QColor& colour)
    : DeviceDependentColorValue(kQuvColorSpace_CMYK)
{
    *this = colour;
}

CmykColorValue::CmykColorValue(const CmykColorValue& other)
    : DeviceDependentColorValue(other)
{
}

CmykColorValue::~CmykColorValue() = default;

CmykColorValue& CmykColorValue::operator=(_QuvColor* color)
{
    assignFromEngineColor(color);
    return *this;
}

CmykColorValue& CmykColorValue::operator=(const CmykColorValue& other)
{
    // The qualified name is essential: this class has its own copy() with an empty body, which
    // would hide the base version and copy nothing.
    ColorValue::copy(other);
    return *this;
}

CmykColorValue& CmykColorValue::operator=(const QColor& colour)
{
    const QColor cmyk = colour.toCmyk();
    // QColor gives fractions, while the coordinates are percentages: a cyan of 0.25 is stored as
    // 25.
    const QVector<double> channels{cmyk.cyanF() * 100.0, cmyk.magentaF() * 100.0, cmyk.yellowF() * 100.0,
                                   cmyk.blackF() * 100.0};
    storeCoordinates(channels);
    clearDisplayColors();
    checkCoordinates(channels);
    return *this;
}

bool CmykColorValue::init(_QuvColor* color)
{
    return checkColorSpace(color);
}

CmykColorValue::operator QColor()
{
    const double fractions[4] = {C() / MAX_CMYK_CHANNEL_VALUE, M() / MAX_CMYK_CHANNEL_VALUE,
                                 Y() / MAX_CMYK_CHANNEL_VALUE, K() / MAX_CMYK_CHANNEL_VALUE};
    for (double fraction : fractions) {
        // Written as a negated range test so that NaN, which fails both comparisons, is turned
        // away as well. One bad channel is enough to keep the previous colour.
        if (!(fraction >= 0.0 && fraction <= 1.0))
            return m_colour;
    }
    m_colour.setCmykF(fractions[0], fractions[1], fractions[2], fractions[3], 1.0);
    return m_colour;
}

QString CmykColorValue::toString()
{
    return QStringLiteral("CMYK = { %1 %2 %3 %4 }").arg(C()).arg(M()).arg(Y()).arg(K());
}

bool CmykColorValue::isWhite() const
{
    for (double value : coordinates()) {
        // Anything below a hundredth of a percent counts as no ink: 0.009 becomes 0.9 and
        // truncates to 0, but 0.02 becomes 2 and is not white. Extra inks count too, and a value
        // without coordinates is white.
        if (std::trunc(value * 100.0) != 0.0)
            return false;
    }
    return true;
}

QString CmykColorValue::inputProfile() const
{
    return ProfilesDirectory::getInstance()->cmykProfilePath();
}

bool CmykColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == kQuvColorSpace_CMYK)
        return true;
    logError(LOG_LOCATION, QStringLiteral("CmykColorValue::checkColorSpace(): QuvColorRef must be CMYK (found colorspace=%1).")
                               .arg(colorSpace));
    return false;
}

bool CmykColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    return checkCmykCoordinates(kQuvColorSpace_CMYK, coordinates);
}

bool CmykColorValue::checkCmykCoordinates(QuvColorSpace colorSpace, const QVector<double>& coordinates) const
{
    int count = 0;
    // The engine supplies the expected count, so an unknown colour space is refused before any
    // coordinate is looked at.
    if (!QuvColorSpaceCoordinateCount(colorSpace, &count)) {
        logError(LOG_LOCATION, QStringLiteral("Colorspace %1 not supported.").arg(colorSpace));
        return false;
    }
    if (coordinates.size() != count) {
        logError(LOG_LOCATION, QStringLiteral("Expected %1 coordinates, got %2.").arg(count).arg(coordinates.size()));
        return false;
    }
    for (int i = 0; i < coordinates.size(); ++i) {
        // Both ends of the scale are allowed. The first bad coordinate ends the check, and the
        // message numbers it from 1 but lists all the values.
        if (coordinates[i] < 0.0 || coordinates[i] > MAX_CMYK_CHANNEL_VALUE) {
            QStringList values;
            for (double value : coordinates)
                values << QString::number(value, 'g', 3);
            logError(LOG_LOCATION, QStringLiteral("Bad CMYK value in coordinate %1 of %2: (%3).")
                                       .arg(i + 1)
                                       .arg(coordinates.size())
                                       .arg(values.join(QLatin1Char(' '))));
            return false;
        }
    }
    return true;
}

}
