/*
 * Paints rectangles and antialiased text into a page buffer of interleaved 8-bit channels, and
 * turns text into bar-code modules. Drawing and measuring text share one layout routine, so a
 * measured width follows the same glyph advances as the drawn text. Both go through a single font
 * face created on first use; without a font, text draws nothing and measures 0. Painting clips to
 * the page, so callers may pass positions that lie partly or wholly outside it. The bar-code
 * functions work without a raster.
 */
#include "PageRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace Quartzel::Charts {

namespace PageRasterDetail {

const char* const FontPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

// One FreeType face for the engine's lifetime; FreeType faces are not
// thread-safe, so every use holds the mutex.
struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex mutex;

    FontFace()
    {
        if (FT_Init_FreeType(&library) != 0)
            return;
        for (const char* path : FontPaths) {
            if (FT_New_Face(library, path, 0, &face) == 0)
                return;
            // Keeps a non-null face equal to a loaded one, which is the test used by layOutText
            // and textFontAvailable.
            face = nullptr;
        }
    }
    ~FontFace()
    {
        // The face goes before the library, because closing the library also destroys the faces it
        // still owns.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FontFace& font()
{
    static FontFace face;
    return face;
}

// Next code point of UTF-8 text; bytes that are not UTF-8 stand for themselves.
char32_t nextCodePoint(const std::string& text, size_t& i)
{
    const auto byte = static_cast<unsigned char>(text[i++]);
    // The lead byte tells how many bytes follow: C3 A9 has one, and 03 shifted by six bits plus 29
    // gives E9.
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t code = extra == 3 ? byte & 0x07 : extra == 2 ? byte & 0x0F : extra == 1 ? byte & 0x1F : byte;
    for (; extra > 0 && i < text.size(); --extra) {
        const auto next = static_cast<unsigned char>(text[i]);
        // The index stays on the byte that broke the sequence, so decoding resumes there.
        if ((next & 0xC0) != 0x80)
            return byte;
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return code;
}

// Renders or measures text; raster may be null to measure only.
int layOutText(PageRaster* raster, const std::string& utf8, int x, int y, double pixelSize, const PixelValue* ink)
{
    FontFace& face = font();
    if (!face.face || pixelSize < 1)
        return 0;
    std::lock_guard<std::mutex> lock(face.mutex);
    if (FT_Set_Pixel_Sizes(face.face, 0, FT_UInt(std::lround(pixelSize))) != 0)
        return 0;
    // FreeType metrics and advances are in 1/64 pixel, hence the shifts by 6. The given y is the
    // top of the line, and the baseline lies one ascender below it.
    const int ascender = int(face.face->size->metrics.ascender >> 6);
    long penX = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t code = nextCodePoint(utf8, i);
        if (FT_Load_Char(face.face, code, raster ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0)
            continue;
        const FT_GlyphSlot glyph = face.face->glyph;
        if (raster && glyph->bitmap.width > 0 && glyph->bitmap.rows > 0) {
            const FT_Bitmap& bitmap = glyph->bitmap;
            // Bitmap rows may be padded, so pitch can differ from width; the copy packs them
            // tightly, as blendMask expects.
            std::vector<uint8_t> mask(size_t(bitmap.width) * bitmap.rows);
            for (unsigned row = 0; row < bitmap.rows; ++row)
                std::copy_n(bitmap.buffer + long(row) * bitmap.pitch, bitmap.width, mask.data() + size_t(row) * bitmap.width);
            raster->blendMask(int(x + penX + glyph->bitmap_left), y + ascender - glyph->bitmap_top, mask,
                              int(bitmap.width), int(bitmap.rows), *ink);
        }
        penX += glyph->advance.x >> 6;
    }
    return int(penX);
}

bool keptInBarcode(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == ' ' || byte == '*' || byte == '-'
           || byte == '.';
}

}

using namespace PageRasterDetail;

PageRaster::PageRaster(int width, int height, int channels, const PixelValue& background)
    : width_(width), height_(height), channels_(channels), pixels_(size_t(width) * size_t(height) * size_t(channels))
{
    // Fills the first row pixel by pixel and copies it to the others. The background is copied
    // whole, so it must hold exactly one value per channel.
    uint8_t* first = pixels_.data();
    for (int x = 0; x < width; ++x)
        std::copy(background.begin(), background.end(), first + size_t(x) * size_t(channels));
    for (int y = 1; y < height; ++y)
        std::copy_n(first, rowBytes(), row(y));
}

void PageRaster::fillRect(int x0, int y0, int x1, int y1, const PixelValue& value)
{
    // The right and bottom edges are exclusive: x from -3 to 5 fills columns 0 to 4. A rectangle
    // left empty by the clipping is ignored.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    uint8_t* first = row(y0) + size_t(x0) * size_t(channels_);
    for (int x = x0; x < x1; ++x)
        std::copy(value.begin(), value.end(), first + size_t(x - x0) * size_t(channels_));
    const size_t bytes = size_t(x1 - x0) * size_t(channels_);
    for (int y = y0 + 1; y < y1; ++y)
        std::copy_n(first, bytes, row(y) + size_t(x0) * size_t(channels_));
}

void PageRaster::blendMask(int x, int y, const std::vector<uint8_t>& mask, int maskWidth, int maskHeight,
                           const PixelValue& ink)
{
    for (int my = 0; my < maskHeight; ++my) {
        const int py = y + my;
        if (py < 0 || py >= height_)
            continue;
        for (int mx = 0; mx < maskWidth; ++mx) {
            const int px = x + mx;
            const unsigned coverage = mask[size_t(my) * size_t(maskWidth) + size_t(mx)];
            if (px < 0 || px >= width_ || coverage == 0)
                continue;
            uint8_t* pixel = row(py) + size_t(px) * size_t(channels_);
            // Adding 127 rounds to the nearest value instead of down: 200 under ink 0 at coverage
            // 64 is 149.8 and becomes 150. Full coverage gives exactly the ink.
            for (int c = 0; c < channels_; ++c)
                pixel[c] = uint8_t((pixel[c] * (255 - coverage) + ink[size_t(c)] * coverage + 127) / 255);
        }
    }
}

int drawText(PageRaster& raster, const std::string& utf8, int x, int y, double pixelSize, const PixelValue& ink)
{
    return layOutText(&raster, utf8, x, y, pixelSize, &ink);
}

int textWidth(const std::string& utf8, double pixelSize)
{
    // Without a raster the null ink is never read.
    return layOutText(nullptr, utf8, 0, 0, pixelSize, nullptr);
}

bool textFontAvailable()
{
    return font().face != nullptr;
}

std::vector<bool> code128Modules(const std::string& text)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol || text.empty())
        return {};
    symbol->symbology = BARCODE_CODE128B;
    // Warnings rank below ZINT_ERROR and still leave a usable symbol. The smart pointer releases
    // the symbol on each way out.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size())) >= ZINT_ERROR)
        return {};
    std::vector<bool> modules(size_t(symbol->width));
    // Modules are packed eight to a byte, lowest bit first, so module 10 is bit 2 of byte 1. A
    // linear code needs just the first row.
    for (int x = 0; x < symbol->width; ++x)
        modules[size_t(x)] = (symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1;
    return modules;
}

std::string barcodeText(int page, const std::string& chartNameUtf8)
{
    std::string text = std::to_string(page) + ' ';
    // Works byte by byte, so a two-byte UTF-8 letter becomes two asterisks. Page 2 with the name
    // Test_a gives "2 TEST*A".
    for (const char c : chartNameUtf8) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 'a' && byte <= 'z')
            byte = static_cast<unsigned char>(byte - 'a' + 'A');
        text += keptInBarcode(byte) ? char(byte) : '*';
    }
    return text;
}

}
