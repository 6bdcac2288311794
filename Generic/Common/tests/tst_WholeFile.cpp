#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// The one writer of the user's files and the check before a document is read.
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}

class tst_WholeFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheWholeFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.pxf"));
        QVERIFY(WholeFile::writeText(path, QStringLiteral("<cc:CxF>ä</cc:CxF>")));
        QCOMPARE(bytesOf(path), QStringLiteral("<cc:CxF>ä</cc:CxF>").toUtf8());
        QVERIFY(WholeFile::write(path, "new"));
        QCOMPARE(bytesOf(path), QByteArray("new"));
    }

    // Each way a save can fail keeps the old file, says so and leaves nothing beside it.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("opened");
        QTest::newRow("disk full in the first buffer") << 10 << true;
        QTest::newRow("disk full after some buffers") << 40000 << true;
        QTest::newRow("folder missing") << -1 << false;
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, limit);
        QFETCH(bool, opened);
        QTemporaryDir folder;
        const QString path = limit < 0 ? folder.filePath(QStringLiteral("none/a.pxf")) : folder.filePath(QStringLiteral("a.pxf"));
        const QByteArray old("old content");
        if (limit >= 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        const QByteArray big(100000, 'x');
        QString error;
        bool reportedOpen = !opened;
        bool written = true;
        {
            const PalimorTest::FileSizeLimit full(rlim_t(limit < 0 ? 1 << 30 : limit));
            written = WholeFile::write(path, big, &error, &reportedOpen);
        }
        QVERIFY(!written);
        QCOMPARE(reportedOpen, opened);
        QVERIFY(error.contains(path));
        if (limit >= 0) {
            QCOMPARE(bytesOf(path), old);
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.pxf")});
        }
    }

    void failedCopyKeepsTheTarget()
    {
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("new.icc"));
        const QString target = folder.filePath(QStringLiteral("old.icc"));
        QVERIFY(WholeFile::write(source, QByteArray(50000, 'n')));
        QVERIFY(WholeFile::write(target, "old profile"));
        {
            const PalimorTest::FileSizeLimit full(1000);
            QVERIFY(!WholeFile::copy(source, target, WholeFile::MaxProfileBytes));
        }
        QCOMPARE(bytesOf(target), QByteArray("old profile"));
        QVERIFY(!WholeFile::copy(folder.filePath(QStringLiteral("absent.icc")), target, WholeFile::MaxProfileBytes));
        QCOMPARE(bytesOf(target), QByteArray("old profile"));
        QVERIFY(WholeFile::copy(source, target, WholeFile::MaxProfileBytes));
        QCOMPARE(bytesOf(target), QByteArray(50000, 'n'));
    }

    // What is not a regular file of a plausible size is refused before it is read.
    void readRefusesWhatIsNoDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo" << "Not a regular file";
        QTest::newRow("endless device") << "/dev/zero" << "Not a regular file";
        QTest::newRow("folder") << "folder" << "Not a regular file";
        QTest::newRow("link to a FIFO") << "link" << "Not a regular file";
        QTest::newRow("too large") << "large" << "File too large";
        QTest::newRow("missing") << "missing" << "File not found";
    }
    void readRefusesWhatIsNoDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QString path = folder.filePath(kind);
        if (kind == QLatin1String("fifo") || kind == QLatin1String("link")) {
            const QString fifo = folder.filePath(QStringLiteral("fifo"));
            QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (kind == QLatin1String("link"))
                QVERIFY(QFile::link(fifo, path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("large")) {
            QVERIFY(WholeFile::write(path, QByteArray(2048, 'x')));
        } else if (kind.startsWith(QLatin1Char('/'))) {
            path = kind;
        }
        QByteArray bytes("untouched");
        QString error;
        QVERIFY(!WholeFile::read(path, 1024, bytes, &error));
        QVERIFY2(error.startsWith(reason), qPrintable(error));
        QVERIFY(error.contains(path));
        QCOMPARE(bytes, QByteArray("untouched"));
    }

    // A small document is read with memory for its size, not for the limit:
    // under an address-space limit far below the document limit the read works.
    void readTakesMemoryForTheFileOnly()
    {
        if (addressSanitizer)
            QSKIP("the address sanitizer reserves more address space than any limit");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("small.pxf"));
        const QByteArray content(4096, 'p');
        QVERIFY(WholeFile::write(path, content));
        QFile status(QStringLiteral("/proc/self/status"));
        QVERIFY(status.open(QIODevice::ReadOnly));
        qint64 usedKiB = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                usedKiB = line.mid(7).trimmed().split(' ').first().toLongLong();
        }
        QVERIFY(usedKiB > 0);
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_AS, &before), 0);
        rlimit limited = before;
        limited.rlim_cur = rlim_t(usedKiB + 128 * 1024) * 1024;
        QVERIFY(limited.rlim_cur < before.rlim_cur);
        QVERIFY(qint64(limited.rlim_cur) - usedKiB * 1024 < WholeFile::MaxDocumentBytes);
        QCOMPARE(setrlimit(RLIMIT_AS, &limited), 0);
        QByteArray bytes;
        QString error;
        bool read = false;
        try {
            read = WholeFile::read(path, WholeFile::MaxDocumentBytes, bytes, &error);
        } catch (const std::bad_alloc&) {
            error = QStringLiteral("out of memory");
        }
        QCOMPARE(setrlimit(RLIMIT_AS, &before), 0);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(bytes, content);
    }

    void privateTempPathsStayInTheProcessFolder()
    {
        const QString folder = WholeFile::privateTempFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(folder.startsWith(QDir::tempPath()));
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
        QCOMPARE(WholeFile::privateTempPath(QStringLiteral("notes.txt")), folder + QStringLiteral("/notes.txt"));
        QCOMPARE(WholeFile::privateTempPath(QStringLiteral("../../etc/x.txt")), folder + QStringLiteral("/x.txt"));
        QVERIFY(WholeFile::privateTempPath(QStringLiteral("..")).isEmpty());
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_WholeFile)
#include "tst_WholeFile.moc"
