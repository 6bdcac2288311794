#include "DisplayProfileRecords.h"

#include "XOutput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace QuartzelDisplay {

QString DisplayProfileRecords::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quartzel/display-profiles.json");
}

QString DisplayProfileRecords::displayKey(const XOutput& output)
{
    if (!output.edid.isEmpty())
        return QStringLiteral("edid-") + QString::fromLatin1(QCryptographicHash::hash(output.edid, QCryptographicHash::Md5).toHex());
    return QStringLiteral("output-") + output.name;
}

QJsonObject DisplayProfileRecords::load()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // A damaged file counts as no record; the next install writes a good one.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString DisplayProfileRecords::installedPath(const QString& displayKey)
{
    return load().value(displayKey).toString();
}

bool DisplayProfileRecords::setInstalledPath(const QString& displayKey, const QString& profilePath)
{
    QJsonObject records = load();
    records.insert(displayKey, profilePath);
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    const QByteArray json = QJsonDocument(records).toJson();
    // Qt's commit() takes a cut last write for a whole one: flush and check first.
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.flush() && file.commit();
}

}
