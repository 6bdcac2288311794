#include "CalibrationClock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>

#include <cmath>

namespace calibrationclock {

double& fixedScale()
{
    static double scale = -1.0;
    return scale;
}

// The settings' scale, read once (again after a test hands the scale back).
double& settingsCache()
{
    static double scale = -1.0;
    return scale;
}

std::function<void(int)>& sleeper()
{
    static std::function<void(int)> function;
    return function;
}

QDateTime& fixedDateTime()
{
    static QDateTime dateTime;
    return dateTime;
}

// The libraries' settings file (the device framework's, or QUV_DEVICE_CONFIG).
QJsonObject readSettings()
{
    QString path = qEnvironmentVariable("QUV_DEVICE_CONFIG");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/quorvane-device/device.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The hub is simulated when "usb" says so, or, without "usb", while the device
// framework runs its simulator (its default).
double settingsScale()
{
    const QJsonObject settings = readSettings();
    const QString backend = settings.value(QStringLiteral("backend")).toString(QStringLiteral("simulator"));
    const QString usb = settings.value(QStringLiteral("usb")).toString(backend == QLatin1String("simulator")
                                                                           ? QStringLiteral("simulator")
                                                                           : QStringLiteral("libusb"));
    if (usb != QLatin1String("simulator"))
        return 1.0;
    const double scale = settings.value(QStringLiteral("timeScale")).toDouble(1.0);
    return scale >= 0.0 ? scale : 1.0;
}

}

double CalibrationClock::timeScale()
{
    if (calibrationclock::fixedScale() >= 0.0)
        return calibrationclock::fixedScale();
    if (calibrationclock::settingsCache() < 0.0)
        calibrationclock::settingsCache() = calibrationclock::settingsScale();
    return calibrationclock::settingsCache();
}

void CalibrationClock::sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    const int scaled = int(std::lround(milliseconds * timeScale()));
    if (calibrationclock::sleeper()) {
        calibrationclock::sleeper()(scaled);
        return;
    }
    if (scaled > 0)
        QThread::usleep((unsigned long)(scaled) * 1000UL);
}

int CalibrationClock::watchInterval(int milliseconds, int floorMilliseconds)
{
    const int scaled = int(std::lround(milliseconds * timeScale()));
    return scaled < floorMilliseconds ? floorMilliseconds : scaled;
}

void CalibrationClock::setTimeScale(double scale)
{
    calibrationclock::fixedScale() = scale;
    calibrationclock::settingsCache() = -1.0;
}

void CalibrationClock::setSleeper(std::function<void(int)> sleeper)
{
    calibrationclock::sleeper() = std::move(sleeper);
}

QDateTime CalibrationClock::currentDateTime()
{
    return calibrationclock::fixedDateTime().isValid() ? calibrationclock::fixedDateTime() : QDateTime::currentDateTime();
}

void CalibrationClock::setCurrentDateTime(const QDateTime& dateTime)
{
    calibrationclock::fixedDateTime() = dateTime;
}
