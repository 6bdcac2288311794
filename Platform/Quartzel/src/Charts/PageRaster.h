#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit page raster of 3 (RGB), 4 (CMYK) or 5-8 (CMYK+N) interleaved
// channels, and what is drawn on it: rectangles, text in DejaVu Sans
// (FreeType) and Code 128 bar codes (libzint).
namespace Quartzel::Charts {

using PixelValue = std::vector<uint8_t>;

class PageRaster {
public:
    PageRaster(int width, int height, int channels, const PixelValue& background);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int channels() const noexcept { return channels_; }
    const uint8_t* row(int y) const { return pixels_.data() + size_t(y) * rowBytes(); }
    uint8_t* row(int y) { return pixels_.data() + size_t(y) * rowBytes(); }
    size_t rowBytes() const noexcept { return size_t(width_) * size_t(channels_); }
    const std::vector<uint8_t>& pixels() const noexcept { return pixels_; }

    // Pixels [x0, x1) x [y0, y1), clipped to the page.
    void fillRect(int x0, int y0, int x1, int y1, const PixelValue& value);
    // Blends ink over the page by a coverage mask (0-255) placed at x, y.
    void blendMask(int x, int y, const std::vector<uint8_t>& mask, int maskWidth, int maskHeight, const PixelValue& ink);

private:
    int width_;
    int height_;
    int channels_;
    std::vector<uint8_t> pixels_;
};

// Text drawn with its top-left corner at (x, y) pixels, em size in pixels;
// the width in pixels it took. Nothing is drawn when the font is missing.
int drawText(PageRaster& raster, const std::string& utf8, int x, int y, double pixelSize, const PixelValue& ink);
// Width in pixels the text would take.
int textWidth(const std::string& utf8, double pixelSize);
// Whether DejaVu Sans could be loaded.
bool textFontAvailable();

// Modules of a Code 128 symbol (set B), true for a bar, without quiet zones;
// empty when the text cannot be encoded.
std::vector<bool> code128Modules(const std::string& text);

// The bar-code text of a page: "<page> <NAME>", NAME in the reduced alphabet
// of bar codes: a-z become A-Z; A-Z, 0-9, blank, "*", "-" and "." stay; every
// other byte becomes "*".
std::string barcodeText(int page, const std::string& chartNameUtf8);

}
