/*
 * Runs the display-sleep assertion of PowerAwareApplication against three fake D-Bus services and
 * compares the calls that reach them. The fakes live on serviceThread, are exported through named
 * connections to two private buses, and write to one shared CallLog, which the test thread empties
 * with take(). A held login1 inhibition is seen through a pipe instead, because its release is a
 * closed descriptor and not a call. The cookies keep counting from one test function to the next,
 * so the expected numbers depend on the order in which the functions run.
 */
#include "FileUtilities.h"
#include "PowerAwareApplication.h"
#include "PrivateBus.h"
#include "StartUp.h"
#include "TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QThread>

#include <poll.h>
#include <unistd.h>

namespace {

// Calls reaching the fake services, in order; the services answer on their own thread.
class CallLog
{
public:
    // Called on the service thread while the test thread may be in take(), so both hold the mutex.
    void add(const QString& call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << call;
    }
    // Hands over the log and leaves it empty, so each comparison sees only the calls made since
    // the previous take().
    QStringList take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_calls, QStringList());
    }

private:
    QMutex m_mutex;
    QStringList m_calls;
};

// Reads the whole file again on each call. A file that can't be opened gives an empty string, so
// the contains() check in the caller is what fails.
QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(CallLog& log) : m_log(log) {}
public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        // Logs the cookie before it is counted up: the first call logs and returns 41, the second
        // 42.
        m_log.add(QString("ScreenSaver.Inhibit %1 %2 -> %3").arg(application, reason).arg(m_nextCookie));
        return m_nextCookie++;
    }
    void UnInhibit(uint cookie) { m_log.add(QString("ScreenSaver.UnInhibit %1").arg(cookie)); }

private:
    CallLog& m_log;
    // Differs from the first cookie of FakeGnomeSession, so a cookie handed back to the wrong
    // service would show in the log.
    uint m_nextCookie = 41;
};

class FakeGnomeSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    explicit FakeGnomeSession(CallLog& log) : m_log(log) {}
public slots:
    uint Inhibit(const QString& application, uint window, const QString& reason, uint flags)
    {
        m_log.add(QString("Gnome.Inhibit %1 %2 %3 %4 -> %5").arg(application).arg(window).arg(reason).arg(flags).arg(m_nextCookie));
        return m_nextCookie++;
    }
    void Uninhibit(uint cookie) { m_log.add(QString("Gnome.Uninhibit %1").arg(cookie)); }

private:
    CallLog& m_log;
    uint m_nextCookie = 7;
};

// Hands out the write end of a pipe per inhibition; the inhibition lasts while it is open.
class FakeLogin1 : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeLogin1(CallLog& log) : m_log(log) {}
    ~FakeLogin1() override
    {
        // Read ends stay in the list until here, also those whose inhibition has ended;
        // openInhibitions() tells the two apart.
        for (int fd : qAsConst(m_readEnds))
            ::close(fd);
    }
    // Inhibitions whose descriptor the client still holds.
    int openInhibitions()
    {
        // Runs on the test thread while Inhibit() may append on the service thread. It is no slot,
        // so ExportAllSlots leaves it off the bus.
        QMutexLocker lock(&m_mutex);
        int open = 0;
        for (int fd : qAsConst(m_readEnds)) {
            pollfd check{fd, POLLIN, 0};
            // Nothing is ever written to the pipe, so a zero-timeout poll returns 0 as long as a
            // write end is open somewhere. Once the last one is closed, poll reports POLLHUP,
            // although only POLLIN was asked for, and returns 1.
            if (::poll(&check, 1, 0) == 0)
                ++open;
        }
        return open;
    }
public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        m_log.add(QString("login1.Inhibit %1 %2 %3 %4").arg(what, who, why, mode));
        int ends[2];
        if (::pipe(ends) != 0)
            return QDBusUnixFileDescriptor();
        // QDBusUnixFileDescriptor keeps a duplicate, so the original is closed at once. Left open,
        // it would keep the pipe alive after the client let go, and the count would never fall.
        QDBusUnixFileDescriptor lock(ends[1]);
        ::close(ends[1]);
        QMutexLocker locker(&m_mutex);
        m_readEnds << ends[0];
        return lock;
    }

private:
    CallLog& m_log;
    QMutex m_mutex;
    QList<int> m_readEnds;
};

// The log is declared before the fakes because they take a reference to it; members are destroyed
// in reverse, so it also outlives them.
class TestDisplaySleep : public QObject
{
    Q_OBJECT

    PalimorTest::PrivateBus sessionBus;
    PalimorTest::PrivateBus systemBus;
    QThread serviceThread;
    CallLog calls;
    FakeScreenSaver screenSaver{calls};
    FakeGnomeSession gnomeSession{calls};
    FakeLogin1 login1{calls};
    // Stays false when initTestCase() skips or fails, which keeps cleanupTestCase() away from the
    // application.
    bool busesReady = false;

    // Looks the connection up by name, so it is usable only after connectToBus() has run with the
    // same name.
    static QDBusConnection sessionServices() { return QDBusConnection(QStringLiteral("fake-session-services")); }
    static QDBusConnection systemServices() { return QDBusConnection(QStringLiteral("fake-system-services")); }

    bool registerServiceObjects()
    {
        return sessionServices().registerObject("/org/freedesktop/ScreenSaver", &screenSaver, QDBusConnection::ExportAllSlots)
            && sessionServices().registerObject("/org/gnome/SessionManager", &gnomeSession, QDBusConnection::ExportAllSlots)
            && systemServices().registerObject("/org/freedesktop/login1", &login1, QDBusConnection::ExportAllSlots);
    }

    // Also called while the ScreenSaver name is still registered, so a name the connection already
    // owns has to count as success.
    static bool offerAllServices()
    {
        return sessionServices().registerService("org.freedesktop.ScreenSaver")
            && sessionServices().registerService("org.gnome.SessionManager")
            && systemServices().registerService("org.freedesktop.login1");
    }

private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        // A skip here skips all test functions, but cleanupTestCase() still runs.
        if (!sessionBus.start("DBUS_SESSION_BUS_ADDRESS") || !systemBus.start("DBUS_SYSTEM_BUS_ADDRESS"))
            QSKIP("no dbus-daemon for private buses");
        // The services answer on their own thread, as separate programs would.
        for (QObject* service : {static_cast<QObject*>(&screenSaver), static_cast<QObject*>(&gnomeSession), static_cast<QObject*>(&login1)})
            service->moveToThread(&serviceThread);
        serviceThread.start();
        QDBusConnection::connectToBus(QString::fromUtf8(sessionBus.address()), "fake-session-services");
        QDBusConnection::connectToBus(QString::fromUtf8(systemBus.address()), "fake-system-services");
        QVERIFY(registerServiceObjects());
        QVERIFY(offerAllServices());
        busesReady = true;
    }

    void cleanupTestCase()
    {
        // Gives back what a failed test left held, while the service thread still runs and can
        // answer.
        if (busesReady)
            PowerAwareApplication::instance()->allowDisplaySleep();
        serviceThread.quit();
        // The fakes are members of this object, so their thread has to be finished before they are
        // destroyed.
        serviceThread.wait();
    }

    void everyServiceHoldsTheAssertion()
    {
        PowerAwareApplication* app = PowerAwareApplication::instance();
        app->preventDisplaySleep();
        // 41 and 7 are the first cookies of the fakes, so this function has to run before any
        // other that takes the assertion. The login1 line carries no cookie, since that service
        // returns a descriptor.
        QCOMPARE(calls.take(), QStringList({"ScreenSaver.Inhibit Tintora NoDisplaySleepAssertion -> 41",
                                            "Gnome.Inhibit Tintora 0 NoDisplaySleepAssertion 8 -> 7",
                                            "login1.Inhibit idle Tintora NoDisplaySleepAssertion block"}));
        QCOMPARE(login1.openInhibitions(), 1);
        QVERIFY(mainLogText().contains("NoDisplaySleepAssertion held by org.freedesktop.ScreenSaver, "
                                       "org.gnome.SessionManager, org.freedesktop.login1\n"));

        // Taken once, however often it is asked for.
        app->preventDisplaySleep();
        QCOMPARE(calls.take(), QStringList());
        QCOMPARE(login1.openInhibitions(), 1);

        app->allowDisplaySleep();
        QCOMPARE(calls.take(), QStringList({"ScreenSaver.UnInhibit 41", "Gnome.Uninhibit 7"}));
        // There is no login1 release call to compare. The client closes its descriptor, and the
        // hang-up may show a little later, hence the retry.
        QTRY_COMPARE(login1.openInhibitions(), 0);
        QVERIFY(mainLogText().contains("NoDisplaySleepAssertion released\n"));

        // Releasing again is harmless.
        app->allowDisplaySleep();
        QCOMPARE(calls.take(), QStringList());
    }

    // What succeeds is held and released; what is missing is named in the log.
    void onlyTheScreenSaverAnswers()
    {
        // Only the names leave the bus; the objects stay registered, so offerAllServices() alone
        // brings the services back.
        QVERIFY(sessionServices().unregisterService("org.gnome.SessionManager"));
        QVERIFY(systemServices().unregisterService("org.freedesktop.login1"));
        PowerAwareApplication* app = PowerAwareApplication::instance();
        app->preventDisplaySleep();
        // The previous function used cookie 41, so the second inhibition gets 42.
        QCOMPARE(calls.take(), QStringList({"ScreenSaver.Inhibit Tintora NoDisplaySleepAssertion -> 42"}));
        QVERIFY2(mainLogText().contains("NoDisplaySleepAssertion held by org.freedesktop.ScreenSaver (not taken: "
                                        "org.gnome.SessionManager: org.freedesktop.DBus.Error.ServiceUnknown, "
                                        "org.freedesktop.login1: org.freedesktop.DBus.Error.ServiceUnknown)"),
                 qPrintable(mainLogText()));

        // The missing services are asked again next time; the held one is not.
        QVERIFY(offerAllServices());
        app->preventDisplaySleep();
        // ScreenSaver is absent because cookie 42 is still held. Gnome hands out 8, as its failed
        // attempt never reached the fake and used up no cookie.
        QCOMPARE(calls.take(), QStringList({"Gnome.Inhibit Tintora 0 NoDisplaySleepAssertion 8 -> 8",
                                            "login1.Inhibit idle Tintora NoDisplaySleepAssertion block"}));
        app->allowDisplaySleep();
        QCOMPARE(calls.take(), QStringList({"ScreenSaver.UnInhibit 42", "Gnome.Uninhibit 8"}));
        QTRY_COMPARE(login1.openInhibitions(), 0);
    }
};

PALIMOR_TEST_MAIN_IMPL(PowerAwareApplication, TestDisplaySleep)
#include "tst_DisplaySleep.moc"
