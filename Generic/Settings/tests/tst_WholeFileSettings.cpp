#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "WholeFileSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>


// A settings file is replaced whole or not at all, a sync that could not
// write it says so, and nothing is left beside it, not even after a kill.
namespace {

using PalimorTest::bytesOf;
using PalimorTest::filesIn;

void fill(QSettings& settings, const QString& value)
{
    for (int i = 0; i < 40; ++i)
        settings.setValue(QStringLiteral("Group/Key %1").arg(i), value);
}

// The size of the file the values make.
qint64 sizeOf(const QString& folder, const QString& value)
{
    const QString path = folder + QStringLiteral("/measure.ini");
    {
        WholeFileSettings settings(path, QSettings::IniFormat);
        fill(settings, value);
    }
    const qint64 size = QFileInfo(path).size();
    QFile::remove(path);
    return size;
}

}

class tst_WholeFileSettings : public QObject
{
    Q_OBJECT

private slots:
    // The disk fills up at each point of the new file.
    void fullDiskKeepsThePreviousFile_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("previous");
        for (const PalimorTest::Room& room : PalimorTest::Rooms) {
            QTest::newRow(room.name) << room.percent << true;
            QTest::newRow(qPrintable(QStringLiteral("first write, %1").arg(QLatin1String(room.name)))) << room.percent << false;
        }
    }
    void fullDiskKeepsThePreviousFile()
    {
        QFETCH(int, room);
        QFETCH(bool, previous);
        QTemporaryDir folder;
        const QString value = QStringLiteral("the new value of the key");
        const qint64 newSize = sizeOf(folder.path(), value);
        QVERIFY(newSize > 1000);
        const QString path = folder.filePath(QStringLiteral("store.ini"));
        if (previous) {
            WholeFileSettings settings(path, QSettings::IniFormat);
            fill(settings, QStringLiteral("old"));
        }
        const QByteArray old = bytesOf(path);
        {
            WholeFileSettings settings(path, QSettings::IniFormat);
            fill(settings, value);
            {
                const PalimorTest::FileSizeLimit full(PalimorTest::limitFor(newSize, room));
                settings.sync();
            }
            QCOMPARE(settings.status(), QSettings::AccessError);
            QCOMPARE(bytesOf(path), old);
            QCOMPARE(filesIn(folder.path()), previous ? QStringList{QStringLiteral("store.ini")} : QStringList());
        }

        // With room again the values are written.
        WholeFileSettings settings(path, QSettings::IniFormat);
        fill(settings, value);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(QFileInfo(path).size(), newSize);
    }

    // The process dies in the write (SIGXFSZ at the size limit stands for a
    // kill -9 at that moment): the previous file stays, and what the write
    // left beside it (the second name, Qt's lock and temporary) goes at the
    // next sync.
    void killedSyncLeavesNothingAfterTheNextOne()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("store.ini"));
        {
            WholeFileSettings settings(path, QSettings::IniFormat);
            fill(settings, QStringLiteral("old"));
        }
        const QByteArray old = bytesOf(path);
        QVERIFY(PalimorTest::killedWhileWriting(rlim_t(old.size() / 2), [&] {
            WholeFileSettings settings(path, QSettings::IniFormat);
            fill(settings, QStringLiteral("the new value of the key"));
            settings.sync();
        }));
        QCOMPARE(bytesOf(path), old);
        QVERIFY2(filesIn(folder.path()).size() > 1, qPrintable(filesIn(folder.path()).join(QLatin1Char(' '))));

        // A name of the same shape that the killed write did not make stays.
        const QString backup = folder.filePath(QStringLiteral("store.ini.backup"));
        QVERIFY(QFile::copy(path, backup));
        QFile backupFile(backup);
        QVERIFY(backupFile.open(QIODevice::ReadWrite));
        QVERIFY(backupFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        backupFile.close();
        {
            WholeFileSettings settings(path, QSettings::IniFormat);
            settings.setValue(QStringLiteral("After"), 1);
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        QCOMPARE(filesIn(folder.path()), (QStringList{QStringLiteral("store.ini"), QStringLiteral("store.ini.backup")}));
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_WholeFileSettings)
#include "tst_WholeFileSettings.moc"
