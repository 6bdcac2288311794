#include "PrivateBus.h"

namespace PalimorTest {

PrivateBus::~PrivateBus()
{
    stop();
}

bool PrivateBus::start(const char* addressVariable)
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
        return false;
    m_address = m_daemon.readLine().trimmed();
    qputenv(addressVariable, m_address);
    return !m_address.isEmpty();
}

void PrivateBus::stop()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

}
