/*
 * Tests colour coordinates against limits that depend on the colour space and the channel, and
 * words the first failure for a message. patchValuesProblem walks the patches and passes each
 * colour to firstProblem, which hands the space and coordinates of its values to
 * colorValueProblem. That function asks rangeOf for the limits of one channel at a time. Nothing
 * is logged or changed on the way, and an empty string means "go on" at each level.
 */
#include "ColorValueRules.h"

#include "CmykColorValue.h"
#include "MeasuredColor.h"
#include "MeasuredColorValue.h"
#include "RgbColorValue.h"

#include <cmath>

namespace Quvx {

namespace {

// Both ends are allowed values. The slack widens the test at both ends but is left out of the
// message: a CMYK value of 100.0000005 passes, while 100.00001 is refused with "allowed: 0 to
// 100".
struct Range
{
    double lowest;
    double highest;
    // Device values computed by the program may miss their ends by rounding.
    double slack = 0.0;
};

constexpr double RoundingSlack = 1e-6;

// Measured quantities may dip this far below zero (instrument noise at black).
constexpr double NoiseFloor = -0.05;
// Reflectance factors or percentages, with fluorescence.
constexpr Range Spectral{NoiseFloor, 200.0};
// Tristimulus values, emissive ones in cd/m2.
constexpr Range Tristimulus{NoiseFloor, 100000.0};
constexpr Range Lightness{0.0, 200.0};
constexpr Range Opponent{-500.0, 500.0};
constexpr Range Chroma{0.0, 500.0};
// Hues counted from 0 to 360 and signed ones both fit, so -30 passes as well as 330.
constexpr Range Hue{-360.0, 360.0};
constexpr Range Chromaticity{0.0, 1.0};
// Densities and the other spaces.
constexpr Range Other{-100000.0, 100000.0};

// CMYK with or without extra inks.
bool isInkSpace(QuvColorSpace colorSpace)
{
    // The second test relies on the four extra-ink spaces having consecutive enum values. Plain
    // CMYK is tested separately.
    return colorSpace == kQuvColorSpace_CMYK || (colorSpace >= kQuvColorSpace_CMYKPlus1 && colorSpace <= kQuvColorSpace_CMYKPlus4);
}

QString spaceName(QuvColorSpace colorSpace)
{
    if (isInkSpace(colorSpace))
        return QStringLiteral("CMYK");
    switch (colorSpace) {
    case kQuvColorSpace_RGB:
        return QStringLiteral("RGB");
    case kQuvColorSpace_Lab:
        return QStringLiteral("L*a*b*");
    case kQuvColorSpace_LCh:
        return QStringLiteral("LCh");
    case kQuvColorSpace_XYZ:
        return QStringLiteral("XYZ");
    case kQuvColorSpace_Yxy:
        return QStringLiteral("Yxy");
    case kQuvColorSpace_Spectral:
        return QStringLiteral("spectral");
    default:
        return QStringLiteral("colour");
    }
}

// The index matters where channels differ in kind: in LCh, 0 is lightness, 1 is chroma and
// anything higher is hue. The number of coordinates is not checked here.
Range rangeOf(QuvColorSpace colorSpace, int index)
{
    if (isInkSpace(colorSpace) || colorSpace == kQuvColorSpace_CMY)
        return {0.0, CmykColorValue::MAX_CMYK_CHANNEL_VALUE, RoundingSlack};
    switch (colorSpace) {
    case kQuvColorSpace_RGB:
        return {0.0, RgbColorValue::MAX_RGB_CHANNEL_VALUE, RoundingSlack};
    case kQuvColorSpace_Lab:
    case kQuvColorSpace_Luv:
        return index == 0 ? Lightness : Opponent;
    case kQuvColorSpace_LCh:
        return index == 0 ? Lightness : index == 1 ? Chroma : Hue;
    case kQuvColorSpace_XYZ:
        return Tristimulus;
    case kQuvColorSpace_Yxy:
        return index == 0 ? Tristimulus : Chromaticity;
    case kQuvColorSpace_Spectral:
        return Spectral;
    default:
        return Other;
    }
}

QString firstProblem(const Color& color)
{
    for (const ColorValue* value : color) {
        // Empty slots in a colour are skipped and do not count as a problem.
        if (!value)
            continue;
        const QString problem = colorValueProblem(value->colorSpace(), value->coordinates());
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

}

QString colorValueProblem(QuvColorSpace colorSpace, const QVector<double>& coordinates)
{
    for (int i = 0; i < coordinates.size(); ++i) {
        const double value = coordinates[i];
        const Range range = rangeOf(colorSpace, i);
        // The finite test is needed for NaN, which compares false with both limits and would
        // otherwise pass. An empty coordinate list never gets here and yields no problem.
        if (!std::isfinite(value) || value < range.lowest - range.slack || value > range.highest + range.slack)
            return QStringLiteral("a %1 value of %2 (allowed: %3 to %4)")
                .arg(spaceName(colorSpace))
                .arg(value)
                .arg(range.lowest)
                .arg(range.highest);
    }
    return QString();
}

QString patchValuesProblem(const QList<Patch>& patches)
{
    for (int i = 0; i < patches.size(); ++i) {
        // Targets come before measurements, and once a problem is found the remaining measurements
        // are not examined. Patches are counted from 1 in the message, so patches[0] is "patch 1".
        QString problem = firstProblem(patches[i].targetColors());
        for (const MeasuredColorValue* measured : patches[i].measuredColors()) {
            if (problem.isEmpty() && measured)
                problem = firstProblem(measured->color());
        }
        if (!problem.isEmpty())
            return QStringLiteral("patch %1: %2").arg(i + 1).arg(problem);
    }
    return QString();
}

}
