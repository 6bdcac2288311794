/*
 * Builds pictures in memory as coloured blocks, writes sRGB-tagged files or CMYK TIFFs, and reads
 * files back as raw bytes, as a few TIFF fields or as one row of samples. The file helpers tell
 * failure by what they return: an empty string, byte array or vector, false, or a readable that is
 * still false. They share no state, and a TIFF that was opened is closed before its function
 * returns.
 */
#pragma once

#include "PrinterTestSupport.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Pictures for the tests, written and read by Qt and libtiff directly (not
// through the engine), and owners for the engine's picture handles.
namespace ImageTest {

using Image = std::unique_ptr<_QuvQuartzelImage, EngineTest::Releaser<_QuvQuartzelImage, QuvQuartzelImageRelease>>;
using PreviewTransform =
    std::unique_ptr<_QuvPrintPreviewTransform,
                    EngineTest::Releaser<_QuvPrintPreviewTransform, QuvPrintPreviewTransformRelease>>;

inline Image loadImage(const QString& path, KZRStatus* status = nullptr)
{
    return Image(QuvQuartzelImageCreateFromFile(EngineTest::text(path).get(), 0, status));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of coloured blocks side by side, each width pixels wide.
inline QImage blocks(const std::vector<QColor>& colours, int width, int height,
                     QImage::Format format = QImage::Format_RGB888)
{
    QImage image(width * int(colours.size()), height, format);
    // Integer division picks the block: with width 10, columns 0 to 9 take colour 0 and columns 10
    // to 19 take colour 1.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, colours[size_t(x / width)]);
    return image;
}

inline QString saveWithSrgb(QImage image, const QString& path)
{
    // This tags the function's own copy of the image and leaves the pixel numbers unconverted.
    image.setColorSpace(QColorSpace::SRgb);
    return image.save(path) ? path : QString();
}

// A CMYK TIFF (8 or 16 bits) with an optional embedded profile.
inline bool writeCmykTiff(const QString& path, int width, int height, const std::vector<std::uint16_t>& samples,
                          int bits, const QByteArray& icc)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, std::uint16_t(bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(icc.size()), icc.constData());
    bool written = true;
    for (int y = 0; y < height; ++y) {
        // A row has four samples per pixel, so width 10 takes 40 bytes at 8 bits and 80 at 16.
        // samples must hold width * height * 4 values.
        std::vector<std::uint8_t> row(size_t(width) * 4 * size_t(bits / 8));
        for (size_t i = 0; i < size_t(width) * 4; ++i) {
            const std::uint16_t value = samples[size_t(y) * size_t(width) * 4 + i];
            // At 8 bits only the low byte is kept, so samples should lie in 0 to 255. At 16 bits
            // the value is copied in the machine's own byte order, which is what libtiff expects
            // in the buffer.
            if (bits == 8)
                row[i] = std::uint8_t(value);
            else
                std::memcpy(&row[2 * i], &value, 2);
        }
        // Once a row fails, the && skips the remaining writes, but the loop still runs out and the
        // file is closed.
        written = written && TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0) == 1;
    }
    TIFFClose(tiff);
    return written;
}

struct TiffFacts {
    bool readable = false;
    int width = 0, height = 0, samplesPerPixel = 0, photometric = -1;
    QByteArray icc;
};

inline TiffFacts tiffFacts(const QString& path)
{
    TiffFacts facts;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return facts;
    std::uint32_t width = 0, height = 0, iccSize = 0;
    std::uint16_t samples = 0, photometric = 0;
    void* icc = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // Without the tag this gives TIFF's default of 1, where the plain getter would leave 0.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    // The profile bytes belong to libtiff, so they are copied before TIFFClose.
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &iccSize, &icc))
        facts.icc = QByteArray(static_cast<const char*>(icc), int(iccSize));
    facts = {true, int(width), int(height), int(samples), int(photometric), facts.icc};
    TIFFClose(tiff);
    return facts;
}

// The first row of a TIFF's samples (8 bits).
inline std::vector<std::uint8_t> tiffFirstRow(const QString& path)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return {};
    std::vector<std::uint8_t> row(size_t(TIFFScanlineSize(tiff)));
    if (TIFFReadScanline(tiff, row.data(), 0, 0) != 1)
        row.clear();
    TIFFClose(tiff);
    return row;
}

}
