/*
 * Checks how patch set documents are written, recognised by their stamp and read back. The tests
 * build a document with the 1.1 writer, take its text, sometimes alter the creator, application or
 * version stamp, and then open or parse the result and compare it with what went in. Opening
 * yields a version code that decides which class is created, or whether there is a document at
 * all. Messages meant for the user are diverted into a list that is emptied before each test, so a
 * test can also assert that nothing was shown.
 */
#include "Cxf3PatchSetFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "Exception.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// A 1.1 patch set with the chart's attributes and one of the caller's.
QString writePatchSet(const QString& path, Quvx::PatchList_t patches)
{
    Cxf3PatchSetFile1_1 document(stream0());
    TestChartInfo chart;
    chart.setTitle(QStringLiteral("Prüfkarte 色"));
    chart.colorSpace = 1;
    QMap<QString, QString> attributes = chart.toAttributeMap();
    // Umlauts, an ampersand and angle brackets make the attribute depend on both XML escaping and
    // the text encoding.
    attributes.insert(QStringLiteral("Kunde"), QStringLiteral("Müller & Söhne <GmbH>"));
    if (!document.addCustomAttributes(attributes))
        return QString();
    if (!document.addTargets(EngineString(Cxf3PatchSetFile::TargetGroup), kQuvColorSpace_CMYK, patches))
        return QString();
    return document.writeFile(path) ? document.writeToString() : QString();
}

// Rewrites the stamp of a 1.1 text.
QString restamped(const QString& text, const QString& application, const QString& version)
{
    QString result = text;
    // The quotes are part of the search, so only an attribute whose whole value is Palimor
    // changes. The new value goes in as raw XML and must not need escaping.
    result.replace(QStringLiteral("Value=\"Palimor\""), QStringLiteral("Value=\"%1\"").arg(application));
    result.replace(QStringLiteral("Value=\"1.1.0\""), QStringLiteral("Value=\"%1\"").arg(version));
    return result;
}

}

class TestCxf3PatchSetFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so messages of one row
    // cannot reach the next.
    void init()
    {
        m_messages.clear();
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
    }

    void versionCodesFollowTheStamp_data()
    {
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("code");
        const QString engine = QStringLiteral("Quorvane - Quartzel");
        // Only the full match of creator, application and 1.1.0 gives 3. Another application with
        // the same version still gives 2, while a different version or creator gives 0. Both names
        // compare case-sensitively for the application, as the palimor row shows.
        QTest::newRow("1.1") << engine << "Palimor" << "1.1.0" << 3;
        QTest::newRow("other application") << engine << "Chartmaker" << "1.1.0" << 2;
        QTest::newRow("no application") << engine << "" << "" << 2;
        QTest::newRow("other version") << engine << "Palimor" << "1.0.0" << 0;
        QTest::newRow("case differs") << engine << "palimor" << "1.1.0" << 2;
        QTest::newRow("other creator") << "Someone" << "Palimor" << "1.1.0" << 0;
    }

    void versionCodesFollowTheStamp()
    {
        QFETCH(QString, creator);
        QFETCH(QString, application);
        QFETCH(QString, version);
        QFETCH(int, code);
        QCOMPARE(Cxf3PatchSetFile::versionFromInfo(creator, application, version), code);
    }

    void patchSetRoundTripsInBothVersions_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<int>("code");
        QTest::newRow("1.1") << "Palimor" << 3;
        // Only the application name differs in this row. The version stamp stays 1.1.0, and the
        // foreign name alone lowers the code from 3 to 2.
        QTest::newRow("1.0") << "Ältere Anwendung" << 2;
    }

    void patchSetRoundTripsInBothVersions()
    {
        QFETCH(QString, application);
        QFETCH(int, code);
        const QString path = m_dir.filePath(QStringLiteral("set.pxf"));
        const QString written = writePatchSet(path, cmykPatches(10));
        QVERIFY(!written.isEmpty());
        // Replaces the file that writePatchSet just wrote. For the 1.1 row the stamp is unchanged,
        // so the same text is stored again.
        QVERIFY(writeBytes(path, restamped(written, application, QStringLiteral("1.1.0")).toUtf8()));

        // No version code is -1, so a value left untouched by open would fail the comparison.
        int version = -1;
        std::unique_ptr<Cxf3PatchSetFile> document(Cxf3PatchSetFile::open(path, version));
        QCOMPARE(version, code);
        QVERIFY(document);
        // Code 3 must produce the 1.1 subclass and code 2 must not, although both are handled
        // through the base pointer.
        QCOMPARE(dynamic_cast<Cxf3PatchSetFile1_1*>(document.get()) != nullptr, code == 3);
        QCOMPARE(document->filePath(), path);

        TestChartInfo chart;
        QVERIFY(document->loadTestChart(chart));
        QCOMPARE(chart.patchCount(), 10);
        QCOMPARE(chart.title(), QStringLiteral("Prüfkarte 色"));
        QCOMPARE(chart.colorSpace, 1);
        const Quvx::PatchList_t read = chart.patches();
        Quvx::ColorValue* target = nullptr;
        // Index 3 is the fourth patch, which agrees with the sample name Feld 4 checked below. The
        // fractions 92.5 and 12.5 show that values are not rounded to whole numbers on the way.
        QVERIFY(read[3].targetColor(kQuvColorSpace_CMYK, target));
        QCOMPARE(target->coordinates(), (QVector<double>{15, 92.5, 12.5, 0}));
        QCOMPARE(read[3].location.sampleName, QStringLiteral("Feld 4 – ä"));
        QString customer;
        QVERIFY(document->customAttribute(QStringLiteral("Kunde"), customer));
        QCOMPARE(customer, QStringLiteral("Müller & Söhne <GmbH>"));
        // Attribute names are case-sensitive, so kunde does not find Kunde.
        QVERIFY(!document->customAttribute(QStringLiteral("kunde"), customer));

        // Written again from what was read, the text is the same.
        QCOMPARE(document->writeToString(), restamped(written, application, QStringLiteral("1.1.0")));
        QVERIFY(m_messages.isEmpty());
    }

    void probeRefusesOtherDocuments()
    {
        const QString path = m_dir.filePath(QStringLiteral("future.pxf"));
        const QString written = writePatchSet(path, cmykPatches(2));
        QVERIFY(writeBytes(path, restamped(written, QStringLiteral("Palimor"), QStringLiteral("2.0.0")).toUtf8()));
        int version = -1;
        // An unsupported version is an ordinary refusal: open returns null and sets the code to 0
        // instead of throwing.
        QVERIFY(!Cxf3PatchSetFile::open(path, version));
        QCOMPARE(version, 0);
        QCOMPARE(Cxf3PatchSetFile::textVersion(QStringLiteral("<not/>")), 0);
        QCOMPARE(Cxf3PatchSetFile::textVersion(written), 3);
    }

    void probeOfUnreadableFilesShowsAndThrows_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << "Could not open file: \n\n%1";
        QTest::newRow("not cxf3") << true << "Error reading CxF version information: \n\n%1";
    }

    void probeOfUnreadableFilesShowsAndThrows()
    {
        QFETCH(bool, exists);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("bad.pxf"));
        // The directory is shared by all rows, so a file left by an earlier row has to go before
        // the missing case can be tested.
        QFile::remove(path);
        if (exists)
            QVERIFY(writeBytes(path, "CGATS.17\n"));
        int version = -1;
        QString thrown;
        try {
            // The result is ignored because a throw is expected. Without one, thrown stays empty
            // and the comparison below fails.
            Cxf3PatchSetFile::open(path, version);
        } catch (const Exception& error) {
            thrown = error.text();
        }
        QCOMPARE(thrown, message.arg(path));
        // The same text must be shown exactly once as well as thrown.
        QCOMPARE(m_messages, QStringList{message.arg(path)});
    }

    void placeholderTargetsReadAsNoPatches()
    {
        Cxf3PatchSetFile1_1 document(stream0());
        // The placeholder goes in before three real patches. Reading still succeeds but returns an
        // empty list, so true does not imply that there are patches.
        QVERIFY(document.addUndefinedTarget());
        Quvx::PatchList_t patches = cmykPatches(3);
        QVERIFY(document.addTargets(EngineString(Cxf3PatchSetFile::TargetGroup), kQuvColorSpace_CMYK, patches));
        const QString text = document.writeToString();
        QCOMPARE(Cxf3PatchSetFile::textVersion(text), 3);

        Cxf3PatchSetFile reader(stream0());
        QVERIFY(reader.parseText(text));
        Quvx::PatchList_t read;
        QVERIFY(reader.getTargetPatches(read));
        QVERIFY(read.isEmpty());
    }

    void documentWithoutTargetsFailsBeforeItsAttributes()
    {
        LogCapture log;
        Cxf3PatchSetFile1_1 document(stream0());
        QVERIFY(document.addCustomAttributes({{QStringLiteral("TitleString"), QStringLiteral("keep")}}));
        const QString text = document.writeToString();

        Cxf3PatchSetFile reader(stream0());
        QVERIFY(reader.parseText(text));
        TestChartInfo chart;
        chart.setTitle(QStringLiteral("loaded before"));
        // Targets are read before attributes, so this failure leaves the old title in place
        // instead of setting it to keep.
        QVERIFY(!reader.loadPatches(chart));
        QVERIFY(log.texts().last().startsWith(QStringLiteral("Error getting target colors. targetID=Target, error=")));
        QCOMPARE(chart.title(), QStringLiteral("loaded before"));
        QString value;
        // The attribute is in the parsed text, yet the lookup fails because the load stopped
        // before reaching the attributes.
        QVERIFY(!reader.customAttribute(QStringLiteral("TitleString"), value));
    }

    void loadingTwiceAppendsTheTargetsAgain()
    {
        const QString path = m_dir.filePath(QStringLiteral("twice.pxf"));
        QVERIFY(!writePatchSet(path, cmykPatches(4)).isEmpty());
        int version = 0;
        std::unique_ptr<Cxf3PatchSetFile> document(Cxf3PatchSetFile::open(path, version));
        TestChartInfo chart;
        QVERIFY(document->loadTestChart(chart));
        QVERIFY(document->loadTestChart(chart));
        // Loading adds to the chart instead of replacing its patches: 4 from the first call and 4
        // from the second make 8. A caller wanting only the document's patches needs a fresh
        // chart.
        QCOMPARE(chart.patchCount(), 8);
    }

    void workflowAttributesGoToTheWorkflowModel()
    {
        QMap<QString, QString> received;
        // The handler is shared by the whole class and writes to a local map by reference, so it
        // must be dropped before that map goes out of scope.
        Cxf3PatchSetFile::setWorkflowAttributesHandler([&](const QMap<QString, QString>& map) { received = map; });
        Cxf3PatchSetFile1_1 writer(stream0());
        QVERIFY(writer.addCustomAttributes({{QStringLiteral("WorkflowType"), QStringLiteral("6")}}));
        QVERIFY(writer.addUndefinedTarget());
        Cxf3PatchSetFile1_1 reader(stream0());
        QVERIFY(reader.parseText(writer.writeToString()));
        QVERIFY(reader.loadWorkflowAttributes());
        QCOMPARE(received.value(QStringLiteral("WorkflowType")), QStringLiteral("6"));
        QMap<QString, QString> cached;
        QVERIFY(reader.cachedCustomAttributes(cached));
        // The handler gets the complete attribute map, equal to the one the reader keeps, not just
        // the workflow entry.
        QCOMPARE(cached, received);
        Cxf3PatchSetFile::setWorkflowAttributesHandler(nullptr);
    }

    void saveIsNotOffered()
    {
        LogCapture log;
        Cxf3PatchSetFile document(stream0());
        // Saving reports failure and logs it; the tests here write through writeFile or
        // writeToString instead.
        QVERIFY(!document.save());
        QVERIFY(log.has(QStringLiteral("Cxf3PatchSetFile::save(): [NYI].")));
    }

private:
    // One directory serves every test and is deleted with the test object, so tests that reuse a
    // file name overwrite or remove the earlier file.
    QTemporaryDir m_dir;
    QStringList m_messages;
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file rather than in a header.
PALIMOR_TEST_GUILESS_MAIN(TestCxf3PatchSetFile)
#include "tst_Cxf3PatchSetFile.moc"
