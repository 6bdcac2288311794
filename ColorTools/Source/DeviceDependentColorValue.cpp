#include "DeviceDependentColorValue.h"

#include "ColorToolsLog.h"
#include "ProfilesDirectory.h"
#include "RgbColorValue.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace Quvx {

namespace DeviceDependentSrgb {

// Input profile to the transform into sRGB, made once per profile (a chart's
// check converts every target). Like the display transforms, the cache
// never releases one: it lives, reachable, until the process ends.
QHash<QString, _QuvTransform*>& transforms()
{
    static auto* cache = new QHash<QString, _QuvTransform*>();
    return *cache;
}

QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

}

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
    const QString source = inputProfile();
    const QString destination = ProfilesDirectory::getInstance()->srgbProfilePath();
    const QString key = source + QLatin1Char('\n') + destination;
    QMutexLocker locker(&DeviceDependentSrgb::lock());
    QHash<QString, _QuvTransform*>& cache = DeviceDependentSrgb::transforms();
    _QuvTransform* transform = cache.value(key);
    if (!transform) {
        transform = createHandleFromTwoProfiles(source, destination, status);
        if (!transform || status != KZR_SUCCESS) {
            QuvTransformRelease(transform);
            logError(LOG_LOCATION, QStringLiteral("DeviceDependentColorValue::convertToSrgb(): "
                                                  "QuvTransformCreateHandleFromTwoProfiles() failed. Error=%1.")
                                       .arg(status));
            return false;
        }
        cache.insert(key, transform);
    }
    _QuvColor* result = QuvTransformDoTransform(transform, quvUpdate(), &status);
    locker.unlock();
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
