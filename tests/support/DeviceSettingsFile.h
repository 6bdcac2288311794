#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace PalimorTest {

// Writes the device framework's settings file in the test's home; it is read
// once, when the framework starts. Without any file the simulator puts one of
// the edition's monitors in front of the first screen, so a test of a plain
// display writes {"monitors": []}. False when the file cannot be written.
inline bool writeDeviceSettings(const QJsonObject& settings)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quorvane-device");
    QSaveFile file(folder + QStringLiteral("/device.json"));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(settings).toJson());
    return file.commit();
}

}
