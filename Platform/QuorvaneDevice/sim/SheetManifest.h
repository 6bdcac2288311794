#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quvsim {

// The layout manifests the colour engine writes for saved chart pages while
// the simulator runs: $XDG_STATE_HOME/quorvane-device/manifests/<SHA-256 of
// the page file>.json. They hold patch places, never device values.
namespace SheetManifest {

QString folder();
// Lower-case hex SHA-256 of a file's bytes; empty when it cannot be read.
QString fileHash(const QString& path);
// The manifest of a page file: by the file's hash, else by the hash of the
// source page it was printed from, else (the pixels were edited after saving)
// by the page file the manifest names. An empty object when there is none.
QJsonObject find(const QString& pageFile, const QString& sourcePage = QString());
// Gathers the manifests of the source pages of a printed sheet into one,
// keyed by the sheet's own hash, so the sheet is found again later.
bool writeForSheet(const QString& sheetPath, const QStringList& sourcePages);

}

}
