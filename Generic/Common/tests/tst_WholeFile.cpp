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

using PalimorTest::bytesOf;
using PalimorTest::filesIn;

// A file name of exactly `bytes` bytes in UTF-8: the character repeated, "n"
// to make up the rest, and the extension.
QString nameOfBytes(int bytes, const QString& character, const QString& extension)
{
    QString name;
    const int room = bytes - extension.toUtf8().size();
    while ((name + character).toUtf8().size() <= room)
        name += character;
    while (name.toUtf8().size() < room)
        name += QLatin1Char('n');
    return name + extension;
}

// A save killed in the middle of its write.
bool killedWhileSaving(const QString& path, const QByteArray& bytes, rlim_t limit)
{
    return PalimorTest::killedWhileWriting(limit, [&] {
        WholeFile::replace(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size()));
    });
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
        QTest::newRow("no room left") << 0 << true;
        QTest::newRow("disk full in the first buffer") << 10 << true;
        QTest::newRow("disk full after some buffers") << 40000 << true;
        QTest::newRow("room for half") << 50000 << true;
        QTest::newRow("room for all but one byte") << 99999 << true;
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

    // Several files saved together: all replaced, or, when one cannot be
    // written (a folder in its place, a full disk, a missing folder), every
    // old file kept, no new file and no temporary left, the error naming it.
    void severalFilesAreWrittenTogetherOrNotAtAll_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("failing");
        QTest::newRow("nothing in the way") << "" << -1;
        QTest::newRow("a folder in the place of the second") << "folder" << 1;
        QTest::newRow("a folder in the place of the third") << "folder" << 2;
        QTest::newRow("disk full at the third") << "full" << 2;
        QTest::newRow("the third in a missing folder") << "missing" << 2;
    }
    void severalFilesAreWrittenTogetherOrNotAtAll()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, failing);
        QTemporaryDir folder;
        const QStringList names{QStringLiteral("c_M0.txt"), QStringLiteral("c_M1.txt"), QStringLiteral("c_M2.txt")};
        QList<QPair<QString, QByteArray>> files;
        for (int i = 0; i < names.size(); ++i) {
            QString path = folder.filePath(names.at(i));
            if (i == failing && obstacle == QLatin1String("missing"))
                path = folder.filePath(QStringLiteral("none/") + names.at(i));
            const bool big = i == failing && obstacle == QLatin1String("full");
            files.append({path, big ? QByteArray(100000, 'n') : QByteArray("new ") + names.at(i).toLatin1()});
            // Old files of the first and the third; a folder in the way.
            if (i == failing && obstacle == QLatin1String("folder"))
                QVERIFY(QDir(folder.path()).mkdir(names.at(i)));
            else if (i != 1)
                QVERIFY(WholeFile::write(folder.filePath(names.at(i)), "old"));
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString error;
        bool written = false;
        {
            const PalimorTest::FileSizeLimit full(rlim_t(obstacle == QLatin1String("full") ? 1000 : 1 << 30));
            written = WholeFile::writeAll(files, &error);
        }
        QCOMPARE(written, failing < 0);
        if (written) {
            for (const auto& file : files)
                QCOMPARE(bytesOf(file.first), file.second);
            QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     names);
            return;
        }
        QVERIFY2(error.contains(files.at(failing).first), qPrintable(error));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        for (int i = 0; i < names.size(); ++i) {
            if (i != 1 && !(i == failing && obstacle == QLatin1String("folder")))
                QCOMPARE(bytesOf(folder.filePath(names.at(i))), QByteArray("old"));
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

    // A legal name of up to 255 bytes saves, and saves again: the temporary's
    // name is cut to what the file system takes. Writers that open the
    // temporary by name (a library) get such a name too.
    void longNamesSaveAgain_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("character");
        for (const int bytes : {245, 249, 250, 254, 255})
            QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(bytes))) << bytes << QStringLiteral("n");
        QTest::newRow("255 bytes, two-byte characters") << 255 << QStringLiteral("\u00e4");
        QTest::newRow("255 bytes, four-byte characters") << 255 << QStringLiteral("\U0001F600");
    }
    void longNamesSaveAgain()
    {
        QFETCH(int, bytes);
        QFETCH(QString, character);
        QTemporaryDir folder;
        const QString name = nameOfBytes(bytes, character, QStringLiteral(".pxf"));
        QCOMPARE(QFile::encodeName(name).size(), bytes);
        const QString path = folder.filePath(name);
        QString error;
        QVERIFY2(WholeFile::write(path, "first", &error), qPrintable(error));
        QVERIFY2(WholeFile::write(path, "second", &error), qPrintable(error));
        QCOMPARE(bytesOf(path), QByteArray("second"));
        {
            WholeFile::Temporary byName(QFile::encodeName(path).toStdString());
            QVERIFY(byName.isOpen());
            QVERIFY(QFileInfo(QString::fromStdString(byName.path())).fileName().toUtf8().size() <= 255);
            QFile library(QFile::decodeName(QByteArray::fromStdString(byName.path())));
            QVERIFY(library.open(QIODevice::WriteOnly) && library.write("third") == 5);
            library.close();
            QVERIFY(byName.commit());
        }
        QCOMPARE(bytesOf(path), QByteArray("third"));
        QCOMPARE(filesIn(folder.path()), QStringList{name});
    }

    // What a killed save left beside its file goes at the next save of that
    // file. A save of the same file still running keeps its temporary, and
    // files of other names stay, even when they look alike.
    void leftoversGoAtTheNextSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << QStringLiteral("a.pxf");
        QTest::newRow("255-byte name") << nameOfBytes(255, QStringLiteral("l"), QStringLiteral(".pxf"));
    }
    void leftoversGoAtTheNextSave()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QVERIFY(WholeFile::write(path, "old"));
        QVERIFY(killedWhileSaving(path, QByteArray(100000, 'k'), 50000));
        QCOMPARE(bytesOf(path), QByteArray("old"));
        QStringList leftovers = filesIn(folder.path());
        leftovers.removeOne(name);
        QCOMPARE(leftovers.size(), 1);

        // The temporaries' common part, the name or its cut form.
        const QString base = leftovers.first().chopped(11);
        const QStringList others{base + QStringLiteral(".partial"), base + QStringLiteral(".part12"),
                                 QLatin1Char('b') + base.mid(1) + QStringLiteral(".partAbC123")};
        for (const QString& other : others)
            QVERIFY(WholeFile::write(folder.filePath(other), "keep"));
        WholeFile::Temporary running(QFile::encodeName(path).toStdString());
        QVERIFY(running.isOpen());
        QVERIFY(WholeFile::write(path, "new"));
        QCOMPARE(bytesOf(path), QByteArray("new"));
        QStringList expected = others;
        expected << name << QFile::decodeName(QFileInfo(QString::fromStdString(running.path())).fileName().toUtf8());
        expected.sort();
        QCOMPARE(filesIn(folder.path()), expected);
    }

    // A link in the file's place is followed and stays a link (or is replaced
    // when asked); the old file's permissions stay; a folder is refused.
    void linksPermissionsAndFolders()
    {
        QTemporaryDir folder;
        const QString real = folder.filePath(QStringLiteral("real.icc"));
        const QString link = folder.filePath(QStringLiteral("link.icc"));
        QVERIFY(WholeFile::write(real, "old"));
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFile::Permissions permissions = QFileInfo(real).permissions();
        QVERIFY(QFile::link(QStringLiteral("real.icc"), link));
        QVERIFY(WholeFile::write(link, "through the link"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(real), QByteArray("through the link"));
        QCOMPARE(QFileInfo(real).permissions(), permissions);

        const std::string linkPath = QFile::encodeName(link).toStdString();
        QVERIFY(WholeFile::replace(linkPath, "own", 3, nullptr, WholeFile::Links::Replace));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(link), QByteArray("own"));
        QCOMPARE(bytesOf(real), QByteArray("through the link"));

        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        QString error;
        bool opened = true;
        QVERIFY(!WholeFile::write(folder.filePath(QStringLiteral("sub")), "x", &error, &opened));
        QVERIFY(!opened);
        QVERIFY(error.contains(QStringLiteral("sub")));
        QCOMPARE(filesIn(folder.path()), (QStringList{QStringLiteral("link.icc"), QStringLiteral("real.icc")}));
    }

    // A temporary that is not committed goes, and the file stays as it was.
    void uncommittedTemporaryGoes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("scan.tif"));
        QVERIFY(WholeFile::write(path, "old"));
        {
            WholeFile::Temporary temporary(QFile::encodeName(path).toStdString());
            QVERIFY(temporary.isOpen());
            QVERIFY(temporary.write("half", 4));
        }
        QCOMPARE(bytesOf(path), QByteArray("old"));
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("scan.tif")});
        QVERIFY(WholeFile::canReplace(path));
        QVERIFY(!WholeFile::canReplace(folder.filePath(QStringLiteral("none/scan.tif"))));
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("scan.tif")});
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
        // A prefix on a long name still gives a name the file system takes, with its extension.
        const QString longName = QStringLiteral("Rotated_") + nameOfBytes(255, QStringLiteral("r"), QStringLiteral(".tif"));
        const QString path = WholeFile::privateTempPath(longName);
        QVERIFY(path.startsWith(folder + QLatin1Char('/')));
        QVERIFY(path.endsWith(QStringLiteral(".tif")));
        QVERIFY(QFileInfo(path).fileName().toUtf8().size() <= 255);
        QVERIFY(WholeFile::write(path, "rotated"));
        QVERIFY(QFile::remove(path));
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_WholeFile)
#include "tst_WholeFile.moc"
