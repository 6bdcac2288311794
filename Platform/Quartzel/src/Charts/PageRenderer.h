#pragma once

#include "ChartLayout.h"
#include "PageRaster.h"

#include <string>
#include <vector>

// Draws one page of a laid-out chart: the title, the information line, the
// bar code, row and column labels, the patches with their gamut marks, the
// chart reader's bar and markers, the copyright. Text, bars and marks are
// black only (K alone on CMYK pages).
namespace Quartzel::Charts {

struct PageContent {
    int channels = 4;
    std::vector<PixelValue> patchValues; // 8-bit device values, one per patch
    std::string title;
    std::string infoFormat; // checked with isSafeInfoFormat
    std::string copyright;
    bool barcode = false;
    std::vector<int> gamutMarks; // 0 none, 1 light mark, 2 dark mark; per patch
};

// Millimetres to pixels: x = offsetX + mm * scale.
struct PageTransform {
    double scale = 300.0 / 25.4;
    double offsetX = 0;
    double offsetY = 0;
};

constexpr double PageResolution = 300.0; // pixels per inch of saved pages

// The 8-bit value of device values (RGB 0-255, inks 0-100 %).
PixelValue pixelValueOf(const std::vector<double>& device, int channels);
// Paper and black (the ink of text) of a page of that many channels.
PixelValue paperValue(int channels);
PixelValue blackValue(int channels);

// A printf template with, in this order, an integer page, an integer page
// count, two floating-point numbers and one string (plus "%%").
bool isSafeInfoFormat(const std::string& format);
std::string infoLine(const std::string& format, int page, int pages, double width, double height, const char* unit);

// Draws page (from 1) of the layout onto a raster of the given size.
void renderPage(PageRaster& raster, const ChartLayout& layout, const PageContent& content, int page,
                const PageTransform& transform, bool inchUnits);

// The raster of page (from 1) at the saved pages' resolution.
PageRaster renderFullPage(const ChartLayout& layout, const PageContent& content, int page, bool inchUnits);

}
