/*
 * Drives a monitor through function pointers taken from a bridge library loaded at run time.
 * initLib has to resolve them before open, scan or a transfer can work. open then obtains a device
 * handle, and a nonzero m_handle is what marks the connection as open until close resets it. Both
 * write methods end in transfer and differ only in how long they wait afterwards.
 */
#include "TarnelHubDisplayConnection.h"

#include "DynamicLibrary.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "Util.h"

namespace tarnelhubconnection {

const QString TARNELHUB_LIBRARY = QStringLiteral("/../Frameworks/libWirebridge.so.1");
const QString TARNEL_SUPPORT_LIBRARY = QString();

}

TarnelHubDisplayConnection::TarnelHubDisplayConnection()
    : UsbBridgeDisplayConnection(tarnelhubconnection::TARNELHUB_LIBRARY, QStringLiteral("TarnelHUB"),
                                 QStringLiteral("Could not initialize Tarnel display connection(1)."))
{
}

TarnelHubDisplayConnection::~TarnelHubDisplayConnection()
{
    // Releases a device that is still open; with no handle, close() does nothing and returns
    // false.
    close();
}

QString TarnelHubDisplayConnection::supportLibraryPath()
{
    return Util::appPath() + tarnelhubconnection::TARNEL_SUPPORT_LIBRARY;
}

bool TarnelHubDisplayConnection::initLib(const std::wstring&)
{
    Logger* logger = Logger::getInstance();
    if (!m_supportLibrary && !tarnelhubconnection::TARNEL_SUPPORT_LIBRARY.isEmpty()) {
        m_supportLibrary = DynamicLibrary::getInstance(supportLibraryPath());
        if (!m_supportLibrary) {
            logger->error(CAL_LOCATION, QStringLiteral("Could not initialize Tarnel display connection(2)."));
            return false;
        }
    }
    // The functions below are looked up in this library, so without it there is nothing to
    // resolve.
    if (!m_library) {
        logger->error(CAL_LOCATION, QStringLiteral("Internal error: NULL TarnelHub."));
        return false;
    }
    // The chain ends at the first name that cannot be resolved, leaving the later pointers as they
    // were, so a false result means the connection must not be used.
    return m_library->loadFunction(QStringLiteral("AvailableDevices"), m_availableDevices)
           && m_library->loadFunction(QStringLiteral("Init"), m_init)
           && m_library->loadFunction(QStringLiteral("OpenAndGetInfo"), m_openAndGetInfo)
           && m_library->loadFunction(QStringLiteral("Deinit"), m_deinit)
           && m_library->loadFunction(QStringLiteral("GetfwVersion"), m_getfwVersion)
           && m_library->loadFunction(QStringLiteral("SetBusSpeed"), m_setBusSpeed)
           && m_library->loadFunction(QStringLiteral("OpenDevice"), m_openDevice)
           && m_library->loadFunction(QStringLiteral("CloseDevice"), m_closeDevice)
           && m_library->loadFunction(QStringLiteral("ReadI2C"), m_readI2C)
           && m_library->loadFunction(QStringLiteral("WriteI2C"), m_writeI2C);
}

bool TarnelHubDisplayConnection::open(unsigned short index, unsigned short& openedIndex)
{
    // Callers see an invalid index unless the whole sequence below succeeds.
    openedIndex = NOT_AN_INDEX;
    // The function pointers are null until initLib has filled them, so this check comes before the
    // first call through one.
    if (!loaded())
        return false;
    m_handle = 0;
    // The bridge reports failure as 0. Each failing path from here on calls m_deinit, so a later
    // open starts afresh.
    if (m_init() == 0) {
        m_deinit();
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("_fnInit() failed."));
        return false;
    }
    if (m_availableDevices() == 0) {
        m_deinit();
        return false;
    }
    m_handle = m_openDevice(int(index));
    if (m_handle == 0) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("_fnOpen(%1) failed.").arg(index));
        m_deinit();
        return false;
    }
    openedIndex = index;
    // Readies the bus as soon as the device is open; transfer repeats this setting before each
    // write.
    m_setBusSpeed(ScalerAddress, BusValue, BusSpeed);
    return true;
}

bool TarnelHubDisplayConnection::close()
{
    if (m_handle == 0)
        return false;
    // The device is closed before the library is shut down, the reverse of the order in open.
    m_closeDevice();
    m_deinit();
    Logger::getInstance()->message(QStringLiteral("Connection closed."));
    // Marks the connection as closed, so that a second close() or the destructor does not release
    // the device again.
    m_handle = 0;
    return true;
}

bool TarnelHubDisplayConnection::scan(std::vector<unsigned short>& indexes)
{
    if (!loaded())
        return false;
    Logger::getInstance()->message(QStringLiteral("Scanning indexes 0..9."));
    for (unsigned short index = 0; index < 10; ++index) {
        unsigned short opened = NOT_AN_INDEX;
        if (open(index, opened)) {
            indexes.push_back(opened);
            // The index was opened only as a test, so the caller has to open it again to use it.
            // The search ends at the first one that answers.
            close();
            break;
        }
    }
    return !indexes.empty();
}

bool TarnelHubDisplayConnection::transfer(const std::vector<unsigned char>& bytes, const QString& description, int waitMs)
{
    if (!readyToSend(bytes))
        return false;
    // The first two bytes are not part of the payload: 0x6E 0x51 0x82 0x01 is sent as 0x82 0x01.
    // With two bytes or fewer the payload is empty.
    std::vector<unsigned char> payload(bytes.size() > 2 ? bytes.begin() + 2 : bytes.end(), bytes.end());
    const QString text =
        transferText(QStringLiteral("_fnWriteI2C"), bytes.size() > 1 ? bytes[1] : bytes[0], description);
    logBytes(text, payload);
    const int configured = m_setBusSpeed(ScalerAddress, BusValue, BusSpeed);
    const int written = m_writeI2C(WriteAddressWord, payload.data(), (unsigned short)payload.size());
    // The wait follows failed writes as well, since the result is judged only afterwards.
    waitWholeSeconds(waitMs);
    // Both calls must return nonzero. A log line "result: 1 status: 0" means that the bus was set
    // but the write failed.
    const bool sent = configured != 0 && written != 0;
    if (!sent)
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("result: %1 status: %2").arg(configured != 0 ? 1 : 0).arg(written != 0 ? 1 : 0));
    return finishTransfer(sent, text);
}

bool TarnelHubDisplayConnection::writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool)
{
    // Waits the time given by setSleepTime, 2000 ms unless changed.
    return transfer(bytes, description, m_sleepTime);
}

bool TarnelHubDisplayConnection::writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description,
                                                       int delay, bool)
{
    return transfer(bytes, description, delay);
}

int TarnelHubDisplayConnection::readFromBridge(unsigned char address, std::vector<unsigned char>& data)
{
    // The caller sizes data to the number of bytes wanted. Only the low byte of that size is
    // passed on, so it must stay below 256.
    return m_readI2C(address, data.data(), (unsigned char)(data.size() & 0xFF));
}

std::string TarnelHubDisplayConnection::senseError()
{
    // The same text is logged and returned for every failure.
    const std::string text = "I2C_NO_RESPONSE_ERROR";
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unrecognized sense data, error = %1.").arg(QString::fromStdString(text)));
    return text;
}

void TarnelHubDisplayConnection::setSleepTime(int milliseconds)
{
    m_sleepTime = milliseconds;
}
