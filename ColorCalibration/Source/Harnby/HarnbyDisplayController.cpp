/*
 * Builds the maker's command packets and carries them over the monitor connection to open,
 * identify and control a display. A command is wrapped by packet() and written by
 * faultTolerantWrite(); a question then lets the connection settle and fetches its answer with
 * readReply(). Long tables are cut by sendData() into numbered blocks that take the same path.
 * Command codes are looked up by key in tables that the constructor helps to fill. The shared
 * m_connection must be set and opened first, since writes and reads without it report failure.
 */
#include "HarnbyDisplayController.h"

#include "DisplayConnection.h"
#include "HarnbyDisplayCompressionMac.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "LoopbackConnection.h"
#include "SourceLocation.h"

// These strings are keys, not codes: the dat keys look up a parameter and the subOpc keys a
// sub-opcode. The constructor below gives codes to some of them; the 8k and calibration time
// presets, among others, get none there.
const QString HarnbyDisplayController::datSetPreset = QStringLiteral("datSetPreset");
const QString HarnbyDisplayController::datSetColorMatrix = QStringLiteral("datSetColorMatrix");
const QString HarnbyDisplayController::datPreGamma = QStringLiteral("datPreGamma");
const QString HarnbyDisplayController::datPostGamma = QStringLiteral("datPostGamma");
const QString HarnbyDisplayController::datChannelRed = QStringLiteral("datChannelRed");
const QString HarnbyDisplayController::datChannelGreen = QStringLiteral("datChannelGreen");
const QString HarnbyDisplayController::datChannelBlue = QStringLiteral("datChannelBlue");
const QString HarnbyDisplayController::datDisableControls = QStringLiteral("datDisableControls");
const QString HarnbyDisplayController::datEnableControls = QStringLiteral("datEnableControls");
const QString HarnbyDisplayController::subOpcPreset1 = QStringLiteral("subOpcPreset1");
const QString HarnbyDisplayController::subOpcPreset2 = QStringLiteral("subOpcPreset2");
const QString HarnbyDisplayController::subOpcPreset3 = QStringLiteral("subOpcPreset3");
const QString HarnbyDisplayController::subOpcUniformityPreset1 = QStringLiteral("subOpcUniformityPreset1");
const QString HarnbyDisplayController::subOpcUniformityPreset2 = QStringLiteral("subOpcUniformityPreset2");
const QString HarnbyDisplayController::subOpcUniformityPreset3 = QStringLiteral("subOpcUniformityPreset3");
const QString HarnbyDisplayController::subOpc8kPreset1 = QStringLiteral("subOpc8kPreset1");
const QString HarnbyDisplayController::subOpc8kPreset2 = QStringLiteral("subOpc8kPreset2");
const QString HarnbyDisplayController::subOpc8kPreset3 = QStringLiteral("subOpc8kPreset3");
const QString HarnbyDisplayController::subOpcCalTimePreset1 = QStringLiteral("subOpcCalTimePreset1");
const QString HarnbyDisplayController::subOpcCalTimePreset2 = QStringLiteral("subOpcCalTimePreset2");
const QString HarnbyDisplayController::subOpcCalTimePreset3 = QStringLiteral("subOpcCalTimePreset3");

HarnbyDisplayController::HarnbyDisplayController()
{
    // Having a compressor is what makes useCompression() true, and the LUT methods fail without
    // one.
    m_compressor = std::make_unique<HarnbyDisplayCompressionMac>();
    m_loopback = new LoopbackConnection(m_ownedConnection);
    // One attempt means no retry. The same number limits the readiness polls in
    // faultTolerantWrite, so raising it lengthens both loops.
    m_writeAttempts = 1;
    setParameter(datSetPreset, 0x03);
    setParameter(datSetColorMatrix, 0x20);
    setParameter(datDisableControls, 0x55);
    setParameter(datEnableControls, 0x56);
    // Preset and uniformity codes run in parallel, one of each per calibration preset;
    // presetCodeFor relies on the keys being passed in this order.
    setSubOpcode(subOpcPreset1, 5);
    setSubOpcode(subOpcPreset2, 6);
    setSubOpcode(subOpcPreset3, 7);
    setSubOpcode(subOpcUniformityPreset1, 0x79);
    setSubOpcode(subOpcUniformityPreset2, 0x7A);
    setSubOpcode(subOpcUniformityPreset3, 0x7B);
}

HarnbyDisplayController::~HarnbyDisplayController() = default;

// XOR over the bytes from index 1 on. The constant 0x6E takes the place of byte 0, so the address
// byte has no influence. For example, the bytes 0x51, 0x02, 0x00 after the address give 0x6E ^
// 0x51 = 0x3F, then 0x3D.
unsigned char HarnbyDisplayController::checksum(std::vector<unsigned char>& bytes)
{
    unsigned char sum = 0x6E;
    for (size_t i = 1; i < bytes.size(); ++i)
        sum ^= bytes[i];
    return sum;
}

std::vector<unsigned char> HarnbyDisplayController::packet(const std::vector<unsigned char>& command)
{
    // Four bytes are added: three in front of the command and the checksum behind it. A two-byte
    // command therefore makes a six-byte packet.
    std::vector<unsigned char> bytes(command.size() + 4, 0);
    bytes[0] = byteOf(datMonitorAddress);
    bytes[1] = byteOf(datHostAddress);
    // The length byte counts the command bytes alone, added to a base value and cut to eight bits.
    bytes[2] = (unsigned char)((parameter(datPacketSizeBaseValue) + command.size()) & 0xFF);
    std::copy(command.begin(), command.end(), bytes.begin() + 3);
    finishPacket(bytes);
    return bytes;
}

std::vector<unsigned char> HarnbyDisplayController::packet(std::initializer_list<unsigned char> command)
{
    return packet(std::vector<unsigned char>(command));
}

// Can be called again after a packet has been changed. The vector must not be empty, as its last
// byte is overwritten.
void HarnbyDisplayController::finishPacket(std::vector<unsigned char>& bytes)
{
    // The checksum runs over the whole vector, so an old value in the last byte would be mixed
    // into the new one.
    bytes.back() = 0;
    bytes.back() = checksum(bytes);
}

bool HarnbyDisplayController::readReply(std::vector<unsigned char>& reply, size_t count, const QString& name, bool dump)
{
    // The buffer gets its full size before the read, so callers choose the reply length through
    // count.
    reply.assign(count, 0);
    return m_connection && m_connection->read(byteOf(datMonitorAddress), reply, name, dump);
}

// Reports the same text twice, as an error with its location and in the connection log.
void HarnbyDisplayController::failWith(const QString& location, const QString& text)
{
    Logger::getInstance()->error(location, text);
    Logger::getInstance()->message(Logger::LOG_CONNECTION, text);
}

// Writes a packet up to m_writeAttempts times and returns true at the first success. With
// withDelay set, the monitor is asked whether it is ready before each attempt. Without a
// connection the attempts fail and the method returns false.
bool HarnbyDisplayController::faultTolerantWrite(const std::vector<unsigned char>& bytes, const QString& description,
                                                 bool withDelay, bool logRetries)
{
    Logger* logger = Logger::getInstance();
    for (int attempt = 0; attempt < m_writeAttempts; ++attempt) {
        bool written = false;
        if (withDelay) {
            bool ready = false;
            // Pauses between polls to give a busy monitor time; the loop ends as soon as it
            // reports ready.
            for (int poll = 0; poll < m_writeAttempts && !ready; ++poll) {
                ready = isReadyToReceive();
                if (!ready && m_connection)
                    m_connection->settle(50);
            }
            // A monitor that never becomes ready ends the whole call, without using up the
            // remaining write attempts.
            if (!ready) {
                logger->message(QStringLiteral("ReadyToReceive failed."));
                return false;
            }
            written = m_connection && m_connection->writeLiteralWithDelay(bytes, description, 100, logRetries);
        } else {
            written = m_connection && m_connection->writeLiteral(bytes, description, true);
        }
        if (written)
            return true;
        if (logRetries)
            logger->message(QStringLiteral("%1 retry ----------------").arg(description));
    }
    logger->message(QStringLiteral("%1 failed.").arg(description));
    return false;
}

// Splits the data into blocks of at most 100 bytes and stops at the first block that fails, so the
// monitor may then hold part of a table. Empty data counts as success and sends nothing.
bool HarnbyDisplayController::sendData(std::vector<unsigned char>& data, eHarnbyOpcodes opcode,
                                       eHarnbySubOpCode subOpcode, const QString& name)
{
    if (data.empty())
        return true;
    // Rounds up: 250 bytes give 349 / 100 = 3 blocks, of 100, 100 and 50 bytes.
    const size_t blocks = (data.size() + 99) / 100;
    for (size_t block = 0; block < blocks; ++block) {
        const size_t start = block * 100;
        const size_t count = std::min<size_t>(100, data.size() - start);
        // Six header bytes come before the data: command, opcode, sub-opcode, the byte count low
        // byte first, and the block number starting at 0.
        std::vector<unsigned char> command(6 + count, 0);
        command[0] = byteOf(datCommand1);
        command[1] = (unsigned char)opcode;
        command[2] = (unsigned char)subOpcode;
        command[3] = (unsigned char)(count & 0xFF);
        command[4] = (unsigned char)(count >> 8);
        command[5] = (unsigned char)(block & 0xFF);
        std::copy(data.begin() + long(start), data.begin() + long(start + count), command.begin() + 6);
        const bool last = block + 1 == blocks;
        if (!last) {
            // Lets the connection settle before writing a block that has others behind it.
            if (m_connection)
                m_connection->settleCommand(ColorCalibrator::Short);
            if (!faultTolerantWrite(packet(command), name, false, true)) {
                Logger::getInstance()->error(
                    CAL_LOCATION, QStringLiteral("Failed to send data to the monitor for block # %1").arg(block & 0xFF));
                return false;
            }
            continue;
        }
        const bool written = faultTolerantWrite(packet(command), name, false, true);
        // Reported once per call, after the final block and whether or not that block was written.
        // A failure in an earlier block returns before this point.
        Logger::getInstance()->statusMessage(IMessageObserver::CAL_LUT_DATA_BLOCK);
        return written;
    }
    return true;
}

bool HarnbyDisplayController::isReadyToReceive()
{
    // Calls the base class's write by name. The override in this class would ask
    // isReadyToReceive() again when a delay is wanted, and the two would call each other without
    // end.
    if (!DisplayController::faultTolerantWrite(packet({byteOf(datCommand1), 0x50}), QStringLiteral("isReadyToReceive"),
                                               true, false))
        return false;
    if (m_connection)
        m_connection->settle(1);
    std::vector<unsigned char> reply;
    if (!readReply(reply, 6, QStringLiteral("isReadyToReceive")))
        return false;
    // Byte 4 of the six-byte reply holds the state, and zero means ready.
    return reply[4] == 0;
}

bool HarnbyDisplayController::isReadyToTransmit(unsigned long&)
{
    return notYetImplemented(CAL_LOCATION);
}

// Tries the indexes in turn, opens each monitor found and compares its serial number. On a match
// the connection stays open for the caller; a monitor that doesn't match is closed before the next
// try.
bool HarnbyDisplayController::open(const QString& serialNumber)
{
    if (!m_connection)
        return false;
    m_connection->settle(2000);
    Logger::getInstance()->message(QStringLiteral("Scanning indexes 0..9."));
    for (unsigned short i = 0; i < 10; ++i) {
        unsigned short opened = DisplayConnection::NOT_AN_INDEX;
        if (!m_connection->open(i, opened))
            continue;
        if (matchSerialNumber(serialNumber))
            return true;
        close();
        // The connection may open a later index than the one asked for. Continuing from the opened
        // one avoids testing that monitor twice: if index 2 was asked for and 4 was opened, the
        // loop goes on with 5.
        i = opened;
    }
    noMatchingSerialNumber(serialNumber);
    return false;
}

bool HarnbyDisplayController::open(int index)
{
    if (!m_connection)
        return false;
    unsigned short opened = DisplayConnection::NOT_AN_INDEX;
    const bool success = m_connection->open((unsigned short)index, opened);
    Logger* logger = Logger::getInstance();
    // Opening some other index isn't good enough here, since the caller asked for one particular
    // monitor. Such a connection is closed again below and the call fails.
    if (success && opened == (unsigned short)index) {
        const QString line = QStringLiteral("Opened USB index %1.").arg(index);
        logger->message(Logger::LOG_CONNECTION, line);
        logger->message(line);
        return true;
    }
    if (success)
        close();
    const QString line = QStringLiteral("Attempt to open USB index %1 failed.").arg(index);
    logger->message(Logger::LOG_CONNECTION, line);
    logger->message(line);
    return false;
}

// Appends to serialNumber without clearing it, so the caller should pass an empty string.
bool HarnbyDisplayController::getSerialNumber(QString& serialNumber)
{
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x44}), QStringLiteral("getSerialNumber"), false, true))
        return false;
    // The monitor needs time to prepare its answer between the question and the read.
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::Medium);
    std::vector<unsigned char> reply;
    const int length = serialNumberLength();
    // Four bytes precede the text, so the usual length of 12 makes a 16-byte reply with the
    // characters at 4 to 15. A class with longer or shorter numbers overrides serialNumberLength()
    // and both the read and the loop follow.
    if (!readReply(reply, size_t(length + 4), QStringLiteral("getSerialNumber")))
        return false;
    for (int i = 4; i < length + 4; ++i)
        serialNumber += QChar(reply[size_t(i)]);
    return true;
}

int HarnbyDisplayController::serialNumberLength()
{
    return 12;
}

// Sends the value high byte first: 300 goes out as 0x01, 0x2C.
bool HarnbyDisplayController::sendLevel(unsigned char opcode, unsigned char code, unsigned short value,
                                        const QString& name)
{
    return faultTolerantWrite(packet({opcode, code, (unsigned char)(value >> 8), (unsigned char)(value & 0xFF)}), name,
                              false, true);
}

// Asks for a level, waits and reads the reply. The caller must keep valueByte + 1 below
// replyLength, as the two bytes are read without a further check.
bool HarnbyDisplayController::readLevel(unsigned char opcode, unsigned char code, unsigned short& value,
                                        size_t replyLength, size_t valueByte, const QString& writeName,
                                        const QString& readName, const QString& valueName)
{
    // Cleared first, so after a failure the caller finds 0 and has to look at the return value to
    // tell it from a real level of 0.
    value = 0;
    if (!faultTolerantWrite(packet({opcode, code}), writeName, false, true))
        return false;
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::Medium);
    std::vector<unsigned char> reply;
    if (!readReply(reply, replyLength, readName))
        return false;
    // Bytes 0x01 and 0x2C give 1 * 256 + 44 = 300.
    value = (unsigned short)(reply[valueByte] * 256 + reply[valueByte + 1]);
    Logger::getInstance()->message(valueName.arg(value));
    return true;
}

// The logged values are for the log alone; what the monitor receives is the finished packet in
// bytes, so the two must describe the same matrix.
bool HarnbyDisplayController::writeMatrix(const std::vector<double>& logged, const std::vector<unsigned char>& bytes,
                                          bool wait)
{
    Logger* logger = Logger::getInstance();
    logger->matrixMessage(Logger::LOG_ENGINE_DATA, logged);
    logger->message(QStringLiteral("ColorMatrix{d00, d01, d02, d10, d11, d12, d20, d21, d22}"), bytes);
    return faultTolerantWrite(bytes, QStringLiteral("sendColorMatrix"), wait, true);
}

bool HarnbyDisplayController::sendVCPBrightness(unsigned short value)
{
    return sendLevel(byteOf(datVCPSet), byteOf(datBrightness), value, QStringLiteral("sendVCPBrightness(%1)").arg(value));
}

bool HarnbyDisplayController::sendVCPContrast(unsigned short value)
{
    return sendLevel(byteOf(datVCPSet), byteOf(datContrast), value, QStringLiteral("sendContrast(%1)").arg(value));
}

bool HarnbyDisplayController::receiveVCPBrightness(unsigned short& value)
{
    // The reply is read as ten bytes with the value in the last two, 8 and 9. Contrast uses the
    // same layout.
    return readLevel(byteOf(datVCPGet), byteOf(datBrightness), value, 10, 8, QStringLiteral("receiveVCPBrightness WRITE"),
                  QStringLiteral("receiveVCPBrightness READ"), QStringLiteral("receiveVCPBrightness(%1)"));
}

bool HarnbyDisplayController::receiveVCPContrast(unsigned short& value)
{
    return readLevel(byteOf(datVCPGet), byteOf(datContrast), value, 10, 8, QStringLiteral("receiveVCPContrast WRITE"),
                  QStringLiteral("receiveVCPContrast READ"), QStringLiteral("receiveVCPContrast(%1)"));
}

// The general level calls use the VCP commands by default. A monitor with another command set
// overrides these four and can still reach the VCP versions.
bool HarnbyDisplayController::sendBrightness(unsigned short value) { return sendVCPBrightness(value); }
bool HarnbyDisplayController::receiveBrightness(unsigned short& value) { return receiveVCPBrightness(value); }
bool HarnbyDisplayController::sendContrast(unsigned short value) { return sendVCPContrast(value); }
bool HarnbyDisplayController::receiveContrast(unsigned short& value) { return receiveVCPContrast(value); }

bool HarnbyDisplayController::sendFactoryScreen()
{
    std::vector<unsigned char> bytes = packet({byteOf(datCommand1), 0x80});
    // This command carries the fixed value 0xCC where the checksum normally stands. It has to be
    // set after packet(), which fills that byte itself.
    bytes.back() = 0xCC;
    return faultTolerantWrite(bytes, QStringLiteral("sendFactoryScreen"), false, true);
}

bool HarnbyDisplayController::sendDisableControls()
{
    return faultTolerantWrite(packet({byteOf(datCommand1), byteOf(datDisableControls)}),
                              QStringLiteral("sendDisableControls"), false, true);
}

bool HarnbyDisplayController::sendEnableControls()
{
    return faultTolerantWrite(packet({byteOf(datCommand1), byteOf(datEnableControls)}),
                              QStringLiteral("sendEnableControls"), false, true);
}

// Plain defaults for the family, to be overridden where a monitor offers more. The byte delay
// calls return false, and byteDelay leaves its argument unchanged.
bool HarnbyDisplayController::isMultipleConnectionSupported() { return false; }
bool HarnbyDisplayController::wakeUpCardReader(const QString&) { return true; }
int HarnbyDisplayController::clockSpeedI2C() { return 0; }
bool HarnbyDisplayController::setByteDelay(int) { return false; }
bool HarnbyDisplayController::byteDelay(int&) { return false; }
