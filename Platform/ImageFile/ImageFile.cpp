/*
 * Reads TIFF files into four-component pixels, writes such pixels as RGB TIFFs and turns pictures.
 * A read takes the tags first, then tries the line reader, which keeps 16-bit values; when that
 * gives up, the file is opened again and goes through libtiff's 8-bit RGBA conversion. A write
 * fills a temporary file and commits it only when every libtiff call has succeeded. The functions
 * share no state.
 */
#include "ImageFile.h"

#include <WholeFileTemporary.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ImageFile {

namespace {

// A result other than 0 tells libtiff that the message is dealt with, so its global handlers,
// which print to stderr, are not called.
int quietTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffFileCloser {
    void operator()(TIFF* tiff) const noexcept { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffFileCloser>;

// libtiff's open options, its messages kept quiet.
struct QuietOptions {
    QuietOptions() : options(TIFFOpenOptionsAlloc())
    {
        TIFFOpenOptionsSetErrorHandlerExtR(options, quietTiffMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, quietTiffMessage, nullptr);
    }
    ~QuietOptions() { TIFFOpenOptionsFree(options); }
    QuietOptions(const QuietOptions&) = delete;
    QuietOptions& operator=(const QuietOptions&) = delete;

    TIFFOpenOptions* options;
};

TiffFile openTiff(const std::string& path, const char* mode)
{
    // The temporary options live until the end of this full expression, so they outlast the open
    // call; libtiff copies the handlers into the TIFF, which no longer needs them afterwards.
    return TiffFile(TIFFOpenExt(path.c_str(), mode, QuietOptions().options));
}

// A regular file opened for reading. Opened without waiting and checked
// before libtiff reads: a FIFO would keep the open or the read waiting for
// ever, a device would be read without end.
TiffFile openTiffForReading(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return TiffFile();
    // The check uses the open descriptor, not the path, so what is checked is the very file
    // libtiff reads even if the path is replaced meanwhile.
    struct stat info {};
    TIFF* tiff = nullptr;
    // The descriptor is closed with the TIFF; libtiff leaves it open when it cannot open one.
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode))
        tiff = TIFFFdOpenExt(descriptor, path.c_str(), "r", QuietOptions().options);
    // Reached for a failed fstat, for something other than a regular file and for a file libtiff
    // refuses; in all three cases the descriptor still belongs to this function.
    if (!tiff)
        close(descriptor);
    return TiffFile(tiff);
}

void readProperties(TIFF* tiff, Properties& properties)
{
    uint16_t compression = 0;
    // Without the tag the value is 1, TIFF's number for uncompressed data; -1 therefore remains
    // only when no file was opened.
    properties.compression = TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression) ? int(compression) : 1;
    float x = 0, y = 0;
    // Both axes are needed, or the resolution counts as unknown. Values per centimetre are
    // converted to inches: 118.11 becomes about 300. A file without a unit, or with the unit
    // "none", is taken as inches.
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y)) {
        uint16_t unit = RESUNIT_INCH;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        properties.hasResolution = true;
        properties.horizontalResolution = x * factor;
        properties.verticalResolution = y * factor;
    }
}

// 8- and 16-bit grey or RGB in one plane, read line by line; false for every
// other layout.
bool readPlainLines(TIFF* tiff, Pixels& pixels)
{
    // The defaulted calls fill in TIFF's standard values for missing tags. The photometric tag has
    // no default, so a file without it is left to the RGBA reader.
    uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, format = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool rgb = photometric == PHOTOMETRIC_RGB && samples >= 3;
    if ((bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tiff)
        || !(grey || rgb) || samples < 1)
        return false;
    // The depth must be set before the buffer is sized, because rowBytes() is computed from it.
    pixels.bitsPerComponent = bits;
    pixels.data.assign(pixels.rowBytes() * size_t(pixels.height), 0);
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(tiff)));
    const unsigned top = bits == 16 ? 65535 : 255;
    for (int y = 0; y < pixels.height; ++y) {
        // A failure here leaves the pixels partly filled; readTiff then overwrites or clears them.
        if (TIFFReadScanline(tiff, line.data(), uint32_t(y)) < 0)
            return false;
        for (int x = 0; x < pixels.width; ++x) {
            // Alpha starts at full scale and stays there: samples beyond the third are stepped
            // over, not read.
            unsigned v[4] = {0, 0, 0, top};
            for (int c = 0; c < 3; ++c) {
                // The index counts samples, not bytes. With 4 samples per pixel, green (c = 1) of
                // pixel x = 2 is sample 2 * 4 + 1 = 9. Grey reads sample 0 three times, giving
                // equal red, green and blue.
                const size_t at = size_t(x) * samples + size_t(grey ? 0 : c);
                // libtiff has already swapped 16-bit samples to host order, so they can be read as
                // words.
                unsigned value = bits == 16 ? reinterpret_cast<const uint16_t*>(line.data())[at] : line[at];
                // In this layout 0 is white, so the scale is turned round: in 8 bits 0 becomes 255
                // and 200 becomes 55.
                if (photometric == PHOTOMETRIC_MINISWHITE)
                    value = top - value;
                v[c] = value;
            }
            for (int c = 0; c < 4; ++c) {
                const size_t index = (size_t(y) * size_t(pixels.width) + size_t(x)) * 4 + size_t(c);
                if (bits == 16)
                    reinterpret_cast<uint16_t*>(pixels.data.data())[index] = uint16_t(v[c]);
                else
                    pixels.data[index] = uint8_t(v[c]);
            }
        }
    }
    return true;
}

// Every other layout (palette, CMYK, 1-bit, tiles, JPEG inside TIFF, ...)
// through libtiff's RGBA reader, 8 bits.
bool readThroughRgba(TIFF* tiff, Pixels& pixels)
{
    std::vector<uint32_t> raster(size_t(pixels.width) * size_t(pixels.height));
    // The orientation puts the top row first, as Pixels requires; libtiff's plain RGBA call would
    // start at the bottom. The last argument 0 lets libtiff go on after a decoding error, so a
    // damaged file can still yield a picture.
    if (!TIFFReadRGBAImageOriented(tiff, uint32_t(pixels.width), uint32_t(pixels.height), raster.data(),
                                   ORIENTATION_TOPLEFT, 0))
        return false;
    pixels.bitsPerComponent = 8;
    pixels.data.resize(raster.size() * 4);
    for (size_t i = 0; i < raster.size(); ++i) {
        // Each raster word packs four components; the macros take them out by shifting, so the
        // result does not depend on the host's byte order.
        pixels.data[i * 4] = uint8_t(TIFFGetR(raster[i]));
        pixels.data[i * 4 + 1] = uint8_t(TIFFGetG(raster[i]));
        pixels.data[i * 4 + 2] = uint8_t(TIFFGetB(raster[i]));
        pixels.data[i * 4 + 3] = uint8_t(TIFFGetA(raster[i]));
    }
    return true;
}

}

// Nothing is range-checked: x, y and c must lie inside the picture. In a picture 10 wide, green of
// pixel (2, 1) is element (1 * 10 + 2) * 4 + 1 = 49, whether elements are bytes or words.
unsigned Pixels::component(int x, int y, int c) const
{
    const size_t index = (size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c);
    return bitsPerComponent == 16 ? reinterpret_cast<const uint16_t*>(data.data())[index] : data[index];
}

ReadResult readTiff(const std::string& path, Pixels& pixels, Properties& properties)
{
    // Both results are reset first, so a caller never sees values from an earlier read. After
    // NoImage the pixels are empty, but the properties keep what the tags gave.
    pixels = Pixels();
    properties = Properties();
    TiffFile tiff = openTiffForReading(path);
    if (!tiff)
        return ReadResult::NoSource;
    readProperties(tiff.get(), properties);
    // A missing size tag leaves 0, which the check below refuses. By that check 16384 x 16384,
    // exactly 2^28 pixels, still passes, while 20000 x 20000 does not.
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // Images of more than 2^28 pixels are not scans this program reads.
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || uint64_t(width) * height > (uint64_t(1) << 28))
        return ReadResult::NoImage;
    pixels.width = int(width);
    pixels.height = int(height);
    if (readPlainLines(tiff.get(), pixels))
        return ReadResult::Complete;
    // The second reader gets a fresh handle, independent of how far the line reader moved the
    // first one.
    TiffFile again = openTiffForReading(path);
    if (again && readThroughRgba(again.get(), pixels))
        return ReadResult::Complete;
    pixels = Pixels();
    return ReadResult::NoImage;
}

bool writeTiff(const std::string& path, const Pixels& pixels, const Properties& properties)
{
    if (pixels.isEmpty())
        return false;
    WholeFile::Temporary temporary(path);
    if (!temporary.isOpen())
        return false;
    // The inner block closes the TIFF before the commit, so libtiff is finished with the file when
    // it takes its final name. Returning early from the block leaves the temporary uncommitted.
    bool ok = false;
    {
        TiffFile tiff = openTiff(temporary.path(), "w");
        if (!tiff)
            return false;
        TIFF* t = tiff.get();
        const int bytes = pixels.bitsPerComponent / 8;
        // Strips hold about 64 KiB. A 16-bit line of 1000 pixels takes 6000 bytes, so a strip gets
        // 65536 / 6000 = 10 rows; when a line is longer than 64 KiB the division gives 0 and the
        // maximum makes it one row.
        ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(pixels.width))
            && TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(pixels.height))
            && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(pixels.bitsPerComponent))
            && TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3))
            && TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB))
            && TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG))
            && TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE))
            && TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(std::max(1, 65536 / (pixels.width * 3 * bytes))));
        // Properties hold pixels per inch, so the unit is inch even if the source file used
        // centimetres.
        if (ok && properties.hasResolution) {
            ok = TIFFSetField(t, TIFFTAG_XRESOLUTION, float(properties.horizontalResolution))
                && TIFFSetField(t, TIFFTAG_YRESOLUTION, float(properties.verticalResolution))
                && TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
        }
        // The line has three components per pixel where the source row has four: each copy takes
        // red, green and blue and leaves alpha out.
        std::vector<uint8_t> line(size_t(pixels.width) * 3 * size_t(bytes));
        for (int y = 0; ok && y < pixels.height; ++y) {
            const uint8_t* row = pixels.data.data() + size_t(y) * pixels.rowBytes();
            for (int x = 0; x < pixels.width; ++x)
                std::memcpy(line.data() + size_t(x) * 3 * size_t(bytes), row + size_t(x) * 4 * size_t(bytes),
                            3 * size_t(bytes));
            ok = TIFFWriteScanline(t, line.data(), uint32_t(y), 0) >= 0;
        }
        // The flush writes the last strip and the directory: everything that is left to write.
        ok = ok && TIFFFlush(t);
    }
    return ok && temporary.commit();
}

Pixels rotated(const Pixels& source, double degrees)
{
    Pixels result;
    if (source.isEmpty())
        return result;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double w = source.width, h = source.height;
    // Quarter turns keep whole sizes and map pixel to pixel exactly.
    const double turns = degrees / 90.0;
    const bool quarter = std::fabs(turns - std::round(turns)) < 1e-12;
    // The cosine of 90 degrees comes out near 6e-17 instead of 0; rounding gives exact 0, 1 or -1,
    // so a 3 x 2 picture turns into exactly 2 x 3.
    const double cq = quarter ? std::round(c) : c, sq = quarter ? std::round(s) : s;
    // The small addition keeps a size that floating point puts just under a whole number from
    // losing a pixel. A 100 x 100 picture at 45 degrees measures 141.42 and gets 141.
    result.width = int(std::fabs(w * cq) + std::fabs(h * sq) + 1e-9);
    result.height = int(std::fabs(w * sq) + std::fabs(h * cq) + 1e-9);
    result.bitsPerComponent = source.bitsPerComponent;
    result.data.assign(result.rowBytes() * size_t(std::max(result.height, 0)), 0);
    const size_t pixelBytes = size_t(source.bitsPerComponent / 8) * 4;
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            // The loop runs over the result and looks back into the source, so no holes appear.
            // Pixel centres are used, hence the 0.5. Turning 3 x 2 by 90 degrees, result pixel (0,
            // 0) has dx = -0.5 and dy = -1, which gives sx = 0.5 and sy = 1.5: the source's bottom
            // left pixel (0, 1) moves to the top left.
            const double dx = x + 0.5 - result.width / 2.0, dy = y + 0.5 - result.height / 2.0;
            const double sx = cq * dx + sq * dy + w / 2.0, sy = -sq * dx + cq * dy + h / 2.0;
            // Rounding down matters left of and above the source: a plain cast would turn -0.3
            // into 0 and repeat the edge pixel, where floor gives -1 and the pixel stays 0.
            const int px = int(std::floor(sx)), py = int(std::floor(sy));
            if (px < 0 || py < 0 || px >= source.width || py >= source.height)
                continue;
            std::memcpy(result.data.data() + size_t(y) * result.rowBytes() + size_t(x) * pixelBytes,
                        source.data.data() + size_t(py) * source.rowBytes() + size_t(px) * pixelBytes, pixelBytes);
        }
    }
    return result;
}

}
