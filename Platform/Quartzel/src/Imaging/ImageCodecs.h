#pragma once

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quartzel {

enum class ImageFormat { Tiff, Png, Jpeg };

// The format of encoded picture bytes by their signature;
// KZR_INVALID_FILE_FORMAT for anything else.
ImageFormat formatOfData(const std::vector<std::uint8_t>& bytes);

// The format a file name asks for: ".png" PNG, ".jpg" or ".jpeg" JPEG
// (any case), TIFF otherwise.
ImageFormat formatForFileName(const std::string& path);

// Most pixels of a picture the engine decodes (16384 x 16384), as many as the
// scanned images of the program: more than any photograph or scan it is
// given, and still a few GB once decoded and converted.
constexpr std::uint64_t MostPixels = std::uint64_t(1) << 28;
// Most bytes out per byte in: the best of LZW, fax runs and runs of JPEG
// blocks stay below 4096; deflate (PNG) gives at most 1032.
constexpr std::uint64_t MostExpansion = 4096;
constexpr std::uint64_t DeflateExpansion = 1032;

// Whether a picture of that many pixels, whose data decode to that many
// bytes, can come from a file of that many bytes: a header that claims more
// is damaged or made to exhaust memory.
bool isPlausibleDecodedSize(std::uint64_t pixels, std::uint64_t decodedBytes, size_t encodedBytes,
                            std::uint64_t mostExpansion = MostExpansion) noexcept;

// Decoding: KZR_INVALID_FILE_FORMAT for bytes of no known format or a layout
// the engine does not read, KZR_ERROR_READING_IMAGE for damaged data (cut off,
// or claiming more pixels than its data can hold).
Raster decodeImage(const std::vector<std::uint8_t>& bytes);
Raster decodeTiff(const std::vector<std::uint8_t>& bytes);
Raster decodePng(const std::vector<std::uint8_t>& bytes);
Raster decodeJpeg(const std::vector<std::uint8_t>& bytes);

// Encoding, with the raster's ICC profile embedded when it has one:
// KZR_ERROR_SAVE_IMAGE on failure, KZR_COLORSPACE_NOTSUPPORTED for CMYK in
// PNG. JPEG keeps 8 bits per sample and no alpha.
std::vector<std::uint8_t> encodeImage(const Raster& raster, ImageFormat format);
std::vector<std::uint8_t> encodeTiff(const Raster& raster);
std::vector<std::uint8_t> encodePng(const Raster& raster);
std::vector<std::uint8_t> encodeJpeg(const Raster& raster);

// The same picture file with the ICC profile embedded in place of any it
// had. PNG and JPEG files are changed only in their profile chunks or
// markers; a TIFF is written again from its first picture.
std::vector<std::uint8_t> embedProfile(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& icc);
std::vector<std::uint8_t> embedPngProfile(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& icc);
std::vector<std::uint8_t> embedJpegProfile(const std::vector<std::uint8_t>& bytes,
                                           const std::vector<std::uint8_t>& icc);

// Whole files: reading fails with the file statuses of readWholeFile, writing
// replaces the file only once written.
Raster readImageFile(const std::string& path);
void writeImageFile(const std::string& path, const Raster& raster, ImageFormat format);

}
