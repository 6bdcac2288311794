#pragma once

#include <QJsonObject>
#include <QString>

namespace quvdev {

// The framework's settings file: $XDG_CONFIG_HOME/quorvane-device/device.json,
// or the file named by QUV_DEVICE_CONFIG. A missing file gives the defaults (an
// empty object); an unreadable one is logged and gives the defaults too.
// fileFound tells whether there was a file at all.
class FrameworkSettings
{
public:
    static QString filePath();
    static QJsonObject load(bool* fileFound = nullptr);
};

}
