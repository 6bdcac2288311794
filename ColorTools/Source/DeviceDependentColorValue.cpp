/*
 * Converts device colours to sRGB through profiles. convertToSrgb combines the input profile named
 * by the derived class with the sRGB profile, clips the three resulting channels and assigns them
 * to the caller's value. setDisplayRGB instead applies a transform the caller already has. The
 * constructors only pass their arguments to the base class.
 */
#include "DeviceDependentColorValue.h"

#include "ColorToolsLog.h"
#include "ProfilesDirectory.h"
#include "RgbColorValue.h"


namespace Quvx {

DeviceDependentColorValue::DeviceDependentColorValue(QuvColorSpace colorSpace)
    : ColorValue(colorSpace)
{
}

DeviceDependentColorValue::DeviceDependentColorValue(QuvColorSpace colorSpace, const QVector<double>& coordinates)
    : ColorValue(colorSpace, coordinates)
{
}

DeviceDependentColorValue::DeviceDependentColorValue(QuvColorSpace colorSpace, const double* values,
                                                     unsigned long count)
    : ColorValue(colorSpace, values, count)
{
}

DeviceDependentColorValue::DeviceDependentColorValue(_QuvColor* color)
    : ColorValue(color)
{
}

DeviceDependentColorValue::DeviceDependentColorValue(const DeviceDependentColorValue& other)
    : ColorValue(other)
{
}

bool DeviceDependentColorValue::convertToSrgb(RgbColorValue& rgb)
{
    // Reset to black first, so that a failed conversion leaves black and not the previous colour.
    rgb.setCoordinates({0.0, 0.0, 0.0});
    KZRStatus status = KZR_SUCCESS;
    // Tells which of the two engine steps failed, for the choice of text in the log.
    bool transformMade = false;
    _QuvColor* result = convertBetweenProfiles(inputProfile(), ProfilesDirectory::getInstance()->srgbProfilePath(),
                                               quvUpdate(), status, transformMade);
    if (!result) {
        logError(LOG_LOCATION, QStringLiteral("DeviceDependentColorValue::convertToSrgb(): %1 failed. Error=%2.")
                                   .arg(transformMade ? QStringLiteral("QuvTransformDoTransform()")
                                                      : QStringLiteral("QuvTransformCreateHandleFromTwoProfiles()"))
                                   .arg(status));
        return false;
    }
    // Inks beyond the sRGB gamut (a press's solid cyan) come out of the
    // profile transform below 0 or above 255; clipped as the engine's own sRGB
    // conversion does, so that they stay paintable colours.
    double channels[3] = {};
    KZRStatus read = KZR_SUCCESS;
    // The count is checked before reading because channels has room for just three numbers. If the
    // count or the read fails, clipping is skipped and the result is assigned as it came.
    if (QuvColorGetNumberOfCoordinates(result, &read) == 3 && read == KZR_SUCCESS)
        QuvColorGetCoordinates(result, channels, &read);
    else
        read = KZR_FAILURE;
    if (read == KZR_SUCCESS) {
        // For example, -12 becomes 0, 262.5 becomes 255 and 140 stays.
        for (double& channel : channels)
            channel = qBound(0.0, channel, 255.0);
        QuvColorSetCoordinates(result, channels, &read);
    }
    // The assignment reads from the engine colour, so it must come before the release.
    rgb = result;
    QuvColorRelease(result);
    return true;
}

bool DeviceDependentColorValue::setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb)
{
    return applyTransform(transform, rgb);
}

}
