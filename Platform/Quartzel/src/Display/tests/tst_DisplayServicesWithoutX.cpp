/*
 * Calls the display services with no usable X server and checks the status, the output arguments
 * and the user's profile folder. The environment variables steer each case: DISPLAY is missing or
 * points nowhere, or the session is declared to be Wayland. They belong to the whole process, so
 * init() clears the session variables before each test and the tests set DISPLAY themselves. Bad
 * arguments have to be reported ahead of the missing display.
 */
#include "DisplayFixtures.h"
#include "DisplayServices.h"
#include "TestEnvironment.h"
#include "UserIccFolder.h"
#include "VideoLut.h"

#include <QDir>
#include <QTemporaryDir>

using namespace QuartzelDisplay;

// Without an X server (offscreen, a console, Wayland) every service answers
// with a status and changes nothing.
class TestDisplayServicesWithoutX : public QObject
{
    Q_OBJECT
private slots:
    // An address nobody listens on keeps the tests away from the machine's real system bus.
    void initTestCase() { qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent"); }

    // Variables inherited from a Wayland desktop, or left by waylandSessionHasNoVideoLut(), would
    // turn the expected NoDisplay into UnsupportedSession.
    void init()
    {
        qunsetenv("XDG_SESSION_TYPE");
        qunsetenv("WAYLAND_DISPLAY");
    }

    void everyServiceAnswersNoDisplay_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::newRow("no DISPLAY") << QByteArray();
        QTest::newRow("no server behind DISPLAY") << QByteArray(":987");
    }
    void everyServiceAnswersNoDisplay()
    {
        QFETCH(QByteArray, display);
        // The empty row means the variable is absent, not set to an empty string.
        if (display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);

        const DisplayListing listing = DisplayServices::listDisplays();
        QCOMPARE(listing.status, DisplayStatus::NoDisplay);
        QVERIFY(listing.displays.isEmpty());

        QVector<quint16> lut;
        QCOMPARE(DisplayServices::setVideoLut(0, VideoLut::linear()), DisplayStatus::NoDisplay);
        QCOMPARE(DisplayServices::readVideoLut(0, lut), DisplayStatus::NoDisplay);
        QVERIFY(lut.isEmpty());
        MakeAndModel mmod;
        QCOMPARE(DisplayServices::makeAndModel(0, mmod), DisplayStatus::NoDisplay);
        QString path;
        QCOMPARE(DisplayServices::currentProfilePath(0, path), DisplayStatus::NoDisplay);
        QVERIFY(path.isEmpty());

        QTemporaryDir source;
        // A valid display profile, so that the missing display is the one reason left to refuse
        // it.
        QVERIFY(DisplayFixtures::writeFile(source.filePath("a.icc"), DisplayFixtures::makeProfile("mntr", "RGB ")));
        QCOMPARE(DisplayServices::installProfile(0, source.filePath("a.icc")), DisplayStatus::NoDisplay);
        // The display has to be looked up before the copy is made, or a refused install would
        // leave a file behind.
        QVERIFY(QDir(UserIccFolder::path()).entryList(QDir::Files).isEmpty());
    }

    void argumentsAreCheckedFirst()
    {
        qunsetenv("DISPLAY");
        // A table needs 3 x 256 = 768 entries; 767 is one short. DISPLAY is unset as well, so the
        // status also shows which check comes first.
        QCOMPARE(DisplayServices::setVideoLut(0, QVector<quint16>(767, 0)), DisplayStatus::LutTooShort);
        QCOMPARE(DisplayServices::installProfile(0, "/nonexistent/a.icc"), DisplayStatus::FileUnreadable);
        QTemporaryDir source;
        // Readable and a profile, but of the scanner class, so it passes the file check and fails
        // the next one.
        QVERIFY(DisplayFixtures::writeFile(source.filePath("p.icc"), DisplayFixtures::makeProfile("scnr", "RGB ")));
        QCOMPARE(DisplayServices::installProfile(0, source.filePath("p.icc")), DisplayStatus::NotADisplayProfile);
    }

    void waylandSessionHasNoVideoLut()
    {
        qunsetenv("DISPLAY");
        // DISPLAY is unset here as in the NoDisplay cases; the session variables alone make the
        // status UnsupportedSession.
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        QVector<quint16> lut;
        QCOMPARE(DisplayServices::setVideoLut(0, VideoLut::linear()), DisplayStatus::UnsupportedSession);
        QCOMPARE(DisplayServices::readVideoLut(0, lut), DisplayStatus::UnsupportedSession);
        MakeAndModel mmod;
        QCOMPARE(DisplayServices::makeAndModel(0, mmod), DisplayStatus::UnsupportedSession);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestDisplayServicesWithoutX)
#include "tst_DisplayServicesWithoutX.moc"
