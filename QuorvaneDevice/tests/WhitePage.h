/*
 * Writes an all-white RGB image with libtiff, for tests to load as the page lying under an
 * instrument.
 */
#pragma once

#include <QFile>
#include <QString>

#include <tiffio.h>

#include <vector>

namespace DeviceTest {

// A white page of 80 × 60 mm at 150 dpi for the chart instruments to measure.
inline bool writeWhitePage(const QString& path)
{
    // 80 mm / 25.4 × 150 dpi is 472.4 and 60 mm gives 354.3, both cut to whole pixels.
    const int width = 472;
    const int height = 354;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    // The layout tags come before the first scanline, because libtiff needs them to work out the
    // size of a line.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 150.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 150.0f);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // One line of 472 × 3 = 1416 bytes at full value serves for each row.
    std::vector<uint8_t> line(size_t(width * 3), 255);
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0);
    TIFFClose(tiff);
    return true;
}

}
