/*
 * Compares a measured white with the target white point and expresses the gap as amounts of the
 * display's primaries, together with a colour temperature. calcRGBIndicators() brings both whites
 * to the same luminance, so that only their colour differs, and hands the XYZ difference to the
 * base class for conversion. That step needs measured primaries, stored beforehand through
 * setPatches(). daylightYxy() is independent of this state and builds a daylight white from a
 * temperature alone.
 */
#include "PreCalWhitePointModel.h"

#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <Quartzel.h>

#include <exception>

PreCalWhitePointModel::PreCalWhitePointModel(DisplayProfileOptionsInfo* options)
    : PreCalBaseModel(options)
{
}

QList<Quvx::Patch> PreCalWhitePointModel::primaryPatches()
{
    return makePrimaryPatches();
}

bool PreCalWhitePointModel::calcRGBIndicators(const Quvx::MeasuredColorValue& white, QList<double>& rgb,
                                              double& temperature) const
{
    Quvx::ColorValue* colour = nullptr;
    Quvx::XYZColorValue* measured = nullptr;
    if (!white.color().colorValue(kQuvColorSpace_XYZ, colour) || !colour || !colour->toXYZ(measured) || !measured) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Could not get XYZ measurement for white patch."));
        return false;
    }
    try {
        const QList<double> whitePoint = m_options ? m_options->whitePointValues() : QList<double>();
        Quvx::XYZColorValue target;
        bool converted = false;
        if (whitePoint.size() == 3) {
            Quvx::YxyColorValue targetYxy(whitePoint.toVector());
            // Only the chromaticity of the target counts here; its luminance is replaced by 1,
            // which becomes 100 in the difference below.
            targetYxy.setY(1.0);
            converted = targetYxy.convertTo(target);
        }
        if (!converted) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Could not convert Yxy white patch to XYZ."));
            return false;
        }
        // Scaling to Y 100 takes brightness out of the comparison: a white with X 114 and Y 120
        // becomes X 95 and Y 100.
        const double scale = 100.0 / measured->Y();
        const QList<double> difference{measured->X() * scale - 100.0 * target.X(),
                                       measured->Y() * scale - 100.0 * target.Y(),
                                       measured->Z() * scale - 100.0 * target.Z()};
        // The conversion is linear, so a difference converts just as a colour does, and a negative
        // amount means too little of that primary. rgb must come in empty, and it is already
        // filled if the temperature step below fails.
        if (!xyzToRGB(difference, rgb)) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Could not calculate RGB from XYZ."));
            return false;
        }
        const Quvx::XYZColorValue normalised(measured->X() * scale, 100.0, measured->Z() * scale);
        double kelvin = 0.0;
        if (!normalised.colorTemperature(kelvin)) {
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("Could not calculate color temperature from XYZ color value."));
            return false;
        }
        temperature = kelvin;
        return true;
    } catch (const std::exception&) {
    } catch (...) {
    }
    // Exceptions of either kind fall through to this shared message and count as an ordinary
    // failure.
    Logger::displayError(LOG_LOCATION, QStringLiteral("Error getting color Temperature and RGB indicators."));
    return false;
}

Quvx::YxyColorValue* PreCalWhitePointModel::daylightYxy(double kelvin)
{
    KZRStatus status = KZR_SUCCESS;
    QuvIlluminantRef illuminant = QuvIlluminantCreateForDaylight(kelvin, &status);
    if (!illuminant || status != KZR_SUCCESS) {
        // A reference may exist even though the status reports an error, so it is released on this
        // path too.
        if (illuminant)
            QuvIlluminantRelease(illuminant);
        return nullptr;
    }
    Quvx::YxyColorValue* result = nullptr;
    QuvColorRef colour = QuvComputeIlluminantYxy(illuminant, &status);
    if (colour && status == KZR_SUCCESS) {
        Quvx::ColorValue* value = Quvx::ColorValue::colorValueFactory(colour);
        // The object is deleted only when it yields no Yxy value; on success the result comes from
        // it and must stay valid for the caller.
        if (value && !value->toYxy(result))
            delete value;
    }
    if (colour)
        QuvColorRelease(colour);
    QuvIlluminantRelease(illuminant);
    return result;
}
