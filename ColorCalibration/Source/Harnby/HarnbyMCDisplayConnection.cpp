/*
 * Reaches I2C devices through a USB bridge library whose functions are resolved on first use. A
 * scan fills m_devices, open turns an index into a product id and device number and obtains
 * m_handle, and reads and writes then use that handle. The entry points that need the library go
 * through loaded() first, while close() relies on the handle: it can only be set after the library
 * was loaded. After a transfer the code checks the library's error, logs the outcome and waits
 * before returning.
 */
#include "HarnbyMCDisplayConnection.h"

#include "CalibrationClock.h"
#include "DynamicLibrary.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "Util.h"

#include <QDebug>

namespace microchipconnection {

// Appended to the application's folder: /opt/app/bin would give
// /opt/app/bin/../Frameworks/libUSB_I2C.so.
const QString MICROCHIP_LIBRARY = QStringLiteral("/../Frameworks/libUSB_I2C.so");
// The order matters: products are scanned in this sequence, which decides the index a bridge gets.
const unsigned short ProductIds[] = {0x0B27, 0x0B1F, 0x0B22};
constexpr unsigned char SpeedSelector = 2;
constexpr int ScanAttempts = 4;

}

HarnbyMCDisplayConnection::HarnbyMCDisplayConnection()
{
    // Short is the delay that read and writeLiteral wait out after a transfer, so this value sets
    // the pace of ordinary traffic. writeLiteralWithDelay bypasses it when given a delay of zero
    // or more.
    setCommandDelay(ColorCalibrator::Short, 1000);
    setCommandDelay(ColorCalibrator::Medium, 800);
}

HarnbyMCDisplayConnection::~HarnbyMCDisplayConnection()
{
    // Releases a bridge still open. In a destructor this runs the close() of this class, even when
    // the object was built as a variant that overrides it.
    close();
}

QString HarnbyMCDisplayConnection::libraryPath()
{
    QString path = Util::appPath() + microchipconnection::MICROCHIP_LIBRARY;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    Logger::getInstance()->message(QStringLiteral("Library path = '%1'.").arg(path));
    return path;
}

// A non-null m_library means that initLib has succeeded, because a failed attempt clears it again.
// That lets later calls return at once and use the function pointers without testing them.
bool HarnbyMCDisplayConnection::loaded()
{
    if (m_library)
        return true;
    m_library = DynamicLibrary::getInstance(libraryPath());
    if (m_library && initLib(m_library->path().toStdWString()))
        return true;
    // Nothing unresolved is ever called: the next use tries the library again.
    forgetLibrary();
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Could not initialize Microchip display connection."));
    return false;
}

// The path argument is ignored; the functions come from m_library, which must be set beforehand.
// Loading stops at the first name not found and may leave earlier pointers filled, which loaded()
// then clears.
bool HarnbyMCDisplayConnection::initLib(const std::wstring&)
{
    if (!m_library) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Internal error: NULL Microchip."));
        return false;
    }
    return m_library->loadFunction(QStringLiteral("ScanDevicesWithID"), m_scanDevicesWithID)
           && m_library->loadFunction(QStringLiteral("OpenDevice"), m_openDevice)
           && m_library->loadFunction(QStringLiteral("OpenDeviceWithID"), m_openDeviceWithID)
           && m_library->loadFunction(QStringLiteral("CloseDevice"), m_closeDevice)
           && m_library->loadFunction(QStringLiteral("WriteI2C"), m_writeI2C)
           && m_library->loadFunction(QStringLiteral("ReadI2C"), m_readI2C)
           && m_library->loadFunction(QStringLiteral("GetLastErrorCode"), m_getLastErrorCode);
}

// Drops the pointers only and unloads nothing; shutDown does that separately through
// DynamicLibrary.
void HarnbyMCDisplayConnection::forgetLibrary()
{
    m_library = nullptr;
    m_scanDevicesWithID = nullptr;
    m_openDevice = nullptr;
    m_openDeviceWithID = nullptr;
    m_closeDevice = nullptr;
    m_writeI2C = nullptr;
    m_readI2C = nullptr;
    m_getLastErrorCode = nullptr;
}

bool HarnbyMCDisplayConnection::shutDown()
{
    if (!loaded())
        return false;
    DynamicLibrary::freeAll();
    // The library is gone with its handles: nothing of it may be called again.
    forgetLibrary();
    // Reset by hand because close() would call CloseDevice through a pointer that has just been
    // cleared.
    m_handle = -1;
    return true;
}

// Both lists are emptied together because an index is also a position in m_devices. Finding no
// bridge returns false, just as a missing library does.
bool HarnbyMCDisplayConnection::scan(std::vector<unsigned short>& indexes)
{
    if (!loaded())
        return false;
    Logger::getInstance()->message(QStringLiteral("pids.clear()"));
    m_devices.clear();
    indexes.clear();
    scanAllDevices(indexes);
    qDebug().noquote() << QStringLiteral("scan found ") + QString::number(indexes.size()) + QStringLiteral(" devices");
    return !indexes.empty();
}

// Numbering runs on across products. Two bridges of 0x0B27 and one of 0x0B22 get indexes 0, 1 and
// 2, stored as (0x0B27, 0), (0x0B27, 1) and (0x0B22, 0).
void HarnbyMCDisplayConnection::scanAllDevices(std::vector<unsigned short>& indexes)
{
    for (unsigned short productId : microchipconnection::ProductIds)
        scanDevice(productId, indexes);
}

void HarnbyMCDisplayConnection::scanDevice(unsigned short productId, std::vector<unsigned short>& indexes)
{
    scanDeviceWith(MicrochipVendorId, productId, indexes);
}

void HarnbyMCDisplayConnection::scanDeviceWith(unsigned short vendorId, unsigned short productId,
                                               std::vector<unsigned short>& indexes)
{
    // Continues after the last index already given: with 0 and 1 in the list, the next device
    // becomes 2. This matches the position in m_devices only if both lists were cleared together,
    // as scan() does.
    const unsigned short first = indexes.empty() ? 0 : (unsigned short)(indexes.back() + 1);
    uint32_t count = 0;
    bool answered = false;
    // A nonzero return counts as an answer and ends the retries, even if the count is 0. After
    // four attempts without one, the product is logged as having no devices and the scan goes on
    // with the next.
    for (int attempt = 0; attempt < microchipconnection::ScanAttempts && !answered; ++attempt)
        answered = m_scanDevicesWithID(vendorId, productId, &count) != 0;
    Logger* logger = Logger::getInstance();
    if (!answered) {
        logger->message(QStringLiteral("scanDevice: vid=%1, pid=%2, no devices.").arg(hex2arg(vendorId), hex2arg(productId)));
        return;
    }
    for (unsigned short n = 0; n < count; ++n) {
        indexes.push_back((unsigned short)(first + n));
        m_devices.append(qMakePair(uint32_t(productId), uint32_t(n)));
    }
    logger->message(
        QStringLiteral("scanDevice: vid=%1, pid=%2, count=%3.").arg(hex2arg(vendorId), hex2arg(productId)).arg(count));
}

bool HarnbyMCDisplayConnection::open(unsigned short index, unsigned short& openedIndex)
{
    return openWith(MicrochipVendorId, microchipconnection::SpeedSelector, index, openedIndex,
                    QStringLiteral("Opened connection (index %1). -----------------------------"), false);
}

// The index refers to the last scan. An invalid one is refused before anything is closed, so a
// bridge already open stays open. openedIndex is written only on success.
bool HarnbyMCDisplayConnection::openWith(unsigned short vendorId, unsigned char speed, unsigned short index,
                                         unsigned short& openedIndex, const QString& openedLine, bool logSpeed)
{
    if (!loaded())
        return false;
    Logger* logger = Logger::getInstance();
    if (index >= m_devices.size()) {
        logger->error(CAL_LOCATION,
                      QStringLiteral("Invalid index %1; must call scan() first to initialize indexes.").arg(index));
        return false;
    }
    // A bridge already open is closed before another takes its place.
    close();
    const QPair<uint32_t, uint32_t> device = m_devices.at(index);
    // The library wants the number within the product, not the scan index: in the example at
    // scanAllDevices, index 2 opens device 0 of 0x0B22. A result of -1 means failure and leaves
    // the connection closed.
    m_handle = m_openDeviceWithID(vendorId, (unsigned short)device.first, int(device.second), speed);
    if (logSpeed)
        logger->message(QStringLiteral("I2C Speed set to : ") + QString::number(speed));
    if (isOpen()) {
        logger->message(Logger::LOG_CONNECTION, openedLine.arg(index));
        openedIndex = index;
        return true;
    }
    logger->error(CAL_LOCATION, QStringLiteral("OpenDeviceWithID() failed. err = %1.").arg(m_getLastErrorCode(m_handle)));
    return false;
}

// Bridges are opened by index only. A serial number is matched one level up, as
// HarnbyDualScalarDisplayController::open does after opening each candidate.
bool HarnbyMCDisplayConnection::open(const QString&)
{
    return false;
}

bool HarnbyMCDisplayConnection::isOpen()
{
    return m_handle != -1;
}

void HarnbyMCDisplayConnection::failTransfer(const QString& text)
{
    Logger::getInstance()->message(text);
    Logger::getInstance()->message(Logger::LOG_CONNECTION, text);
}

// Closing twice does no harm, since without a handle this returns true at once. If CloseDevice
// fails, the handle is still given up, so isOpen() turns false and only the return value and the
// log tell of the failure.
bool HarnbyMCDisplayConnection::close()
{
    if (!isOpen())
        return true;
    bool closed = true;
    if (m_closeDevice(m_handle) == 0) {
        failTransfer(QStringLiteral("CloseDevice() failed. err = %1.").arg(m_getLastErrorCode(m_handle)));
        closed = false;
    }
    Logger::getInstance()->message(Logger::LOG_CONNECTION, QStringLiteral("Closed connection. -----------------------------"));
    m_handle = -1;
    return closed;
}

// A negative wait stands for the Short command delay; zero or more is taken as exact milliseconds.
void HarnbyMCDisplayConnection::waitAfterTransfer(int waitMs)
{
    if (waitMs < 0)
        settleCommand(ColorCalibrator::Short);
    else
        CalibrationClock::sleep(waitMs);
}

bool HarnbyMCDisplayConnection::read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
                                     bool)
{
    return readAndWait(address, data, description, -1);
}

// The size of data on entry is the number of bytes requested, so the caller must size it first.
// The wait follows a failed read as well as a good one; only a missing library returns without it.
bool HarnbyMCDisplayConnection::readAndWait(unsigned char address, std::vector<unsigned char>& data,
                                            const QString& description, int waitMs)
{
    if (!loaded())
        return false;
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("ReadI2C() START, bytesToRead = %1 -----").arg(data.size()));
    // Sets the lowest bit, which marks a read in I2C addressing: 0x6E becomes 0x6F, and an odd
    // address stays as it is.
    const unsigned char readAddress = address | 1;
    const unsigned int count = m_readI2C(m_handle, readAddress, data.data(), (unsigned int)data.size());
    qDebug().noquote() << QStringLiteral("get last error after READ");
    // Kept in a variable right after the transfer so that the decision below rests on this query
    // and not on the later ones made for the log. The byte count is only logged.
    const unsigned char code = m_getLastErrorCode(m_handle);
    logger->message(QStringLiteral("ReadI2C() END, bytesRead = %1, success = %2. -----").arg(count).arg(m_getLastErrorCode(m_handle)));
    bool result = false;
    if (code == 0) {
        const QString text = QStringLiteral("%1 - ReadI2C(%2): sent=%3, read=%4.")
                                 .arg(description, hex2arg(readAddress))
                                 .arg(data.size())
                                 .arg(count);
        qDebug().noquote() << text;
        logger->message(text);
        logger->message(Logger::LOG_CONNECTION, text, data);
        result = true;
    } else {
        failTransfer(QStringLiteral("%1 - ReadI2C(%2) failed: sent=%3, read=%4, err=%5.")
                         .arg(description, hex2arg(readAddress))
                         .arg(data.size())
                         .arg(count)
                         .arg(m_getLastErrorCode(m_handle)));
    }
    waitAfterTransfer(waitMs);
    return result;
}

bool HarnbyMCDisplayConnection::writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool)
{
    return writeAndWait(bytes, description, -1);
}

bool HarnbyMCDisplayConnection::writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description,
                                                      int delay, bool)
{
    return writeAndWait(bytes, description, delay);
}

// Splits a command into address and payload: 0x41, 3, 0xF0 sends the two bytes 3 and 0xF0 to 0x41.
// An empty command returns at once, while one with only an address sends nothing, fails and still
// waits.
bool HarnbyMCDisplayConnection::writeAndWait(const std::vector<unsigned char>& bytes, const QString& description, int waitMs)
{
    if (!loaded())
        return false;
    Logger* logger = Logger::getInstance();
    if (bytes.empty()) {
        logger->error(CAL_LOCATION, QStringLiteral("Command is empty."));
        return false;
    }
    const unsigned char address = bytes.front();
    // A copy is needed because WriteI2C takes a pointer to non-const bytes, while the command is
    // const.
    std::vector<unsigned char> payload(bytes.begin() + 1, bytes.end());
    bool result = false;
    if (payload.empty()) {
        failTransfer(QStringLiteral("WriteI2C - empty message."));
    } else {
        m_writeI2C(m_handle, address, payload.data(), (unsigned int)payload.size());
        qDebug().noquote() << QStringLiteral("get last error after WRITE");
        if (m_getLastErrorCode(m_handle) == 0) {
            const QString text =
                QStringLiteral("%1 - WriteI2C(%2): sent=%3.").arg(description, hex2arg(address)).arg(payload.size());
            qDebug().noquote() << text;
            logger->message(text);
            logger->message(Logger::LOG_CONNECTION, text, payload);
            result = true;
        } else {
            failTransfer(QStringLiteral("%1 - WriteI2C(%2) failed: sent=%3, err=%4.")
                             .arg(description, hex2arg(address))
                             .arg(payload.size())
                             .arg(m_getLastErrorCode(m_handle)));
        }
    }
    // Reached after success and failure alike, so a caller that retries at once still leaves the
    // device its pause.
    waitAfterTransfer(waitMs);
    return result;
}
