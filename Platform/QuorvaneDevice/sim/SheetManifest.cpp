/*
 * Finds and writes the JSON manifests that tell where the patches of a page lie. A manifest is
 * stored under the SHA-256 of its page file, so a lookup hashes the file and opens the manifest of
 * that name; the path recorded inside serves as a fallback when the bytes have changed.
 * `writeForSheet` joins the manifests of several source pages and stores the result under the hash
 * of the printed sheet, where `find` meets it like any other.
 */
#include "SheetManifest.h"

#include "../core/FrameworkLog_p.h"
#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <WholeFileTemporary.h>

namespace quvsim {

namespace SheetManifestDetail {

// A file that cannot be opened gives an empty object silently, because most lookups by hash may
// simply miss. One that opens but holds no JSON object is also logged.
QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        quvdev::FrameworkLog::write(QuvLogLevelWarning, QStringLiteral("Simulator: unreadable layout manifest %1: %2")
                                                            .arg(path, parse.errorString()));
        return QJsonObject();
    }
    return document.object();
}

// The key is the content, so a page that was moved or renamed is still found, while a change of a
// single byte misses.
QJsonObject byHash(const QString& file)
{
    const QString hash = SheetManifest::fileHash(file);
    return hash.isEmpty() ? QJsonObject() : readObject(SheetManifest::folder() + QLatin1Char('/') + hash + QStringLiteral(".json"));
}

// The newest manifest that names the page file.
QJsonObject byPageFile(const QString& pageFile)
{
    // Canonical paths have their links resolved, so two routes to one file compare equal. The path
    // is empty when the file does not exist.
    const QString wanted = QFileInfo(pageFile).canonicalFilePath();
    if (wanted.isEmpty())
        return QJsonObject();
    // `QDir::Time` sorts the newest first, so the first match is the latest save under that path.
    const QFileInfoList manifests = QDir(SheetManifest::folder()).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : manifests) {
        const QJsonObject manifest = readObject(info.absoluteFilePath());
        if (manifest.value(QStringLiteral("pageFile")).toString() == wanted)
            return manifest;
    }
    return QJsonObject();
}

}

using namespace SheetManifestDetail;

QString SheetManifest::folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable and a relative path both fall back to the default under the home folder.
    if (!state.startsWith(QLatin1Char('/')))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quorvane-device/manifests");
}

QString SheetManifest::fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QJsonObject SheetManifest::find(const QString& pageFile, const QString& sourcePage)
{
    QJsonObject manifest = byHash(pageFile);
    if (manifest.isEmpty() && !sourcePage.isEmpty())
        manifest = byHash(sourcePage);
    if (manifest.isEmpty()) {
        manifest = byPageFile(pageFile);
        if (!manifest.isEmpty())
            quvdev::FrameworkLog::write(QuvLogLevelInfo,
                                        QStringLiteral("Simulator: %1 changed since it was saved; its patch places come from "
                                                       "the manifest written then")
                                            .arg(pageFile));
    }
    return manifest;
}

// All or nothing: one source page without a manifest ends the work, since a gap would shift the
// page entries that follow. The sheet must already be complete on disk, because its hash and
// canonical path are taken here.
bool SheetManifest::writeForSheet(const QString& sheetPath, const QStringList& sourcePages)
{
    QJsonArray pages;
    QJsonObject sheet;
    for (const QString& source : sourcePages) {
        const QJsonObject manifest = byHash(source);
        if (manifest.isEmpty()) {
            quvdev::FrameworkLog::write(QuvLogLevelInfo,
                                        QStringLiteral("Virtual printer: no layout manifest for the source page %1").arg(source));
            return false;
        }
        // The first manifest supplies the fields other than the pages, their count and the file
        // path.
        if (sheet.isEmpty())
            sheet = manifest;
        for (const QJsonValue& page : manifest.value(QStringLiteral("pages")).toArray())
            pages.append(page);
    }
    if (pages.isEmpty())
        return false;
    sheet.insert(QStringLiteral("pages"), pages);
    sheet.insert(QStringLiteral("pageCount"), pages.size());
    sheet.insert(QStringLiteral("pageFile"), QFileInfo(sheetPath).canonicalFilePath());
    const QString hash = fileHash(sheetPath);
    if (hash.isEmpty() || !QDir().mkpath(folder()))
        return false;
    const QByteArray json = QJsonDocument(sheet).toJson();
    const QString path = folder() + QLatin1Char('/') + hash + QStringLiteral(".json");
    return WholeFile::replace(QFile::encodeName(path).toStdString(), json.constData(), size_t(json.size()));
}

}
