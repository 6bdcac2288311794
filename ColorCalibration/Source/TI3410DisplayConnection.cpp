/*
 * Carries I2C commands to a monitor through functions resolved from a bridge library, holding one
 * device handle at a time. Both write methods go through transfer, wait, and only then let the
 * base class's finishTransfer judge the result. The base class's read comes back here through
 * readFromBridge, and its failure line through senseError. A write needs an earlier successful
 * open, while scan opens and closes devices by itself.
 */
#include "TI3410DisplayConnection.h"

#include "CalibrationClock.h"
#include "DynamicLibrary.h"
#include "Logger.h"
#include "SourceLocation.h"

namespace ti3410connection {

const QString TIUSB3410_LIBRARY = QStringLiteral("/../Frameworks/libTUSB3x10_I2C_API.so");

}

TI3410DisplayConnection::TI3410DisplayConnection()
    : UsbBridgeDisplayConnection(ti3410connection::TIUSB3410_LIBRARY, QStringLiteral("TI3410"),
                                 QStringLiteral("Could not initialize Tarnel display connection."))
{
}

TI3410DisplayConnection::~TI3410DisplayConnection()
{
    // The close belongs here because a base class destructor could no longer reach this override.
    // With no device open it returns at once.
    close();
}

bool TI3410DisplayConnection::initLib(const std::wstring&)
{
    if (!m_library) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Internal error: NULL Tarnel."));
        return false;
    }
    // loaded() sets m_library before calling this. The chain stops at the first function that does
    // not resolve, and loaded() then drops the library.
    return m_library->loadFunction(QStringLiteral("AvailableDevices"), m_availableDevices)
           && m_library->loadFunction(QStringLiteral("OpenDevice"), m_openDevice)
           && m_library->loadFunction(QStringLiteral("CloseDevice"), m_closeDevice)
           && m_library->loadFunction(QStringLiteral("ReadI2C"), m_readI2C)
           && m_library->loadFunction(QStringLiteral("WriteI2C"), m_writeI2C);
}

bool TI3410DisplayConnection::open(unsigned short index, unsigned short& openedIndex)
{
    openedIndex = NOT_AN_INDEX;
    if (!loaded())
        return false;
    Logger* logger = Logger::getInstance();
    // Opening over a held handle would lose the value that close() must pass to the bridge.
    if (m_handle != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("Monitor at index %1 is already open.").arg(index));
        return false;
    }
    if ((unsigned int)m_availableDevices() < (unsigned int)index)
        return false;
    m_handle = m_openDevice(int(index));
    if (m_handle != 0) {
        openedIndex = index;
        return true;
    }
    logger->error(CAL_LOCATION, QStringLiteral("_fnOpen(%1) failed.").arg(index));
    return false;
}

bool TI3410DisplayConnection::close()
{
    if (m_handle == 0)
        return false;
    Logger* logger = Logger::getInstance();
    const bool closed = m_closeDevice(m_handle) != 0;
    if (!closed)
        logger->error(CAL_LOCATION, QStringLiteral("_fnClose() failed."));
    logger->message(QStringLiteral("Connection closed."));
    // The handle is dropped even when the bridge reports a failed close, so a later open() is not
    // refused as already open.
    m_handle = 0;
    return closed;
}

// Probes by opening and closing each index in turn, appending those that open to the caller's
// vector. While a connection is already open, open() refuses each index and that connection is
// left as it is.
bool TI3410DisplayConnection::scan(std::vector<unsigned short>& indexes)
{
    if (!loaded())
        return false;
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Scanning indexes 0..9."));
    for (unsigned short index = 0; index < 10; ++index) {
        unsigned short opened = NOT_AN_INDEX;
        if (!open(index, opened))
            continue;
        indexes.push_back(opened);
        close();
        logger->message(QStringLiteral("Found monitor at index %1.").arg(opened));
    }
    return !indexes.empty();
}

int TI3410DisplayConnection::transfer(const std::vector<unsigned char>& bytes, const QString& description, bool verbose,
                                      QString& text, bool& sent)
{
    sent = false;
    if (!readyToSend(bytes))
        return 0;
    // readyToSend has ruled out an empty command, so front() is valid. For {0x6E, 0x51, 0x82} the
    // address is 0x6E and the payload the last two bytes.
    const unsigned char address = bytes.front();
    std::vector<unsigned char> payload(bytes.begin() + 1, bytes.end());
    text = transferText(QStringLiteral("_fnWriteI2C"), address, description);
    if (verbose)
        logBytes(text, payload);
    // A zero result alone is ambiguous: with sent false the checks stopped the command and have
    // logged why, with sent true the bridge itself reported failure.
    sent = true;
    return m_writeI2C(address, payload.data(), (unsigned short)payload.size());
}

bool TI3410DisplayConnection::writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool verbose)
{
    QString text;
    bool sent = false;
    const int result = transfer(bytes, description, verbose, text, sent);
    if (!sent)
        return false;
    // The wait comes before the result is judged, so a failed write takes the full second too.
    CalibrationClock::sleep(1000);
    return finishTransfer(result, text);
}

bool TI3410DisplayConnection::writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description,
                                                    int delay, bool verbose)
{
    Logger::getInstance()->message(QStringLiteral("TI3410DisplayConnection::writeLiteralWithDelay"));
    QString text;
    bool sent = false;
    const int result = transfer(bytes, description, verbose, text, sent);
    if (!sent)
        return false;
    waitWholeSeconds(delay);
    Logger::getInstance()->message(QStringLiteral("%1 TI3410DisplayConnection::writeLiteralWithDelay status").arg(result));
    return finishTransfer(result, text);
}

int TI3410DisplayConnection::readFromBridge(unsigned char address, std::vector<unsigned char>& data)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("TI3410DisplayConnection::read reply"));
    // The buffer's size is the number of bytes requested, so the caller sizes it beforehand. The
    // length travels in one byte: keep it at 255 or less.
    const int result = m_readI2C(address, data.data(), (unsigned char)(data.size() & 0xFF));
    logger->message(QStringLiteral("TI3410DisplayConnection::read reply returned status: %1").arg(result));
    return result;
}

// Turns the stored sense record into an error name. With byte 2 at 0x0E and byte 12 at 0, byte 13
// picks the name: 3 gives I2C_SEND_WRITE_DATA_NO_ACK. A record of zeros, as it is until
// setSenseRecord is called, means no response; other contents are logged in full as unrecognized.
std::string TI3410DisplayConnection::senseError()
{
    Logger* logger = Logger::getInstance();
    if (m_sense[2] == 0x0E && m_sense[12] == 0) {
        switch (m_sense[13]) {
        case 1: return "I2C_SEND_DEVICE_ADDRESS_FOR_READ_NO_ACK";
        case 2: return "I2C_SEND_DEVICE_ADDRESS_FOR_WRITE_NO_ACK";
        case 3: return "I2C_SEND_WRITE_DATA_NO_ACK";
        case 4: return "I2C_SEND_WRITE_DATA_SCL_WAIT_TIMEOUT";
        case 5: return "I2C_SEND_READ_DATA_SCL_WAIT_TIMEOUT";
        default:
            logger->error(CAL_LOCATION, QStringLiteral("Unknown I2C error = %1.").arg(m_sense[13]));
            return "I2C_OTHER_SENSE_KEY_ERROR";
        }
    }
    bool empty = true;
    for (unsigned char byte : m_sense)
        empty = empty && byte == 0;
    if (empty) {
        logger->error(CAL_LOCATION, QStringLiteral("Unrecognized sense data, error = %1.").arg(QStringLiteral("I2C_NO_RESPONSE_ERROR")));
        return "I2C_NO_RESPONSE_ERROR";
    }
    logger->message(QStringLiteral("Unrecognized sense data, error = %1.").arg(QStringLiteral("I2C_ERROR_DATA_UNRECOGNIZED")),
                    std::vector<unsigned char>(m_sense.begin(), m_sense.end()));
    return "I2C_ERROR_DATA_UNRECOGNIZED";
}
