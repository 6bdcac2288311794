/*
 * Opens the one connected 5K display, switches its bus over through a pin register, and then
 * drives it with the 4K command set. Opening scans for displays, refuses more than one, opens the
 * one found and runs the pin sequence. The LUT, colour-state, matrix and level overrides lead back
 * to the Harnby4kDisplayController methods, and the constructor restores the table entries those
 * methods read. Matrix values get an encoding of their own here.
 */
#include "Harnby5kDisplayController.h"

#include "CalException.h"
#include "DisplayConnection.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <cmath>

namespace harnby5k {

const QString PinPrefix = QStringLiteral("sendSwitchBusToMaster: ");

}

Harnby5kDisplayController::Harnby5kDisplayController()
{
    // Back to the 4K entries that the dual-scaler constructor replaced.
    enterMStarParameters();
}

Harnby5kDisplayController::~Harnby5kDisplayController() = default;

// Matches open(), which refuses to continue when the scan finds two or more displays.
bool Harnby5kDisplayController::isMultipleConnectionSupported()
{
    return false;
}

// The path is ignored, as is the index in the other overload: the display is chosen by the scan
// alone.
bool Harnby5kDisplayController::open(const QString&)
{
    return open(0);
}

bool Harnby5kDisplayController::open(int)
{
    Logger* logger = Logger::getInstance();
    // Each failure is thrown to the handler below, which writes the same text to the connection
    // log and the general log and returns false.
    try {
        std::vector<unsigned short> indexes;
        if (!m_connection || !m_connection->scan(indexes))
            throw CalException(QStringLiteral("No matching displays found."));
        if (indexes.size() >= 2)
            throw CalException(QStringLiteral("There are %1 matching displays connected. Connect only the display you "
                                              "wish to calibrate.")
                                   .arg(indexes.size()));
        unsigned short opened = DisplayConnection::NOT_AN_INDEX;
        if (!m_connection->open(indexes.front(), opened))
            throw CalException(QStringLiteral("Attempt to open USB index %1 failed.").arg(indexes.front()));
        sendSwitchBusToMaster();
        return true;
    } catch (const CalException& e) {
        logger->message(Logger::LOG_CONNECTION, e.message());
        logger->message(e.message());
        return false;
    }
}

// Writes the register request as raw bytes, without packet(), and then reads a single byte from
// the same device address. On failure value keeps what it held.
bool Harnby5kDisplayController::readPinValue(unsigned char& value)
{
    if (!faultTolerantWrite({PinDeviceAddress, 0xD2, 0x0C}, harnby5k::PinPrefix + QStringLiteral("WRITE getPinValue"), false,
                            true))
        return false;
    std::vector<unsigned char> reply(1, 0);
    if (!m_connection || !m_connection->read(PinDeviceAddress, reply, harnby5k::PinPrefix + QStringLiteral("READ getPinValue"), true))
        return false;
    value = reply[0];
    Logger::getInstance()->message(QStringLiteral("%1Pin Value = %2.").arg(harnby5k::PinPrefix, hex2arg(value)));
    return true;
}

// Sets the pin direction, reads the pins, writes them back with some bits cleared, and reads again
// to confirm. The first read is needed because the write covers the whole byte and the other bits
// must keep their state. Any failed step ends the sequence with false.
bool Harnby5kDisplayController::sendSwitchBusToMaster()
{
    if (!faultTolerantWrite({PinDeviceAddress, 0xD0, 0x0C, 0xC7}, harnby5k::PinPrefix + QStringLiteral("setPinDirection"),
                            false, true))
        return false;
    unsigned char value = 0;
    if (!readPinValue(value))
        return false;
    // The mask clears bits 3, 4 and 5 and keeps the rest: 0x3A becomes 0x02.
    const unsigned char expected = value & 0xC7;
    if (!faultTolerantWrite({PinDeviceAddress, 0xD1, 0x0C, expected}, harnby5k::PinPrefix + QStringLiteral("setPinValue"),
                            false, true))
        return false;
    unsigned char after = 0;
    if (!readPinValue(after))
        return false;
    if (after == expected)
        return true;
    // arg() fills the lowest-numbered markers first, so %2 takes the expected value and %3 the one
    // read, although there is no %1.
    Logger::getInstance()->error(CAL_LOCATION,
                                 QStringLiteral("Expected reply = %2, got %3.").arg(hex2arg(expected), hex2arg(after)));
    return false;
}

// The class name in front matters in all six LUT overrides: it picks the 4K version directly,
// where a plain call would call this method again without end. The virtual calls made inside the
// 4K version still reach overrides.
bool Harnby5kDisplayController::sendRedPreLUT(const std::vector<unsigned short>& lut)
{
    return Harnby4kDisplayController::sendRedPreLUT(lut);
}

bool Harnby5kDisplayController::sendGreenPreLUT(const std::vector<unsigned short>& lut)
{
    return Harnby4kDisplayController::sendGreenPreLUT(lut);
}

bool Harnby5kDisplayController::sendBluePreLUT(const std::vector<unsigned short>& lut)
{
    return Harnby4kDisplayController::sendBluePreLUT(lut);
}

bool Harnby5kDisplayController::sendRedPostLUT(const std::vector<unsigned short>& lut)
{
    return Harnby4kDisplayController::sendRedPostLUT(lut);
}

bool Harnby5kDisplayController::sendGreenPostLUT(const std::vector<unsigned short>& lut)
{
    return Harnby4kDisplayController::sendGreenPostLUT(lut);
}

bool Harnby5kDisplayController::sendBluePostLUT(const std::vector<unsigned short>& lut)
{
    return Harnby4kDisplayController::sendBluePostLUT(lut);
}

// These go straight to the MStar methods, as the 4K class does, so both classes run the same
// colour-state sequence.
bool Harnby5kDisplayController::sendInitializeColorState() { return sendInitializeMStarColorState(); }
bool Harnby5kDisplayController::sendApplyColorState() { return sendApplyMStarColorState(); }
bool Harnby5kDisplayController::sendCloseColorState() { return sendCloseMStarColorState(); }

bool Harnby5kDisplayController::sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                                                const std::vector<double>& outputOffsets)
{
    return sendMStarColorMatrix(matrix, inputOffsets, outputOffsets);
}

bool Harnby5kDisplayController::sendBrightness(unsigned short value) { return sendMccsBrightness(value); }
bool Harnby5kDisplayController::receiveBrightness(unsigned short& value) { return receiveMccsBrightness(value); }
bool Harnby5kDisplayController::sendContrast(unsigned short value) { return sendMccsContrast(value); }
bool Harnby5kDisplayController::receiveContrast(unsigned short& value) { return receiveMccsContrast(value); }

// Encodes a coefficient as a 16-bit two's complement number with 10 fraction bits. For 1.5 the
// whole part 1 gives 1024 and the fraction gives 512, so the code is 1536, or 0x0600; -1.5 gives
// 65536 - 1536 = 64000, or 0xFA00. Magnitudes of 4 and above are refused, and so is NaN, since the
// negated comparison is true for it; code is then left unchanged.
bool Harnby5kDisplayController::encodeMatrix(double value, unsigned short& code)
{
    const double magnitude = std::fabs(value);
    // Compared before the truncation: an infinite value, or one beyond an int, has no whole part to test.
    if (!(magnitude < 4.0)) {
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("Matrix value %1 out-of-range.").arg(QString::number(magnitude, 'g', 6)));
        return false;
    }
    const int whole = int(magnitude);
    // Truncation works on the magnitude, so positive and negative values both round toward zero.
    const unsigned short fraction = (unsigned short)(long((magnitude - whole) * 1024.0) & 0xFFFF);
    const unsigned short m = (unsigned short)((whole << 10) | fraction);
    // A tiny negative value with m = 0 gives 65536, which the cast wraps to 0, the same code as
    // for zero.
    code = value >= 0.0 ? m : (unsigned short)(65536 - m);
    return true;
}

bool Harnby5kDisplayController::testMatrixEncode(double value, unsigned short& code)
{
    return encodeMatrix(value, code);
}

// Expects a value from 0 to 1 and takes it through the 16-bit LUT range: 0.5 becomes 32767 and
// then the code 8191. The mask does not clamp, so a value above 1 wraps round to a small one.
bool Harnby5kDisplayController::testPreEncode(double value, unsigned short& code)
{
    return encodePreLUT((unsigned short)(long(value * 65535.0) & 0xFFFF), code);
}

bool Harnby5kDisplayController::testPostEncode(double value, unsigned short& code)
{
    return encodePostLUT((unsigned short)(long(value * 65535.0) & 0xFFFF), code);
}

// Reports success without sending anything, so callers that set uniformity on any display can
// carry on; the log line is the sole trace of the call.
bool Harnby5kDisplayController::setUniformity(bool)
{
    Logger::getInstance()->message(Logger::LOG_CONNECTION, QStringLiteral("<setUniformity() command called: no-op>"));
    return true;
}
