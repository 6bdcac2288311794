// The maker's uniformity commands: switching, reading, the grid check and
// grid size, the start and save commands and the values in data blocks.

#include "CalException.h"
#include "HarnbyDisplayController.h"
#include "Logger.h"
#include "SourceLocation.h"

namespace harnbyuniformity {

// The preset code in hexadecimal, at least two characters, space-filled.
QString codeText(unsigned short code)
{
    // Code 5 becomes " 5" and code 26 becomes "1a"; the text goes into log names, not into
    // packets.
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char(' '));
}

}

// Common to the switches of the scaler variants, which differ in the command byte they pass. The
// packet carries the low byte of the uniformity preset's code, then 1 for on or 0 for off.
bool HarnbyDisplayController::switchUniformity(unsigned char command, bool on, bool wait)
{
    const unsigned short code = currentUniformityPresetCode();
    return faultTolerantWrite(packet({command, (unsigned char)(code & 0xFF), (unsigned char)(on ? 1 : 0)}),
                              QStringLiteral("setUniformity(0x%1, %2)").arg(harnbyuniformity::codeText(code)).arg(on ? 1 : 0),
                              wait, true);
}

// Asks for the state of the current uniformity preset, then reads a ten-byte reply. stateByte is
// the index of the state in that reply, so it has to stay below 10. A failure is reported through
// failWith and leaves the caller's flag as it was.
bool HarnbyDisplayController::readUniformity(unsigned char command, size_t stateByte, bool& on)
{
    const unsigned short code = currentUniformityPresetCode();
    try {
        if (!faultTolerantWrite(packet({command, (unsigned char)(code & 0xFF)}),
                                QStringLiteral("getUniformity(0x%1) write").arg(harnbyuniformity::codeText(code)), false, true))
            throw CalException(QStringLiteral("getUniformity: write failed."));
        std::vector<unsigned char> reply;
        if (!readReply(reply, 10, QStringLiteral("getUniformity(0x%1) read").arg(harnbyuniformity::codeText(code))))
            throw CalException(QStringLiteral("getUniformity: read failed."));
        // A state other than 1 reads as off.
        on = reply[stateByte] == 1;
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

bool HarnbyDisplayController::setUniformity(bool on)
{
    return switchUniformity(byteOf(datCommand1), on, false);
}

bool HarnbyDisplayController::getUniformity(bool& on)
{
    return readUniformity(byteOf(datCommand0), 4, on);
}

// Accepts 1 to 62 inclusive in both directions. Rows are checked first and the first bad dimension
// ends the check, so with both wrong the message names ROW.
bool HarnbyDisplayController::uniformityGridValidSize(int rows, int columns)
{
    const struct {
        const char* name;
        int value;
    } dimensions[] = {{"ROW", rows}, {"COLUMN", columns}};
    try {
        for (const auto& dimension : dimensions) {
            if (dimension.value < 1 || dimension.value > 62)
                throw CalException(QStringLiteral("Bad %1 dimension '%2'. Must be in the range %3 to %4.")
                                       .arg(QLatin1String(dimension.name))
                                       .arg(dimension.value)
                                       .arg(1)
                                       .arg(62));
        }
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

bool HarnbyDisplayController::uniformityStart()
{
    return startUniformity(true);
}

// Takes the wait flag as a parameter so that callers can choose it; uniformityStart asks for the
// wait.
bool HarnbyDisplayController::startUniformity(bool wait)
{
    try {
        if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x70}), QStringLiteral("uniformityStart command"), wait, true))
            throw CalException(QStringLiteral("uniformityStart() failed."));
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

bool HarnbyDisplayController::uniformitySetGridSize(int rows, int columns)
{
    return sendGridSize(byteOf(datCommand0), rows, columns, false);
}

bool HarnbyDisplayController::sendGridSize(unsigned char command, int rows, int columns, bool wait)
{
    // The base class takes the new size first, because the packet below is built from
    // deviceGridRows and deviceGridColumns, not from the arguments. Its result is not used, and it
    // runs even for a size the check then refuses.
    DisplayController::uniformitySetGridSize(rows, columns);
    try {
        if (!uniformityGridValidSize(rows, columns))
            throw CalException(QStringLiteral("uniformityGridValidSize() failed."));
        const unsigned long deviceRows = deviceGridRows();
        const unsigned long deviceColumns = deviceGridColumns();
        // Columns go before rows, each as two bytes with the low one first: 18 columns and 11 rows
        // are sent as 0x12 0x00 0x0B 0x00.
        if (!faultTolerantWrite(packet({command, 0x71, 0x00, 0x00, (unsigned char)(deviceColumns & 0xFF),
                                        (unsigned char)((deviceColumns >> 8) & 0xFF), (unsigned char)(deviceRows & 0xFF),
                                        (unsigned char)((deviceRows >> 8) & 0xFF), 0x01}),
                                QStringLiteral("uniformitySetGridSize(%1, %2)").arg(deviceRows).arg(deviceColumns), wait, true))
            throw CalException(QStringLiteral("uniformitySetGridSize() failed."));
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

unsigned long HarnbyDisplayController::getMaxUniformityDataLength()
{
    // Counted in values, not bytes: at two bytes a value a full block holds 100 data bytes.
    return 50;
}

bool HarnbyDisplayController::uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length,
                                                       unsigned long number)
{
    fillDataHeader(block, length, number, byteOf(datCommand1));
    return true;
}

// Fills the first eight bytes by index, so the block must already be that long. The length is in
// bytes and must be final here, since both the size byte and the length field are taken from it.
void HarnbyDisplayController::fillDataHeader(std::vector<unsigned char>& block, unsigned long length, unsigned long number,
                                             unsigned char command)
{
    block[0] = byteOf(datMonitorAddress);
    block[1] = byteOf(datHostAddress);
    // The 5 covers the header bytes behind this one: command, 0x72, two of length and one of block
    // number. A full block of 50 values adds 105 to the base.
    block[2] = (unsigned char)((parameter(datPacketSizeBaseValue) + 5 + length) & 0xFF);
    block[3] = command;
    block[4] = 0x72;
    block[5] = (unsigned char)(length & 0xFF);
    block[6] = (unsigned char)((length >> 8) & 0xFF);
    // One byte holds the number up to 255. The largest grid, 62 by 62, at three values a point
    // makes 11532 values, or 231 blocks of 50, so the last number is 230.
    block[7] = (unsigned char)(number & 0xFF);
}

bool HarnbyDisplayController::uniformitySendDataBlock(std::vector<unsigned short>::iterator first,
                                                      std::vector<unsigned short>::iterator last, unsigned long block)
{
    // Twice the number of values, as each is sent as a low byte and a high byte: 50 values give
    // 100.
    const unsigned long length = 2 * (unsigned long)(last - first);
    std::vector<unsigned char> bytes(8, 0);
    uniformityAddDataCommand(bytes, length, block);
    for (auto value = first; value != last; ++value) {
        bytes.push_back((unsigned char)(*value & 0xFF));
        bytes.push_back((unsigned char)(*value >> 8));
    }
    return writeDataBlock(bytes, length, block);
}

bool HarnbyDisplayController::writeDataBlock(std::vector<unsigned char>& bytes, unsigned long length, unsigned long block)
{
    // Both versions of uniformitySendDataBlock end here with header and data in place. The closing
    // zero byte is added before finishPacket runs and is not part of the length counted in the
    // header.
    bytes.push_back(0);
    finishPacket(bytes);
    Logger::getInstance()->message(QStringLiteral("uniformitySendDataBlock, length=%1, block=%2.").arg(length).arg(block));
    try {
        if (!faultTolerantWrite(bytes, QStringLiteral("uniformitySendDataBlock(), length=%1").arg(length), m_delayedWrites, false))
            throw CalException(QStringLiteral("uniformitySendDataBlock() failed."));
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

bool HarnbyDisplayController::uniformitySetScaling(std::vector<unsigned short>& values)
{
    // Asked through the virtual method, so a derived controller changes the block size without its
    // own copy of this loop.
    const unsigned long maximum = getMaxUniformityDataLength();
    try {
        if (!uniformityGridValidSize(int(deviceGridRows()), int(deviceGridColumns())))
            throw CalException(QStringLiteral("uniformityGridValidSize() failed."));
        Logger::getInstance()->message(Logger::LOG_CONNECTION, QStringLiteral("Sending uniformity data for (%1, %2) grid.")
                                                                   .arg(deviceGridRows())
                                                                   .arg(deviceGridColumns()));
        auto first = values.begin();
        unsigned long block = 0;
        // Strictly greater, so a remainder of exactly one full block is left for the last send:
        // 100 values at 50 a block go out as block 0 here and block 1 below, with no empty block
        // after them.
        while ((unsigned long)(values.end() - first) > maximum) {
            // The first failure ends the transfer; the blocks before it have already been written.
            if (!uniformitySendDataBlock(first, first + long(maximum), block))
                throw CalException(QStringLiteral("uniformitySendDataBlock() failed."));
            first += long(maximum);
            ++block;
        }
        // With no values at all nothing is sent and the result is true.
        if (first != values.end() && !uniformitySendDataBlock(first, values.end(), block))
            throw CalException(QStringLiteral("uniformitySendDataBlock() [last] failed."));
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

bool HarnbyDisplayController::uniformitySave()
{
    return saveUniformity(byteOf(datCommand1), false);
}

// The settle follows a successful write; a failed one returns without waiting.
bool HarnbyDisplayController::saveUniformity(unsigned char command, bool wait)
{
    if (!faultTolerantWrite(packet({command, 0x73}), QStringLiteral("uniformitySave"), wait, true))
        return false;
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::Short);
    return true;
}
