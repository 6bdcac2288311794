/*
 * Walks the ICC folders in order and returns the first file that has the wanted size and identity.
 * The user's data folder comes before the system's folders, so the user's copy wins when both hold
 * the same profile.
 */
#include "IccFolderSearch.h"

#include "IccProfileHeader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace QuartzelDisplay {

QStringList IccFolderSearch::folders()
{
    QStringList result;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        result << data + QStringLiteral("/icc") << data + QStringLiteral("/color/icc");
    result << QDir::homePath() + QStringLiteral("/.color/icc") << QStringLiteral("/var/lib/colord/icc")
           << QStringLiteral("/var/lib/color/icc");
    // A folder listed twice would be walked twice by findProfile.
    result.removeDuplicates();
    return result;
}

QString IccFolderSearch::findProfile(const QByteArray& identity, qint64 size)
{
    const QStringList patterns = {QStringLiteral("*.icc"), QStringLiteral("*.icm"), QStringLiteral("*.ICC"),
                                  QStringLiteral("*.ICM")};
    for (const QString& folder : folders()) {
        QDirIterator it(folder, patterns, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The cheap size test comes first, so only files of the right length are read and
            // hashed.
            if (it.fileInfo().size() != size)
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && IccProfileHeader::read(file.readAll()).identity() == identity)
                return path;
        }
    }
    return QString();
}

}
