#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Paths that name no regular file, for the readers that must refuse them at
// once: a FIFO (opening it waits for a writer for ever), a folder, a device.
namespace PalimorTest {

// One row per kind, in the column "kind".
inline void addNoRegularFileRows()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"FIFO", "folder", "device"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A path of that kind: made as `name` in the folder, or a device of the
// system; empty when it cannot be made.
inline QString noRegularFile(const QTemporaryDir& folder, const QString& name, const QString& kind)
{
    const QString path = folder.filePath(name);
    if (kind == QLatin1String("FIFO"))
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) ? path : QString();
    return QStringLiteral("/dev/zero");
}

}
