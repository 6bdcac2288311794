#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <memory>
#include <vector>
#include <system_error>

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

QString reason(const WholeFile::Failure& failure)
{
    return QString::fromStdString(std::error_code(failure.error, std::generic_category()).message());
}

}

namespace WholeFile {

bool write(const QString& path, const QByteArray& bytes, QString* error, bool* opened)
{
    if (opened)
        *opened = false;
    if (path.isEmpty())
        return fail(error, QStringLiteral("No file name given"));
    Temporary file(QFile::encodeName(path).toStdString());
    if (!file.isOpen())
        return fail(error, QStringLiteral("Cannot open %1 for writing: %2").arg(path, reason(file.failure())));
    if (opened)
        *opened = true;
    if (!file.write(bytes.constData(), size_t(bytes.size())) || !file.commit()) {
        const QString step = file.failure().step == Failure::Commit ? QStringLiteral("save") : QStringLiteral("write");
        return fail(error, QStringLiteral("Cannot %1 %2: %3").arg(step, path, reason(file.failure())));
    }
    return true;
}

bool writeAll(const QList<QPair<QString, QByteArray>>& files, QString* error)
{
    std::vector<Replacement> replacements;
    replacements.reserve(size_t(files.size()));
    for (const QPair<QString, QByteArray>& file : files) {
        if (file.first.isEmpty())
            return fail(error, QStringLiteral("No file name given"));
        replacements.push_back({QFile::encodeName(file.first).toStdString(), file.second.constData(),
                                size_t(file.second.size())});
    }
    size_t failed = 0;
    Failure failure;
    if (replaceAll(replacements, &failed, &failure))
        return true;
    const QString path = files.value(int(failed)).first;
    const QString step = failure.step == Failure::Open     ? QStringLiteral("open %1 for writing")
                         : failure.step == Failure::Commit ? QStringLiteral("save %1")
                                                           : QStringLiteral("write %1");
    return fail(error, QStringLiteral("Cannot %1: %2").arg(step.arg(path), reason(failure)));
}

bool canReplace(const QString& path)
{
    return !path.isEmpty() && Temporary(QFile::encodeName(path).toStdString()).isOpen();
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
    // A name made longer than the file system takes (a prefix on a long name) is cut.
    const std::string fitting = fittingName(QFile::encodeName(name).toStdString(),
                                            longestName(QFile::encodeName(folder).toStdString()));
    return folder + QLatin1Char('/') + QFile::decodeName(QByteArray::fromStdString(fitting));
}

}
