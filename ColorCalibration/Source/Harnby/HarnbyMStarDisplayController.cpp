/*
 * Sends a monitor its uniformity correction as one signed byte a value, reusing the Harnby
 * commands where they fit. uniformityComputeScaling turns the engine's factors at each grid point
 * into reductions; HarnbyDisplayController's uniformitySetScaling then cuts them into blocks of
 * getMaxUniformityDataLength values and hands each block to uniformitySendDataBlock. The primaries
 * and the grid must be measured before the factors are computed.
 */
#include "HarnbyMStarDisplayController.h"

#include "CalException.h"
#include "DisplayConnection.h"
#include "Logger.h"
#include "RgbColorValue.h"
#include "SourceLocation.h"

#include <Quartzel/QuartzelColors.h>
#include <Quartzel/QuartzelDisplays.h>

HarnbyMStarDisplayController::HarnbyMStarDisplayController()
{
    // currentPresetCode chooses among these three codes, so they are entered before a preset can
    // be sent.
    setSubOpcode(subOpc8kPreset1, 5);
    setSubOpcode(subOpc8kPreset2, 6);
    setSubOpcode(subOpc8kPreset3, 7);
    m_writeAttempts = 5;
}

HarnbyMStarDisplayController::~HarnbyMStarDisplayController() = default;

int HarnbyMStarDisplayController::uniformityValueRange()
{
    // Scales a reduction to a signed byte: a factor of 0 gives -128, the lowest value eight bits
    // can hold.
    return 128;
}

unsigned long HarnbyMStarDisplayController::getMaxUniformityDataLength()
{
    // Counted in values, which take one byte each here, so a full block is 40 data bytes behind a
    // nine-byte header.
    return 40;
}

unsigned short HarnbyMStarDisplayController::currentPresetCode() const
{
    return presetCodeFor(currentPreset(), subOpc8kPreset1, subOpc8kPreset2, subOpc8kPreset3);
}

bool HarnbyMStarDisplayController::sendCurrentPreset()
{
    const bool sent = HarnbyDisplayController::sendCurrentPreset();
    // The settle follows a failed send too; the caller still gets the result of the send.
    if (m_connection)
        m_connection->settle(LongSettleMs);
    return sent;
}

bool HarnbyMStarDisplayController::uniformityStart()
{
    const bool started = HarnbyDisplayController::uniformityStart();
    if (m_connection)
        m_connection->settle(LongSettleMs);
    return started;
}

bool HarnbyMStarDisplayController::setUniformity(bool on)
{
    return switchUniformity(byteOf(datCommand0), on, false);
}

bool HarnbyMStarDisplayController::uniformitySave()
{
    // A failed write returns at once, without the ten-second settle.
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x73}), QStringLiteral("uniformitySave"), m_delayedWrites, true))
        return false;
    if (m_connection)
        m_connection->settle(LongSettleMs);
    return true;
}

bool HarnbyMStarDisplayController::uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length,
                                                            unsigned long number)
{
    block[0] = byteOf(datMonitorAddress);
    block[1] = byteOf(datHostAddress);
    // The 6 stands for the header bytes after this one: command, 0x72, two of length and two of
    // block number. A block of 40 adds 46 to the base.
    block[2] = (unsigned char)((length + parameter(datPacketSizeBaseValue) + 6) & 0xFF);
    block[3] = byteOf(datCommand0);
    block[4] = 0x72;
    block[5] = (unsigned char)(length & 0xFF);
    block[6] = (unsigned char)((length >> 8) & 0xFF);
    // One byte would not do for the number: a 62 by 62 grid with three values a point is 11532
    // values, or 289 blocks of 40.
    block[7] = (unsigned char)(number & 0xFF);
    block[8] = (unsigned char)((number >> 8) & 0xFF);
    return true;
}

bool HarnbyMStarDisplayController::uniformitySendDataBlock(std::vector<unsigned short>::iterator first,
                                                           std::vector<unsigned short>::iterator last, unsigned long block)
{
    const unsigned long count = (unsigned long)(last - first);
    // The header is written by index, so its nine bytes must exist before the call; the data is
    // appended behind them.
    std::vector<unsigned char> bytes(9, 0);
    uniformityAddDataCommand(bytes, count, block);
    // The low byte keeps the sign in two's complement: -32 is held as 0xFFE0 and goes out as 0xE0.
    for (auto value = first; value != last; ++value)
        bytes.push_back((unsigned char)(*value & 0xFF));
    return writeDataBlock(bytes, count, block);
}

// A failed write or read counts as not ready, just like a fifth reply byte other than 1.
bool HarnbyMStarDisplayController::isReadyToReceive()
{
    const std::vector<unsigned char> question = packet({byteOf(datCommand1), 0x50});
    if (m_connection)
        m_connection->settle(5);
    if (!DisplayController::faultTolerantWrite(question, QStringLiteral("isReadyToReceive"), true, true))
        return false;
    if (m_connection)
        m_connection->settle(5);
    std::vector<unsigned char> reply;
    if (!readReply(reply, 6, QStringLiteral("isReadyToReceive")))
        return false;
    return reply[4] == 1;
}

bool HarnbyMStarDisplayController::uniformityComputeScaling(std::vector<unsigned short>& values)
{
    Logger* logger = Logger::getInstance();
    const unsigned short range = (unsigned short)uniformityValueRange();
    try {
        if (!m_primariesMeasured)
            throw CalException(QStringLiteral("Primary measurements for uniformity have not been set."));
        if (!m_gridMeasured)
            throw CalException(QStringLiteral("Grid measurements for uniformity have not been set."));
        if (!setUniformityWhitePoint())
            throw CalException(QStringLiteral("Failed to set white point for uniformity."));
        logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("Uniformity scaling factors:"));
        for (unsigned long row = 0; row < deviceGridRows(); ++row) {
            QString line;
            for (unsigned long column = 0; column < deviceGridColumns(); ++column) {
                const double x = double(float(column) / float(deviceGridColumns()));
                const double y = double(float(row) / float(deviceGridRows()));
                KZRStatus status = 0;
                QuvColorRef color = QuvDisplayUniformityObjectGetScalingValues(m_uniformityObject, &status, x, y);
                if (status != 0)
                    throw CalException(QStringLiteral("QuvDisplayUniformityObjectGetScalingValues(%1, %2) failed. err = %3.")
                                           .arg(row)
                                           .arg(column)
                                           .arg(status));
                CVAL::RgbColorValue factors;
                factors = color;
                // A factor of 0.75 gives -0.25 * 128 = -32, and 0.9 gives -12.8, cut to -12.
                // Factors of 1 or more give 0, as the correction can reduce but not raise. The
                // step through int matters: converting a negative double straight to an unsigned
                // type is undefined.
                for (double factor : {factors.R(), factors.G(), factors.B()})
                    values.push_back((unsigned short)(int(factor < 1.0 ? -(1.0 - factor) * range : 0.0)));
                QuvColorRelease(color);
                line += QStringLiteral("(%1, %2, %3)\t ").arg(factors.R()).arg(factors.G()).arg(factors.B());
            }
            logger->message(Logger::LOG_UNIFORMITY, line);
        }
        return true;
    } catch (const CalException& e) {
        logger->error(CAL_LOCATION, e.message());
        return false;
    }
}
