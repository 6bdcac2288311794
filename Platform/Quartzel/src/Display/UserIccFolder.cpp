/*
 * Copies a profile into the user's ICC folder under its source file name and returns the new path,
 * or an empty string on failure. A file of that name with other contents is replaced.
 */
#include "UserIccFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <WholeFileTemporary.h>

namespace QuartzelDisplay {

QString UserIccFolder::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icc");
}

QString UserIccFolder::install(const QString& sourcePath, const QByteArray& profile)
{
    // Only the file name is taken over: nothing is written outside the folder.
    const QString fileName = QFileInfo(sourcePath).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    const QString folder = path();
    if (!QDir().mkpath(folder))
        return QString();
    const QString destination = folder + QLatin1Char('/') + fileName;

    QFile existing(destination);
    // Equal bytes need no write; this also covers a source that already lies in the folder.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == profile)
        return destination;
    existing.close();

    if (!WholeFile::replace(QFile::encodeName(destination).toStdString(), profile.constData(), size_t(profile.size())))
        return QString();
    return destination;
}

}
