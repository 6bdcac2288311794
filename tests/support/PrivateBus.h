#pragma once

#include <QByteArray>
#include <QProcess>

namespace PalimorTest {

// A D-Bus daemon of the test's own, standing in for the session or the system
// bus; it stops with the object.
class PrivateBus
{
public:
    ~PrivateBus();

    // Starts the daemon and points the environment variable (for example
    // DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS) at it. Call it
    // before the process first connects to that bus. False when no
    // dbus-daemon can be started.
    bool start(const char* addressVariable = "DBUS_SESSION_BUS_ADDRESS");
    void stop();

    QByteArray address() const { return m_address; }

private:
    QProcess m_daemon;
    QByteArray m_address;
};

}
