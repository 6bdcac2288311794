/*
 * Loads a page image as 8-bit interleaved samples with a resolution for each axis. PageImage::read
 * checks that the file exists, looks at its first four bytes and hands TIFF files to libtiff,
 * which keeps the stored samples as they are. What that reader turns down, and every other format,
 * goes through QImageReader and comes out as RGB. Neither reader sets iccProfile, so images leave
 * here untagged. A reader that fails may leave a half-filled image, which read() throws away.
 */
#include "PageImage.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <tiffio.h>

#include <cmath>
#include <vector>

namespace PageImageDetail {

void silence(const char*, const char*, va_list) {}

// The resolution of one axis in pixels per inch; 72 when the tags give none.
double pixelsPerInch(TIFF* tif, ttag_t tag)
{
    float value = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tif, tag, &value) || !std::isfinite(value) || value <= 0)
        return 72;
    // The unit counts only once a usable value was found: 118.11 pixels per centimetre times 2.54
    // is about 300 pixels per inch. A resolution without a unit gives only the shape of the
    // pixels, so it falls to 72.
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_CENTIMETER)
        return value * 2.54;
    if (unit == RESUNIT_INCH)
        return value;
    return 72;
}

bool readTiff(const QString& path, PageImage& image, QString* error)
{
    // Reading stays quiet: the caller reports what failed.
    const TIFFErrorHandler previousError = TIFFSetErrorHandler(silence);
    // libtiff keeps these handlers for the whole process, so there must be no return between here
    // and the two calls that put the old ones back.
    const TIFFErrorHandler previousWarning = TIFFSetWarningHandler(silence);
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    bool ok = false;
    if (tif) {
        uint32_t width = 0;
        uint32_t height = 0;
        uint16_t bits = 8;
        uint16_t samples = 1;
        uint16_t planar = PLANARCONFIG_CONTIG;
        uint16_t photometric = PHOTOMETRIC_MINISBLACK;
        uint16_t extra = 0;
        uint16_t* extraKinds = nullptr;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraKinds);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        // Extra samples such as alpha are counted in samples but are no colour: RGB with alpha has
        // 4 - 1 = 3.
        const int colors = samples - extra;
        // The size limit of 2^31 bytes, worked out in 64 bits and with the extra samples, keeps
        // the int product that sizes image.pixels from overflowing.
        const bool supported = bits == 8 && planar == PLANARCONFIG_CONTIG && width > 0 && height > 0
                               && ((photometric == PHOTOMETRIC_SEPARATED && colors == 4)
                                   || (photometric == PHOTOMETRIC_RGB && colors == 3)
                                   || (photometric == PHOTOMETRIC_MINISBLACK && colors == 1))
                               && quint64(width) * height * samples < (quint64(1) << 31);
        if (supported) {
            image.width = int(width);
            image.height = int(height);
            image.channels = colors;
            image.xResolution = pixelsPerInch(tif, TIFFTAG_XRESOLUTION);
            image.yResolution = pixelsPerInch(tif, TIFFTAG_YRESOLUTION);
            image.pixels.resize(image.width * image.height * colors);
            std::vector<uint8_t> line(size_t(TIFFScanlineSize(tif)));
            ok = line.size() >= size_t(width) * samples;
            for (uint32_t row = 0; ok && row < height; ++row) {
                ok = TIFFReadScanline(tif, line.data(), row, 0) >= 0;
                auto* out = reinterpret_cast<uint8_t*>(image.pixels.data()) + size_t(row) * width * size_t(colors);
                // Steps by samples in the source and by colors in the target, which drops the
                // extras: with RGB and alpha, pixel 2 is read from bytes 8 to 10 and written to
                // bytes 6 to 8 of the row.
                for (uint32_t x = 0; ok && x < width; ++x)
                    for (int c = 0; c < colors; ++c)
                        out[size_t(x) * size_t(colors) + size_t(c)] = line[size_t(x) * samples + size_t(c)];
            }
            if (!ok && error)
                *error = QStringLiteral("Cannot read the pixels of %1").arg(path);
        } else if (error) {
            *error = QStringLiteral("%1 is no 8-bit grey, RGB or CMYK TIFF image").arg(path);
        }
        TIFFClose(tif);
    }
    TIFFSetErrorHandler(previousError);
    TIFFSetWarningHandler(previousWarning);
    return ok;
}

bool readOther(const QString& path, PageImage& image, QString* error)
{
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, reader.errorString());
        return false;
    }
    picture = picture.convertToFormat(QImage::Format_RGB888);
    image.width = picture.width();
    image.height = picture.height();
    image.channels = 3;
    image.pixels.resize(image.width * image.height * 3);
    // Copied row by row because Qt pads scanlines to a multiple of four bytes and pixels has no
    // padding: at 5 pixels wide, 15 bytes of 16 are taken.
    for (int y = 0; y < image.height; ++y)
        memcpy(image.pixels.data() + y * image.width * 3, picture.constScanLine(y), size_t(image.width) * 3);
    // Both axes must be given, or the defaults of 72 stay; 11811 dots per metre times 0.0254 is
    // about 300 per inch.
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
        image.xResolution = picture.dotsPerMeterX() * 0.0254;
        image.yResolution = picture.dotsPerMeterY() * 0.0254;
    }
    return true;
}

bool isTiff(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The lengths are spelled out below because the marks contain a zero byte; a file shorter than
    // four bytes matches none.
    const QByteArray head = file.read(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4) || head == QByteArray("II+\0", 4)
           || head == QByteArray("MM\0+", 4);
}

}

PageImage PageImage::read(const QString& path, QString* error)
{
    PageImage image;
    if (!QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("%1 does not exist").arg(path);
        return image;
    }
    // TIFF pages the own reader does not take still go through Qt's readers, as RGB.
    if (PageImageDetail::isTiff(path) && PageImageDetail::readTiff(path, image, nullptr))
        return image;
    image = PageImage();
    return PageImageDetail::readOther(path, image, error) ? image : PageImage();
}
