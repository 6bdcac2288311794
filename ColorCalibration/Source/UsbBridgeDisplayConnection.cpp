/*
 * Loads a bridge library on first use and wraps each transfer in the same checks and logging.
 * Reads and writes first pass loaded() and connectionNotOpen(), then call the derived class's
 * bridge function, and end in finishTransfer, which asks i2cError for the reason of a failure. The
 * derived class sets and clears m_handle, on which the open checks rely.
 */
#include "UsbBridgeDisplayConnection.h"

#include "CalibrationClock.h"
#include "DynamicLibrary.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "Util.h"

UsbBridgeDisplayConnection::UsbBridgeDisplayConnection(const QString& libraryFile, const QString& bridgeName,
                                                       const QString& loadFailure)
    : m_libraryFile(libraryFile), m_bridgeName(bridgeName), m_loadFailure(loadFailure)
{
    // The library is not loaded here: a virtual call from this constructor could not reach the
    // derived class's initLib.
    setCommandDelay(ColorCalibrator::Short, 800);
    setCommandDelay(ColorCalibrator::Medium, 800);
}

QString UsbBridgeDisplayConnection::libraryPath()
{
    return Util::appPath() + m_libraryFile;
}

bool UsbBridgeDisplayConnection::loaded()
{
    if (m_library && m_resolved)
        return true;
    // m_library must be set before initLib runs, since initLib resolves its functions through it.
    // The path is rebuilt on each attempt, so a changed application path counts until a load
    // succeeds.
    m_library = DynamicLibrary::getInstance(libraryPath());
    m_resolved = m_library && initLib(m_library->path().toStdWString());
    if (m_resolved)
        return true;
    Logger::getInstance()->error(CAL_LOCATION, m_loadFailure);
    // Nothing unresolved is ever called: the next use tries the library again.
    m_library = nullptr;
    return false;
}

bool UsbBridgeDisplayConnection::isOpen()
{
    return m_handle != 0;
}

// Unlike isOpen(), this logs an error, and true means the transfer must not go ahead.
bool UsbBridgeDisplayConnection::connectionNotOpen()
{
    if (m_handle != 0)
        return false;
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Connection not open."));
    return true;
}

QString UsbBridgeDisplayConnection::transferText(const QString& function, unsigned char address,
                                                 const QString& description) const
{
    // The single arg call replaces all four markers in one pass, so a "%1" inside a description
    // stays as text.
    return QStringLiteral("%1 %2(%3) - %4").arg(m_bridgeName, function, hex2arg(address), description);
}

bool UsbBridgeDisplayConnection::readyToSend(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty()) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Command is empty."));
        return false;
    }
    return loaded() && !connectionNotOpen();
}

void UsbBridgeDisplayConnection::logBytes(const QString& text, const std::vector<unsigned char>& bytes)
{
    Logger* logger = Logger::getInstance();
    logger->message(text + QStringLiteral(": %1 bytes.").arg(bytes.size()));
    logger->message(Logger::LOG_CONNECTION, text, bytes);
}

bool UsbBridgeDisplayConnection::finishTransfer(int result, const QString& text)
{
    if (result != 0)
        return true;
    Logger::getInstance()->error(CAL_LOCATION,
                                 QStringLiteral("%1 failed, err = %2.").arg(text, QString::fromStdString(i2cError())));
    return false;
}

void UsbBridgeDisplayConnection::waitWholeSeconds(int milliseconds)
{
    // Integer division drops the remainder: 2500 waits 2000.
    if (milliseconds >= 1000)
        CalibrationClock::sleep((milliseconds / 1000) * 1000);
}

bool UsbBridgeDisplayConnection::read(unsigned char address, std::vector<unsigned char>& data,
                                      const QString& description, bool verbose)
{
    if (!loaded() || connectionNotOpen())
        return false;
    const QString text = transferText(QStringLiteral("_fnReadI2C"), address, description);
    const int result = readFromBridge(address, data);
    // The buffer is logged before the result is judged, so after a failed read it may still show
    // the caller's own bytes.
    if (verbose)
        logBytes(text, data);
    return finishTransfer(result, text);
}

std::string UsbBridgeDisplayConnection::i2cError()
{
    if (!loaded())
        return "I2C_LIB_NOT_LOADED";
    if (connectionNotOpen())
        return "I2C_CONNECTION_NOT_OPEN";
    return senseError();
}
