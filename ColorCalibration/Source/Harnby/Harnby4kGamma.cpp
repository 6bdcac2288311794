// The 4K scaler's LUT upload (uncompressed chunks of 16 values, 14 bits each,
// with a data checksum the scaler can be asked for) and the calibration date
// and time of its presets.

#include "CalException.h"
#include "CalibrationClock.h"
#include "DisplayConnection.h"
#include "Harnby4kDisplayController.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QDateTime>

#include <algorithm>

namespace harnby4kgamma {

// The double nearest 16383 / (65535 * 64): a LUT value scaled to 14 bits, in 64ths.
constexpr double LutScale = 16383.0 / (65535.0 * 64.0);
// Counts all sends of a chunk, the first included, so 2 means a single resend.
constexpr int ChunkAttempts = 2;

// A line for the general log and the connection log.
void logBoth(const QString& text)
{
    Logger::getInstance()->message(text);
    Logger::getInstance()->message(Logger::LOG_CONNECTION, text);
}

}

// The six LUT calls differ only in LUT, channel and log name. InputLut leads to the datPreGamma
// opcode and so to encodePreLUT.
bool Harnby4kDisplayController::sendRedPreLUT(const std::vector<unsigned short>& lut)
{
    return sendMStarUncompressedGamma(InputLut, channelRed, lut, QStringLiteral("sendRedPreLUT"));
}

bool Harnby4kDisplayController::sendGreenPreLUT(const std::vector<unsigned short>& lut)
{
    return sendMStarUncompressedGamma(InputLut, channelGreen, lut, QStringLiteral("sendGreenPreLUT"));
}

bool Harnby4kDisplayController::sendBluePreLUT(const std::vector<unsigned short>& lut)
{
    return sendMStarUncompressedGamma(InputLut, channelBlue, lut, QStringLiteral("sendBluePreLUT"));
}

// OutputLut leads to the datPostGamma opcode and so to encodePostLUT.
bool Harnby4kDisplayController::sendRedPostLUT(const std::vector<unsigned short>& lut)
{
    return sendMStarUncompressedGamma(OutputLut, channelRed, lut, QStringLiteral("sendRedPostLUT"));
}

bool Harnby4kDisplayController::sendGreenPostLUT(const std::vector<unsigned short>& lut)
{
    return sendMStarUncompressedGamma(OutputLut, channelGreen, lut, QStringLiteral("sendGreenPostLUT"));
}

bool Harnby4kDisplayController::sendBluePostLUT(const std::vector<unsigned short>& lut)
{
    return sendMStarUncompressedGamma(OutputLut, channelBlue, lut, QStringLiteral("sendBluePostLUT"));
}

// An override must not go above 16: sendMStarUncompressedGammaCommand refuses larger chunks by a
// fixed limit of its own, and the upload would fail after its attempts.
unsigned long Harnby4kDisplayController::getMaxLutSize()
{
    return 16;
}

// Read from the table on each call, so a derived class that changes the entries changes both the
// opcode sent and the encoder chosen for it.
int Harnby4kDisplayController::gammaOpcode(eLut lut)
{
    return parameter(lut == InputLut ? datPreGamma : datPostGamma);
}

int Harnby4kDisplayController::channelSubCode(eGammaChannel channel)
{
    switch (channel) {
    case channelRed: return parameter(datChannelRed);
    case channelGreen: return parameter(datChannelGreen);
    case channelBlue: return parameter(datChannelBlue);
    }
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unknown channel."));
    return 0;
}

// Multiplying by 64 undoes the 64ths in LutScale, and the cast drops the fraction. For 32768,
// scaled is about 127.994 and 64 times that is about 8191.625, so the code is 8191, or 0x1FFF. The
// result stays within 14 bits for any 16-bit input.
bool Harnby4kDisplayController::encodeLUT(unsigned short value, double& scaled, unsigned short& code)
{
    scaled = double(value) * harnby4kgamma::LutScale;
    code = (unsigned short)(long(64.0 * scaled) & 0xFFFF);
    return true;
}

// The scaled value serves the log only; the packet carries the code.
bool Harnby4kDisplayController::encodePreLUT(unsigned short value, unsigned short& code)
{
    double scaled = 0.0;
    encodeLUT(value, scaled, code);
    Logger::getInstance()->message(Logger::LOG_PRELUT, QString::number(scaled, 'g', 6));
    return true;
}

bool Harnby4kDisplayController::encodePostLUT(unsigned short value, unsigned short& code)
{
    double scaled = 0.0;
    encodeLUT(value, scaled, code);
    Logger::getInstance()->message(Logger::LOG_POSTLUT, QString::number(scaled, 'g', 6));
    return true;
}

// Cuts the LUT into chunks and sends them in order, each with its offset counted in values: 40
// values go out as 16, 16 and 8 at offsets 0, 16 and 32. A chunk that keeps failing ends the
// upload with false, and chunks already sent are not taken back, so the caller has to send the
// whole LUT again. An empty LUT sends nothing and returns true. CalException does not leave this
// method.
bool Harnby4kDisplayController::sendMStarUncompressedGamma(eLut lut, eGammaChannel channel,
                                                           const std::vector<unsigned short>& values, const QString& name)
{
    const unsigned long chunkSize = getMaxLutSize();
    const unsigned long count = values.size();
    m_lutProgressTotal = int(count / chunkSize);
    m_lutProgressDone = 0;
    bool result = true;
    try {
        for (unsigned long offset = 0; offset < count; offset += chunkSize) {
            const unsigned long size = std::min(chunkSize, count - offset);
            const unsigned long number = offset / chunkSize + 1;
            const std::vector<unsigned short> chunk(values.begin() + long(offset), values.begin() + long(offset + size));
            bool done = false;
            // A false result leads to another attempt, while a CalException, as thrown on
            // cancellation, skips the remaining attempts and goes straight to the handler below
            // without resetting the connection.
            for (int attempt = 0; attempt < harnby4kgamma::ChunkAttempts && !done; ++attempt) {
                harnby4kgamma::logBoth(QStringLiteral("Gamma Chunk : %1 of %2 (size = %3) -------------")
                                           .arg(number)
                                           .arg(count / chunkSize)
                                           .arg(size));
                unsigned char dataChecksum = 0;
                const bool sent = sendMStarUncompressedGammaCommand(gammaOpcode(lut), channelSubCode(channel), offset,
                                                                    chunk, name, number, dataChecksum);
                // The checksum is asked for after a successful send and only with read commands
                // enabled; otherwise a successful write is enough to move on.
                done = sent && (!readCommandsEnabled() || verifyUncompressedGammaDataChecksum(dataChecksum));
                if (!done)
                    harnby4kgamma::logBoth(QStringLiteral("retry ------------------------"));
            }
            if (!done) {
                Logger::getInstance()->message(
                    QStringLiteral("Gamma chunk failed to verify after %1 retries.").arg(harnby4kgamma::ChunkAttempts));
                // The reset comes before the throw because the message tells the user that it has
                // already happened.
                if (m_connection)
                    m_connection->reset();
                throw CalException(QStringLiteral("Connection reset; try again."));
            }
            ++m_lutProgressDone;
        }
    } catch (const CalException& e) {
        harnby4kgamma::logBoth(e.message());
        result = false;
    }
    // Success, failure and cancellation all pass here, so the progress counters do not keep values
    // from an upload that has ended.
    m_lutProgressDone = 0;
    m_lutProgressTotal = 0;
    return result;
}

// Builds and writes one chunk. On success dataChecksum holds the XOR of the data bytes, ready for
// verifyUncompressedGammaDataChecksum; after a false result it must not be used, since it may be
// unset by this call or cover part of the data.
bool Harnby4kDisplayController::sendMStarUncompressedGammaCommand(int opcode, int channel, unsigned long offset,
                                                                  const std::vector<unsigned short>& chunk,
                                                                  const QString& name, unsigned long packet,
                                                                  unsigned char& dataChecksum)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("sendMStarUncompressedGammaCommand: offset=%1, packet=%2").arg(offset).arg(packet));
    // Tested before anything is built, so a cancelled run stops between chunks and not in the
    // middle of a packet.
    if (checkCanceled())
        throw CalException(QStringLiteral("Canceled in sendMStarUncompressedGammaCommand()."));
    if (chunk.size() > 16) {
        logger->message(QStringLiteral("sendMStarUncompressedGammaCommand(0x%1, 0x%2): LUT size of %3 exceeds max.")
                            .arg(opcode, 2, 16, QLatin1Char(' '))
                            .arg(channel, 2, 16, QLatin1Char(' '))
                            .arg(chunk.size()));
        return false;
    }
    const unsigned long dataBytes = 2 * chunk.size();
    // The header is built by hand, as the parameter named packet hides the packet() method here.
    // The size byte adds 6 for the bytes from datCommand0 to the low offset byte: 16 values give
    // 32 data bytes and a count of 38 on top of the base value. The offset is sent in bytes, high
    // part first, and shifting by 7 equals doubling and then shifting by 8: offset 144 is byte
    // 288, sent as 01 20.
    std::vector<unsigned char> bytes{byteOf(datMonitorAddress),
                                     byteOf(datHostAddress),
                                     (unsigned char)((parameter(datPacketSizeBaseValue) + dataBytes + 6) & 0xFF),
                                     byteOf(datCommand0),
                                     (unsigned char)(opcode & 0xFF),
                                     (unsigned char)(channel & 0xFF),
                                     (unsigned char)(dataBytes & 0xFF),
                                     (unsigned char)((offset >> 7) & 0xFF),
                                     (unsigned char)((offset * 2) & 0xFF)};
    // Covers the data bytes alone, without the header. The code 0x1FFF adds 0x1F ^ 0xFF = 0xE0.
    dataChecksum = 0;
    for (unsigned short value : chunk) {
        unsigned short code = 0;
        bool encoded = false;
        // The opcode decides the encoder, so a caller must pass one that gammaOpcode returns; any
        // other value is logged and refused before a byte is written.
        if (opcode == gammaOpcode(InputLut)) {
            encoded = encodePreLUT(value, code);
        } else if (opcode == gammaOpcode(OutputLut)) {
            encoded = encodePostLUT(value, code);
        } else {
            logger->error(CAL_LOCATION, QStringLiteral("Unknown opcode %1.").arg(opcode));
            return false;
        }
        if (!encoded)
            return false;
        const unsigned char high = (unsigned char)(code >> 8);
        const unsigned char low = (unsigned char)(code & 0xFF);
        bytes.push_back(high);
        bytes.push_back(low);
        dataChecksum ^= high ^ low;
    }
    // This trailing byte is counted neither in the size byte nor in dataChecksum, and it has to be
    // in place before finishPacket runs.
    bytes.push_back(0);
    finishPacket(bytes);
    if (!faultTolerantWrite(bytes, name, false, true))
        return false;
    // Reported after each successful write and before the checksum is compared, so a chunk that is
    // sent again is reported again.
    logger->statusMessage(IMessageObserver::CAL_LUT_DATA_BLOCK);
    return true;
}

// Asks the scaler for its data checksum, waits, and takes the third byte of the reply. The wait
// belongs between the write and the read. Failures are turned into false here, so that the upload
// loop sees a failed attempt and can resend; checksum is then left unchanged.
bool Harnby4kDisplayController::receiveUncompressedGammaChecksum(unsigned char& checksum)
{
    try {
        if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x34}), QStringLiteral("receiveUncompressedGammaChecksum [WRITE]"),
                                false, true))
            throw CalException(QStringLiteral("Failed to WRITE receiveUncompressedGammaChecksum command"));
        if (m_connection)
            m_connection->settleCommand(ColorCalibrator::Medium);
        std::vector<unsigned char> reply;
        if (!readReply(reply, 5, QStringLiteral("receiveUncompressedGammaChecksum [READ]")))
            throw CalException(QStringLiteral("Failed to READ receiveUncompressedGammaChecksum reply"));
        checksum = reply[2];
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

// A failed request and a mismatch both come back as false, with the reason passed to failWith, and
// so count alike as one failed attempt.
bool Harnby4kDisplayController::verifyUncompressedGammaDataChecksum(unsigned char expected)
{
    try {
        unsigned char received = 0;
        if (!receiveUncompressedGammaChecksum(received))
            throw CalException(QStringLiteral("receiveUncompressedGammaChecksum() failed."));
        if (received == expected)
            return true;
        throw CalException(QStringLiteral("Gamma checksum failure: expected %1, received %2.")
                               .arg(hex2arg(expected), hex2arg(received)));
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}

// NoPreset is replaced before the lookup, so the codes 1, 2 and 3 entered by the constructor are
// chosen by a real preset.
unsigned short Harnby4kDisplayController::getPresetCodeForCalTime(ColorCalibrator::eDisplayPreset preset) const
{
    return presetCodeFor(preset == ColorCalibrator::NoPreset ? currentPreset() : preset, subOpcCalTimePreset1,
                         subOpcCalTimePreset2, subOpcCalTimePreset3);
}

bool Harnby4kDisplayController::setCalibrationDateAndTime()
{
    return storeCalibrationTime(getPresetCodeForCalTime(ColorCalibrator::NoPreset), m_delayedWrites);
}

bool Harnby4kDisplayController::getCalibrationDateAndTime(QDateTime* dateTime, ColorCalibrator::eDisplayPreset preset)
{
    return readCalibrationTime(packet({byteOf(datCommand1), 0x40, (unsigned char)(getPresetCodeForCalTime(preset) & 0xFF)}),
                               m_delayedWrites, dateTime);
}

// Sends day, month, two-digit year, hour and minute after the preset code. The year 2031 is sent
// as 31, and readCalibrationTime adds the 2000 back; seconds are not stored.
bool Harnby4kDisplayController::storeCalibrationTime(unsigned short code, bool wait)
{
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight.
    const QDateTime now = CalibrationClock::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x40, (unsigned char)(code & 0xFF), (unsigned char)date.day(),
                                    (unsigned char)date.month(), (unsigned char)(date.year() % 100),
                                    (unsigned char)time.hour(), (unsigned char)time.minute()}),
                            QStringLiteral("setCalibrationDateAndTime"), wait, true))
        return false;
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::Short);
    return true;
}

// Returns true only for a reply that holds a real date and time. A failed read leaves *dateTime
// untouched, while a reply with impossible values sets it to a null QDateTime. dateTime may be
// null when just the result matters.
bool Harnby4kDisplayController::readCalibrationTime(const std::vector<unsigned char>& request, bool wait,
                                                    QDateTime* dateTime)
{
    if (faultTolerantWrite(request, QStringLiteral("getCalibrationDateAndTime"), wait, true) && m_connection)
        m_connection->settleCommand(ColorCalibrator::Short);
    std::vector<unsigned char> reply;
    if (!readReply(reply, 13, QStringLiteral("Tarnel getCalibrationDateAndTime")))
        return false;
    // Day, month, two-digit year of this century, hour, minute.
    const QDate date{2000 + int(reply[8]), int(reply[7]), int(reply[6])};
    const QTime time{int(reply[9]), int(reply[10])};
    // The bytes 17, 3 and 24 at positions 6 to 8 give 17 March 2024. A year byte of 100 or more
    // could still form a valid date, in 2100 or later, so it needs its own test.
    const bool valid = reply[8] < 100 && date.isValid() && time.isValid();
    const QDateTime parsed = valid ? QDateTime(date, time) : QDateTime();
    if (dateTime)
        *dateTime = parsed;
    return !parsed.isNull();
}
