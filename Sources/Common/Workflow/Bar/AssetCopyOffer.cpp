/*
 * Asks the user before placing a copy of a file in a workspace folder, creating that folder when
 * needed.
 */
#include "AssetCopyOffer.h"

#include "WholeFile.h"
#include "WorkFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AssetCopyOffer {

bool copyFileToAssets(const QString& folder, const QString& path)
{
    const QFileInfo source(path);
    const QString target = QDir(folder).filePath(source.fileName());
    // A file already in the folder would be its own target, so it is turned down before any
    // question is asked.
    if (!source.isFile() || QFileInfo(target) == source)
        return false;
    const bool exists = QFileInfo::exists(target);
    const QString question = exists
        ? QObject::tr("Would you like to overwrite the existing file?")
        : QObject::tr("Would you like to copy this file to the %1 Assets?").arg(QDir(folder).dirName());
    if (!WorkFlow::showQuestionMessage(question))
        return false;
    return QDir().mkpath(folder) && WholeFile::copy(path, target, WholeFile::MaxProfileBytes);
}

}
