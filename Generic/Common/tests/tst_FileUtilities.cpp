#include "FileUtilities.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

class TestFileUtilities : public QObject
{
    Q_OBJECT

    FileUtilities* files = FileUtilities::instance();
    QString home() const { return PalimorTest::homeDir(); }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void rootsFollowTheEditionNames()
    {
        const QString dataHome = home() + "/.local/share/";
        QCOMPARE(files->applicationSupportFolder(), dataHome);
        QCOMPARE(files->makerSupportFolder(), dataHome + "Marendo/");
        QCOMPARE(files->productSupportFolder(), dataHome + "Marendo/Tintora/");
        // Nothing below the data folder is made by asking.
        QVERIFY(!QFileInfo::exists(dataHome + "Marendo"));
    }

    void fileNameAppendedLandsInProductFolder()
    {
        const QString product = files->productSupportFolder();
        QVERIFY(files->ensureFolder(product));
        writeFile(product + "probe.ini", "x");
        QCOMPARE(QFileInfo(product + "probe.ini").absolutePath() + "/", product);
        QFile::remove(product + "probe.ini");
    }

    void logFolderIsBelowStateHome()
    {
        QCOMPARE(files->logFolder(), home() + "/.local/state/Tintora/");
        QVERIFY(!QFileInfo::exists(home() + "/.local/state/Tintora"));
    }

    void logFolderIgnoresRelativeStateHome()
    {
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", "relative/state");
        QCOMPARE(files->logFolder(), QDir::homePath() + "/.local/state/Tintora/");
        qputenv("XDG_STATE_HOME", saved);
    }

    void logFolderFallsBackWhenStateHomeCannotBeMade()
    {
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        writeFile(home() + "/plainfile", "x");
        qputenv("XDG_STATE_HOME", QFile::encodeName(home() + "/plainfile/state"));
        QCOMPARE(files->logFolder(), QDir::tempPath() + "/Tintora-logs/");
        qputenv("XDG_STATE_HOME", saved);
    }

    void ensureFolderMakesParents()
    {
        const QString deep = home() + "/a/b/c";
        QVERIFY(files->ensureFolder(deep));
        QVERIFY(QFileInfo(deep).isDir());
        QVERIFY(files->ensureFolder(deep));
        writeFile(home() + "/blocker", "x");
        QVERIFY(!files->ensureFolder(home() + "/blocker/sub"));
    }

    void picturesFolder()
    {
        QDir(home() + "/Pictures").removeRecursively();
        QCOMPARE(files->picturesFolder(), QDir(home()).canonicalPath());
        QVERIFY(QDir().mkpath(home() + "/Pictures"));
        QCOMPARE(files->picturesFolder(), QDir(home() + "/Pictures").canonicalPath());
    }

    void writableFolderLosesAnOldProbeFile()
    {
        const QString folder = home() + "/writable";
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/fhgufy.txt", "user data");
        QVERIFY(files->isFolderWritable(folder));
        QVERIFY(!QFileInfo::exists(folder + "/fhgufy.txt"));
        QVERIFY(QDir(folder).isEmpty());
    }

    void unwritableFolders()
    {
        // Neither a missing folder nor a pseudo file system takes a file,
        // whoever runs the test.
        QVERIFY(!files->isFolderWritable(home() + "/missing"));
        QVERIFY(!QFileInfo::exists(home() + "/missing"));
        QVERIFY(!files->isFolderWritable("/proc"));
    }

    void folderWithoutWritePermission()
    {
        if (geteuid() == 0)
            QSKIP("file modes do not bind the super-user");
        const QString folder = home() + "/readonly";
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!files->isFolderWritable(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir(folder).isEmpty());
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestFileUtilities)
#include "tst_FileUtilities.moc"
