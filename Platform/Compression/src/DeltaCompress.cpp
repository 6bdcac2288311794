/*
 * Encodes a table of 16-bit values as differences and sets aside the values whose step is too
 * large for the field. Everything is first built in memory; limits are checked and results copied
 * only afterwards. The size query and the real call therefore share one path, and a refused call
 * leaves the caller's buffers and length as they were.
 */
#include "Compression/DeltaCompress.h"

#include <cstring>
#include <vector>

namespace deltacompressdetail {

// Appends bits most significant first.
class BitWriter
{
public:
    void write(uint32_t value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            // Each new byte starts as zero, so the unused low bits of the last one stay 0. Writing
            // 5 in 3 bits to an empty stream gives 0xA0.
            if (m_count % 8 == 0)
                m_bytes.push_back(0);
            if ((value >> bit) & 1u)
                m_bytes.back() |= uint8_t(0x80u >> (m_count % 8));
            ++m_count;
        }
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    long m_count = 0;
};

bool widthsValid(const compression::DELTA_BIT_WIDTH_INFO& widths)
{
    // These limits keep the shifts in deltaCompress() defined. Two bits are the least for a
    // difference: they hold -1 to 1, with -2 as the escape.
    return widths.first > 0 && widths.first <= 16 && widths.delta >= 2 && widths.delta <= 16 && widths.steep > 0
           && widths.steep <= 16;
}

}

extern "C" int deltaCompress(compression::DELTA_BIT_WIDTH_INFO widths, int count, const uint16_t* values, int* length,
                             uint8_t* output, int steepCapacity, compression::STEEP_RANGE* range, uint16_t* steepWord,
                             uint16_t* steepTable)
{
    using namespace compression;
    if (!values || !length || count <= 0 || !deltacompressdetail::widthsValid(widths))
        return BadArguments;
    // For 7 bits the maximum is 63 and the mask 0x7F; -64 stays free for the escape.
    const int deltaMax = (1 << (widths.delta - 1)) - 1;
    const uint32_t deltaMask = (1u << widths.delta) - 1u;
    deltacompressdetail::BitWriter writer;
    writer.write(values[0] & ((1u << widths.first) - 1u), widths.first);
    std::vector<uint16_t> steep;
    int firstSteep = 0;
    int lastSteep = 0;
    for (int i = 1; i < count; ++i) {
        // The difference is taken to the real previous value even after an escape, since a decoder
        // has that value from the steep table.
        const int delta = int(values[i]) - int(values[i - 1]);
        if (delta >= -deltaMax && delta <= deltaMax) {
            writer.write(uint32_t(delta) & deltaMask, widths.delta);
            continue;
        }
        // The escape: the field's most negative value.
        writer.write(uint32_t(-(deltaMax + 1)) & deltaMask, widths.delta);
        if (steep.empty())
            firstSteep = i;
        lastSteep = i;
        steep.push_back(values[i]);
    }
    // The limit of 128 applies to the size query as well, the caller's own capacity only when
    // there is an output.
    if (int(steep.size()) > 128 || (output && int(steep.size()) > steepCapacity))
        return TooManySteepValues;
    const int size = int(writer.bytes().size());
    if (!output) {
        *length = size;
        return Success;
    }
    if (*length < size)
        return BufferTooSmall;
    std::memcpy(output, writer.bytes().data(), size_t(size));
    *length = size;
    if (range) {
        // The loop starts at index 1, so both indices are 0 when there is no steep value; the
        // number in byte 0 tells the cases apart.
        range->bytes[0] = uint8_t(steep.size());
        range->bytes[1] = uint8_t(firstSteep & 0xFF);
        range->bytes[2] = uint8_t((firstSteep >> 8) & 0xFF);
        range->bytes[3] = uint8_t(lastSteep & 0xFF);
        range->bytes[4] = uint8_t((lastSteep >> 8) & 0xFF);
        range->bytes[5] = uint8_t(widths.delta);
    }
    if (steepWord)
        *steepWord = uint16_t(widths.steep);
    if (steepTable && !steep.empty())
        std::memcpy(steepTable, steep.data(), steep.size() * sizeof(uint16_t));
    return Success;
}
