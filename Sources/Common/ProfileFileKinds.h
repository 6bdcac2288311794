#pragma once

#include <QFileInfo>
#include <QLatin1String>
#include <QString>

namespace ProfileFileKinds {

// Whether the file's extension, in any case, is "icc" or "icm".
inline bool isProfileFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("icc") || suffix == QLatin1String("icm");
}

}
