/*
 * Turns a chart page into an 8-bit grey image and has zbar search it for a Code 128 symbol. Every
 * failure, from an unusable page to a scan without a match, ends in an empty string, on which
 * OstrelInstrument::readBarcode falls back to the page's own barcode text.
 */
#include "PageBarcode.h"

#include <zbar.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace quvsim {

namespace {

// Brightness (0 black, 255 paper) of every pixel: on ink pages the darkest ink
// decides, since text and codes are printed with one ink.
std::vector<unsigned char> pageBrightness(const ChartPage& page, ChartColorModel model)
{
    const size_t count = size_t(page.width) * size_t(page.height);
    std::vector<unsigned char> grey(count, 255);
    const int channels = page.channels;
    // A pixel buffer too short for the page's size gives an empty vector, so the loop below can't
    // read past its end.
    if (channels <= 0 || page.pixels.size() < int(count * size_t(channels)))
        return {};
    const quint8* pixel = page.pixels.constData();
    for (size_t i = 0; i < count; ++i, pixel += channels) {
        if (model == ChartColorModel::Cmyk || model == ChartColorModel::MultiInk) {
            // Ink values count up from bare paper, so they are inverted: inks 0, 0, 0, 255 give 0,
            // and 40, 0, 10, 0 give 215.
            grey[i] = static_cast<unsigned char>(255 - *std::max_element(pixel, pixel + channels));
        } else {
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += pixel[c];
            grey[i] = static_cast<unsigned char>(sum / channels);
        }
    }
    return grey;
}

}

QString decodePageBarcode(const ChartPage& page, ChartColorModel model)
{
    if (page.width <= 0 || page.height <= 0)
        return QString();
    std::vector<unsigned char> grey = pageBrightness(page, model);
    if (grey.empty())
        return QString();
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
        zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    // ZBAR_NONE addresses all symbologies at once, so this must come before Code 128 is switched
    // back on.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_CODE128, zbar::ZBAR_CFG_ENABLE, 1);
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(zbar::zbar_image_create(),
                                                                                  &zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), unsigned(page.width), unsigned(page.height));
    // Without a cleanup handler zbar doesn't free the pixels; grey keeps them and, declared
    // earlier, outlives the image.
    zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0)
        return QString();
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        if (zbar::zbar_symbol_get_type(symbol) == zbar::ZBAR_CODE128)
            return QString::fromLatin1(zbar::zbar_symbol_get_data(symbol), int(zbar::zbar_symbol_get_data_length(symbol)));
    }
    return QString();
}

}
