#pragma once

// LUT delta compression for the edition monitors' scalers (libCompression.so.1).
//
// Format: a bit stream, most significant bit first. The first value takes
// widths.first bits; every later value is the signed difference to the one
// before in widths.delta bits. A difference outside what that field holds
// (-63..63 for 7 bits) writes the escape (the field's most negative value,
// -64) and appends the value itself to the steep table. The steep range
// tells where the steep values are: byte 0 their number, bytes 1-2 the index
// of the first value that needed one, bytes 3-4 the index of the last (little
// endian), byte 5 the delta width; the steep word is the steep width.

#include <cstdint>

namespace compression {

struct DELTA_BIT_WIDTH_INFO {
    int32_t first; // bits of the first value (14)
    int32_t delta; // bits of each difference (7)
    int32_t steep; // bits of a steep value (16)
};

struct STEEP_RANGE {
    uint8_t bytes[6];
};

// Results of deltaCompress.
enum Result : int { Success = 0, BadArguments = 1, TooManySteepValues = 2, BufferTooSmall = 3 };

}

// Size query: output, range, steepWord and steepTable null; length receives
// the compressed size in bytes. Compression: length holds the buffer size on
// entry and the bytes written on return; steepCapacity is the size of the
// steep table in entries.
extern "C" __attribute__((visibility("default"))) int deltaCompress(compression::DELTA_BIT_WIDTH_INFO widths, int count,
                                                                     const uint16_t* values, int* length, uint8_t* output,
                                                                     int steepCapacity, compression::STEEP_RANGE* range,
                                                                     uint16_t* steepWord, uint16_t* steepTable);
