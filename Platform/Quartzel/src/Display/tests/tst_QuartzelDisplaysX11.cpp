/*
 * Runs the Quv display functions against the server behind TestXServer and compares their answers
 * with its state: the _ICC_PROFILE root property, the EDID and the video LUT of display 0.
 * initTestCase saves the LUT and the profile property, and cleanupTestCase puts them back. The
 * tests share that server and one home folder, so several begin by loading a known LUT or
 * installing a known profile instead of relying on what an earlier test left. Small helpers wrap
 * the handles and out parameters of the C interface.
 */
#include "DisplayFixtures.h"
#include "LcmsProfiles.h"
#include "Quartzel.h"
#include "TestEnvironment.h"
#include "TestXServer.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>


// The display functions of the engine interface against a real X server.
namespace {

// Copies the characters out of the handle, converts them and frees the copy; the handle itself
// stays with the caller. A null copy becomes "<null>", which keeps it apart from the empty string
// that some tests expect.
QString text(QuvUniStringRef string)
{
    char* copy = QuvUniStringCopyCStringData(string);
    const QString result = copy ? QString::fromUtf8(copy) : QStringLiteral("<null>");
    QuvUniCStringRelease(copy);
    return result;
}

// Owns one engine string for a scope, so the handle outlives the call it is passed to and is
// released on leaving the scope.
struct EngineString
{
    explicit EngineString(const QString& s) : ref(QuvUniStringCreate(s.toUtf8().constData())) {}
    ~EngineString() { QuvUniStringRelease(ref); }
    QuvUniStringRef ref;
};

// Trims the table to the count the call reports. A count of 0 or -1 gives an empty table, so a
// comparison with 768 entries fails even where the caller does not look at the status.
QVector<quint16> currentLut(int index, KZRStatus* status)
{
    QVector<quint16> lut(768, 0);
    int count = -1;
    QuvGetCurrentLUTs(index, lut.data(), &count, status);
    lut.resize(qMax(count, 0));
    return lut;
}

// The table goes in with its real size, so judging a wrong length is left to the engine.
KZRStatus setLut(int index, const QVector<quint16>& lut)
{
    KZRStatus status = -1;
    QuvSetLUTs(index, lut.constData(), lut.size(), &status);
    return status;
}

KZRStatus install(const QString& path, int index = 0)
{
    EngineString string(path);
    KZRStatus status = -1;
    QuvInstallActivateDisplayProfile(string.ref, index, &status);
    return status;
}

// Gives each channel its own slope and range, so a swapped or linearised channel shows: red runs
// from 0 to 63750, green from 1000 to 52000 and blue from 65535 down to 40035.
QVector<quint16> curvedLut()
{
    QVector<quint16> lut(768);
    for (int i = 0; i < 256; ++i) {
        lut[i] = quint16(i * 250);
        lut[256 + i] = quint16(1000 + i * 200);
        lut[512 + i] = quint16(65535 - i * 100);
    }
    return lut;
}

// The factor 257 spreads 0 to 255 over the full 16 bits: entry 128 is 32896 and entry 255 is
// 65535.
QVector<quint16> linearLut()
{
    QVector<quint16> lut;
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i)
            lut.append(quint16(i * 257));
    }
    return lut;
}

}

class TestQuartzelDisplaysX11 : public QObject
{
    Q_OBJECT
private:
    TestXServer* m_x = nullptr;
    // Holds the source profiles, apart from the folder under the home path that an install copies
    // into.
    QTemporaryDir m_sources;
    QVector<quint16> m_originalLut;
    QByteArray m_originalProfile;

    QString profileFile(const QString& name, const QByteArray& bytes)
    {
        return DisplayFixtures::writeFileIn(m_sources.path(), name, bytes);
    }

private slots:
    void initTestCase()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
        m_x = new TestXServer;
        KZRStatus status = -1;
        // Read before a test can change the table. A skip here skips the whole class, since Qt
        // runs no test function after initTestCase has skipped.
        m_originalLut = currentLut(0, &status);
        if (status == KZR_NO_DISPLAYS_FOUND)
            QSKIP("the X server has no RandR output");
        QCOMPARE(status, KZR_SUCCESS);
        m_originalProfile = m_x->rootProperty("_ICC_PROFILE");
    }

    void cleanupTestCase()
    {
        // Qt runs cleanupTestCase even when initTestCase did not succeed, so the server may not
        // have been created.
        if (!m_x)
            return;
        setLut(0, m_originalLut);
        m_x->setRootProperty("_ICC_PROFILE", m_originalProfile);
        m_x->setEdid(QByteArray());
        delete m_x;
    }

    void listsOneRecordPerScreen()
    {
        int count = -1;
        KZRStatus status = -1;
        QuvDisplayInfoRef* list = QuvGetDisplayList(&count, &status, 1);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(list);
        // The engine may list fewer records than Qt has screens, but not more, and at least one.
        QVERIFY(count >= 1 && count <= QGuiApplication::screens().size());
        QuvDisplayInfoRef first = list[0];
        QCOMPARE(QuvDisplayInfoGetDisplayId(first), 0);
        QCOMPARE(text(QuvDisplayInfoGetDeviceName(first)), QGuiApplication::screens().first()->name());
        // Without an EDID the name is empty: the program then numbers it.
        QCOMPARE(text(QuvDisplayInfoGetDisplayName(first)), QString());
        QCOMPARE(text(QuvDisplayInfoGetManufacturerId(first)), QString());
        // The engine reports whole hertz, so 59.95 from Qt is expected as 60.
        QCOMPARE(QuvDisplayInfoGetFrequency(first), unsigned(qRound(QGuiApplication::screens().first()->refreshRate())));
        QVERIFY(!QuvDisplayInfoGetIsAppleDisplay(first));
        QVERIFY(!QuvDisplayInfoGetIsiMac4kOrAbove(first));
        QVERIFY(!QuvIs2016OrLaterMacbookPro());
        QuvDisplayInfoListRelease(list, count);
    }

    void identityFromTheEdid()
    {
        // Fields not set here keep the fixture's defaults, which is where the expected KQT and
        // 0A31 come from.
        DisplayFixtures::EdidFields fields;
        fields.monitorName = QStringLiteral("Marendo QX31");
        fields.serialNumber = 77;
        fields.week = 30;
        fields.year = 2020;
        m_x->setEdid(DisplayFixtures::makeEdid(fields));

        int count = 0;
        KZRStatus status = -1;
        QuvDisplayInfoRef* list = QuvGetDisplayList(&count, &status, 1);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(text(QuvDisplayInfoGetDisplayName(list[0])), QStringLiteral("Marendo QX31"));
        QCOMPARE(text(QuvDisplayInfoGetManufacturerId(list[0])), QStringLiteral("KQT"));
        QCOMPARE(text(QuvDisplayInfoGetDisplayHardwareId(list[0])), QStringLiteral("KQT0A31"));
        // This result belongs to the caller and needs its own release, unlike the other strings
        // read from the record, which the test does not release.
        QuvUniStringRef serial = QuvDisplayInfoGetSerialNumberCopy(list[0]);
        QuvDisplayInfoListRelease(list, count);
        // The copy outlives the list.
        QCOMPARE(text(serial), QStringLiteral("77"));
        QuvUniStringRelease(serial);

        uint32_t manufacturer = 1, model = 1, serialNumber = 1, date = 1;
        QuvGet_mmod_TagInfo(0, &manufacturer, &model, &serialNumber, &date, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // An EDID packs the three maker letters as five-bit numbers with A as 1: K is 11, Q is 17
        // and T is 20, which gives 11828.
        QCOMPARE(manufacturer, uint32_t((11 << 10) | (17 << 5) | 20));
        QCOMPARE(model, uint32_t(0x0A31));
        QCOMPARE(serialNumber, uint32_t(77));
        // The year sits above the low byte and the week in it: 2020 * 256 + 30 = 517150.
        QCOMPARE(date, uint32_t(2020 << 8 | 30));
        // The server is shared, so the EDID is taken away again; if a check above returns early,
        // cleanupTestCase still does it.
        m_x->setEdid(QByteArray());
    }

    void videoLutSetAndRead()
    {
        // The comparisons are exact, so a table that comes back off by one in a single entry
        // fails.
        QCOMPARE(setLut(0, curvedLut()), KZR_SUCCESS);
        KZRStatus status = -1;
        QCOMPARE(currentLut(0, &status), curvedLut());
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(setLut(0, m_originalLut), KZR_SUCCESS);
        QCOMPARE(currentLut(0, &status), m_originalLut);
    }

    void videoLutRefusals_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("nullValues");
        QTest::addColumn<int>("expected");
        // Each row has one bad argument and keeps the others valid, so the status can be traced to
        // that argument. The index 9 counts on the server having fewer than ten displays.
        QTest::newRow("767 values") << 0 << 767 << false << int(KZR_ERROR_SET_LUTS);
        QTest::newRow("no values") << 0 << 768 << true << int(KZR_INVALID_PTR);
        QTest::newRow("unknown display") << 9 << 768 << false << int(KZR_OUT_OF_RANGE);
        QTest::newRow("negative index") << -1 << 768 << false << int(KZR_OUT_OF_RANGE);
    }
    void videoLutRefusals()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(bool, nullValues);
        QFETCH(int, expected);
        // The display is made linear first, so if a refused call had loaded its curved table, the
        // read-back at the end would show it.
        QCOMPARE(setLut(0, linearLut()), KZR_SUCCESS);
        const QVector<quint16> lut = curvedLut();
        KZRStatus status = -1;
        QuvSetLUTs(index, nullValues ? nullptr : lut.constData(), count, &status);
        QCOMPARE(status, expected);
        QCOMPARE(currentLut(0, &status), linearLut());
    }

    void installLoadsTheProfilesCalibration()
    {
        const QByteArray calibrated = LcmsProfiles::displayProfile(curvedLut());
        // An install is expected to do three things: copy the file under its own name into the
        // user's icc folder, put its exact bytes in the root property and load its curves into the
        // video LUT.
        QCOMPARE(install(profileFile("Calibrated.icc", calibrated)), KZR_SUCCESS);
        const QString installed = QDir::homePath() + "/.local/share/icc/Calibrated.icc";
        QVERIFY(QFile::exists(installed));
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), calibrated);
        KZRStatus status = -1;
        QCOMPARE(currentLut(0, &status), curvedLut());

        // The path has to be that of the installed copy, not of the source file in m_sources.
        QuvUniStringRef path = QuvDisplayProfileGetPathWithMonitorIndex(0, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(text(path), installed);
        QuvUniStringRelease(path);

        // A profile without calibration curves leaves the display linear.
        QCOMPARE(install(profileFile("Plain.icc", LcmsProfiles::displayProfile())), KZR_SUCCESS);
        // The previous install left the curved table loaded, so a linear read-back shows that it
        // was replaced.
        QCOMPARE(currentLut(0, &status), linearLut());
    }

    void installRefusesOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("expected");
        QTest::newRow("Lab profile") << LcmsProfiles::labProfile() << true << int(KZR_PROFILE_NOT_VALID);
        QTest::newRow("garbage") << QByteArray(4000, 'g') << true << int(KZR_NOT_VALID_ICC);
        QTest::newRow("truncated") << LcmsProfiles::displayProfile().left(300) << true << int(KZR_NOT_VALID_ICC);
        QByteArray damaged = LcmsProfiles::displayProfile();
        // An ICC file starts with a 128-byte header and a four-byte big-endian tag count, followed
        // by 12 bytes per tag, so ten tags would end the table at 132 + 120 = 252. Reading the
        // last count byte alone is enough below 256 tags. The header, the table and the file size
        // stay intact; just the data the table points to is overwritten.
        const int tagData = 132 + 12 * int(uchar(damaged[131]));
        damaged.replace(tagData, damaged.size() - tagData, QByteArray(damaged.size() - tagData, 'x'));
        QTest::newRow("damaged tags") << damaged << true << int(KZR_NOT_VALID_ICC);
        QTest::newRow("missing") << QByteArray() << false << int(KZR_FILE_OPEN_ERROR);
    }
    void installRefusesOtherFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, exists);
        QFETCH(int, expected);
        // A profile with curves is made active first, so a refused install that touched the root
        // property or the LUT would be noticed.
        QCOMPARE(install(profileFile("Current.icc", LcmsProfiles::displayProfile(curvedLut()))), KZR_SUCCESS);
        const QByteArray before = m_x->rootProperty("_ICC_PROFILE");
        const QString path = exists ? profileFile("Refused.icc", contents) : m_sources.filePath("missing.icc");
        QCOMPARE(install(path), expected);
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), before);
        KZRStatus status = -1;
        QCOMPARE(currentLut(0, &status), curvedLut());
        QVERIFY(!QFile::exists(QDir::homePath() + "/.local/share/icc/Refused.icc"));
    }

    void installArgumentErrors()
    {
        KZRStatus status = -1;
        QuvInstallActivateDisplayProfile(nullptr, 0, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // The profile is a proper one, so the refusal concerns the index; the server must have no
        // sixth display for this to hold.
        QCOMPARE(install(profileFile("Elsewhere.icc", LcmsProfiles::displayProfile()), 5), KZR_OUT_OF_RANGE);
    }

    void profilePathFallsBackToTheServersProfile()
    {
        QCOMPARE(install(profileFile("Ours.icc", LcmsProfiles::displayProfile())), KZR_SUCCESS);
        // Another program sets a profile of its own, kept in a folder of its own.
        QVector<quint16> theirCalibration = linearLut();
        // Changing one entry, 25700 in the linear table, gives a profile that no other test here
        // installs, so a file with the same contents can only be Theirs.icc.
        theirCalibration[100] = 1234;
        const QByteArray theirs = LcmsProfiles::displayProfile(theirCalibration);
        const QString theirFile = QDir::homePath() + "/.local/share/icc/vendor/Theirs.icc";
        QVERIFY(DisplayFixtures::writeFile(theirFile, theirs));
        // The property now changes without the engine taking part. The lookup is expected to find
        // the file with these contents, even in a subfolder, and to mark the answer with the
        // fallback status.
        m_x->setRootProperty("_ICC_PROFILE", theirs);
        KZRStatus status = -1;
        QuvUniStringRef path = QuvDisplayProfileGetPathWithMonitorIndex(0, &status);
        QCOMPARE(status, KZR_STATUS_DEFAULT_PROFILE_FALLBACK);
        QCOMPARE(text(path), theirFile);
        QuvUniStringRelease(path);

        // The property still holds the profile's bytes, but the file that had them is gone, so
        // there is no path to return.
        QFile::remove(theirFile);
        path = QuvDisplayProfileGetPathWithMonitorIndex(0, &status);
        QCOMPARE(status, KZR_ERROR_GETTING_DISPLAY_PROFILE);
        QVERIFY(!path);
    }
};

PALIMOR_TEST_MAIN(TestQuartzelDisplaysX11)
#include "tst_QuartzelDisplaysX11.moc"
