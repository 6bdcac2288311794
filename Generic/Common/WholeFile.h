#pragma once

#include "WholeFileTemporary.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The one way the program writes a user's file and reads a document from
// outside. A write goes to a temporary beside the target and is renamed over
// it only when every byte and the sync to disk succeeded: a full disk or a
// crash leaves the old file or the new one, never a cut one. A library that
// writes a file by its name writes to a WholeFile::Temporary's path and
// commits it (WholeFileTemporary.h: the temporaries' names, and the removal
// of those a killed save left). A read first makes sure the path is a regular
// file of a plausible size, so a FIFO, a device or a folder is refused
// instead of waited on or read for ever.
namespace WholeFile {

// Bytes as the whole new content of the file. False, with `error` set and the
// old file as it was, when any step failed; `opened` tells a file that could
// not be opened from one whose writing failed.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr, bool* opened = nullptr);
// Several files (path, bytes) written together or not at all: each is
// written to a temporary beside it first, and only when all are written
// are they renamed into place. False, with `error` naming the file that
// failed and every old file as it was, when any step failed.
bool writeAll(const QList<QPair<QString, QByteArray>>& files, QString* error = nullptr);
// The text as UTF-8 without a byte-order mark.
bool writeText(const QString& path, const QString& text, QString* error = nullptr, bool* opened = nullptr);
// Whether a save of the file can start: a temporary beside it can be made
// (it is removed again). The file itself is not touched.
bool canReplace(const QString& path);
// The source file's bytes as the whole new content of the target (a file
// installed over an older one keeps the older one when the copy fails).
bool copy(const QString& source, const QString& target, qint64 maxBytes, QString* error = nullptr);

// A document read whole; false with `error` for what is not a regular file,
// a file larger than maxBytes, or a failed read. `text` reads line ends as
// QIODevice::Text does.
bool read(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error = nullptr, bool text = false);
// The check alone, before a reader that takes the path.
bool isReadableDocument(const QString& path, qint64 maxBytes, QString* error = nullptr);

// A folder of this process only (made on first use, removed at exit), for
// the temporary files of a piece of work; each user removes its own files.
QString privateTempFolder();
// A path in that folder for the given file name (its last component only,
// cut as fittingName does when the file system would not take it).
QString privateTempPath(const QString& fileName);

// Largest sizes of the program's documents: far above any real one.
constexpr qint64 MaxDocumentBytes = 256LL * 1024 * 1024;
constexpr qint64 MaxProfileBytes = 512LL * 1024 * 1024;

}
