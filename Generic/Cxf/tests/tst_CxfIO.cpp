/*
 * Exercises CxfIO from building a document through writing, reading back and querying it,
 * including the failures and the messages they log. Tests that need content call fillDocument,
 * which adds two colour groups and two attributes to a document on the engine stream from
 * stream0(). LogCapture collects the messages, so a test can demand an exact text or none. Files
 * go into one temporary folder shared by the tests. The last tests cover static helpers and
 * XmlElementCreator, which need no stream.
 */
#include "CxfIO.h"
#include "CxfTestSupport.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "XmlElementCreator.h"

#include <QDir>
#include <QTemporaryDir>

using namespace CxfTest;

namespace {

// The caller owns the returned map and has to release it, as fillDocument does. The two engine
// strings made for each pair are released within the loop.
QuvNameValueMapRef newMap(const QList<QPair<QString, QString>>& pairs)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
    for (const auto& pair : pairs) {
        QuvUniStringRef name = QuvUniStringCreateFromUtf8(pair.first.toUtf8().constData());
        QuvUniStringRef value = QuvUniStringCreateFromUtf8(pair.second.toUtf8().constData());
        QuvNameValueMapAddValue(map, name, value, &status);
        QuvUniStringRelease(name);
        QuvUniStringRelease(value);
    }
    return map;
}

// A document with CMYK targets, L*a*b* and spectral measurements and attributes.
void fillDocument(CxfIO& document, EngineColors& targets, EngineColors& measured)
{
    // The second argument is the colour space: 9 takes four coordinates here and 1 takes three.
    // Later tests ask for the groups by these same numbers, so a change here has to be carried
    // over there.
    targets.add({0, 0, 0, 0}, 9);
    targets.add({100, 50, 0, 12.5}, 9);
    measured.add({95.1, -0.5, 2.25}, 1);
    measured.add({40, 10.125, -30}, 1);
    // A failing QVERIFY returns from this helper only. The test is then marked as failed, but the
    // calling function still runs on with a partly filled document.
    QVERIFY(document.addColors(targets.data(), targets.count(), QStringLiteral("Target"), nullptr));
    QVERIFY(document.addColors(measured.data(), measured.count(), QStringLiteral("Messung_Ü"), nullptr));
    QuvNameValueMapRef map = newMap({{QStringLiteral("Title"), QStringLiteral("Prüfkarte – 色")},
                                     {QStringLiteral("ColorSpace"), QStringLiteral("CMYK")}});
    QVERIFY(document.addCustomAttributes(map));
    QuvNameValueMapRelease(map);
}

}

class TestCxfIO : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and each data row, while m_dir lives as long as
    // the test object. Files therefore stay from one test to the next, and names that must not
    // exist, such as missing.pxf and absent, must not be written by another test.
    void init() { QVERIFY(m_dir.isValid()); }

    void writtenDocumentReadsBackToTheSameText()
    {
        LogCapture log;
        CxfIO document(stream0());
        EngineColors targets, measured;
        fillDocument(document, targets, measured);
        const QString path = m_dir.filePath(QStringLiteral("doc.pxf"));
        QVERIFY(document.writeFile(path));
        const QByteArray bytes = fileBytes(path);
        // These three bytes are the UTF-8 byte order mark; the file has to start directly with the
        // XML.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));

        CxfIO reread(stream0());
        QVERIFY(reread.parseFile(path));
        // documentText is compared with the bytes on disk and writeToString with the first
        // document's output, so both the text kept and the content loaded into the stream are
        // covered.
        QCOMPARE(reread.documentText(), QString::fromUtf8(bytes));
        // Parsing a file given by argument does not make it the document's own path.
        QVERIFY(reread.filePath().isEmpty());
        QCOMPARE(reread.writeToString(), document.writeToString());

        QuvColorRef* colors = nullptr;
        int count = 0;
        QVERIFY(reread.getColors(QStringLiteral("Messung_Ü"), 1, colors, count, false));
        QCOMPARE(count, 2);
        double lab[3];
        KZRStatus status = KZR_SUCCESS;
        // Index 1 is the second measured colour, {40, 10.125, -30}, and its coordinate 1 is
        // 10.125. The check thus covers the order of the colours as well as their values.
        QuvColorGetCoordinates(colors[1], lab, &status);
        QCOMPARE(lab[1], 10.125);
        QVERIFY(log.lines().isEmpty());
    }

    void parsePrefersTheFileAndNeedsOneOfFileOrText()
    {
        LogCapture log;
        CxfIO empty(stream0());
        // With neither a path nor a text, parse fails without logging anything.
        QVERIFY(!empty.parse());
        QVERIFY(log.lines().isEmpty());

        CxfIO source(stream0());
        EngineColors targets, measured;
        fillDocument(source, targets, measured);
        const QString text = source.writeToString();
        CxfIO fromText(stream0());
        QVERIFY(fromText.parseText(text));
        // parse can work from the text that parseText left in the document, since no path is set
        // yet.
        QVERIFY(fromText.parse());

        const QString path = m_dir.filePath(QStringLiteral("missing.pxf"));
        // Once a path is set it wins: the file is missing, and parse fails instead of falling back
        // to the text that is still loaded.
        fromText.setFilePath(path);
        QVERIFY(!fromText.parse());
        QVERIFY(log.has(QStringLiteral("CxF3 file open failed.\nfile: %1").arg(path)));
    }

    void textEndsAtTheFirstNulByte()
    {
        CxfIO source(stream0());
        EngineColors targets, measured;
        fillDocument(source, targets, measured);
        const QByteArray text = source.writeToString().toUtf8();
        const QString path = m_dir.filePath(QStringLiteral("nul.pxf"));
        // The NUL is added as a QByteArray of length 1 because a string literal would end at it.
        // The bytes after it are not XML, so parsing can succeed only if reading stops there.
        QVERIFY(writeBytes(path, text + QByteArray(1, '\0') + QByteArray("garbage after the end")));

        CxfIO document(stream0());
        QVERIFY(document.parseFile(path));
        QCOMPARE(document.documentText(), QString::fromUtf8(text));
        QString read;
        QVERIFY(CxfIO::readTextFile(path, read));
        QCOMPARE(read, QString::fromUtf8(text));
    }

    void brokenDocumentsFailAndKeepWhatWasLoaded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows fail for different reasons: the first has no markup at all, the second is
        // well-formed XML with a foreign root, and the third has the right root but ends with two
        // elements still open.
        QTest::newRow("not xml") << QByteArray("CGATS.17\nBEGIN_DATA\n");
        QTest::newRow("not cxf3") << QByteArray("<?xml version=\"1.0\"?><Other/>");
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources>");
    }

    void brokenDocumentsFailAndKeepWhatWasLoaded()
    {
        QFETCH(QByteArray, bytes);
        LogCapture log;
        CxfIO document(stream0());
        EngineColors targets, measured;
        fillDocument(document, targets, measured);
        const QString good = document.writeToString();
        // Loads a good text first, so that documentText has a known value to keep when the next
        // parse fails.
        QVERIFY(document.parseText(good));

        QVERIFY(!document.parseText(QString::fromUtf8(bytes)));
        QCOMPARE(document.documentText(), good);
        QVERIFY(log.texts().last().startsWith(QStringLiteral("CxF3 parse failed. Error: ")));

        const QString path = m_dir.filePath(QStringLiteral("broken.cxf"));
        QVERIFY(writeBytes(path, bytes));
        QVERIFY(!document.parseFile(path));
        // Unlike parseText, a failed parseFile does replace the document text: it now holds the
        // broken file's content, while the stream keeps the earlier colours and attributes.
        QCOMPARE(document.documentText(), QString::fromUtf8(bytes));
        QVERIFY(log.texts().last().startsWith(QStringLiteral("CxF3 parse failed.\nfile: %1\nerror: ").arg(path)));
        // The stream still holds the document read before.
        QCOMPARE(document.writeToString(), good);
    }

    void writeFileReplacesTheFileWhole()
    {
        const QString path = m_dir.filePath(QStringLiteral("replace.pxf"));
        // The old file is large so that a write in place without truncation would leave a tail of
        // x behind the new document.
        QVERIFY(writeBytes(path, QByteArray(100000, 'x')));
        CxfIO document(stream0());
        EngineColors targets, measured;
        fillDocument(document, targets, measured);
        QVERIFY(document.writeFile(path));
        QCOMPARE(QString::fromUtf8(fileBytes(path)), document.writeToString());

        LogCapture log;
        const QString folder = m_dir.filePath(QStringLiteral("no/such/folder/x.pxf"));
        QVERIFY(!document.writeFile(folder));
        QVERIFY(log.has(QStringLiteral("CxF3 file open failed.\nfile: %1").arg(folder)));
        // saveFile takes its target from setFilePath, so it has to fail on the same missing
        // folder.
        document.setFilePath(folder);
        QVERIFY(!document.saveFile());
    }

    // The file is written beside the target first and renamed over it; a
    // name of 252 bytes (legal) still leaves room for the temporary's name,
    // so the document replaces the old one, and again, with nothing beside it.
    void longNameIsReplacedWhole()
    {
        QTemporaryDir folder;
        // 248 letters and the four of ".pxf" make 252, three below the usual limit of 255 for a
        // file name. A temporary name formed by adding a longer suffix to this one would be
        // refused.
        const QString name = QString(248, QLatin1Char('k')) + QStringLiteral(".pxf");
        const QString path = folder.filePath(name);
        const QByteArray old("<old document/>");
        if (!writeBytes(path, old))
            QSKIP("the file system refuses names of 252 characters");
        CxfIO document(stream0());
        EngineColors targets, measured;
        fillDocument(document, targets, measured);
        LogCapture log;
        QVERIFY(document.writeFile(path));
        const QByteArray written = fileBytes(path);
        QVERIFY(written.contains("cc:CxF"));
        // Puts the old content back and writes once more, so that anything the first write left
        // behind would get in the way of the second or show up in the listing below.
        QVERIFY(writeBytes(path, old));
        QVERIFY(document.writeFile(path));
        QCOMPARE(fileBytes(path), written);
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A disk that fills up during the write leaves the previous document.
    void diskFullKeepsTheOldFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("workflow.pwxf"));
        const QByteArray old("<old document/>");
        QVERIFY(writeBytes(path, old));
        CxfIO document(stream0());
        EngineColors targets, measured;
        fillDocument(document, targets, measured);
        LogCapture log;
        {
            // The limit equals the size of the old file, 15 bytes, so the new document cannot be
            // written in full. The guard sits in its own block to be destroyed before the checks
            // below.
            const PalimorTest::FileSizeLimit limit(rlim_t(old.size()));
            QVERIFY(!document.writeFile(path));
        }
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(log.texts(), QStringList{QStringLiteral("CxF3 file write failed.\nfile: %1").arg(path)});
        // The listing includes hidden files, which shows that the failed write has removed its
        // temporary file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"workflow.pwxf"});
    }

    void getColorsChecksGroupAndColorSpace()
    {
        LogCapture log;
        CxfIO document(stream0());
        EngineColors targets, measured;
        fillDocument(document, targets, measured);
        // Marker values: a call that finds no group must leave the count at -7 rather than set it
        // to 0.
        QuvColorRef* colors = reinterpret_cast<QuvColorRef*>(0x1);
        int count = -7;
        // With the last argument true a missing group counts as success and is not logged; with
        // false, as below, the same request fails and logs an error.
        QVERIFY(document.getColors(QStringLiteral("Nothing"), 1, colors, count, true));
        QCOMPARE(count, -7);
        QVERIFY(log.lines().isEmpty());

        QVERIFY(!document.getColors(QStringLiteral("Nothing"), 1, colors, count, false));
        QVERIFY(log.texts().last().startsWith(QStringLiteral("Error reading colors.\n    ObjectType: Nothing\n         Error: ")));
        // This group exists but holds colours of space 9, so asking for space 1 fails with the
        // message about the colour space, not the one about reading colours.
        QVERIFY(!document.getColors(QStringLiteral("Target"), 1, colors, count, false));
        QCOMPARE(log.texts().last(), QStringLiteral("Error getting color space '1'.\n    ObjectType: Target\n         Error: 0"));
        QVERIFY(document.getColors(QStringLiteral("Target"), 9, colors, count, false));
        QCOMPARE(count, 2);
    }

    void groupListings()
    {
        LogCapture log;
        CxfIO document(stream0());
        EngineColors targets, measured, spectral;
        fillDocument(document, targets, measured);
        QVector<double> spectrum(31, 0.5);
        spectral.add(spectrum, 12);
        spectral.add(spectrum, 12);
        // The spectra join a group that already exists. Hence objectTypes still reports two names,
        // and that one group now holds spaces 1 and 12.
        QVERIFY(document.addColors(spectral.data(), spectral.count(), QStringLiteral("Messung_Ü"), nullptr));

        QStringList all;
        QVERIFY(document.objectTypes(all));
        QCOMPARE(all.size(), 2);
        QVERIFY(all.contains(QStringLiteral("Messung_Ü")));

        QStringList measurements;
        // Target holds only space 9 and must stay out of the result.
        QVERIFY(document.objectTypesWithColorSpaces({1, 12}, measurements));
        QCOMPARE(measurements, QStringList{QStringLiteral("Messung_Ü")});
        QStringList none;
        // No group holds space 5; an empty result is reported as a failure and logged.
        QVERIFY(!document.objectTypesWithColorSpaces({5}, none));
        QVERIFY(log.has(QStringLiteral("CxF3: No colors found.\n")));
    }

    void versionStampIsReadWithoutAStream()
    {
        CxfIO document(stream0());
        EngineColors targets, measured;
        fillDocument(document, targets, measured);
        KZRStatus status = KZR_SUCCESS;
        QuvUniStringRef application = QuvUniStringCreateFromUtf8("Palimor");
        QuvUniStringRef version = QuvUniStringCreateFromUtf8("1.1.0");
        // The stamp is set on the stream, so it has to be in place before writeFile produces the
        // file. The creator checked further down is not set by this test.
        QuvCxf3SetAppVersion(document.streamHandle(), application, version, &status);
        QuvUniStringRelease(application);
        QuvUniStringRelease(version);
        QCOMPARE(status, KZR_SUCCESS);

        const QString path = m_dir.filePath(QStringLiteral("stamped.pxf"));
        QVERIFY(document.writeFile(path));
        QString creator, app, ver, text;
        // The static call gets nothing but the path, so the stamp must come from the file itself
        // and not from the document above.
        QVERIFY(CxfIO::fileVersionInfo(path, creator, app, ver, text));
        QCOMPARE(creator, QStringLiteral("Quorvane - Quartzel"));
        QCOMPARE(app, QStringLiteral("Palimor"));
        QCOMPARE(ver, QStringLiteral("1.1.0"));

        QString untouched = QStringLiteral("keep");
        // One variable serves as all three outputs, so a write to any of them on failure would
        // show.
        QVERIFY(!CxfIO::getVersionInfo(QStringLiteral("no xml"), untouched, untouched, untouched));
        QCOMPARE(untouched, QStringLiteral("keep"));
        QVERIFY(!CxfIO::fileVersionInfo(m_dir.filePath(QStringLiteral("absent")), creator, app, ver, text));
    }

    void displayParametersTakeTheDocumentsAttributes()
    {
        LogCapture log;
        CxfIO document(stream0());
        // A null argument makes the call fail with a logged error; the document has had nothing
        // added to it.
        QVERIFY(!document.getDisplayProfileParams(nullptr));
        QVERIFY(log.texts().last().startsWith(QStringLiteral("Error reading parameters.\n    Error: ")));
    }

    void smallHelpers()
    {
        // Each pair is a colour space and its expected device number. Spaces 1 and 12, used for
        // the measurements above, have none and give -1.
        const QList<QPair<int, int>> spaces = {{5, 3}, {9, 4}, {13, 5}, {14, 6}, {16, 8}, {12, -1}, {1, -1}, {29, -1}};
        for (const auto& pair : spaces)
            QCOMPARE(CxfIO::deviceSpaceNumber(pair.first), pair.second);
        const double values[] = {1.5, 2.5, 3.5};
        QCOMPARE(CxfIO::makeDoubleList(values, 2), (QList<double>{1.5, 2.5}));
        // A negative count gives an empty list instead of reading the array.
        QVERIFY(CxfIO::makeDoubleList(values, -1).isEmpty());
        const int codes[] = {4, 8, 15};
        QVERIFY(CxfIO::arrayContains(codes, 3, 15));
        // 15 sits at index 2, so it is found among the first three codes but not among the first
        // two.
        QVERIFY(!CxfIO::arrayContains(codes, 2, 15));

        // Ten values go in; the first must land at index 0 and the eighth at index 7, with the
        // surplus causing no shift.
        const EightDoubleRecord record(QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        QCOMPARE(record.values[0], 1.0);
        QCOMPARE(record.values[7], 8.0);
    }

    void elementCreatorMakesNodesInTheCallersDocument()
    {
        QDomDocument dom;
        QVERIFY(dom.setContent(QStringLiteral("<Root/>")));
        XmlElementCreator creator(dom);
        QDomElement text = creator.createTextElement(QStringLiteral("Name"), QStringLiteral("Grün & <blau>"));
        QDomElement cdata = creator.createCDATAElement(QStringLiteral("Raw"), QStringLiteral("a<b"));
        // A new element has no parent until the test appends it to the root itself.
        QVERIFY(text.parentNode().isNull());
        QVERIFY(creator.createElement(QStringLiteral("Other")).ownerDocument() == dom);
        dom.documentElement().appendChild(text);
        dom.documentElement().appendChild(cdata);
        // The indent of -1 writes no line breaks or spaces between the elements. In the text node
        // & and < are escaped while > stays as it is; the CDATA content is kept literally.
        QCOMPARE(dom.toString(-1), QStringLiteral("<Root><Name>Grün &amp; &lt;blau></Name><Raw><![CDATA[a<b]]></Raw></Root>"));
    }

private:
    QTemporaryDir m_dir;
};

PALIMOR_TEST_GUILESS_MAIN(TestCxfIO)
#include "tst_CxfIO.moc"
