/*
 * Stands in for a monitor link by turning reads and writes into text for one observer. Opening,
 * closing, loading and delay calls succeed at once without doing anything, so callers run through
 * their usual sequence. Only read and writeLiteral need an observer, and they fail with a logged
 * error until one is attached.
 */
#include "LoopbackConnection.h"

#include "IMessageObserver.h"
#include "Logger.h"
#include "SourceLocation.h"

LoopbackConnection::LoopbackConnection(DisplayConnection* wrapped) : m_wrapped(wrapped) {}

LoopbackConnection::~LoopbackConnection() = default;

bool LoopbackConnection::open(unsigned short, unsigned short&)
{
    return true;
}

bool LoopbackConnection::close()
{
    return true;
}

bool LoopbackConnection::observerNotSet()
{
    // True means the observer is missing, so callers give up on true.
    if (m_observer)
        return false;
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Loopback does not have an observer."));
    return true;
}

bool LoopbackConnection::read(unsigned char, std::vector<unsigned char>& data, const QString&, bool)
{
    if (observerNotSet())
        return false;
    // The data is left as the caller passed it; only its size is reported.
    m_observer->update(QStringLiteral("<read %1 bytes from display>").arg(data.size()).toStdString());
    return true;
}

bool LoopbackConnection::writeLiteral(const std::vector<unsigned char>& bytes, const QString&, bool)
{
    if (observerNotSet())
        return false;
    // The bytes 0x6E, 0x05, 0x3A become "0x6e 0x5 <cksum>": there is no zero padding, and the last
    // value is not shown.
    QString text;
    // The last byte of a command is its checksum; an empty command shows nothing.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        text += QStringLiteral("0x%1 ").arg(bytes[i], 0, 16);
    if (!bytes.empty())
        text += QStringLiteral("<cksum>");
    m_observer->update(text.toStdString());
    return true;
}

QString LoopbackConnection::libraryPath()
{
    return QString();
}

bool LoopbackConnection::initLib(const std::wstring&)
{
    return true;
}

bool LoopbackConnection::loaded()
{
    return true;
}

bool LoopbackConnection::setCommandDelay(ColorCalibrator::eDelayTime, int)
{
    return true;
}

bool LoopbackConnection::commandDelay(ColorCalibrator::eDelayTime, int& milliseconds)
{
    // No waiting is needed, so the delay reads as zero whatever was set before.
    milliseconds = 0;
    return true;
}

void LoopbackConnection::settleCommand(ColorCalibrator::eDelayTime) {}

bool LoopbackConnection::attach(IMessageObserver* observer)
{
    m_observer = observer;
    return true;
}

bool LoopbackConnection::detach(IMessageObserver*)
{
    // There is only one observer slot, so it is cleared whichever observer is passed.
    m_observer = nullptr;
    return true;
}
