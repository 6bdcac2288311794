/*
 * Implements the CMYK values with one to four extra inks in one class, steered by m_inkSpace. That
 * member is set at construction and never changes; it selects the profile, the colour space
 * accepted and the rule for the coordinates. Assignments replace the colour but not the ink space.
 */
#include "ExtraInkColorValue.h"

#include "ColorToolsLog.h"
#include "ProfilesDirectory.h"

namespace Quvx {

ExtraInkColorValue::ExtraInkColorValue(QuvColorSpace inkSpace)
    : CmykColorValue(inkSpace)
    , m_inkSpace(inkSpace)
{
}

ExtraInkColorValue::ExtraInkColorValue(QuvColorSpace inkSpace, const QVector<double>& coordinates)
    : CmykColorValue(inkSpace, coordinates)
    , m_inkSpace(inkSpace)
{
}

ExtraInkColorValue::ExtraInkColorValue(QuvColorSpace inkSpace, const double* values, unsigned long count)
    : CmykColorValue(inkSpace, values, count)
    , m_inkSpace(inkSpace)
{
}

ExtraInkColorValue::ExtraInkColorValue(QuvColorSpace inkSpace, _QuvColor* color)
    : CmykColorValue(color)
    , m_inkSpace(inkSpace)
{
}

ExtraInkColorValue::ExtraInkColorValue(const ExtraInkColorValue& other)
    : CmykColorValue(other)
    , PlusColorNamer()
    , m_inkSpace(other.m_inkSpace)
{
}

// Written by hand because the const m_inkSpace rules out a generated assignment. Only the
// ColorValue part is copied, so the ink names of the target stay as they are.
ExtraInkColorValue& ExtraInkColorValue::operator=(const ExtraInkColorValue& other)
{
    ColorValue::copy(other);
    return *this;
}

ExtraInkColorValue& ExtraInkColorValue::operator=(_QuvColor* color)
{
    assignFromEngineColor(color);
    return *this;
}

bool ExtraInkColorValue::init(_QuvColor* color)
{
    return checkColorSpace(color);
}

QString ExtraInkColorValue::inputProfile() const
{
    const ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
    switch (m_inkSpace) {
    case kQuvColorSpace_CMYKPlus1:
        return profiles->cmykPlus1ProfilePath();
    case kQuvColorSpace_CMYKPlus2:
        return profiles->cmykPlus2ProfilePath();
    case kQuvColorSpace_CMYKPlus3:
        return profiles->cmykPlus3ProfilePath();
    // Serves the space with four extra inks, the only one left of the four.
    default:
        return profiles->cmykPlus4ProfilePath();
    }
}

bool ExtraInkColorValue::checkColorSpace(QuvColorSpace colorSpace)
{
    if (colorSpace == m_inkSpace)
        return true;
    static const char* const classNames[] = {"Five", "Six", "Seven", "Eight"};
    // The offset is both the index into the names and the basis of the channel count: with three
    // extra inks it is 2, giving "Seven" and 2 + 5 = 7. This needs consecutive enum values and an
    // m_inkSpace among the four, or the index leaves the table.
    const int inks = m_inkSpace - kQuvColorSpace_CMYKPlus1;
    logError(LOG_LOCATION,
             QStringLiteral("%1ColorValue::checkColorSpace(): QuvColorRef must be %2Color (found colorspace=%3).")
                 .arg(QLatin1String(classNames[inks]))
                 .arg(inks + 5)
                 .arg(colorSpace));
    return false;
}

bool ExtraInkColorValue::checkCoordinates(const QVector<double>& coordinates) const
{
    // Passes the fixed ink space, so the shared CMYK check can apply the rule for this number of
    // inks.
    return checkCmykCoordinates(m_inkSpace, coordinates);
}

}
