#include "TI3410DisplayConnection.h"

#include "CalibrationClock.h"
#include "DynamicLibrary.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "Util.h"

namespace ti3410connection {

const QString TIUSB3410_LIBRARY = QStringLiteral("/../Frameworks/libTUSB3x10_I2C_API.so");

}

TI3410DisplayConnection::TI3410DisplayConnection()
{
    setCommandDelay(ColorCalibrator::Short, 800);
    setCommandDelay(ColorCalibrator::Medium, 800);
}

TI3410DisplayConnection::~TI3410DisplayConnection()
{
    close();
}

QString TI3410DisplayConnection::libraryPath()
{
    return Util::appPath() + ti3410connection::TIUSB3410_LIBRARY;
}

bool TI3410DisplayConnection::loaded()
{
    if (m_library)
        return true;
    m_library = DynamicLibrary::getInstance(libraryPath());
    if (m_library && initLib(m_library->path().toStdWString()))
        return true;
    // Nothing unresolved is ever called: the next use tries the library again.
    m_library = nullptr;
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Could not initialize Tarnel display connection."));
    return false;
}

bool TI3410DisplayConnection::initLib(const std::wstring&)
{
    if (!m_library) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Internal error: NULL Tarnel."));
        return false;
    }
    return m_library->loadFunction(QStringLiteral("AvailableDevices"), m_availableDevices)
           && m_library->loadFunction(QStringLiteral("OpenDevice"), m_openDevice)
           && m_library->loadFunction(QStringLiteral("CloseDevice"), m_closeDevice)
           && m_library->loadFunction(QStringLiteral("ReadI2C"), m_readI2C)
           && m_library->loadFunction(QStringLiteral("WriteI2C"), m_writeI2C);
}

bool TI3410DisplayConnection::connectionNotOpen()
{
    if (m_handle != 0)
        return false;
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Connection not open."));
    return true;
}

bool TI3410DisplayConnection::isOpen()
{
    return m_handle != 0;
}

bool TI3410DisplayConnection::open(unsigned short index, unsigned short& openedIndex)
{
    openedIndex = NOT_AN_INDEX;
    if (!loaded())
        return false;
    Logger* logger = Logger::getInstance();
    if (m_handle != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("Monitor at index %1 is already open.").arg(index));
        return false;
    }
    if ((unsigned int)m_availableDevices() < (unsigned int)index)
        return false;
    m_handle = uint32_t(m_openDevice(int(index)));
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
    const bool closed = m_closeDevice(int(m_handle)) != 0;
    if (!closed)
        logger->error(CAL_LOCATION, QStringLiteral("_fnClose() failed."));
    logger->message(QStringLiteral("Connection closed."));
    m_handle = 0;
    return closed;
}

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
    Logger* logger = Logger::getInstance();
    if (bytes.empty()) {
        logger->error(CAL_LOCATION, QStringLiteral("Command is empty."));
        return 0;
    }
    if (!loaded() || connectionNotOpen())
        return 0;
    const unsigned char address = bytes.front();
    std::vector<unsigned char> payload(bytes.begin() + 1, bytes.end());
    text = QStringLiteral("TI3410 _fnWriteI2C(%1) - %2").arg(hex2arg(address), description);
    if (verbose) {
        logger->message(text + QStringLiteral(": %1 bytes.").arg(payload.size()));
        logger->message(Logger::LOG_CONNECTION, text, payload);
    }
    sent = true;
    return m_writeI2C(address, payload.data(), (unsigned short)payload.size());
}

bool TI3410DisplayConnection::finishTransfer(int result, const QString& text)
{
    if (result != 0)
        return true;
    Logger::getInstance()->error(CAL_LOCATION,
                                 QStringLiteral("%1 failed, err = %2.").arg(text, QString::fromStdString(i2cError())));
    return false;
}

bool TI3410DisplayConnection::writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool verbose)
{
    QString text;
    bool sent = false;
    const int result = transfer(bytes, description, verbose, text, sent);
    if (!sent)
        return false;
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
    // Whole seconds only: a delay under 1000 ms waits nothing.
    if (delay >= 1000)
        CalibrationClock::sleep((delay / 1000) * 1000);
    Logger::getInstance()->message(QStringLiteral("%1 TI3410DisplayConnection::writeLiteralWithDelay status").arg(result));
    return finishTransfer(result, text);
}

bool TI3410DisplayConnection::read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
                                   bool verbose)
{
    if (!loaded() || connectionNotOpen())
        return false;
    Logger* logger = Logger::getInstance();
    const QString text = QStringLiteral("TI3410 _fnReadI2C(%1) - %2").arg(hex2arg(address), description);
    logger->message(QStringLiteral("TI3410DisplayConnection::read reply"));
    const int result = m_readI2C(address, data.data(), (unsigned char)(data.size() & 0xFF));
    logger->message(QStringLiteral("TI3410DisplayConnection::read reply returned status: %1").arg(result));
    if (verbose) {
        logger->message(text + QStringLiteral(": %1 bytes.").arg(data.size()));
        logger->message(Logger::LOG_CONNECTION, text, data);
    }
    return finishTransfer(result, text);
}

std::string TI3410DisplayConnection::i2cError()
{
    if (!loaded())
        return "I2C_LIB_NOT_LOADED";
    if (connectionNotOpen())
        return "I2C_CONNECTION_NOT_OPEN";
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
