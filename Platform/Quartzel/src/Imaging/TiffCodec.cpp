// TIFF pictures through libtiff, read from and written to memory.

#include "ImageCodecs.h"

#include "../Objects/Failure.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Quartzel {
namespace {

// A libtiff "file" over bytes in memory.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    // May lie past the end after a seek; reads then return nothing and a write fills the gap with
    // zeros.
    toff_t position = 0;
};

// Returns fewer bytes than asked for near the end: with 10 bytes held and position 8, a request
// for 4 copies 2 and leaves the position at 10.
tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0 || file->position >= file->bytes.size())
        return 0;
    const size_t count = std::min(size_t(size), size_t(file->bytes.size() - file->position));
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return tmsize_t(count);
}

// Overwrites bytes already held and grows the vector just for what goes past its end, since
// libtiff returns to earlier offsets to fill them in. With 10 bytes held and position 8, writing 4
// grows it to 12.
tmsize_t writeBytes(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0)
        return 0;
    const size_t end = size_t(file->position) + size_t(size);
    if (end > file->bytes.size())
        file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, buffer, size_t(size));
    file->position = end;
    return size;
}

toff_t seekBytes(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    // The offset type is unsigned, so a negative offset arrives wrapped, and the addition wraps
    // back: -4 from the end of 100 bytes gives 96.
    const toff_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes.size() : 0;
    file->position = base + offset;
    return file->position;
}

// The bytes belong to the caller's MemoryFile and outlive the handle, so closing has nothing to
// release; 0 reports success.
int closeBytes(thandle_t)
{
    return 0;
}

toff_t sizeOfBytes(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->bytes.size();
}

// Returning 0 tells libtiff that the file cannot be mapped, so it fetches data through readBytes.
int mapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t)
{
}

// libtiff's messages stay inside the engine.
int ignoreMessage(TIFF*, void*, const char*, const char*, va_list)
{
    // A non-zero result marks the message as handled, which keeps libtiff from passing it on to
    // its global handlers.
    return 1;
}

// TIFFClose also writes out what is still pending on a handle opened for writing, so the
// MemoryFile must still exist when the handle goes.
struct TiffCloser {
    void operator()(TIFF* tiff) const noexcept { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The handle keeps a pointer to the file, so the file must be declared before it and destroyed
// after it. A failed open gives an empty handle.
TiffHandle openMemory(MemoryFile& file, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // Set before opening, so that messages about a malformed header are caught as well.
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreMessage, nullptr);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, &file, readBytes, writeBytes, seekBytes, closeBytes, sizeOfBytes,
                                   mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

struct Layout {
    // Stay 0 when the file lacks the tags, which decodeTiff then rejects.
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0, samplesPerPixel = 0, photometric = 0, planar = 0, sampleFormat = 0, inkSet = 0;
    std::uint16_t extraCount = 0;
};

Layout layoutOf(TIFF* tiff)
{
    Layout layout;
    // The tag is returned as a count and an array, so libtiff needs somewhere to put the array;
    // just the count is kept.
    std::uint16_t* extras = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &layout.inkSet);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &layout.extraCount, &extras);
    // This tag has no libtiff default, so a missing one is inferred from the sample count: 3 or
    // more samples are taken as RGB, fewer as gray with 0 as black.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric))
        layout.photometric = layout.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    return layout;
}

// The pixel model of the layouts read sample by sample; false for those
// that go through libtiff's RGBA reader.
bool directModel(const Layout& layout, PixelModel& model)
{
    if ((layout.bits != 8 && layout.bits != 16) || layout.sampleFormat != SAMPLEFORMAT_UINT)
        return false;
    switch (layout.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        model = PixelModel::Gray;
        break;
    case PHOTOMETRIC_RGB:
        model = PixelModel::Rgb;
        break;
    case PHOTOMETRIC_SEPARATED:
        // Separations with other inks do not fit the CMYK model.
        if (layout.inkSet != INKSET_CMYK)
            return false;
        model = PixelModel::Cmyk;
        break;
    default:
        return false;
    }
    // Further samples are allowed, but too few rule out direct reading. The model may already be
    // set when the answer is false, so it counts only when the answer is true.
    return layout.samplesPerPixel >= channelsOf(model);
}

// Expects the raster's size, model, depth and alpha to be set, because the sample layout and the
// allocation derive from them. The result is interleaved whether the file stores its samples
// together or in separate planes.
void readDirect(TIFF* tiff, const Layout& layout, Raster& raster)
{
    const size_t stored = size_t(raster.samplesPerPixel()), bytes = raster.bytesPerSample();
    const size_t scanline = size_t(TIFFScanlineSize(tiff));
    std::vector<std::uint8_t> line(scanline);
    raster.samples.assign(raster.rowBytes() * size_t(raster.height), 0);
    const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
    // A scanline of a separate plane holds one sample per pixel; otherwise it holds all samples of
    // the file, including extra ones that are not stored.
    const size_t fileSamples = separate ? 1 : layout.samplesPerPixel;
    for (size_t plane = 0; plane < (separate ? stored : 1); ++plane)
        for (std::uint32_t row = 0; row < layout.height; ++row) {
            failUnless(TIFFReadScanline(tiff, line.data(), row, std::uint16_t(plane)) >= 0, KZR_ERROR_READING_IMAGE);
            std::uint8_t* target = raster.samples.data() + row * raster.rowBytes();
            // For 8-bit RGB in separate planes, pixel 2 of plane 1 goes from byte 2 of the line to
            // byte 2 * 3 + 1 = 7 of the row. Interleaved with 5 samples per pixel and 3 stored,
            // pixel 1 is read from bytes 5 to 7 and the other two are skipped.
            for (std::uint32_t x = 0; x < layout.width; ++x)
                for (size_t s = 0; s < (separate ? 1 : stored); ++s)
                    std::memcpy(target + (x * stored + s + plane) * bytes, line.data() + (x * fileSamples + s) * bytes,
                                bytes);
        }
    // Brings gray to 0 as black. Stepping by whole pixels inverts the gray sample and leaves alpha
    // alone; inverting byte by byte also works for 16 bits, as 65535 - v is the complement of v.
    if (layout.photometric == PHOTOMETRIC_MINISWHITE) {
        for (size_t i = 0; i < raster.samples.size(); i += stored * bytes)
            for (size_t b = 0; b < bytes; ++b)
                raster.samples[i + b] = std::uint8_t(~raster.samples[i + b]);
    }
}

// Palettes, bilevel, YCbCr and the like, through libtiff's RGBA reader.
void readThroughRgba(TIFF* tiff, const Layout& layout, Raster& raster)
{
    // The reader delivers 8-bit RGBA whatever the file holds, so the raster describes that and not
    // the file's layout.
    raster.model = PixelModel::Rgb;
    raster.alpha = true;
    raster.bitsPerSample = 8;
    std::vector<std::uint32_t> pixels(size_t(layout.width) * layout.height);
    // The top-left orientation puts the top row first, as Raster expects. The final 0 lets libtiff
    // carry on past errors in the data.
    failUnless(TIFFReadRGBAImageOriented(tiff, layout.width, layout.height, pixels.data(), ORIENTATION_TOPLEFT, 0) == 1,
               KZR_ERROR_READING_IMAGE);
    raster.samples.resize(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        raster.samples[4 * i] = std::uint8_t(TIFFGetR(pixels[i]));
        raster.samples[4 * i + 1] = std::uint8_t(TIFFGetG(pixels[i]));
        raster.samples[4 * i + 2] = std::uint8_t(TIFFGetB(pixels[i]));
        raster.samples[4 * i + 3] = std::uint8_t(TIFFGetA(pixels[i]));
    }
}

}

Raster decodeTiff(const std::vector<std::uint8_t>& bytes)
{
    MemoryFile file{bytes, 0};
    const TiffHandle tiff = openMemory(file, "r");
    failUnless(tiff != nullptr, KZR_ERROR_READING_IMAGE);
    const Layout layout = layoutOf(tiff.get());
    failUnless(layout.width > 0 && layout.height > 0 && layout.width <= 65535 && layout.height <= 65535,
               KZR_ERROR_READING_IMAGE);
    Raster raster;
    raster.width = int(layout.width);
    raster.height = int(layout.height);
    std::uint32_t iccSize = 0;
    void* icc = nullptr;
    // The profile memory belongs to libtiff and goes when the handle closes, so it is copied.
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc && iccSize > 0)
        raster.iccProfile.assign(static_cast<std::uint8_t*>(icc), static_cast<std::uint8_t*>(icc) + iccSize);
    PixelModel model;
    if (directModel(layout, model)) {
        raster.model = model;
        raster.bitsPerSample = layout.bits;
        // The first extra sample is taken as alpha, whatever kind the file declares.
        raster.alpha = layout.extraCount > 0 && layout.samplesPerPixel > channelsOf(model);
        // Must come before readDirect, which allocates the whole picture from the size the file
        // states.
        failUnless(isPlausibleDecodedSize(std::uint64_t(layout.width) * layout.height,
                                          std::uint64_t(raster.rowBytes()) * raster.height, bytes.size()),
                   KZR_ERROR_READING_IMAGE);
        readDirect(tiff.get(), layout, raster);
    } else {
        // Measured in the file's own bits (a bilevel page is 1 bit a pixel), not in RGBA.
        const std::uint64_t storedBits = std::uint64_t(layout.bits) * layout.samplesPerPixel;
        const std::uint64_t pixels = std::uint64_t(layout.width) * layout.height;
        // A bilevel page of 1000 by 1000 counts as 125,000 bytes here, against 4,000,000 in RGBA.
        failUnless(isPlausibleDecodedSize(pixels, pixels * storedBits / 8, bytes.size()), KZR_ERROR_READING_IMAGE);
        readThroughRgba(tiff.get(), layout, raster);
    }
    return raster;
}

std::vector<std::uint8_t> encodeTiff(const Raster& raster)
{
    MemoryFile file;
    {
        // The inner block closes the handle before the bytes are handed out, so they include
        // anything written on closing.
        const TiffHandle tiff = openMemory(file, "w");
        failUnless(tiff != nullptr, KZR_ERROR_SAVE_IMAGE);
        TIFF* t = tiff.get();
        // Indexed by PixelModel, so the entries must follow the order of that enum.
        static const std::uint16_t photometric[] = {PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_RGB, PHOTOMETRIC_SEPARATED};
        // The chain stops at the first tag that fails. The strip size comes last because libtiff
        // derives it from the width, depth and sample count set before.
        bool written = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, std::uint32_t(raster.width))
            && TIFFSetField(t, TIFFTAG_IMAGELENGTH, std::uint32_t(raster.height))
            && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, std::uint16_t(raster.bitsPerSample))
            && TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(raster.samplesPerPixel()))
            && TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric[int(raster.model)])
            && TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
            && TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW)
            && TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT)
            && TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        if (raster.model == PixelModel::Cmyk)
            written = written && TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
        if (raster.alpha) {
            const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            written = written && TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (!raster.iccProfile.empty())
            written = written
                && TIFFSetField(t, TIFFTAG_ICCPROFILE, std::uint32_t(raster.iccProfile.size()),
                                raster.iccProfile.data());
        // TIFFWriteScanline takes a buffer it may modify, so each row goes through a copy and the
        // caller's raster stays unchanged.
        std::vector<std::uint8_t> line(raster.rowBytes());
        for (int row = 0; written && row < raster.height; ++row) {
            std::memcpy(line.data(), raster.samples.data() + size_t(row) * raster.rowBytes(), line.size());
            written = TIFFWriteScanline(t, line.data(), std::uint32_t(row), 0) == 1;
        }
        // Closing reports no result, so flushing here is what reveals a failed write.
        failUnless(written && TIFFFlush(t) == 1, KZR_ERROR_SAVE_IMAGE);
    }
    // A member of a local is not moved implicitly; without the move the whole file would be
    // copied.
    return std::move(file.bytes);
}

}
