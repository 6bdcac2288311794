/*
 * Checks how ColordClient reads and sets a display's default profile, with a fake colord standing
 * in for the daemon. The private bus is started once and shared by the tests, while each test gets
 * a fresh FakeColord that knows the device DP-1. Clients reach that bus over separately named
 * connections, so a test can end one "program" and look at the result from another. Results are
 * checked from both ends: the outcome the client returns, and the calls and defaults the fake has
 * recorded.
 */
#include "ColordClient.h"
#include "FakeColord.h"
#include "TestEnvironment.h"

using namespace QuartzelDisplay;
using Outcome = ColordClient::Outcome;

class TestColordClient : public QObject
{
    Q_OBJECT
private:
    // Has to exist before the fake colord and the clients, which connect to its address.
    PrivateBus* m_bus = nullptr;
    FakeColord* m_colord = nullptr;
    const QByteArray m_identity = QByteArray::fromHex("00112233445566778899aabbccddeeff");

    // Give each caller a name of its own: connectToBus() returns the existing connection when the
    // name is already in use, so two "programs" would share one.
    ColordClient client(const QString& connectionName)
    {
        return ColordClient(QDBusConnection::connectToBus(m_bus->address(), connectionName));
    }

private slots:
    void initTestCase()
    {
        m_bus = new PrivateBus;
        if (m_bus->address().isEmpty())
            QSKIP("dbus-daemon could not start a private bus");
    }
    void cleanupTestCase() { delete m_bus; }

    void init()
    {
        m_colord = new FakeColord;
        QVERIFY(m_colord->start(m_bus->address()));
        m_colord->addDevice(QStringLiteral("DP-1"));
    }
    void cleanup()
    {
        delete m_colord;
        m_colord = nullptr;
    }

    // The new default outlasts the program: colord drops a profile of the
    // scope "temp", and the display's default with it, once the connection
    // that created it leaves the bus (the program quits).
    void makesANewProfileTheDefault()
    {
        const QString created = QStringLiteral("/home/u/.local/share/icc/new.icc");
        m_colord->addProfileToDevice(QStringLiteral("DP-1"), QStringLiteral("/old.icc"));
        // The connection's unique bus name, read while it is still open, to recognise its
        // departure later.
        QString program;
        {
            // The client lives in this inner block because a connection closes only when the last
            // QDBusConnection referring to it is gone.
            ColordClient colord = client("new-profile");
            program = QDBusConnection(QStringLiteral("new-profile")).baseService();
            QCOMPARE(colord.makeDefaultProfile("DP-1", created, m_identity), Outcome::Done);
            QCOMPARE(m_colord->defaultProfileOf("DP-1"), created);
            const QStringList calls = m_colord->calls();
            // The profile id is "icc-" and the 16 identity bytes as 32 lower-case hex digits.
            QVERIFY2(calls.contains("CreateProfile icc-00112233445566778899aabbccddeeff normal "),
                     qPrintable(calls.join('\n')));
            QVERIFY(calls.filter("AddProfile hard ").size() == 1);
            QCOMPARE(colord.defaultProfilePath("DP-1"), created);
        }
        QVERIFY(!program.isEmpty());
        QDBusConnection::disconnectFromBus(QStringLiteral("new-profile"));
        // The fake learns of the departure through the bus, some time after the disconnect.
        // Checking the default earlier would prove nothing.
        QTRY_VERIFY(m_colord->departedCallers().contains(program));
        QCOMPARE(m_colord->defaultProfileOf("DP-1"), created);
        QCOMPARE(client("after-quit").defaultProfilePath("DP-1"), created);
    }

    void reusesAProfileColordKnows()
    {
        m_colord->addDevice(QStringLiteral("HDMI-1"));
        m_colord->addProfileToDevice(QStringLiteral("HDMI-1"), QStringLiteral("/shared.icc"));
        ColordClient colord = client("known-profile");
        QCOMPARE(colord.makeDefaultProfile("DP-1", "/shared.icc", m_identity), Outcome::Done);
        // Attaching a profile the device already has is no failure.
        QCOMPARE(colord.makeDefaultProfile("DP-1", "/shared.icc", m_identity), Outcome::Done);
        // The path is already known through HDMI-1, so neither round may create a second profile
        // for it.
        QVERIFY(m_colord->calls().filter("CreateProfile").isEmpty());
        QCOMPARE(m_colord->defaultProfileOf("DP-1"), QStringLiteral("/shared.icc"));
    }

    void unknownDisplayAndEmptyDevice()
    {
        ColordClient colord = client("unknown");
        QCOMPARE(colord.makeDefaultProfile("VGA-9", "/x.icc", m_identity), Outcome::UnknownDevice);
        // Starts as a value neither call should give, so an outcome left unwritten shows up.
        Outcome outcome = Outcome::Failed;
        QCOMPARE(colord.defaultProfilePath("VGA-9", &outcome), QString());
        QCOMPARE(outcome, Outcome::UnknownDevice);
        // The path is empty here too; Done is what tells a known device without a profile from an
        // unknown one.
        QCOMPARE(colord.defaultProfilePath("DP-1", &outcome), QString());
        QCOMPARE(outcome, Outcome::Done);
    }

    void daemonNotRunning()
    {
        delete m_colord;
        // cleanup() deletes the pointer again, so it must be null after the early delete.
        m_colord = nullptr;
        ColordClient colord = client("no-daemon");
        QCOMPARE(colord.makeDefaultProfile("DP-1", "/x.icc", m_identity), Outcome::NotRunning);
        // Looking up a name that was never connected gives a disconnected QDBusConnection, which
        // has to be reported like a missing daemon.
        ColordClient noBus{QDBusConnection(QStringLiteral("never-connected"))};
        QCOMPARE(noBus.makeDefaultProfile("DP-1", "/x.icc", m_identity), Outcome::NotRunning);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestColordClient)
#include "tst_ColordClient.moc"
