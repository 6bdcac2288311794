/*
 * Chooses the codec for a picture and joins the codecs to file reading and writing. Decoding and
 * embedding go by the signature of the bytes, never by the file name, while encoding takes the
 * format from the caller. All pictures pass between the two sides as a Raster.
 */
#include "ImageCodecs.h"

#include "../Icc/IccFile.h"
#include "../Objects/Failure.h"

#include <algorithm>
#include <cctype>

namespace Quartzel {
namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> signature)
{
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Compares from the back and lowers only the text's letters, so the ending must be given in lower
// case.
bool endsWith(const std::string& text, const std::string& ending)
{
    if (text.size() < ending.size())
        return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}

ImageFormat formatOfData(const std::vector<std::uint8_t>& bytes)
{
    // Byte order mark, then the version in that order: 42 is classic TIFF, 43 is BigTIFF.
    if (startsWith(bytes, {'I', 'I', 42, 0}) || startsWith(bytes, {'M', 'M', 0, 42})
        || startsWith(bytes, {'I', 'I', 43, 0}) || startsWith(bytes, {'M', 'M', 0, 43}))
        return ImageFormat::Tiff;
    if (startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return ImageFormat::Png;
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return ImageFormat::Jpeg;
    fail(KZR_INVALID_FILE_FORMAT);
}

ImageFormat formatForFileName(const std::string& path)
{
    if (endsWith(path, ".png"))
        return ImageFormat::Png;
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg"))
        return ImageFormat::Jpeg;
    return ImageFormat::Tiff;
}

Raster decodeImage(const std::vector<std::uint8_t>& bytes)
{
    switch (formatOfData(bytes)) {
    case ImageFormat::Tiff:
        return decodeTiff(bytes);
    case ImageFormat::Png:
        return decodePng(bytes);
    case ImageFormat::Jpeg:
        return decodeJpeg(bytes);
    }
    fail(KZR_INVALID_FILE_FORMAT);
}

std::vector<std::uint8_t> encodeImage(const Raster& raster, ImageFormat format)
{
    // Checked before any encoder runs, so that none reads rows beyond the end of the samples.
    failUnless(!raster.isEmpty() && raster.samples.size() >= raster.rowBytes() * size_t(raster.height),
               KZR_ERROR_SAVE_IMAGE);
    switch (format) {
    case ImageFormat::Png:
        return encodePng(raster);
    case ImageFormat::Jpeg:
        return encodeJpeg(raster);
    case ImageFormat::Tiff:
        break;
    }
    return encodeTiff(raster);
}

std::vector<std::uint8_t> embedProfile(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& icc)
{
    switch (formatOfData(bytes)) {
    case ImageFormat::Png:
        return embedPngProfile(bytes, icc);
    case ImageFormat::Jpeg:
        return embedJpegProfile(bytes, icc);
    case ImageFormat::Tiff:
        break;
    }
    // Unlike the other two formats, TIFF takes the long way: decoded, given the new profile and
    // encoded afresh.
    Raster raster = decodeTiff(bytes);
    raster.iccProfile = icc;
    return encodeTiff(raster);
}

bool isPlausibleDecodedSize(std::uint64_t pixels, std::uint64_t decodedBytes, size_t encodedBytes,
                            std::uint64_t mostExpansion) noexcept
{
    // A fixed allowance so that tiny files of plain pictures pass: 1000 bytes at an expansion of
    // 1032 may decode to 1032000 + 1048576 = 2080576 bytes.
    constexpr std::uint64_t SmallPictureBytes = 1u << 20;
    return pixels <= MostPixels && decodedBytes <= std::uint64_t(encodedBytes) * mostExpansion + SmallPictureBytes;
}

Raster readImageFile(const std::string& path)
{
    return decodeImage(readWholeFile(path));
}

void writeImageFile(const std::string& path, const Raster& raster, ImageFormat format)
{
    // Encoding finishes before the writing starts, so a picture that cannot be encoded leaves an
    // existing file untouched.
    writeFileAtomically(path, encodeImage(raster, format));
}

}
