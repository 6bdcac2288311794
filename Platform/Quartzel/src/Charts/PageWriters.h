#pragma once

#include "PageRaster.h"

#include <string>
#include <vector>

// Page files of a chart. Device values pass through untouched: TIFF (RGB,
// CMYK as Separated with InkSet 1, 5-8 inks with InkSet 2, NumberOfInks and
// InkNames; 8 bits, LZW, the resolution tag), PDF (one page at paper size,
// the raster as one image in DeviceRGB, DeviceCMYK or DeviceN, Flate) and EPS
// (the raster with ASCII85 and Flate, DeviceN for 5-8 inks). Each writer
// writes the file at the path it is given; KZR_FILE_CREATE_ERROR when it
// cannot be opened, KZR_FILE_WRITE_ERROR when writing fails.
namespace Quartzel::Charts {

struct PageFileInfo {
    double widthMm = 0;
    double heightMm = 0;
    double resolution = 300; // pixels per inch
    std::vector<std::string> inkNames; // one per channel beyond RGB; empty for RGB
    std::string title;
};

void writeTiffPage(const std::string& path, const PageRaster& raster, const PageFileInfo& info);
void writePdfPage(const std::string& path, const PageRaster& raster, const PageFileInfo& info);
void writeEpsPage(const std::string& path, const PageRaster& raster, const PageFileInfo& info);

// ASCII85 of data, lines of at most 75 characters, ended by "~>".
std::string ascii85(const std::vector<uint8_t>& data);
// zlib (Flate) of the raster's pixels.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& data);

}
