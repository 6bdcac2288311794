#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString reason(const QFileDevice& file)
{
    return file.errorString().isEmpty() ? QStringLiteral("unknown error") : file.errorString();
}

}

namespace WholeFile {

bool write(const QString& path, const QByteArray& bytes, QString* error, bool* opened)
{
    if (opened)
        *opened = false;
    if (path.isEmpty())
        return fail(error, QStringLiteral("No file name given"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot open %1 for writing: %2").arg(path, reason(file)));
    if (opened)
        *opened = true;
    // Qt's commit() takes a cut last buffered write for a whole one: the count and the flush are checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString text = QStringLiteral("Cannot write %1: %2").arg(path, reason(file));
        file.cancelWriting();
        return fail(error, text);
    }
    if (!file.commit())
        return fail(error, QStringLiteral("Cannot save %1: %2").arg(path, reason(file)));
    return true;
}

bool writeText(const QString& path, const QString& text, QString* error, bool* opened)
{
    return write(path, text.toUtf8(), error, opened);
}

bool copy(const QString& source, const QString& target, qint64 maxBytes, QString* error)
{
    QByteArray bytes;
    return read(source, maxBytes, bytes, error) && write(target, bytes, error);
}

bool isReadableDocument(const QString& path, qint64 maxBytes, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fail(error, QStringLiteral("File not found: %1").arg(path));
    // Checked on the file a link points to: a link to a FIFO or a device is refused too.
    if (!info.isFile())
        return fail(error, QStringLiteral("Not a regular file: %1").arg(path));
    if (info.size() > maxBytes)
        return fail(error, QStringLiteral("File too large (%1 bytes, at most %2): %3").arg(info.size()).arg(maxBytes).arg(path));
    return true;
}

bool read(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error, bool text)
{
    if (!isReadableDocument(path, maxBytes, error))
        return false;
    QFile file(path);
    if (!file.open(text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot open %1: %2").arg(path, reason(file)));
    // A file that grew since the check is still read no further than the limit.
    // Read in pieces: QIODevice::read(n) allocates n bytes before it reads.
    constexpr qint64 Piece = 1 << 20;
    bytes.clear();
    while (bytes.size() <= maxBytes) {
        const QByteArray piece = file.read(qMin(Piece, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(path, reason(file)));
    if (bytes.size() > maxBytes)
        return fail(error, QStringLiteral("File too large (at most %1 bytes): %2").arg(maxBytes).arg(path));
    return true;
}

QString privateTempFolder()
{
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> folder;
    QMutexLocker lock(&mutex);
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir())
        folder.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/palimor-XXXXXX")));
    return folder->isValid() ? folder->path() : QString();
}

QString privateTempPath(const QString& fileName)
{
    const QString folder = privateTempFolder();
    const QString name = QFileInfo(fileName).fileName();
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return QString();
    return folder + QLatin1Char('/') + name;
}

}
