// PNG pictures through libpng. libpng reports errors by longjmp: every call
// into it happens in the functions below that set the jump target, and no
// object with a destructor is made between the jump target and a libpng call.

#include "ImageCodecs.h"

#include "../Objects/Failure.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace Quartzel {
namespace {

// Applies in both directions: decodeInto leaves out a larger profile but still decodes the
// picture, while embedPngProfile refuses one.
constexpr int MostProfileBytes = 16 * 1024 * 1024;

// Read position over a borrowed buffer, which must outlive the decoding.
struct MemorySource {
    const std::vector<std::uint8_t>* bytes;
    size_t position;
};

void readFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // png_error does not return, so the copy is reached only when enough bytes remain.
    if (source->position + length > source->bytes->size())
        png_error(png, "truncated");
    std::memcpy(data, source->bytes->data() + source->position, length);
    source->position += length;
}

void appendToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* target = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    target->insert(target->end(), data, data + length);
}

void flushNothing(png_structp)
{
}

// Lands at the setjmp of the decodeInto or encodeInto call that is running. The message is
// dropped; the caller sees just false.
[[noreturn]] void jumpOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp)
{
}

// Looks at the first byte of a 16-bit 1: little-endian memory holds 01 00, big-endian 00 01.
bool isLittleEndian()
{
    const std::uint16_t one = 1;
    std::uint8_t first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// Decodes into raster; false on any libpng error.
bool decodeInto(const std::vector<std::uint8_t>& bytes, Raster& raster, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also covers a failed png_create_read_struct, since png_destroy_read_struct accepts a null
    // structure.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Has no destructor, so a jump past it is harmless. The row pointers are a vector and are
    // therefore owned by decodePng.
    MemorySource source{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    // The data as stored (each row with its filter byte) is what deflate expands:
    // at most 1032 times the file.
    const std::uint64_t storedBytes =
        std::uint64_t(png_get_rowbytes(png, info) + 1) * std::uint64_t(png_get_image_height(png, info));
    const std::uint64_t pixels = std::uint64_t(png_get_image_width(png, info)) * png_get_image_height(png, info);
    // These sizes are taken before png_set_expand, while they still describe the file. A 1000 by
    // 1000 palette picture with 1-bit pixels stores (125 + 1) * 1000 = 126000 bytes, though it
    // expands to 3000000 as RGB. The check precedes the allocation of the samples.
    if (!isPlausibleDecodedSize(pixels, storedBytes, bytes.size(), DeflateExpansion))
        png_error(png, "more pixels than the data can hold");
    png_set_expand(png); // palettes to RGB, small grays to 8 bits, transparency to alpha
    // PNG stores 16-bit samples with the high byte first, while the raster holds them in the
    // machine's own order.
    if (png_get_bit_depth(png, info) == 16 && isLittleEndian())
        png_set_swap(png);
    // Has to precede png_read_update_info; with it, png_read_image runs all the passes of an
    // interlaced picture.
    png_set_interlace_handling(png);
    // From here on the getters describe the expanded rows: a palette picture with transparency now
    // reports four channels of 8 bits.
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    raster.width = int(png_get_image_width(png, info));
    raster.height = int(png_get_image_height(png, info));
    raster.bitsPerSample = png_get_bit_depth(png, info);
    // 1 is gray, 2 gray with alpha, 3 RGB, 4 RGB with alpha.
    raster.model = channels <= 2 ? PixelModel::Gray : PixelModel::Rgb;
    raster.alpha = channels == 2 || channels == 4;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    // The profile memory belongs to info and goes away with it, so it is copied.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile && length > 0
        && length <= png_uint_32(MostProfileBytes))
        raster.iccProfile.assign(profile, profile + length);
    // libpng writes png_get_rowbytes bytes through each row pointer, and the pointers are spaced
    // by rowBytes. If the two differed, rows would overlap or run past the end.
    if (raster.width <= 0 || raster.height <= 0 || raster.width > 65535 || raster.height > 65535
        || png_get_rowbytes(png, info) != raster.rowBytes())
        png_error(png, "unsupported layout");
    raster.samples.resize(raster.rowBytes() * size_t(raster.height));
    // The pointers are taken after samples has its final size, as resizing may move it.
    rows.resize(size_t(raster.height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = raster.samples.data() + y * raster.rowBytes();
    png_read_image(png, rows.data());
    // png_read_end is not called, so chunks after the picture data are not looked at.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encodeInto(const Raster& raster, std::vector<std::uint8_t>& bytes, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng's interface wants non-const rows, but it works on its own copy of each row, so the
    // raster is not changed, not even by the byte swap below.
    rows.resize(size_t(raster.height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(raster.samples.data() + y * raster.rowBytes());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendToMemory, flushNothing);
    const bool gray = raster.model == PixelModel::Gray;
    // Every model but gray is treated as RGB here; encodePng has already refused CMYK.
    const int type = gray ? (raster.alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                          : (raster.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    png_set_IHDR(png, info, png_uint_32(raster.width), png_uint_32(raster.height), raster.bitsPerSample, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Must be set before png_write_info, which writes the chunk out.
    if (!raster.iccProfile.empty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, raster.iccProfile.data(),
                     png_uint_32(raster.iccProfile.size()));
    png_write_info(png, info);
    // When writing, libpng wants this transformation set after png_write_info and before the first
    // row.
    if (raster.bitsPerSample == 16 && isLittleEndian())
        png_set_swap(png);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The bytes 00 00 01 2C give 300.
std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

void appendBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

// An iCCP chunk: name, compression method 0, the zlib-compressed profile.
std::vector<std::uint8_t> profileChunk(const std::vector<std::uint8_t>& icc)
{
    static const char name[] = "ICC profile";
    // The closing zero counted by sizeof is the separator the chunk needs between name and
    // compression method.
    std::vector<std::uint8_t> data(name, name + sizeof(name));
    data.push_back(0);
    // Starts as the worst-case size; compress2 replaces it with the real one, and just that many
    // bytes are copied below.
    uLongf compressedSize = compressBound(uLong(icc.size()));
    std::vector<std::uint8_t> compressed(compressedSize);
    failUnless(compress2(compressed.data(), &compressedSize, icc.data(), uLong(icc.size()), Z_BEST_COMPRESSION) == Z_OK,
               KZR_ERROR_SAVE_IMAGE);
    data.insert(data.end(), compressed.begin(), compressed.begin() + std::ptrdiff_t(compressedSize));

    std::vector<std::uint8_t> chunk;
    // The length covers the data alone, while the CRC covers type and data but not the length.
    // With 500 compressed bytes the data is 12 + 1 + 500 = 513 and the whole chunk 525.
    appendBigEndian32(chunk, std::uint32_t(data.size()));
    const std::uint8_t type[4] = {'i', 'C', 'C', 'P'};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    uLong crc = crc32(0, type, 4);
    crc = crc32(crc, data.data(), uInt(data.size()));
    appendBigEndian32(chunk, std::uint32_t(crc));
    return chunk;
}

}

Raster decodePng(const std::vector<std::uint8_t>& bytes)
{
    Raster raster;
    std::vector<png_bytep> rows;
    failUnless(decodeInto(bytes, raster, rows), KZR_ERROR_READING_IMAGE);
    return raster;
}

std::vector<std::uint8_t> encodePng(const Raster& raster)
{
    failUnless(raster.model != PixelModel::Cmyk, KZR_COLORSPACE_NOTSUPPORTED);
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows;
    failUnless(encodeInto(raster, bytes, rows), KZR_ERROR_SAVE_IMAGE);
    return bytes;
}

// Chunk by chunk: the new iCCP chunk follows IHDR; old iCCP and sRGB chunks
// (which would contradict it) are left out; everything else is copied.
std::vector<std::uint8_t> embedPngProfile(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& icc)
{
    failUnless(!icc.empty() && icc.size() <= size_t(MostProfileBytes), KZR_BAD_PARAMETER);
    constexpr size_t SignatureSize = 8;
    // The signature is copied unchecked, so bytes must hold at least these 8 bytes.
    std::vector<std::uint8_t> result(bytes.begin(), bytes.begin() + SignatureSize);
    size_t position = SignatureSize;
    bool ended = false;
    while (!ended) {
        // 12 is the fixed cost of a chunk: length, type and CRC, four bytes each. A file that runs
        // out before IEND ends up failing here.
        failUnless(position + 12 <= bytes.size(), KZR_ERROR_READING_IMAGE);
        const size_t length = bigEndian32(&bytes[position]);
        // The length is compared alone first so that a huge value cannot make the sum wrap where
        // size_t has 32 bits.
        failUnless(length <= bytes.size() && position + 12 + length <= bytes.size(), KZR_ERROR_READING_IMAGE);
        const std::string type(reinterpret_cast<const char*>(&bytes[position + 4]), 4);
        const auto begin = bytes.begin() + std::ptrdiff_t(position);
        const auto end = begin + std::ptrdiff_t(12 + length);
        if (type != "iCCP" && type != "sRGB")
            result.insert(result.end(), begin, end);
        // IHDR itself was copied just above, so the new profile lands before the palette and
        // picture data, where PNG requires it.
        if (type == "IHDR") {
            const std::vector<std::uint8_t> chunk = profileChunk(icc);
            result.insert(result.end(), chunk.begin(), chunk.end());
        }
        // Anything after IEND is not carried over.
        ended = type == "IEND";
        position += 12 + length;
    }
    return result;
}

}
