/*
 * Checks that asking for and releasing the display-sleep assertion with no reachable D-Bus leaves
 * exactly one line in the log.
 */
#include "FileUtilities.h"
#include "PowerAwareApplication.h"
#include "StartUp.h"
#include "TestEnvironment.h"

class TestDisplaySleepNoBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        // Neither bus exists, as on a machine without a desktop session.
        const QByteArray nowhere = "unix:path=" + QFile::encodeName(PalimorTest::homeDir()) + "/no-bus";
        // Set before the test function first touches the application, as the addresses are read
        // when a connection is made.
        qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere);
    }

    void failsQuietlyWithOneLogLine()
    {
        PowerAwareApplication* app = PowerAwareApplication::instance();
        // A release with nothing held must log nothing, both here and after the failed attempt.
        app->allowDisplaySleep();
        app->preventDisplaySleep();
        app->allowDisplaySleep();
        QFile log(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // Splitting "line\n" at the newline gives the line and an empty rest, so two parts mean
        // one logged line.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith("INFO  NoDisplaySleepAssertion not taken: no D-Bus session bus, no D-Bus system bus"),
                 lines[0].constData());
        QCOMPARE(lines[1], QByteArray());
    }
};

PALIMOR_TEST_MAIN_IMPL(PowerAwareApplication, TestDisplaySleepNoBus)
#include "tst_DisplaySleepNoBus.moc"
