/*
 * Checks how profile objects open ICC files, report their colour space, cache metadata, and read
 * the embedded CxF document with its display parameters. Tests have the fixtures write a profile
 * with a chosen channel count, metadata and CxF bytes into a temporary folder, then open it as
 * Profile, PrinterProfile or DisplayProfile. Failures are judged by the returned bool together
 * with the exact text captured from the log. Output variables start at odd values such as -7, so a
 * call that should leave them alone can be told from one that writes them.
 */
#include "CxfIO.h"
#include "CxfTestSupport.h"
#include "DisplayProfile.h"
#include "IccFixtures.h"
#include "PrinterProfile.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// A CxF3 document that carries display-profile parameters with the ambient
// light and the CIECAM02 choice.
QByteArray displayDocument(double lux, bool ciecam02)
{
    KZRStatus status = KZR_SUCCESS;
    QuvProfileDisplayParamsRef params = QuvProfileDisplayParamsCreate(&status);
    QuvProfileDisplayParamsSetAmbient(params, lux, &status);
    QuvProfileDisplayParamsSetUseCIECAM02(params, ciecam02, &status);
    CxfIO document(CxfTest::stream0());
    const bool added = document.addProfileParams(params);
    // The reference is released before the document is written, so the document must not need it
    // once addProfileParams has returned.
    QuvProfileDisplayParamsRelease(params);
    // An empty array means that building failed. The tables use the same value for a profile
    // without a document, so the "document" row would then fail its check that loadCxf succeeds.
    return added && status == KZR_SUCCESS ? document.writeToString().toUtf8() : QByteArray();
}

}

class ProfileObjectsTest : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed. The rows of one data-driven
    // test reuse a single file name in it.
    QTemporaryDir folder_;

    QString path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

private slots:
    // Zero channels ask the fixture for a display profile, which must report the same colour
    // space, 5, as the three-channel printer. Six channels give 14, the same pair that
    // deviceColorSpaceForChannelCount is held to.
    void openAndColorSpace_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("colorSpace");
        QTest::newRow("display") << 0 << 5;
        QTest::newRow("RGB printer") << 3 << 5;
        QTest::newRow("CMYK printer") << 4 << 9;
        QTest::newRow("CMYK+2 printer") << 6 << 14;
    }
    void openAndColorSpace()
    {
        QFETCH(int, channels);
        QFETCH(int, colorSpace);
        const QString file = IccFixtures::taggedProfile(path("kind.icc"), channels, {}, QByteArray());
        QVERIFY(!file.isEmpty());
        PrinterProfile profile;
        QVERIFY(profile.open(file));
        QVERIFY(profile.profileRef());
        QCOMPARE(profile.path(), file);
        int read = -1;
        QVERIFY(profile.colorSpace(read));
        QCOMPARE(read, colorSpace);
        // Closing drops the engine reference but keeps the path, so the object can still say which
        // file it belonged to.
        profile.close();
        QVERIFY(!profile.profileRef());
        QCOMPARE(profile.path(), file);
    }

    void filesThatAreNoProfile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("not a profile at all\n");
        QTest::newRow("empty") << QByteArray();
        // Half of a real display profile: it begins like a proper file, but the data at its end
        // are missing.
        QByteArray cut = CxfTest::fileBytes(IccFixtures::displayProfile(folder_.path()));
        cut.truncate(cut.size() / 2);
        QTest::newRow("cut off") << cut;
    }
    void filesThatAreNoProfile()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path("broken.icc");
        QVERIFY(CxfTest::writeBytes(file, bytes));
        CxfTest::LogCapture log;
        Profile profile;
        QVERIFY(!profile.open(file));
        int colorSpace = -7;
        // A failed open may leave a reference or not. Only without one is the colour space sure to
        // be refused, and then the output must keep its -7.
        if (!profile.profileRef()) {
            QVERIFY(!profile.colorSpace(colorSpace));
            QVERIFY(log.has(QStringLiteral("Profile needs to be open before reading colorspace %1.").arg(file)));
            QCOMPARE(colorSpace, -7);
        }
        // Loading metadata after a failed open must leave the map empty, whatever became of the
        // reference.
        profile.loadMetaData();
        QVERIFY(profile.metaData().isEmpty());
    }

    void metaDataFromTheFile()
    {
        const QString file = IccFixtures::taggedProfile(
            path("own.icc"), 4, {{"CreatorApp", "Palimor"}, {"CreatorType", "OBCPrinter"}}, QByteArray());
        Profile profile;
        QVERIFY(profile.open(file));
        // No explicit loadMetaData is needed before asking. Values match without regard to case,
        // so "palimor" finds "Palimor".
        QVERIFY(profile.hasMetaDataValue(QStringLiteral("CreatorApp"), QStringLiteral("palimor")));
        QVERIFY(profile.hasMetaDataValue(QStringLiteral("CreatorType"), QStringLiteral("OBCPRINTER")));
        QVERIFY(!profile.hasMetaDataValue(QStringLiteral("CreatorApp"), QStringLiteral("Other")));
        // A missing key does not match an empty value either, so absent and empty stay distinct.
        QVERIFY(!profile.hasMetaDataValue(QStringLiteral("Missing"), QString()));
        QCOMPARE(profile.metaData().size(), 2);
    }

    void addedMetaDataStayInTheObject()
    {
        const QString file = IccFixtures::taggedProfile(path("merge.icc"), 0, {{"CreatorApp", "Palimor"}, {"A", "1"}},
                                                        QByteArray());
        const QByteArray before = CxfTest::fileBytes(file);
        Profile profile;
        QVERIFY(profile.open(file));
        profile.loadMetaData();
        // Added pairs win over those from the file: A goes from 1 to 2, B is new and CreatorApp
        // stays.
        profile.addMetaData({{QStringLiteral("A"), QStringLiteral("2")}, {QStringLiteral("B"), QStringLiteral("3")}});
        const QMap<QString, QString> expected{{QStringLiteral("CreatorApp"), QStringLiteral("Palimor")},
                                              {QStringLiteral("A"), QStringLiteral("2")},
                                              {QStringLiteral("B"), QStringLiteral("3")}};
        QCOMPARE(profile.metaData(), expected);
        // Read once per object: a later open keeps the cache as it is.
        QVERIFY(profile.open(file));
        QCOMPARE(profile.metaData(), expected);
        // Equal bytes show that neither adding metadata nor opening again writes to the profile
        // file.
        QCOMPARE(CxfTest::fileBytes(file), before);
    }

    void metaDataNeedAnOpenProfile()
    {
        CxfTest::LogCapture log;
        Profile profile;
        profile.loadMetaData();
        QVERIFY(log.has(QStringLiteral("Profile reference is NULL. Profile needs to be open'd first. Profilename: ")));
        // Nothing was read, so an opened profile is asked again.
        const QString file = IccFixtures::taggedProfile(path("late.icc"), 0, {{"CreatorApp", "Palimor"}}, QByteArray());
        QVERIFY(profile.open(file));
        QVERIFY(profile.hasMetaDataValue(QStringLiteral("CreatorApp"), QStringLiteral("Palimor")));
    }

    void embeddedDocument_data()
    {
        QTest::addColumn<QByteArray>("cxf");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("error");
        // The %1 stays in the expected text until the test fills in the profile path; an empty
        // text means that no message is looked for.
        QTest::newRow("none") << QByteArray() << false << QStringLiteral("Failed to read Cxf from profile : %1");
        QTest::newRow("not CxF3") << QByteArray("<nothing/>") << false
                                  << QStringLiteral("Could not parse cxf stream from profile : %1");
        QTest::newRow("document") << displayDocument(120, false) << true << QString();
    }
    void embeddedDocument()
    {
        QFETCH(QByteArray, cxf);
        QFETCH(bool, loaded);
        QFETCH(QString, error);
        const QString file = IccFixtures::taggedProfile(path("embedded.icc"), 0, {}, cxf);
        CxfTest::LogCapture log;
        Profile profile;
        QVERIFY(profile.open(file));
        QCOMPARE(profile.loadCxf(), loaded);
        if (!error.isEmpty())
            QVERIFY2(log.has(error.arg(file)), qPrintable(log.texts().join(QLatin1Char('\n'))));
        // A document is read once per object.
        QFile::remove(file);
        // The second answer must equal the first for failed loads as well as for the successful
        // one, although the file has been removed.
        QCOMPARE(profile.loadCxf(), loaded);
    }

    void embeddedDocumentNeedsAPath()
    {
        CxfTest::LogCapture log;
        Profile profile;
        QVERIFY(!profile.loadCxf());
        QVERIFY(log.has(QStringLiteral("Profile reference is NULL: ")));
    }

    void displayParameters_data()
    {
        QTest::addColumn<QByteArray>("cxf");
        QTest::addColumn<bool>("hasLux");
        QTest::addColumn<double>("lux");
        QTest::addColumn<bool>("ciecam02");
        // Without a document loadDisplayParams still succeeds; the ambient light then reads as -1
        // and CIECAM02 as off.
        QTest::newRow("no document: engine defaults") << QByteArray() << false << -1.0 << false;
        QTest::newRow("ambient with CIECAM02") << displayDocument(250, true) << true << 250.0 << true;
        QTest::newRow("ambient without CIECAM02") << displayDocument(80, false) << true << 80.0 << false;
        // An ambient light of -1 counts as not set, and CIECAM02 then reads as false even though
        // the document switches it on.
        QTest::newRow("no ambient, CIECAM02 set") << displayDocument(-1, true) << false << -1.0 << false;
    }
    void displayParameters()
    {
        QFETCH(QByteArray, cxf);
        QFETCH(bool, hasLux);
        QFETCH(double, lux);
        QFETCH(bool, ciecam02);
        const QString file = IccFixtures::taggedProfile(path("display.icc"), 0, {}, cxf);
        CxfTest::LogCapture log;
        DisplayProfile profile;
        QVERIFY(profile.open(file));
        QVERIFY(profile.loadDisplayParams(0));
        QVERIFY(profile.displayParams());
        // Starts at 0 so that the rows without ambient light prove that ambientLux itself writes
        // -1.
        double read = 0;
        QCOMPARE(profile.ambientLux(read), hasLux);
        QCOMPARE(read, lux);
        QCOMPARE(profile.useCIECAM02(), ciecam02);
        QCOMPARE(log.has(QStringLiteral("Could not get ambient Lux from current profile")), !hasLux);
        // A missing ambient light may be reported, but reading the CIECAM02 choice must not log a
        // failure in any row.
        QVERIFY(!log.has(QStringLiteral("Could not get CIECAM02 from current profile")));
    }

    void displayParametersGoWithClose()
    {
        const QString file = IccFixtures::taggedProfile(path("closing.icc"), 0, {}, displayDocument(250, true));
        CxfTest::LogCapture log;
        DisplayProfile profile;
        QVERIFY(profile.open(file));
        QVERIFY(profile.loadDisplayParams(0));
        profile.close();
        QVERIFY(!profile.displayParams());
        double lux = 5;
        QVERIFY(!profile.ambientLux(lux));
        // A display profile without parameters overwrites the 5 with -1; a caller can't keep its
        // own default in the variable.
        QCOMPARE(lux, -1.0);
        QVERIFY(!profile.useCIECAM02());
        // The two queries made after close account for two messages in all.
        QCOMPARE(log.count(QStringLiteral("updateProfileWithAmbient Displayobject or profile params is NULL!!!!")), 2);
        // The document read before serves the next parameters.
        QVERIFY(profile.open(file));
        QVERIFY(profile.loadDisplayParams(0));
        QVERIFY(profile.ambientLux(lux));
        QCOMPARE(lux, 250.0);
    }

    // The embedded document does carry 250 lux and CIECAM02, and it loads, yet a printer profile
    // answers no to both queries. Unlike DisplayProfile it leaves the output variable alone, so
    // the 7 survives.
    void printerProfilesHaveNoDisplayFacts()
    {
        const QString file = IccFixtures::taggedProfile(path("printer.icc"), 4, {}, displayDocument(250, true));
        PrinterProfile profile;
        QVERIFY(profile.open(file));
        QVERIFY(profile.loadCxf());
        double lux = 7;
        QVERIFY(!profile.ambientLux(lux));
        QCOMPARE(lux, 7.0);
        QVERIFY(!profile.useCIECAM02());
        QVERIFY(!profile.displayParams());
    }

public:
    ProfileObjectsTest() { QVERIFY(folder_.isValid()); }
};

PALIMOR_TEST_GUILESS_MAIN(ProfileObjectsTest)
#include "tst_ProfileObjects.moc"
