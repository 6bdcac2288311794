/*
 * Exercises the per-display trend store on real files: entries are added, read back, removed by
 * the start of their time text and deleted, with the bytes on disk checked beside the returned
 * maps. Several cases write the file directly through writeBytes and trendFile, so reading and
 * removing meet known text and not just what addTrendEntry produced. Refusals are proved by
 * comparing the file with the bytes put there before the call. The folder is shared by the whole
 * class, so init empties it and the tests can reuse the key "D".
 */
#include "DisplayQATrendingFile.h"
#include "TestEnvironment.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

namespace {

// An unreadable file gives the same empty array as an empty one, so a comparison with non-empty
// bytes also proves that the file is there.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QFile::open creates a missing file but not a missing folder, so the folder must exist by the
// time this runs. The file is flushed and closed when the local QFile goes out of scope, so the
// code under test sees all bytes.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed QVERIFY returns from this helper alone; the calling test is marked as failed but
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Takes a list and not a map, so a test can give repeated times and an order of its own. Values
// are pasted in without escaping and must already be valid inside an XML attribute.
QByteArray trendFile(const QList<QPair<const char*, const char*>>& entries)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Trending>\n";
    for (const auto& entry : entries)
        text += QByteArray("    <Measurement MeasurementTime=\"") + entry.first + "\" AverageDeltaE=\"" + entry.second
            + "\"/>\n";
    return text + "</Trending>\n";
}

}

class tst_DisplayQATrendingFile : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again before each data row, so no row sees a
    // file left by the one before.
    void init()
    {
        QDir(WorkspaceUtilities::displayQATrendingFolder()).removeRecursively();
    }

    void firstEntryMakesFolderAndFile()
    {
        const QString folder = WorkspaceUtilities::displayQATrendingFolder();
        // The folder is removed after its path was asked for, so the check below holds even if the
        // lookup itself creates it.
        QDir(folder).removeRecursively();
        QVERIFY(!QDir(folder).exists());

        QVERIFY(DisplayQATrendingFile::addTrendEntry("TGX-1640-0042", 0.5));
        const QString path = DisplayQATrendingFile::trendFilePath("TGX-1640-0042");
        // The key is appended with no separator, so this also requires the folder path to end in
        // one.
        QCOMPARE(path, folder + "TGX-1640-0042.xml");
        const QString text = QString::fromLatin1(fileBytes(path));
        QVERIFY2(text.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Trending>\n    <Measurement "),
                 qPrintable(text));
        const QRegularExpression entry(
            "<Measurement MeasurementTime=\"(\\d{4} \\d\\d \\d\\d - \\d\\d:\\d\\d:\\d\\d)\" AverageDeltaE=\"0.50\"/>");
        QVERIFY2(entry.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(text.count("<Measurement "), 1);

        const QMap<QString, double> entries = DisplayQATrendingFile::readTrendEntries("TGX-1640-0042");
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first(), 0.5);
        // Added just now: the stored time is this minute's or the one before.
        const QDateTime stored = QDateTime::fromString(entries.firstKey(), "yyyy MM dd - HH:mm:ss");
        // Checked before the time difference because secsTo returns 0 for an invalid time, which
        // would pass the 120 second limit below.
        QVERIFY(stored.isValid());
        QVERIFY(qAbs(stored.secsTo(QDateTime::currentDateTime())) < 120);
    }

    void formats_data()
    {
        QTest::addColumn<double>("deltaE");
        QTest::addColumn<QString>("written");
        QTest::newRow("half") << 0.5 << "0.50";
        QTest::newRow("whole") << 3.0 << "3.00";
        // Tells rounding from cutting off: 1.236 must become 1.24, while truncation would give
        // 1.23.
        QTest::newRow("rounded") << 1.236 << "1.24";
    }

    void formats()
    {
        QFETCH(double, deltaE);
        QFETCH(QString, written);
        QVERIFY(DisplayQATrendingFile::addTrendEntry("D", deltaE));
        const QString text = QString::fromLatin1(fileBytes(DisplayQATrendingFile::trendFilePath("D")));
        // The closing quote belongs to the searched text, so a longer number such as 0.500 would
        // not pass as 0.50.
        QVERIFY2(text.contains("AverageDeltaE=\"" + written + "\""), qPrintable(text));
    }

    // Single-digit fields show the zero padding (7:5:9 becomes 07:05:09) and 23:59:59 the 24-hour
    // clock. With fixed widths and the year first, sorting the texts as strings also sorts them by
    // time, which the QMap of entries relies on.
    void timeTexts_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("new year") << QDateTime(QDate(2025, 1, 1), QTime(7, 5, 9)) << "2025 01 01 - 07:05:09";
        QTest::newRow("march") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)) << "2024 03 05 - 09:07:02";
        QTest::newRow("evening") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "2024 12 31 - 23:59:59";
    }

    void timeTexts()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(DisplayQATrendingFile::timeText(time), text);
    }

    // The map is keyed by time text, so two measurements with the same second share a key. The
    // later one in the file wins: 1.00 is replaced by 2.50.
    void sameSecondReadsAsOneEntry()
    {
        writeBytes(DisplayQATrendingFile::trendFilePath("D"),
                   trendFile({{"2025 01 01 - 07:05:09", "1.00"}, {"2025 01 01 - 07:05:09", "2.50"}}));
        const QMap<QString, double> entries = DisplayQATrendingFile::readTrendEntries("D");
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.value("2025 01 01 - 07:05:09"), 2.5);
    }

    // The second argument is matched against the start of each time. The two January entries are
    // kept apart by a February one, so the whole file has to be scanned; five entries become
    // three, and the exact time below leaves two.
    void removeByMonthKeepsTheRest()
    {
        const QString path = DisplayQATrendingFile::trendFilePath("D");
        writeBytes(path, trendFile({{"2024 12 30 - 10:00:00", "1.00"},
                                    {"2025 01 01 - 07:05:09", "2.00"},
                                    {"2025 02 01 - 08:00:00", "3.00"},
                                    {"2025 01 31 - 22:00:00", "4.00"},
                                    {"2025 03 01 - 09:00:00", "5.00"}}));
        QVERIFY(DisplayQATrendingFile::removeTrendEntries("D", "2025 01"));
        const QString text = QString::fromLatin1(fileBytes(path));
        QVERIFY(!text.contains("2025 01"));
        // Order is checked in the raw text because readTrendEntries returns a sorted map, which
        // would hide a reordered file.
        QVERIFY(text.indexOf("2024 12 30") < text.indexOf("2025 02 01"));
        QVERIFY(text.indexOf("2025 02 01") < text.indexOf("2025 03 01"));
        QCOMPARE(DisplayQATrendingFile::readTrendEntries("D").keys(),
                 QStringList({"2024 12 30 - 10:00:00", "2025 02 01 - 08:00:00", "2025 03 01 - 09:00:00"}));

        // One exact time removes that entry alone.
        QVERIFY(DisplayQATrendingFile::removeTrendEntries("D", "2025 02 01 - 08:00:00"));
        QCOMPARE(DisplayQATrendingFile::readTrendEntries("D").size(), 2);
    }

    void failuresLeaveTheFileAsItWas()
    {
        const QString path = DisplayQATrendingFile::trendFilePath("D");
        const QByteArray before = trendFile({{"2025 01 01 - 07:05:09", "2.00"}});
        writeBytes(path, before);
        // A removal that matches no entry reports false, and the file must stay the same byte for
        // byte.
        QVERIFY(!DisplayQATrendingFile::removeTrendEntries("D", "2026"));
        QCOMPARE(fileBytes(path), before);
        // Case-sensitive, and not a substring search.
        QVERIFY(!DisplayQATrendingFile::removeTrendEntries("D", "01 01"));
        QCOMPARE(fileBytes(path), before);

        // Not a trend file: nothing is added and nothing is lost.
        for (const QByteArray& foreign : {QByteArray("not xml at all <"), QByteArray("<Other><Measurement/></Other>")}) {
            writeBytes(path, foreign);
            QVERIFY(!DisplayQATrendingFile::addTrendEntry("D", 1.0));
            QVERIFY(!DisplayQATrendingFile::removeTrendEntries("D", ""));
            QCOMPARE(fileBytes(path), foreign);
            QVERIFY(DisplayQATrendingFile::readTrendEntries("D").isEmpty());
        }
    }

    // A trend file nested past any real one, or a FIFO in its place, is
    // refused at once and left as it is.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("30000 nested elements")
            << QByteArray("<Trending>" + QByteArray("<n>").repeated(30000) + QByteArray("</n>").repeated(30000)
                          + "</Trending>")
            << false;
        QByteArray attributes;
        // Each attribute gets its own name, a0 to a29999, because XML forbids repeated names in an
        // element. The document is therefore well-formed, and the refusal has to come from its
        // size.
        for (int i = 0; i < 30000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("30000 attributes") << QByteArray("<Trending" + attributes + "/>") << false;
        QTest::newRow("FIFO") << QByteArray() << true;
    }

    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fifo);
        const QString path = DisplayQATrendingFile::trendFilePath("D");
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Opening a FIFO for reading normally waits for a writer, and there is none here. Code
        // that simply opened the path would hang the test, so the file type has to be noticed
        // first.
        if (fifo)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            writeBytes(path, content);
        QVERIFY(DisplayQATrendingFile::readTrendEntries("D").isEmpty());
        QVERIFY(!DisplayQATrendingFile::addTrendEntry("D", 1.0));
        QVERIFY(!DisplayQATrendingFile::removeTrendEntries("D", ""));
        // The FIFO is checked by type and existence only, since fileBytes would open it and wait.
        if (fifo)
            QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
        else
            QCOMPARE(fileBytes(path), content);
    }

    void missingAndEmptyFiles()
    {
        QVERIFY(DisplayQATrendingFile::readTrendEntries("nobody").isEmpty());
        QVERIFY(!DisplayQATrendingFile::removeTrendEntries("nobody", ""));
        QVERIFY(!DisplayQATrendingFile::deleteTrendFile("nobody"));
        // Reading, removing and deleting must not create the file as a side effect.
        QVERIFY(!QFile::exists(DisplayQATrendingFile::trendFilePath("nobody")));

        // An empty file is a new one.
        const QString path = DisplayQATrendingFile::trendFilePath("D");
        writeBytes(path, QByteArray());
        QVERIFY(DisplayQATrendingFile::addTrendEntry("D", 2.0));
        QCOMPARE(DisplayQATrendingFile::readTrendEntries("D").size(), 1);

        // Deletion reports true only when there was a file to delete, so the second call returns
        // false.
        QVERIFY(DisplayQATrendingFile::deleteTrendFile("D"));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!DisplayQATrendingFile::deleteTrendFile("D"));
    }

    // The key becomes part of a file name, so one that climbs to a parent folder or starts at the
    // root must give an empty path, and the calls that build on that path must refuse it too.
    void keysStayInTheFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("parent") << "../escape";
        QTest::newRow("absolute") << "/tmp/escape";
        QTest::newRow("dots") << "..";
        QTest::newRow("empty") << "";
    }

    void keysStayInTheFolder()
    {
        QFETCH(QString, key);
        QVERIFY(DisplayQATrendingFile::trendFilePath(key).isEmpty());
        QVERIFY(!DisplayQATrendingFile::addTrendEntry(key, 1.0));
        // This is where the "../escape" row would land if the key were simply appended to the
        // folder.
        QVERIFY(!QFile::exists(WorkspaceUtilities::displayQATrendingFolder() + "../escape.xml"));
        QVERIFY(DisplayQATrendingFile::readTrendEntries(key).isEmpty());
        QVERIFY(!DisplayQATrendingFile::deleteTrendFile(key));
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_DisplayQATrendingFile)
#include "tst_DisplayQATrendingFile.moc"
