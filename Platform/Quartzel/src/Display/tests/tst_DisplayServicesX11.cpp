/*
 * Runs the display services against a live X server and checks through a second connection,
 * TestXServer, what they leave there. Input goes in as EDID bytes, gamma tables and profile files;
 * results are read back from the services, the root window and the CRTC. The server, the user's
 * profile folder and the record file outlast a single test, so init() drops the records and
 * cleanupTestCase() puts the profile property back. The tests use display index 0, and a fake
 * colord joins in for one of them.
 */
#include "DisplayFixtures.h"
#include "DisplayProfileRecords.h"
#include "DisplayServices.h"
#include "FakeColord.h"
#include "TestEnvironment.h"
#include "TestXServer.h"
#include "UserIccFolder.h"
#include "VideoLut.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>


using namespace QuartzelDisplay;

namespace {

// Fills the three channels, red, green and blue in turn, with ramps that cannot be mistaken for
// each other. Red climbs from 0 to 51000, green falls from 65535 to 40035 and blue creeps from
// 30000 to 31785, so swapped or shifted channels fail the comparison. All values fit in 16 bits.
QVector<quint16> distinctiveLut()
{
    QVector<quint16> lut(VideoLut::EntryCount);
    for (int i = 0; i < 256; ++i) {
        lut[i] = quint16(i * 200);
        lut[256 + i] = quint16(65535 - i * 100);
        lut[512 + i] = quint16(30000 + i * 7);
    }
    return lut;
}

}

class TestDisplayServicesX11 : public QObject
{
    Q_OBJECT
private:
    TestXServer* m_x = nullptr;
    PrivateBus* m_bus = nullptr;
    // The server's profile from before the tests. It is empty if there was none, and writing it
    // back then deletes the property.
    QByteArray m_originalProfile;
    // Profiles to install are written here, outside the user's folder, so an install has to make a
    // real copy.
    QTemporaryDir m_sources;

    QString sourceProfile(const QString& name, const QByteArray& bytes)
    {
        return DisplayFixtures::writeFileIn(m_sources.path(), name, bytes);
    }

private slots:
    void initTestCase()
    {
        m_x = new TestXServer;
        QVERIFY(m_x->isOpen());
        if (!m_x->hasActiveOutput())
            QSKIP("the X server has no active RandR output");
        // Must be read before the first install overwrites it.
        m_originalProfile = m_x->rootProperty("_ICC_PROFILE");
        // colord is looked for on the "system" bus: a private one here.
        m_bus = new PrivateBus;
        // Without a bus the address leads nowhere: the other tests still run, with colord
        // unreachable, and installTellsColord() skips itself.
        const QByteArray address = m_bus->address().isEmpty() ? "unix:path=/nonexistent" : m_bus->address().toLatin1();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    }

    void cleanupTestCase()
    {
        // The server outlives this program, so the test EDID must not stay on it.
        if (m_x && m_x->isOpen()) {
            m_x->setEdid(QByteArray());
            m_x->setRootProperty("_ICC_PROFILE", m_originalProfile);
        }
        delete m_x;
        delete m_bus;
    }

    // A path recorded by an earlier test could otherwise answer for the current profile.
    void init() { QFile::remove(DisplayProfileRecords::filePath()); }

    void listsTheApplicationScreens()
    {
        const DisplayListing listing = DisplayServices::listDisplays();
        QCOMPARE(listing.status, DisplayStatus::Ok);
        QVERIFY(!listing.displays.isEmpty());
        const QList<QScreen*> screens = QGuiApplication::screens();
        // There may be fewer displays than screens, because a screen without an X output is left
        // out.
        QVERIFY(listing.displays.size() <= screens.size());
        for (const DisplayDescription& d : listing.displays) {
            QVERIFY(d.index >= 0 && d.index < screens.size());
            // The index counts the application's screens, not the X outputs, and the names prove
            // that the two line up.
            QCOMPARE(d.deviceName, screens[d.index]->name());
            // The rate is rounded to whole hertz: 59.94 becomes 60.
            QCOMPARE(d.refreshRate, unsigned(qRound(screens[d.index]->refreshRate())));
            QVERIFY(!d.isBuiltInPanelWithBacklight);
        }
        QCOMPARE(listing.displays.first().index, 0);
    }

    void monitorIdentityComesFromTheEdid()
    {
        // The manufacturer and product code are not set here; the expected KQT and 0A31 are the
        // fixture's defaults.
        DisplayFixtures::EdidFields fields;
        fields.monitorName = QStringLiteral("Marendo CX27");
        fields.serialText = QStringLiteral("KQ-0042");
        fields.serialNumber = 42;
        fields.week = 7;
        fields.year = 2022;
        m_x->setEdid(DisplayFixtures::makeEdid(fields));

        const DisplayDescription d = DisplayServices::listDisplays().displays.first();
        QCOMPARE(d.name, QStringLiteral("Marendo CX27"));
        QCOMPARE(d.manufacturerId, QStringLiteral("KQT"));
        QCOMPARE(d.serialNumber, QStringLiteral("KQ-0042"));
        QCOMPARE(d.hardwareId, QStringLiteral("KQT0A31"));

        MakeAndModel mmod;
        QCOMPARE(DisplayServices::makeAndModel(0, mmod), DisplayStatus::Ok);
        // An EDID packs the maker's three letters into 5 bits each, with A as 1. K, Q and T are
        // 11, 17 and 20, which gives 0x2E34.
        QCOMPARE(mmod.manufacturer, quint32((11 << 10) | (17 << 5) | 20));
        QCOMPARE(mmod.model, quint32(0x0A31));
        QCOMPARE(mmod.serialNumber, quint32(42));
        // The week takes the low byte and the year the bits above it: 2022 x 256 + 7 = 517639.
        QCOMPARE(mmod.manufactureDate, quint32(2022 << 8 | 7));

        m_x->setEdid(QByteArray());
        QCOMPARE(DisplayServices::listDisplays().displays.first().name, QString());
        // A display without an EDID is not an error. The status stays Ok and the model becomes 0,
        // so the values left in mmod by the previous call must be overwritten.
        QCOMPARE(DisplayServices::makeAndModel(0, mmod), DisplayStatus::Ok);
        QCOMPARE(mmod.model, quint32(0));
    }

    void videoLutRoundTrip()
    {
        // Kept so that the display gets its own table back at the end, which doubles as a second
        // round trip.
        QVector<quint16> original;
        QCOMPARE(DisplayServices::readVideoLut(0, original), DisplayStatus::Ok);
        QCOMPARE(original.size(), 768);

        const QVector<quint16> lut = distinctiveLut();
        QCOMPARE(DisplayServices::setVideoLut(0, lut), DisplayStatus::Ok);
        QVector<quint16> readBack;
        QCOMPARE(DisplayServices::readVideoLut(0, readBack), DisplayStatus::Ok);
        QCOMPARE(readBack, lut);
        // The red channel is the first third, as the CRTC holds it.
        const QVector<quint16> red = m_x->crtcRed();
        // The server's ramp must have 256 entries for the table to come back unchanged, without
        // resampling.
        QCOMPARE(red.size(), 256);
        QCOMPARE(red, lut.mid(0, 256));

        QCOMPARE(DisplayServices::setVideoLut(0, original), DisplayStatus::Ok);
        QCOMPARE(DisplayServices::readVideoLut(0, readBack), DisplayStatus::Ok);
        QCOMPARE(readBack, original);
    }

    void videoLutRefusals()
    {
        QVector<quint16> lut;
        QCOMPARE(DisplayServices::setVideoLut(0, VideoLut::linear().mid(0, 767)), DisplayStatus::LutTooShort);
        QCOMPARE(DisplayServices::setVideoLut(7, VideoLut::linear()), DisplayStatus::NoSuchDisplay);
        QCOMPARE(DisplayServices::setVideoLut(-1, VideoLut::linear()), DisplayStatus::NoSuchDisplay);
        QCOMPARE(DisplayServices::readVideoLut(7, lut), DisplayStatus::NoSuchDisplay);
        // A refused read must leave the caller's table untouched.
        QVERIFY(lut.isEmpty());
    }

    void installSetsTheRootPropertyAndRecordsThePath()
    {
        // The last argument varies the profile's bytes. The tests that install use different
        // numbers, so a property left by an earlier test cannot pass for a new one.
        const QByteArray profile = DisplayFixtures::makeProfile("mntr", "RGB ", 1);
        QString installed;
        QCOMPARE(DisplayServices::installProfile(0, sourceProfile("Studio.icc", profile), &installed), DisplayStatus::Ok);
        QCOMPARE(installed, UserIccFolder::path() + "/Studio.icc");

        QByteArray type;
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE", &type), profile);
        QCOMPARE(type, QByteArray("CARDINAL"));
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE_IN_X_VERSION", &type), QByteArray("0.4"));
        QCOMPARE(type, QByteArray("STRING"));

        QString current;
        // The recorded path counts because the server still holds the bytes that were installed.
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::Ok);
        QCOMPARE(current, installed);
    }

    void currentProfileFollowsTheServer()
    {
        QString installed;
        const QByteArray ours = DisplayFixtures::makeProfile("mntr", "RGB ", 2);
        QCOMPARE(DisplayServices::installProfile(0, sourceProfile("Ours.icc", ours), &installed), DisplayStatus::Ok);

        // Another program puts its own profile on the display.
        const QByteArray theirs = DisplayFixtures::makeProfile("mntr", "RGB ", 3);
        // The record still names Ours.icc, but its bytes no longer match the server's, so it must
        // not be reported.
        m_x->setRootProperty("_ICC_PROFILE", theirs);
        QString current;
        // The server does announce a profile here; NoProfile means that no file with those bytes
        // was found.
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::NoProfile);

        const QString theirFile = UserIccFolder::path() + "/other-tool/theirs.icc";
        QVERIFY(DisplayFixtures::writeFile(theirFile, theirs));
        // Once a file with the same bytes lies in a subfolder of the user's folder, the search
        // finds it. The separate status says that the path was found by content and not from a
        // record.
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::ProfileFoundByContent);
        QCOMPARE(current, theirFile);

        // The server announces no profile any more (removed by another
        // program, or the X server started anew): ours is not in force.
        QCOMPARE(DisplayServices::installProfile(0, sourceProfile("Ours.icc", ours), &installed), DisplayStatus::Ok);
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::Ok);
        QCOMPARE(current, installed);
        m_x->setRootProperty("_ICC_PROFILE", QByteArray());
        // Both the record and the installed file still exist, yet without the property neither may
        // be reported.
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::NoProfile);
    }

    void installRefusesWhatItCannotInstall()
    {
        const QByteArray before = m_x->rootProperty("_ICC_PROFILE");
        const QString printer = sourceProfile("Printer.icc", DisplayFixtures::makeProfile("prtr", "CMYK"));
        // A proper display profile: it is refused below for its display index alone, and even then
        // must not be copied.
        const QString display = sourceProfile("Other.icc", DisplayFixtures::makeProfile("mntr", "RGB ", 9));
        QCOMPARE(DisplayServices::installProfile(0, printer), DisplayStatus::NotADisplayProfile);
        QCOMPARE(DisplayServices::installProfile(0, m_sources.filePath("missing.icc")), DisplayStatus::FileUnreadable);
        QCOMPARE(DisplayServices::installProfile(4, display), DisplayStatus::NoSuchDisplay);
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), before);
        QVERIFY(!QFile::exists(UserIccFolder::path() + "/Printer.icc"));
        QVERIFY(!QFile::exists(UserIccFolder::path() + "/Other.icc"));
    }

    void installTellsColord()
    {
        if (m_bus->address().isEmpty())
            QSKIP("dbus-daemon could not start a private bus");
        FakeColord colord;
        QVERIFY(colord.start(m_bus->address()));
        const QString outputName = DisplayServices::listDisplays().displays.first().deviceName;
        // The device is registered under the output's name, which is what the service has to look
        // it up by.
        colord.addDevice(outputName);

        QString installed;
        const QByteArray profile = DisplayFixtures::makeProfile("mntr", "RGB ", 4);
        QCOMPARE(DisplayServices::installProfile(0, sourceProfile("ViaColord.icc", profile), &installed), DisplayStatus::Ok);
        QCOMPARE(colord.defaultProfileOf(outputName), installed);
        // The property is set as well when colord takes the profile; clients that read only the
        // root window depend on it.
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), profile);

        // Without our record, colord names the display's profile.
        QFile::remove(DisplayProfileRecords::filePath());
        colord.addProfileToDevice(outputName, m_sources.filePath("Other.icc"));
        // The bytes equal those on the server and those of the installed ViaColord.icc. A search
        // by content would answer ProfileFoundByContent, so Ok together with this path shows that
        // colord was the source.
        DisplayFixtures::writeFile(m_sources.filePath("Other.icc"), profile);
        QString current;
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::Ok);
        QCOMPARE(current, m_sources.filePath("Other.icc"));
    }
};

PALIMOR_TEST_MAIN(TestDisplayServicesX11)
#include "tst_DisplayServicesX11.moc"
