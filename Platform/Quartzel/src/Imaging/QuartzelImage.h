#pragma once

#include "../Objects/RefCounted.h"
#include "Quartzel/QuartzelTypes.h"
#include "Raster.h"

#include <string>

// A picture held by the engine: 8 bits per sample, colour channels only
// (alpha is dropped), with the ICC profile it came with.
struct _QuvQuartzelImage final : Quartzel::RefCounted {
    // Numbered apart from the core object kinds.
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind{0x51554901};

    // TIFF, PNG or JPEG; 16-bit pictures are reduced to 8 bits.
    static Quartzel::RefPtr<_QuvQuartzelImage> fromFile(const std::string& pathUtf8);
    // A white picture (no ink for CMYK). KZR_BAD_PARAMETER for sizes out of
    // 1-65535; KZR_COLORSPACE_NOTSUPPORTED unless the colour space is
    // gray (1 sample), RGB (3) or CMYK (4) with the matching sample count.
    static Quartzel::RefPtr<_QuvQuartzelImage> create(int width, int height, int samplesPerPixel,
                                                      QuvColorSpace colorSpace);

    const Quartzel::Raster& raster() const noexcept { return raster_; }
    Quartzel::Raster& raster() noexcept { return raster_; }
    QuvColorSpace colorSpace() const noexcept;
    bool isEmpty() const noexcept { return raster_.isEmpty() || raster_.samples.empty(); }

    // Scales to the size by area averaging (down) or bilinear (up).
    // KZR_OBJECT_NOT_INITIALIZED for a cleared image.
    void resize(int width, int height);
    // Frees pixels and profile; the image stays as an empty one.
    void clear() noexcept;
    // Replaces the content by a white picture of that size and model.
    void reshape(int width, int height, Quartzel::PixelModel model);

private:
    explicit _QuvQuartzelImage(Quartzel::Raster raster);

    Quartzel::Raster raster_;
};

namespace Quartzel {
using Image = ::_QuvQuartzelImage;
using ImagePtr = RefPtr<Image>;

// The picture model of an engine colour space: gray, RGB and CMYK;
// KZR_COLORSPACE_NOTSUPPORTED for others.
PixelModel pixelModelOf(QuvColorSpace colorSpace);

// Scaling of 8-bit samples: area averaging down, bilinear up.
Raster resized(const Raster& raster, int width, int height);
}
