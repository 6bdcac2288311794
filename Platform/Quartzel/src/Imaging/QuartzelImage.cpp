/*
 * Builds, scales and empties the engine's 8-bit pictures. An image holds a single Raster: loading
 * and creation hand a finished one to the private constructor, while resizing and reshaping
 * compute a new one and put it in place of the old. Scaling goes through each output sample and
 * asks sampleAt for the value of the source box it covers.
 */
#include "QuartzelImage.h"

#include "../Objects/Failure.h"
#include "ImageCodecs.h"

#include <algorithm>
#include <cmath>

using namespace Quartzel;

namespace {

constexpr int LargestSide = 65535;

// White paper: full light for gray and RGB, no ink for CMYK.
std::uint8_t blankSample(PixelModel model)
{
    return model == PixelModel::Cmyk ? 0 : 255;
}

Raster blankRaster(int width, int height, PixelModel model)
{
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.model = model;
    // rowBytes() is worked out from the width and model, so those fields must be set first.
    raster.samples.assign(raster.rowBytes() * size_t(height), blankSample(model));
    return raster;
}

// One output sample from the source box it covers, or from the four
// nearest source samples when enlarging.
double sampleAt(const Raster& source, double x0, double x1, double y0, double y1, int channel)
{
    const int channels = source.channels();
    auto at = [&](int x, int y) {
        // Neighbours beyond an edge repeat the edge sample.
        x = std::clamp(x, 0, source.width - 1), y = std::clamp(y, 0, source.height - 1);
        return double(source.samples[(size_t(y) * size_t(source.width) + size_t(x)) * size_t(channels) + size_t(channel)]);
    };
    // When just one axis shrinks, both axes are averaged.
    if (x1 - x0 <= 1.0 && y1 - y0 <= 1.0) {
        // Sample centres lie at half positions, hence the 0.5. Doubling a 2-pixel row, output 1
        // covers 0.5 to 1, so x is 0.25 and the result is 0.75 of sample 0 plus 0.25 of sample 1.
        // Output 0 gives x = -0.25, which floor takes to -1, and both neighbours clamp to sample
        // 0.
        const double x = (x0 + x1) / 2 - 0.5, y = (y0 + y1) / 2 - 0.5;
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        const double fx = x - ix, fy = y - iy;
        return (1 - fy) * ((1 - fx) * at(ix, iy) + fx * at(ix + 1, iy)) + fy * ((1 - fx) * at(ix, iy + 1) + fx * at(ix + 1, iy + 1));
    }
    double sum = 0, weight = 0;
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
            // The weight is the area the pixel shares with the box. Shrinking 3 pixels to 2,
            // output 0 covers 0 to 1.5, so pixels 0 and 1 weigh 1 and 0.5 and the sum is divided
            // by 1.5.
            const double w = (std::min(x1, x + 1.0) - std::max(x0, double(x))) * (std::min(y1, y + 1.0) - std::max(y0, double(y)));
            sum += w * at(x, y);
            weight += w;
        }
    return weight > 0 ? sum / weight : 0;
}

}

namespace Quartzel {

PixelModel pixelModelOf(QuvColorSpace colorSpace)
{
    switch (colorSpace) {
    case kQuvColorSpace_Gray:
        return PixelModel::Gray;
    case kQuvColorSpace_RGB:
        return PixelModel::Rgb;
    case kQuvColorSpace_CMYK:
        return PixelModel::Cmyk;
    default:
        fail(KZR_COLORSPACE_NOTSUPPORTED);
    }
}

Raster resized(const Raster& raster, int width, int height)
{
    // Starting from a copy carries over the model and the ICC profile.
    Raster result = raster;
    result.width = width;
    result.height = height;
    const int channels = raster.channels();
    result.samples.resize(size_t(width) * size_t(height) * size_t(channels));
    const double sx = double(raster.width) / width, sy = double(raster.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const double value = sampleAt(raster, x * sx, (x + 1) * sx, y * sy, (y + 1) * sy, c);
                result.samples[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)] =
                    std::uint8_t(std::lround(std::clamp(value, 0.0, 255.0)));
            }
    return result;
}

}

_QuvQuartzelImage::_QuvQuartzelImage(Raster raster) : RefCounted(Kind), raster_(std::move(raster)) {}

ImagePtr _QuvQuartzelImage::fromFile(const std::string& pathUtf8)
{
    return ImagePtr::adopt(new _QuvQuartzelImage(toEightBitColour(readImageFile(pathUtf8))));
}

ImagePtr _QuvQuartzelImage::create(int width, int height, int samplesPerPixel, QuvColorSpace colorSpace)
{
    failUnless(width > 0 && height > 0 && width <= LargestSide && height <= LargestSide, KZR_BAD_PARAMETER);
    const PixelModel model = pixelModelOf(colorSpace);
    failUnless(samplesPerPixel == channelsOf(model), KZR_COLORSPACE_NOTSUPPORTED);
    return ImagePtr::adopt(new _QuvQuartzelImage(blankRaster(width, height, model)));
}

QuvColorSpace _QuvQuartzelImage::colorSpace() const noexcept
{
    switch (raster_.model) {
    case PixelModel::Gray:
        return kQuvColorSpace_Gray;
    case PixelModel::Rgb:
        return kQuvColorSpace_RGB;
    case PixelModel::Cmyk:
        return kQuvColorSpace_CMYK;
    }
    return kQuvColorSpace_None;
}

void _QuvQuartzelImage::resize(int width, int height)
{
    failUnless(!isEmpty(), KZR_OBJECT_NOT_INITIALIZED);
    failUnless(width > 0 && height > 0 && width <= LargestSide && height <= LargestSide, KZR_BAD_PARAMETER);
    // The new raster is complete before it replaces the old one, so a failed allocation leaves the
    // image as it was.
    raster_ = resized(raster_, width, height);
}

void _QuvQuartzelImage::clear() noexcept
{
    // The model is kept, so colorSpace() still answers for a cleared image.
    raster_.samples = {};
    raster_.iccProfile = {};
    raster_.width = raster_.height = 0;
}

void _QuvQuartzelImage::reshape(int width, int height, PixelModel model)
{
    // The new raster carries no ICC profile, so the old profile goes with the old pixels.
    raster_ = blankRaster(width, height, model);
}
