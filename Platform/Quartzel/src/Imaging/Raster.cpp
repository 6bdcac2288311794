/*
 * Gives the channel count of a pixel model and reduces decoded pictures to 8-bit colour samples,
 * leaving out alpha by stepping through the source with its own stride.
 */
#include "Raster.h"

#include <cstring>

namespace Quartzel {

int channelsOf(PixelModel model) noexcept
{
    switch (model) {
    case PixelModel::Gray:
        return 1;
    case PixelModel::Rgb:
        return 3;
    case PixelModel::Cmyk:
        return 4;
    }
    return 0;
}

Raster toEightBitColour(const Raster& raster)
{
    Raster result = raster;
    result.alpha = false;
    result.bitsPerSample = 8;
    const size_t pixels = size_t(raster.width) * size_t(raster.height);
    const size_t channels = size_t(raster.channels()), stride = size_t(raster.samplesPerPixel());
    result.samples.assign(pixels * channels, 0);
    for (size_t p = 0; p < pixels; ++p)
        for (size_t c = 0; c < channels; ++c) {
            if (raster.bitsPerSample == 16) {
                std::uint16_t value;
                std::memcpy(&value, &raster.samples[2 * (p * stride + c)], 2);
                // Rounds to the nearest step: 65535 gives 255, 32768 gives 128 and 128 gives 0.
                // The largest sum, 65535 * 255 + 32767, fits in 32 bits.
                result.samples[p * channels + c] = std::uint8_t((value * 255u + 32767u) / 65535u);
            } else {
                result.samples[p * channels + c] = raster.samples[p * stride + c];
            }
        }
    return result;
}

}
