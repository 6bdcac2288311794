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
    rgb.setCoordinates({0.0, 0.0, 0.0});
    KZRStatus status = KZR_SUCCESS;
    _QuvTransform* transform =
        createHandleFromTwoProfiles(inputProfile(), ProfilesDirectory::getInstance()->srgbProfilePath(), status);
    if (!transform || status != KZR_SUCCESS) {
        QuvTransformRelease(transform);
        logError(LOG_LOCATION, QStringLiteral("DeviceDependentColorValue::convertToSrgb(): "
                                              "QuvTransformCreateHandleFromTwoProfiles() failed. Error=%1.")
                                   .arg(status));
        return false;
    }
    _QuvColor* result = QuvTransformDoTransform(transform, quvUpdate(), &status);
    QuvTransformRelease(transform);
    if (!result || status != KZR_SUCCESS) {
        QuvColorRelease(result);
        logError(LOG_LOCATION,
                 QStringLiteral("DeviceDependentColorValue::convertToSrgb(): QuvTransformDoTransform() failed. Error=%1.")
                     .arg(status));
        return false;
    }
    rgb = result;
    QuvColorRelease(result);
    return true;
}

bool DeviceDependentColorValue::setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb)
{
    return applyTransform(transform, rgb);
}

}
