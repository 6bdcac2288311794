// JPEG pictures through libjpeg. libjpeg reports errors through its error
// manager, which jumps back here by longjmp; no object with a destructor is
// made between the jump target and a libjpeg call.

#include "ImageCodecs.h"

#include "../Objects/Failure.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace Quartzel {
namespace {

constexpr int Quality = 95;
constexpr size_t MarkerHeaderSize = 14;  // "ICC_PROFILE\0", sequence number, count
constexpr size_t MostPerMarker = 65519; // 65535 - 2 (length) - 14

// manager has to stay the first member: libjpeg hands back a pointer to it, and jumpOnError casts
// that pointer to the whole ErrorManager to reach jump.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, so this unwinds to the setjmp of whichever decodeInto
// or encodeInto owns the error manager.
[[noreturn]] void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr)
{
}

// Data that ends before the picture does is an error: libjpeg would go on
// with made-up data for as many pixels as the header claims.
void stopAtEndOfData(j_common_ptr info, int level)
{
    // Negative levels are libjpeg's warnings. Those other than a premature end are passed over and
    // decoding goes on; this one goes to error_exit, which quietErrors set to jumpOnError, so
    // decodeInto returns false.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        info->err->error_exit(info);
}

void quietErrors(ErrorManager& errors)
{
    // jpeg_std_error fills in every handler, so the three replacements must be set after it.
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.output_message = ignoreMessage;
    errors.manager.emit_message = stopAtEndOfData;
}

// CMYK in JPEG files is stored inverted (the Adobe convention).
void invert(std::vector<std::uint8_t>& samples)
{
    for (std::uint8_t& sample : samples)
        sample = std::uint8_t(255 - sample);
}

// The raster belongs to the caller, so its vectors lie outside the frame that a jump returns to.
// When this returns false the raster may be partly filled and must not be used.
bool decodeInto(const std::vector<std::uint8_t>& bytes, Raster& raster)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    quietErrors(errors);
    info.err = &errors.manager;
    // The jump target is set before jpeg_create_decompress because that call can already report an
    // error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Profiles travel in APP2 markers, which libjpeg drops unless told to keep them before the
    // header is read. Without this line jpeg_read_icc_profile would find nothing.
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    // The profile is put together from its markers in a malloc'ed block that the caller owns,
    // hence the copy and std::free.
    if (jpeg_read_icc_profile(&info, &profile, &length) && profile) {
        raster.iccProfile.assign(profile, profile + length);
        std::free(profile);
    }
    // libjpeg does not convert four-ink pictures to RGB, so both CMYK and YCCK come out as CMYK.
    // Grayscale stays one channel, and everything else is requested as RGB; if libjpeg cannot
    // deliver that, jpeg_start_decompress reports an error.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        info.out_color_space = JCS_CMYK;
        raster.model = PixelModel::Cmyk;
    } else if (info.jpeg_color_space == JCS_GRAYSCALE) {
        info.out_color_space = JCS_GRAYSCALE;
        raster.model = PixelModel::Gray;
    } else {
        info.out_color_space = JCS_RGB;
        raster.model = PixelModel::Rgb;
    }
    // output_width and output_height are read after this call, which settles them.
    jpeg_start_decompress(&info);
    raster.width = int(info.output_width);
    raster.height = int(info.output_height);
    raster.bitsPerSample = 8;
    raster.alpha = false;
    // The check comes before the resize, so a small file whose header claims enormous dimensions
    // is turned down before its memory is requested. Calling jumpOnError directly takes the same
    // clean-up path as an error raised inside libjpeg.
    if (!isPlausibleDecodedSize(std::uint64_t(raster.width) * std::uint64_t(raster.height),
                                std::uint64_t(raster.rowBytes()) * std::uint64_t(raster.height), bytes.size()))
        jumpOnError(reinterpret_cast<j_common_ptr>(&info));
    raster.samples.resize(raster.rowBytes() * size_t(raster.height));
    // libjpeg advances output_scanline itself, so the row address is worked out afresh for each
    // pass.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = raster.samples.data() + size_t(info.output_scanline) * raster.rowBytes();
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Remembered now because info is destroyed before the samples are inverted.
    const bool inverted = raster.model == PixelModel::Cmyk && info.saw_Adobe_marker;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (inverted)
        invert(raster.samples);
    return true;
}

bool encodeInto(const Raster& raster, unsigned char** buffer, unsigned long* size)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    quietErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null buffer and zero size, jpeg_mem_dest allocates the output with malloc and reports
    // its final address and size when compression finishes.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(raster.width);
    info.image_height = JDIMENSION(raster.height);
    info.input_components = raster.channels();
    info.in_color_space = raster.model == PixelModel::Gray ? JCS_GRAYSCALE
        : raster.model == PixelModel::Cmyk                ? JCS_CMYK
                                                          : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after because
    // the defaults would overwrite it. For CMYK input the defaults also turn on the Adobe marker,
    // which makes decodeInto invert the samples back on reading.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The profile markers have to come after jpeg_start_compress has written the file header and
    // before the first scanline.
    if (!raster.iccProfile.empty())
        jpeg_write_icc_profile(&info, raster.iccProfile.data(), unsigned(raster.iccProfile.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(raster.samples.data() + size_t(info.next_scanline) * raster.rowBytes());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

std::vector<std::uint8_t> profileMarkers(const std::vector<std::uint8_t>& icc)
{
    // Rounds up: 100000 bytes give (100000 + 65518) / 65519 = 2 markers, carrying 65519 and 34481
    // bytes. An empty profile gives 0 and is refused; the upper limit is 255 because sequence
    // number and count are one byte each.
    const size_t count = (icc.size() + MostPerMarker - 1) / MostPerMarker;
    failUnless(count >= 1 && count <= 255, KZR_BAD_PARAMETER);
    std::vector<std::uint8_t> markers;
    for (size_t i = 0; i < count; ++i) {
        const size_t begin = i * MostPerMarker, size = std::min(MostPerMarker, icc.size() - begin);
        // The length field counts its own two bytes but not the two marker bytes before it. A full
        // piece gives 2 + 14 + 65519 = 65535, the most that two bytes can hold.
        const size_t length = 2 + MarkerHeaderSize + size;
        const std::uint8_t head[] = {0xFF, JPEG_APP0 + 2, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)};
        markers.insert(markers.end(), head, head + 4);
        static const char name[] = "ICC_PROFILE";
        // sizeof includes the closing zero, which is part of the signature: 12 bytes, and the two
        // numbers below make up the 14 of MarkerHeaderSize.
        markers.insert(markers.end(), name, name + sizeof(name));
        markers.push_back(std::uint8_t(i + 1));
        markers.push_back(std::uint8_t(count));
        markers.insert(markers.end(), icc.begin() + std::ptrdiff_t(begin), icc.begin() + std::ptrdiff_t(begin + size));
    }
    return markers;
}

bool isProfileMarker(const std::vector<std::uint8_t>& bytes, size_t position, size_t length)
{
    // The length is tested first so that the 12 compared bytes lie inside the marker, which
    // embedJpegProfile has already found to lie inside the file.
    return bytes[position + 1] == JPEG_APP0 + 2 && length >= 2 + MarkerHeaderSize
        && std::memcmp(&bytes[position + 4], "ICC_PROFILE", 12) == 0;
}

}

Raster decodeJpeg(const std::vector<std::uint8_t>& bytes)
{
    Raster raster;
    failUnless(decodeInto(bytes, raster), KZR_ERROR_READING_IMAGE);
    return raster;
}

std::vector<std::uint8_t> encodeJpeg(const Raster& raster)
{
    Raster eightBit = toEightBitColour(raster);
    // Inverts the working copy, not the caller's raster, to match the stored form that decodeInto
    // undoes.
    if (eightBit.model == PixelModel::Cmyk)
        invert(eightBit.samples);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = encodeInto(eightBit, &buffer, &size);
    std::vector<std::uint8_t> bytes;
    if (encoded && buffer)
        bytes.assign(buffer, buffer + size);
    std::free(buffer);
    failUnless(encoded && !bytes.empty(), KZR_ERROR_SAVE_IMAGE);
    return bytes;
}

// Marker by marker up to the scan: the new profile markers follow the
// leading APP0/APP1 (JFIF, Exif) markers; old profile markers are left out;
// everything else, the compressed picture included, is copied as it is.
std::vector<std::uint8_t> embedJpegProfile(const std::vector<std::uint8_t>& bytes,
                                           const std::vector<std::uint8_t>& icc)
{
    failUnless(!icc.empty(), KZR_BAD_PARAMETER);
    // Copies the two-byte start-of-image marker, so bytes must hold at least two bytes.
    std::vector<std::uint8_t> result(bytes.begin(), bytes.begin() + 2);
    size_t position = 2;
    bool inserted = false;
    for (;;) {
        failUnless(position + 2 <= bytes.size() && bytes[position] == 0xFF, KZR_ERROR_READING_IMAGE);
        const std::uint8_t marker = bytes[position + 1];
        const bool leading = marker == JPEG_APP0 || marker == JPEG_APP0 + 1;
        // The first marker that is neither APP0 nor APP1 triggers the insertion. That may be the
        // scan itself, so the new profile is in place before the return below.
        if (!inserted && !leading) {
            const std::vector<std::uint8_t> markers = profileMarkers(icc);
            result.insert(result.end(), markers.begin(), markers.end());
            inserted = true;
        }
        // Compressed data after the scan header has no length fields to step through, so the rest
        // is copied in one piece.
        if (marker == 0xDA || marker == 0xD9) { // start of scan, end of image
            result.insert(result.end(), bytes.begin() + std::ptrdiff_t(position), bytes.end());
            return result;
        }
        failUnless(position + 4 <= bytes.size(), KZR_ERROR_READING_IMAGE);
        // Big-endian, counting its own two bytes: 0x00 0x10 is 16, so the next marker starts 18
        // bytes after this one. A value below 2 cannot be valid.
        const size_t length = size_t(bytes[position + 2]) << 8 | bytes[position + 3];
        failUnless(length >= 2 && position + 2 + length <= bytes.size(), KZR_ERROR_READING_IMAGE);
        if (!isProfileMarker(bytes, position, length))
            result.insert(result.end(), bytes.begin() + std::ptrdiff_t(position),
                          bytes.begin() + std::ptrdiff_t(position + 2 + length));
        position += 2 + length;
    }
}

}
