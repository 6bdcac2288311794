/*
 * Finds the settings file, checks it and parses it into a JSON object. Every failure returns an
 * empty object, so callers handle it like absent keys; failures other than a missing file are also
 * logged as errors. Nothing is cached, so each load reads the file again.
 */
#include "FrameworkSettings_p.h"

#include "FrameworkLog_p.h"

#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace quvdev {

QString FrameworkSettings::filePath()
{
    // The variable replaces the whole path, file name included; set but empty counts as unset.
    const QString overridePath = qEnvironmentVariable("QUV_DEVICE_CONFIG");
    if (!overridePath.isEmpty())
        return overridePath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quorvane-device/device.json");
}

QJsonObject FrameworkSettings::load(bool* fileFound)
{
    const QString path = filePath();
    QFile file(path);
    const bool exists = file.exists();
    // Set before the later checks, so a caller can tell a missing file from one that was there but
    // refused, although both return an empty object.
    if (fileFound)
        *fileFound = exists;
    if (!exists)
        return {};
    // A FIFO, a device or a folder is refused before it is opened; settings are a few kilobytes.
    const QFileInfo info(path);
    // This is 16777216 bytes, and a file of exactly that size still passes. The check comes before
    // readAll, which takes the whole file into memory.
    constexpr qint64 MaxSettingsBytes = 16 * 1024 * 1024;
    if (!info.isFile() || info.size() > MaxSettingsBytes) {
        FrameworkLog::write(QuvLogLevelError, QStringLiteral("Settings file %1 is not a regular file of at most %2 bytes; using defaults")
                                                  .arg(path).arg(MaxSettingsBytes));
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        FrameworkLog::write(QuvLogLevelError, QStringLiteral("Cannot read settings file %1: %2").arg(path, file.errorString()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A top-level array is valid JSON and parses without an error, so the object test is needed as
    // well.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        FrameworkLog::write(QuvLogLevelError, QStringLiteral("Settings file %1 is not a JSON object (%2 at offset %3); using defaults")
                                                  .arg(path, error.errorString())
                                                  .arg(error.offset));
        return {};
    }
    FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("Settings read from %1").arg(path));
    return document.object();
}

}
