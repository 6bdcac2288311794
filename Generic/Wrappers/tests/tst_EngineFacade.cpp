/*
 * Runs the engine facade on real files: profiles written by fixtures, installed ones that
 * LittleCMS reads for comparison, and damaged ones made from an installed profile. Several failure
 * cases fill the output list beforehand, so that a call which fails but still writes is noticed.
 * Log messages are read back from the log files and searched for together with the path they
 * concern.
 */
#include "EngineString.h"
#include "FileUtilities.h"
#include "IccFixtures.h"
#include "Logger.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <lcms2.h>
#include <QTemporaryDir>

namespace {

const QString freeProfilesFolder = QStringLiteral("/usr/share/color/icc");

// What LittleCMS reads from a profile's header, for comparison.
struct HeaderFacts
{
    bool valid = false;
    QString version;
    QDateTime created;
    int kind = 0;
    bool hasChad = false;
};

HeaderFacts readWithLittleCms(const QString& path)
{
    HeaderFacts facts;
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    if (!profile)
        return facts;
    facts.valid = true;
    facts.version = QStringLiteral("0x") + QString::number(cmsGetEncodedICCversion(profile), 16);
    struct tm when = {};
    cmsGetHeaderCreationDateTime(profile, &when);
    // struct tm counts years from 1900 and months from 0, while QDate wants the full year and
    // months from 1: 98 and 1 become February 1998.
    facts.created = QDateTime(QDate(when.tm_year + 1900, when.tm_mon + 1, when.tm_mday),
                              QTime(when.tm_hour, when.tm_min, when.tm_sec));
    const cmsProfileClassSignature deviceClass = cmsGetDeviceClass(profile);
    // Classes other than display and link are expected as 0. The facade gives 4 for an RGB
    // printer, so the comparison holds for folders without such profiles.
    facts.kind = deviceClass == cmsSigDisplayClass ? 1 : deviceClass == cmsSigLinkClass ? 256 : 0;
    facts.hasChad = cmsIsTag(profile, cmsSigChromaticAdaptationTag);
    cmsCloseProfile(profile);
    return facts;
}

// A log that cannot be opened gives an empty string, so a search for a message in it fails.
QString logText(const QString& suffix)
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName(suffix));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString mainLogText()
{
    return logText("Logger.txt");
}

QString mainDisplayLogText()
{
    return logText("DisplayLogger.txt");
}

}

// The temporary folder is shared by the slots and goes away with the test object. No slot may
// create "missing.icc" in it, since several depend on its absence.
class TestEngineFacade : public QObject
{
    Q_OBJECT

    QTemporaryDir fixtures;

private slots:
    // Qt Test runs this slot before the others, so the names are in place before a test first asks
    // for a log or a folder.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("Marendo");
        QCoreApplication::setApplicationName("Tintora");
    }

    void engineStrings()
    {
        // The u with diaeresis takes two bytes in UTF-8, so a step through the wrong encoding
        // would change the text.
        EngineString text(QString::fromUtf8("Gr\u00fcn-Profil.icc"));
        QCOMPARE(QString::fromUtf8(text.toUtf8()), QString::fromUtf8("Gr\u00fcn-Profil.icc"));
        QuvUniStringRef first = text.uniString();
        QCOMPARE(QString::fromUtf8(QuvUniStringToUtf8(first)), text.text());
        // The adaptor keeps what it made; a new request makes a fresh string.
        QuvUniStringRef second = text.uniString();
        QVERIFY(second);
        // After an assignment uniString() must give the new text and not a string made earlier.
        text = QStringLiteral("other");
        QCOMPARE(QString::fromUtf8(QuvUniStringToUtf8(text.uniString())), QStringLiteral("other"));

        QCOMPARE(EngineString(static_cast<QuvUniStringRef>(nullptr)).text(), QString());
        QuvUniStringRef engine = QuvUniStringCreate("from the engine");
        const EngineString adopted(engine);
        // Released before the text is read, so the adaptor must hold its own copy or reference.
        QuvUniStringRelease(engine);
        QCOMPARE(adopted.text(), QStringLiteral("from the engine"));
        EngineString copy(adopted);
        QCOMPARE(copy.text(), adopted.text());
    }

    void facadeIsOneObject()
    {
        QVERIFY(QuartzelSDKWrapper::instance());
        QCOMPARE(QuartzelSDKWrapper::instance(), QuartzelSDKWrapper::instance());
    }

    // Qt Test runs profileKinds() once for each row. Grey printer and scanner give 0, so of these
    // rows only the RGB printer counts as a printer kind in checkProfileForWorkflow().
    void profileKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        const QString folder = fixtures.path();
        QTest::newRow("display") << IccFixtures::displayProfile(folder) << 1;
        QTest::newRow("RGB printer") << IccFixtures::rgbPrinterProfile(folder) << 4;
        QTest::newRow("grey printer") << IccFixtures::grayPrinterProfile(folder) << 0;
        QTest::newRow("device link") << IccFixtures::deviceLinkProfile(folder) << 256;
        QTest::newRow("scanner") << IccFixtures::inputProfile(folder) << 0;
    }
    void profileKinds()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        // getProfileType() also answers 0 for a file it cannot open, so without this test a
        // fixture that gave no path could pass as a grey printer or scanner.
        QVERIFY(!path.isEmpty());
        QCOMPARE(QuartzelSDKWrapper::instance()->getProfileType(path), kind);
    }

    void missingProfileIsLogged()
    {
        const QString missing = fixtures.path() + "/missing.icc";
        QCOMPARE(QuartzelSDKWrapper::instance()->getProfileType(missing), 0);
        // The status number that ends the message is left open; text and path are fixed.
        QVERIFY(mainLogText().contains(QString("Failed to open profile: %1; error: ").arg(missing)));
    }

    void factsOfProfilesWrittenElsewhere()
    {
        // icc-profiles-free (version 2) and colord's profiles (version 4).
        QStringList paths;
        // A folder that does not exist lists no files, so one of the two may be absent; the slot
        // is skipped only when both give nothing.
        for (const QString& folder : {freeProfilesFolder, freeProfilesFolder + "/colord"}) {
            for (const QString& file : QDir(folder).entryList({"*.icc", "*.ICM"}, QDir::Files))
                paths << folder + '/' + file;
        }
        if (paths.isEmpty())
            QSKIP("icc-profiles-free is not installed");
        auto* facade = QuartzelSDKWrapper::instance();
        for (const QString& path : paths) {
            const HeaderFacts expected = readWithLittleCms(path);
            QVERIFY2(expected.valid, qPrintable(path));
            QCOMPARE(facade->getProfileType(path), expected.kind);
            QCOMPARE(facade->profileVersionString(path), expected.version);
            QCOMPARE(facade->profileCreationTime(path), expected.created);
            QCOMPARE(facade->hasChadTag(path), expected.hasChad);
            QVERIFY(!facade->isOwnProfile(path));
        }
    }

    void whiteAndAdaptationOfSrgb()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        // A recognisable content, which the failing call below must leave as it is.
        QList<double> matrix = {1};
        // The version 2 profile carries no adaptation.
        QVERIFY(!facade->chromaticAdaptationMatrix(freeProfilesFolder + "/sRGB.icc", matrix));
        QCOMPARE(matrix, QList<double>({1}));
        const QString path = freeProfilesFolder + "/colord/sRGB.icc";
        if (!QFile::exists(path))
            QSKIP("colord's profiles are not installed");
        QVERIFY(facade->chromaticAdaptationMatrix(path, matrix));
        QCOMPARE(matrix.size(), 9);
        // The Bradford D65 to D50 matrix the profile carries.
        QVERIFY(qAbs(matrix[0] - 1.0479) < 0.001);
        QVERIFY(qAbs(matrix[8] - 0.7518) < 0.001);
        QList<double> white;
        QVERIFY(!facade->hasLumiTag(path));
        QVERIFY(!facade->profileWhiteXYZ(path, white));
        QVERIFY(mainDisplayLogText().contains("Failed to read the Lumi tag from profile - " + path));

        // A display of 120 cd/m2 with a D65 white.
        const QString lumi = fixtures.path() + "/lumi.icc";
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // The luminance tag carries its value in Y; X and Z stay 0.
        const cmsCIEXYZ luminance = {0, 120, 0};
        QVERIFY(cmsWriteTag(srgb, cmsSigLuminanceTag, &luminance));
        QVERIFY(cmsSaveProfileToFile(srgb, QFile::encodeName(lumi).constData()));
        cmsCloseProfile(srgb);
        QVERIFY(facade->hasLumiTag(lumi));
        QVERIFY(facade->profileWhiteXYZ(lumi, white));
        QCOMPARE(white.size(), 3);
        QVERIFY(qAbs(white[1] - 120) < 0.5);
        // The tag holds no colour, so the white must join its Y with a chromaticity from
        // elsewhere. For D65 at Y 120, X is about 114.1 and Z about 130.7; the sum is about 364.7,
        // and 114.1 / 364.7 gives the 0.3127 tested next.
        const double sum = white[0] + white[1] + white[2];
        QVERIFY(qAbs(white[0] / sum - 0.3127) < 0.002);
        QVERIFY(qAbs(white[1] / sum - 0.3290) < 0.002);
    }

    void damagedFilesGiveStatuses()
    {
        const QString source = freeProfilesFolder + "/sRGB.icc";
        if (!QFile::exists(source))
            QSKIP("icc-profiles-free is not installed");
        QFile original(source);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        // An ICC header is 128 bytes long, so header-only.icc still states its class and version.
        // The facade is expected to answer 0 and "0x0" all the same: an intact header is not
        // enough.
        const QList<QPair<QString, QByteArray>> damaged = {
            {"truncated.icc", bytes.left(bytes.size() / 2)},
            {"header-only.icc", bytes.left(128)},
            {"garbage.icc", QByteArray(4096, '\x5a')},
            {"empty.icc", QByteArray()}};
        auto* facade = QuartzelSDKWrapper::instance();
        for (const auto& file : damaged) {
            const QString path = fixtures.path() + '/' + file.first;
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file.second);
            // Closing flushes the bytes; the facade opens the file by path and could otherwise
            // find it incomplete.
            out.close();
            QCOMPARE(facade->getProfileType(path), 0);
            QCOMPARE(facade->profileVersionString(path), QStringLiteral("0x0"));
            QList<double> values = {1, 2};
            QVERIFY(!facade->chromaticAdaptationMatrix(path, values));
            QCOMPARE(values, QList<double>({1, 2}));
            QMap<QString, QString> metaData;
            facade->profileMetaData(path, metaData);
            QVERIFY(metaData.isEmpty());
            QVERIFY(!facade->hasLumiTag(path));
        }
    }

    void creatorAttributes()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        KZRStatus status = KZR_SUCCESS;
        // Without a map addMapEntry() sets KZR_FAILURE, which these comparisons take to be 1.
        facade->attachOBCPrinterMetadata(nullptr, status);
        QCOMPARE(status, 1);
        // Set back so that the next result must come from addDeviceLinkProfileNames() and not from
        // the call before.
        status = KZR_SUCCESS;
        facade->addDeviceLinkProfileNames(nullptr, "a", "b", status);
        QCOMPARE(status, 1);

        QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
        facade->attachOBCPrinterMetadata(map, status);
        QCOMPARE(status, 0);
        facade->addDeviceLinkProfileNames(map, "/p/source.icc", "/p/dest.icc", status);
        QCOMPARE(status, 0);
        QStringList names;
        int count = 0;
        // The names are the caller's to release, as in profileMetaData().
        QuvUniStringRef* keys = QuvNameValueMapGetNames(map, &count, &status);
        for (int i = 0; i < count; ++i) {
            names << EngineString(keys[i]).text();
            QuvUniStringRelease(keys[i]);
        }
        // The order is part of the test: names must come back in the order they were added.
        QCOMPARE(names, QStringList({"CreatorApp", "CreatorType", "DeviceLinkSourceProfileName",
                                     "DeviceLinkDestinationProfileName"}));
        QuvNameValueMapRelease(map);
    }

    void pathsForTheEngine()
    {
        QCOMPARE(QuartzelSDKWrapper::instance()->probeProfilePath("/any/where.icc"), 2.7);
        // With a missing file the date parts stay 0, which makes the QDateTime invalid.
        QVERIFY(!QuartzelSDKWrapper::instance()->profileCreationTime(fixtures.path() + "/missing.icc").isValid());
    }

    // Tries the two marks apart and together. A lower-case creator value still counts, a
    // lower-case type does not, and neither mark implies the other: own.icc is no OBC profile, and
    // lower.icc is neither.
    void creatorMarks()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        const QString folder = fixtures.path();
        const QString own = IccFixtures::profileWithMetaData(folder, "own.icc", {{"CreatorApp", "palimor"}});
        const QString obc = IccFixtures::profileWithMetaData(folder, "obc.icc",
                                                             {{"CreatorApp", "Palimor"}, {"CreatorType", "OBCPrinter"}});
        const QString lower = IccFixtures::profileWithMetaData(folder, "lower.icc", {{"CreatorType", "obcprinter"}});
        const QString plain = IccFixtures::displayProfile(folder);
        QVERIFY(facade->isOwnProfile(own));
        QVERIFY(!facade->isOBCProfile(own));
        QVERIFY(facade->isOwnProfile(obc));
        QVERIFY(facade->isOBCProfile(obc));
        QVERIFY(!facade->isOBCProfile(lower));
        QVERIFY(!facade->isOwnProfile(lower));
        QVERIFY(!facade->isOwnProfile(plain));
        QVERIFY(!facade->isOwnProfile(folder + "/missing.icc"));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestEngineFacade)
#include "tst_EngineFacade.moc"
