/*
 * Keeps one JSON object on disk that maps a display's key to the path of the profile recorded for
 * it. Nothing is cached: a lookup parses the file anew, and a change loads the whole object,
 * alters one entry and writes it all back, so the entries of other displays survive.
 */
#include "DisplayProfileRecords.h"

#include "XOutput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <WholeFileTemporary.h>

namespace QuartzelDisplay {

QString DisplayProfileRecords::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quartzel/display-profiles.json");
}

QString DisplayProfileRecords::displayKey(const XOutput& output)
{
    // The prefixes keep the two kinds of key apart: a hash gives "edid-" and 32 hex digits, an
    // output named HDMI-1 gives "output-HDMI-1".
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
    // A missing key comes back as an empty string, just like an emptied record.
    return load().value(displayKey).toString();
}

bool DisplayProfileRecords::setInstalledPath(const QString& displayKey, const QString& profilePath)
{
    QJsonObject records = load();
    records.insert(displayKey, profilePath);
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray json = QJsonDocument(records).toJson();
    return WholeFile::replace(QFile::encodeName(path).toStdString(), json.constData(), size_t(json.size()));
}

}
