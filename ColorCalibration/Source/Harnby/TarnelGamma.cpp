// The gamma upload of the Tarnel scaler. The pre-LUT is sampled at 129
// points, stored as 12-bit values in three precision ranges and packed two
// values into three bytes (197 bytes); each post-LUT becomes 1091 words with a
// finer start, reduced to 14 bits (2182 bytes). Both go out in gamma-data
// commands of at most 100 bytes that carry their offset.

#include "CalException.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "TarnelDisplayController.h"

#include <algorithm>

namespace tarnelgamma {

constexpr int PreGammaOpcode = 0x34;
constexpr int PostGammaOpcode = 0x30;
constexpr int RedChannel = 0x10;
constexpr int GreenChannel = 0x11;
constexpr int BlueChannel = 0x12;
// Also keeps the data count within the single length byte of the command header.
constexpr size_t MaxCommandBytes = 100;
constexpr size_t LutEntries = 1024;

// count points from start to end, truncated between. The product comes before
// the division so that the last point is the end value exactly (828 / 11 * 11
// is 827.99...).
void interpolate(int count, int start, int end, std::vector<unsigned short>& values)
{
    for (int k = 0; k < count; ++k) {
        // Both ends are included: four points from 100 to 110 give 100, 103, 106 and 110. A single
        // point takes the start value, which avoids a division by zero.
        const double offset = count > 1 ? double(end - start) * k / double(count - 1) : 0.0;
        values[size_t(k)] = (unsigned short)(int(offset + start));
    }
}

}

// Guards the uploads, because postLutImage reads entries up to index 1023 without checking the
// size. A LUT of another size is logged under the given name and refused.
bool TarnelDisplayController::lutSizeValid(const std::vector<unsigned short>& lut, const QString& name)
{
    if (lut.size() == tarnelgamma::LutEntries)
        return true;
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("%1: a LUT of %2 entries was refused (%3 expected); nothing sent.")
                                                   .arg(name)
                                                   .arg(lut.size())
                                                   .arg(tarnelgamma::LutEntries));
    return false;
}

std::vector<unsigned char> TarnelDisplayController::preLutImage(const std::vector<unsigned short>& lut)
{
    unsigned int samples[129];
    for (size_t j = 0; j < 128; ++j)
        samples[j] = 8 * j < lut.size() ? lut[8 * j] : 0;
    // Index 8 * 128 would be 1024, one past the end, so the last sample takes entry 1023 and the
    // curve keeps its real end value.
    samples[128] = lut.size() > 1023 ? lut[1023] : 0;
    int top = 129;
    int mid = 129;
    // Brings each 16-bit sample into 12 bits: below 0x1000 it stays as it is, below 0x4000 it
    // loses two bits, above that four. On a rising curve, walking down leaves in top and mid the
    // last index before each coarser range; 129 means that no sample reached it. With lut[i] = 64
    // * i, sample j is 512 * j, so mid becomes 7 and top 31.
    for (int j = 128; j >= 0; --j) {
        if (samples[j] >= 0x4000) {
            samples[j] >>= 4;
            top = j - 1;
        } else if (samples[j] >= 0x1000) {
            samples[j] >>= 2;
            mid = j - 1;
        }
    }
    std::vector<unsigned char> image;
    image.reserve(197);
    // Packs two 12-bit samples into three bytes, high bits first: 0xABC and 0x123 become AB C1 23.
    // The 64 pairs fill 192 bytes.
    for (size_t k = 0; k < 64; ++k) {
        const unsigned int a = samples[2 * k];
        const unsigned int b = samples[2 * k + 1];
        image.push_back((unsigned char)((a >> 4) & 0xFF));
        image.push_back((unsigned char)(((a & 0x0F) << 4) | ((b >> 8) & 0x0F)));
        image.push_back((unsigned char)(b & 0xFF));
    }
    // Sample 128 has no partner, so its low four bits are followed by zero bits. With the zero
    // byte and the two range limits this makes 192 + 5 = 197 bytes, and the limits must stay last,
    // mid before top.
    image.push_back((unsigned char)((samples[128] >> 4) & 0xFF));
    image.push_back((unsigned char)((samples[128] & 0x0F) << 4));
    image.push_back(0);
    image.push_back((unsigned char)(mid & 0xFF));
    image.push_back((unsigned char)(top & 0xFF));
    return image;
}

bool TarnelDisplayController::interpolateLUTValue(int count, int start, int end, std::vector<unsigned short>& values)
{
    // The points are written by index, so values must already hold at least count entries. A count
    // of zero or less leaves it untouched.
    if (count > 0)
        tarnelgamma::interpolate(count, start, end, values);
    return true;
}

// Expects at least 1024 entries and does not check; sendGamma calls lutSizeValid first. The
// stretched start spends 74 words on the first eight LUT entries, and from entry 8 on each entry
// has one word.
std::vector<unsigned char> TarnelDisplayController::postLutImage(const std::vector<unsigned short>& lut)
{
    std::vector<unsigned short> values(1091, 0);
    // Writes count interpolated words at position first. Both end values are included, so
    // neighbouring runs repeat the entry they share: lut[1] stands at 33 and again at 34.
    auto run = [&](size_t first, int count, int from, int to) {
        std::vector<unsigned short> part(size_t(count), 0);
        tarnelgamma::interpolate(count, from, to, part);
        std::copy(part.begin(), part.end(), values.begin() + long(first));
    };
    std::fill(values.begin(), values.begin() + 22, lut[0]);
    run(22, 12, lut[0], lut[1]);
    run(34, 16, lut[1], lut[2]);
    // Six runs of four words fill positions 50 to 73, the last one going from lut[7] to lut[8];
    // the direct copy then continues at 74.
    for (size_t i = 2; i <= 7; ++i)
        run(50 + 4 * (i - 2), 4, lut[i], lut[i + 1]);
    std::copy(lut.begin() + 8, lut.begin() + 1024, values.begin() + 74);
    // The copy of 1016 entries ends at position 1089, so the last LUT entry is repeated to fill
    // word 1090.
    values[1090] = lut[1023];
    std::vector<unsigned char> image;
    image.reserve(2182);
    for (unsigned short value : values) {
        // Drops two bits to get from 16 to 14 and sends the high byte first: 0xFFFF becomes 3F FF.
        const unsigned short reduced = (unsigned short)(value >> 2);
        image.push_back((unsigned char)(reduced >> 8));
        image.push_back((unsigned char)(reduced & 0xFF));
    }
    return image;
}

bool TarnelDisplayController::sendImage(int opcode, int channel, const std::vector<unsigned char>& image,
                                        const QString& name)
{
    size_t remaining = image.size();
    size_t offset = 0;
    // When the writes succeed, the 197-byte image goes out as 100 and 97 bytes, and the 2182-byte
    // image as 21 full commands and one of 82 bytes at offset 2100. The remaining count falls on
    // every pass, so the loop ends even if writes are refused.
    while (remaining > 0) {
        const size_t count = std::min(remaining, tarnelgamma::MaxCommandBytes);
        const std::vector<unsigned char> data(image.begin() + long(std::min(offset, image.size())),
                                              image.begin() + long(std::min(offset + count, image.size())));
        unsigned char status = 0;
        const bool sent = sendGammaCommand(opcode, channel, offset, data, name, count, status);
        remaining -= count;
        // A refused command is not repeated: the next one starts where it should have.
        if (sent)
            offset += count;
    }
    return true;
}

bool TarnelDisplayController::sendPreLUT(const std::vector<unsigned short>& lut)
{
    if (!lutSizeValid(lut, QStringLiteral("PreLUTs")))
        return true;
    return sendImage(tarnelgamma::PreGammaOpcode, tarnelgamma::RedChannel, preLutImage(lut), QStringLiteral("PreLUTs"));
}

// The opcode and name passed in are ignored: the upload uses PostGammaOpcode and the name
// "PostLUTs", and only the channel tells the three colours apart.
bool TarnelDisplayController::sendGamma(int, int channel, const std::vector<unsigned short>& lut, const QString&)
{
    if (!lutSizeValid(lut, QStringLiteral("PostLUTs")))
        return true;
    return sendImage(tarnelgamma::PostGammaOpcode, channel, postLutImage(lut), QStringLiteral("PostLUTs"));
}

bool TarnelDisplayController::sendGammaCommand(int opcode, int channel, unsigned long offset,
                                               const std::vector<unsigned char>& data, const QString& name,
                                               unsigned long, unsigned char&)
{
    // Cancellation is checked before each command, so an upload can stop between two blocks. It
    // leaves by exception, through sendImage and its callers.
    if (checkCanceled())
        throw CalException(QStringLiteral("Canceled in sendGammaCommand()."));
    std::vector<unsigned char> command(6 + data.size(), 0);
    command[0] = byteOf(datCommand0);
    command[1] = (unsigned char)(opcode & 0xFF);
    command[2] = (unsigned char)(channel & 0xFF);
    command[3] = (unsigned char)(data.size() & 0xFF);
    // The offset counts bytes and goes out low byte first, unlike the LUT words: 2100 is 0x0834
    // and is sent as 34 08.
    command[4] = (unsigned char)(offset & 0xFF);
    command[5] = (unsigned char)((offset >> 8) & 0xFF);
    std::copy(data.begin(), data.end(), command.begin() + 6);
    return faultTolerantWrite(packet(command), name, m_delayedWrites, true);
}

bool TarnelDisplayController::sendGammaCommand(int opcode, int channel, unsigned long offset,
                                               const std::vector<unsigned short>& data, const QString& name,
                                               unsigned long, unsigned char& status)
{
    if (checkCanceled())
        throw CalException(QStringLiteral("Canceled in sendGammaCommand()."));
    // Here the caller counts in words while the header counts in bytes, so offset and length are
    // both doubled: word offset 50 is sent as 100. The length is one byte, which limits a block to
    // 127 words.
    const unsigned long byteOffset = 2 * offset;
    std::vector<unsigned char> command{byteOf(datCommand0), (unsigned char)(opcode & 0xFF), (unsigned char)(channel & 0xFF),
                                       (unsigned char)((2 * data.size()) & 0xFF), (unsigned char)(byteOffset & 0xFF),
                                       (unsigned char)((byteOffset >> 8) & 0xFF)};
    for (unsigned short word : data) {
        command.push_back((unsigned char)(word >> 8));
        command.push_back((unsigned char)(word & 0xFF));
    }
    status = 0;
    const bool written = faultTolerantWrite(packet(command), name, m_delayedWrites, true);
    // This overload reports progress for each block written; the byte overload, which sendImage
    // uses, does not.
    if (written)
        Logger::getInstance()->statusMessage(IMessageObserver::CAL_LUT_DATA_BLOCK);
    return written;
}

bool TarnelDisplayController::sendRedPreLUT(const std::vector<unsigned short>& lut)
{
    sendPreLUT(lut);
    return true;
}

// There is one pre-LUT image for all three colours, and sendRedPreLUT has sent it from the red
// curve. The green and blue curves are therefore not used and nothing goes out here.
bool TarnelDisplayController::sendGreenPreLUT(const std::vector<unsigned short>&) { return true; }
bool TarnelDisplayController::sendBluePreLUT(const std::vector<unsigned short>&) { return true; }

bool TarnelDisplayController::sendRedPostLUT(const std::vector<unsigned short>& lut)
{
    return sendGamma(tarnelgamma::PostGammaOpcode, tarnelgamma::RedChannel, lut, QStringLiteral("send Red PostLUT"));
}

bool TarnelDisplayController::sendGreenPostLUT(const std::vector<unsigned short>& lut)
{
    return sendGamma(tarnelgamma::PostGammaOpcode, tarnelgamma::GreenChannel, lut, QStringLiteral("send Green PostLUT"));
}

bool TarnelDisplayController::sendBluePostLUT(const std::vector<unsigned short>& lut)
{
    return sendGamma(tarnelgamma::PostGammaOpcode, tarnelgamma::BlueChannel, lut, QStringLiteral("send Blue PostLUT"));
}

// Compares the byte returned by the ready query with the expected checksum. A failed query and a
// mismatch are both thrown as CalException, so the catch below is the one place that reports them
// through failWith and returns false.
bool TarnelDisplayController::verifyGammaDataChecksum(unsigned char expected)
{
    try {
        unsigned char status = 0;
        if (!sendGetReadyToReceiveStatus(status))
            throw CalException(QStringLiteral("Tarnel sendGetReadyToReceiveStatus() failed."));
        if (status == expected)
            return true;
        throw CalException(QStringLiteral("Tarnel Gamma checksum failure: expected 0x%1, received 0x%2.")
                               .arg(expected, 2, 16, QLatin1Char(' '))
                               .arg(status, 2, 16, QLatin1Char(' ')));
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}
