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
    rgb = result;
    QuvColorRelease(result);
    return true;
}

bool DeviceDependentColorValue::setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb)
{
    return applyTransform(transform, rgb);
}

}
