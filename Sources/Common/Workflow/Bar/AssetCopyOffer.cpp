#include "AssetCopyOffer.h"

#include "WorkFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace AssetCopyOffer {

bool copyFileToAssets(const QString& folder, const QString& path)
{
    const QFileInfo source(path);
    const QString target = QDir(folder).filePath(source.fileName());
    if (!source.isFile() || QFileInfo(target) == source)
        return false;
    const bool exists = QFileInfo::exists(target);
    const QString question = exists
        ? QObject::tr("Would you like to overwrite the existing file?")
        : QObject::tr("Would you like to copy this file to the %1 Assets?").arg(QDir(folder).dirName());
    if (!WorkFlow::showQuestionMessage(question))
        return false;
    QFile in(path);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // Qt's commit() takes a cut last write for a whole one: flush and check first.
    return out.write(bytes) == bytes.size() && out.flush() && out.commit();
}

}
