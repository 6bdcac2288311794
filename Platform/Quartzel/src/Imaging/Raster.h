#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quartzel {

// The colour channels of a picture, in the order they are stored.
enum class PixelModel { Gray, Rgb, Cmyk };

int channelsOf(PixelModel model) noexcept;

// A decoded picture: rows of interleaved samples (the colour channels, then
// an alpha channel when there is one), 8 or 16 bits each, 16-bit samples in
// the machine's byte order; and the ICC profile it carries (empty if none).
struct Raster {
    int width = 0;
    int height = 0;
    PixelModel model = PixelModel::Rgb;
    bool alpha = false;
    int bitsPerSample = 8;
    std::vector<std::uint8_t> samples;
    std::vector<std::uint8_t> iccProfile;

    int channels() const noexcept { return channelsOf(model); }
    int samplesPerPixel() const noexcept { return channels() + (alpha ? 1 : 0); }
    size_t bytesPerSample() const noexcept { return bitsPerSample == 16 ? 2 : 1; }
    size_t rowBytes() const noexcept { return size_t(width) * size_t(samplesPerPixel()) * bytesPerSample(); }
    bool isEmpty() const noexcept { return width <= 0 || height <= 0; }
};

// The picture with 8 bits per sample and no alpha channel, as the engine's
// image objects hold it.
Raster toEightBitColour(const Raster& raster);

}
