/*
 * Supplies default behaviour for a monitor transport, so a concrete connection overrides what its
 * hardware can do. Some defaults log an error and fail, others just return a fixed answer. The
 * working part is the delay table: setCommandDelay() stores a wait for one kind of command, and
 * settleCommand() looks it up and passes it to settle(), which does the waiting.
 */
#include "DisplayConnection.h"

#include "CalibrationClock.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QDebug>

namespace displayconnection {

// Holds the same four numbers as the initialiser of m_delays in the class; change both together,
// or a restored default will differ from the starting value.
const int DefaultDelays[4] = {100, 250, 1000, 4000};

bool knownKind(ColorCalibrator::eDelayTime kind)
{
    // The cast folds two checks into one: -1 becomes a huge unsigned number and fails the test, so
    // an accepted kind is an index from 0 to 3.
    return unsigned(kind) <= 3u;
}

bool notYetImplemented(const QString& location)
{
    Logger::getInstance()->error(location, QStringLiteral("Not Yet Implemented."));
    return false;
}

}

DisplayConnection::DisplayConnection() = default;

DisplayConnection::~DisplayConnection() = default;

bool DisplayConnection::scan(std::vector<unsigned short>&)
{
    return displayconnection::notYetImplemented(CAL_LOCATION);
}

bool DisplayConnection::open(const QString&)
{
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("open(serialNumber) Not Yet Implemented."));
    return false;
}

bool DisplayConnection::isOpen()
{
    return displayconnection::notYetImplemented(CAL_LOCATION);
}

void DisplayConnection::inhibitClose(bool) {}

void DisplayConnection::closeInhibited() {}

bool DisplayConnection::reset()
{
    return displayconnection::notYetImplemented(CAL_LOCATION);
}

bool DisplayConnection::isReadyToTransmit(unsigned long&)
{
    return displayconnection::notYetImplemented(CAL_LOCATION);
}

bool DisplayConnection::writeLiteralWithDelay(const std::vector<unsigned char>&, const QString&, int, bool)
{
    return true;
}

bool DisplayConnection::shutDown()
{
    return true;
}

void DisplayConnection::setRetryCount(unsigned long count)
{
    m_retryCount = count;
}

unsigned long DisplayConnection::retryCount()
{
    return m_retryCount;
}

void DisplayConnection::settle(unsigned int milliseconds)
{
    qDebug().noquote() << QStringLiteral("Sleeping for %1 msec...").arg(milliseconds);
    CalibrationClock::sleep(int(milliseconds));
    qDebug().noquote() << QStringLiteral("proceeding.");
}

bool DisplayConnection::setCommandDelay(ColorCalibrator::eDelayTime kind, int milliseconds)
{
    if (!displayconnection::knownKind(kind)) {
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("Setting delay %1 is not currently supported.").arg(int(kind)));
        return false;
    }
    // A negative time restores the default: kind 2 with -1 stores 1000 again. Zero is kept as zero
    // and does not restore anything.
    m_delays[kind] = milliseconds >= 0 ? milliseconds : displayconnection::DefaultDelays[kind];
    return true;
}

bool DisplayConnection::commandDelay(ColorCalibrator::eDelayTime kind, int& milliseconds)
{
    // An unknown kind leaves the caller's variable as it was, so the result has to be checked
    // before the value is used.
    if (!displayconnection::knownKind(kind)) {
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("Reading delay %1 is not currently supported.").arg(int(kind)));
        return false;
    }
    milliseconds = m_delays[kind];
    return true;
}

void DisplayConnection::settleCommand(ColorCalibrator::eDelayTime kind)
{
    if (!displayconnection::knownKind(kind)) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unknown delay %1.").arg(int(kind)));
        return;
    }
    // The cast to unsigned loses nothing, because setCommandDelay() never stores a negative time.
    // settle() is virtual, so a transport that overrides it changes this wait too.
    settle(unsigned(m_delays[kind]));
}

void DisplayConnection::setSleepTime(int) {}

bool DisplayConnection::setClockSpeedI2C(int)
{
    return false;
}

bool DisplayConnection::setLatencyTimer(int)
{
    return false;
}

DisplayConnection* DisplayConnection::factory(const QString& identifier)
{
    // Upper-casing lets an identifier match in any letter case, as long as the manufacturer
    // constants are themselves upper case.
    const QString upper = identifier.toUpper();
    const bool known = upper.contains(EDID_MANUFACTURER_ID_MARSK) || upper.contains(EDID_MANUFACTURER_ID_HARNBY)
                       || upper.contains(EDID_MANUFACTURER_ID_YELVAN) || upper.contains(EDID_MANUFACTURER_ID_MARENDO);
    if (!known)
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unknown display manufacturer '%1'.").arg(identifier));
    // Known and unknown makers both end in null; they differ only in the logged error, so a caller
    // cannot tell them apart by the result.
    return nullptr;
}

QString DisplayConnection::hex2arg(unsigned int value)
{
    return Logger::hex2arg(value);
}
