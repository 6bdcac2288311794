/*
 * Works out how bright the display can show its target white point when no primary may exceed the
 * amount it has in the measured white. getTargetLuminance() splits both the target and the
 * measured white into primary amounts with calcRGBfromXYZ(), shrinks or stretches the target to
 * fit, and turns the result back into XYZ with calcXYZfromRGB(). Both conversions rest on the
 * primaries held by the base class, so measured primaries must be stored with setPatches() first.
 */
#include "PreCalBrightnessModel.h"

#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <algorithm>

namespace PreCalBrightnessDetail {

// The XYZ coordinates of a measured value, when it holds an XYZ value.
bool xyzOf(const Quvx::MeasuredColorValue& value, QList<double>& xyz)
{
    Quvx::ColorValue* colour = nullptr;
    Quvx::XYZColorValue* found = nullptr;
    if (!value.color().colorValue(kQuvColorSpace_XYZ, colour) || !colour || !colour->toXYZ(found) || !found)
        return false;
    xyz = {found->X(), found->Y(), found->Z()};
    return true;
}

}

PreCalBrightnessModel::PreCalBrightnessModel(DisplayProfileOptionsInfo* options)
    : PreCalBaseModel(options)
{
}

bool PreCalBrightnessModel::setPatches(QList<Quvx::Patch> patches)
{
    return PreCalBaseModel::setPatches(patches);
}

QList<Quvx::Patch> PreCalBrightnessModel::primaryPatches()
{
    return makePrimaryPatches();
}

bool PreCalBrightnessModel::calcRGBfromXYZ(const Quvx::MeasuredColorValue& value, QList<double>& rgb) const
{
    QList<double> xyz;
    if (!PreCalBrightnessDetail::xyzOf(value, xyz)) {
        Logger::displayError(
            LOG_LOCATION,
            QStringLiteral("PreCalBrightnessModel::calcRGBfromXYZ() - Could not get XYZ measurement for white patch"));
        return false;
    }
    return xyzToRGB(xyz, rgb);
}

bool PreCalBrightnessModel::calcXYZfromRGB(const QList<double>& rgb, QList<double>& xyz) const
{
    double matrix[9];
    if (rgb.size() < 3 || !primaryMatrix(matrix))
        return false;
    // Pass xyz in empty: three zeros are appended, but the loop writes to indexes 0 to 2.
    xyz << 0.0 << 0.0 << 0.0;
    // Each matrix row is one primary, so a coordinate sums down a column: X takes entries 0, 3 and
    // 6.
    for (int j = 0; j < 3; ++j)
        xyz[j] = rgb.at(0) * matrix[j] + rgb.at(1) * matrix[3 + j] + rgb.at(2) * matrix[6 + j];
    return true;
}

bool PreCalBrightnessModel::getTargetLuminance(const Quvx::MeasuredColorValue& white, double& luminance) const
{
    QList<double> measuredXyz;
    if (!PreCalBrightnessDetail::xyzOf(white, measuredXyz)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Could not get XYZ measurement for white patch."));
        return false;
    }
    if (!m_options)
        return false;
    const QList<double> whitePoint = m_options->whitePointValues();
    if (whitePoint.size() != 3)
        return false;
    const Quvx::YxyColorValue targetYxy(whitePoint.toVector());
    Quvx::XYZColorValue targetXyz;
    if (!targetYxy.convertTo(targetXyz))
        return false;
    Quvx::MeasuredColorValue target(ILLUMINATION_EMISSIVE, nullptr);
    // The factor 100 does not affect the result, because a target twice as large gives a k half as
    // large.
    target.addColorValue(new Quvx::XYZColorValue(targetXyz.X() * 100.0, targetXyz.Y() * 100.0, targetXyz.Z() * 100.0));

    QList<double> rgbTarget;
    QList<double> rgbMeasured;
    if (!calcRGBfromXYZ(target, rgbTarget) || !calcRGBfromXYZ(white, rgbMeasured))
        return false;
    // The smallest ratio belongs to the primary that runs out first. Target amounts (0.5, 0.8,
    // 1.0) and measured (0.4, 0.8, 1.2) give ratios 0.8, 1.0 and 1.2, so k is 0.8 and the target
    // becomes (0.4, 0.64, 0.8), with red at its limit.
    const double k = std::min({rgbMeasured.at(0) / rgbTarget.at(0), rgbMeasured.at(1) / rgbTarget.at(1),
                               rgbMeasured.at(2) / rgbTarget.at(2)});
    for (double& amount : rgbTarget)
        amount *= k;
    QList<double> reachable;
    if (!calcXYZfromRGB(rgbTarget, reachable))
        return false;
    luminance = reachable.at(1);
    return true;
}
