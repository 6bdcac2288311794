#pragma once

#include "../Icc/LcmsContext.h"
#include "../Objects/RefCounted.h"
#include "QuartzelImage.h"
#include "Quartzel/QuartzelTypes.h"
#include "Separator.h"

#include <memory>
#include <string>
#include <vector>

namespace Quartzel {

class InkMixingModel;

// The printer settings a preview simulates. Saturation and contrast are
// 0-100 with 50 leaving the picture as it is; neutral grey 0-100 pulls
// near-neutral colours onto the grey axis.
struct PreviewSettings {
    SeparationSettings separation;
    double saturation = 50;
    double contrast = 50;
    double neutralGray = 0;
};

}

// How a picture would print with given separation settings. Every pixel
// goes from the picture's embedded profile to L*a*b* (perceptual), then
// through the perceptual controls (contrast about L* 50, chroma scaled by
// saturation, near-neutral colours pulled to grey), the picture's lightness
// range is fitted between the printer's paper and darkest black, and the
// colour is separated into CMYK with the black generation and ink limit of
// the settings. Pixels are looked up in a grid of such separations over the
// L*a*b* range of the picture (13 points a side, trilinear).
// - For separations the result is the CMYK picture of the printer profile
//   ("cmykPreview.icc").
// - For a composite the separation is printed again through the engine's
//   ISO 12647-2 paper type 1 ink model and brought back into the picture's
//   own colour space and profile.
struct _QuvPrintPreviewTransform final : Quartzel::RefCounted {
    // Numbered apart from the core object kinds.
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind{0x51554902};

    // Profile opening statuses; KZR_COLORSPACE_MISMATCH when the preview
    // profile is not L*a*b* or the printer profile not CMYK;
    // KZR_OBJECT_NOT_INITIALIZED for an empty image,
    // KZR_STATUS_NO_EMBEDDED_PROFILE for one without a profile,
    // KZR_IMAGE_PROFILE_ERROR when its profile does not fit it.
    static Quartzel::RefPtr<_QuvPrintPreviewTransform> forSeparations(const std::string& labPreviewPath,
                                                                      const std::string& cmykPreviewPath,
                                                                      const Quartzel::Image& image);
    static Quartzel::RefPtr<_QuvPrintPreviewTransform> forComposite(const std::string& labPreviewPath,
                                                                    const Quartzel::Image& image);

    // Fills the destination (it takes the source's size). KZR_COLORSPACE_MISMATCH
    // for a source of another colour model than the transform was made for.
    void apply(const Quartzel::Image& source, Quartzel::Image& destination,
               const Quartzel::PreviewSettings& settings) const;

private:
    class Table;

    _QuvPrintPreviewTransform(const std::string& labPreviewPath, const Quartzel::Image& image, bool composite);
    ~_QuvPrintPreviewTransform() override;

    std::vector<float> labOfPixels(const Quartzel::Raster& source) const;
    void writeSeparations(const Table& table, const std::vector<float>& labs, Quartzel::Raster& result) const;
    void writeComposite(const Table& table, const std::vector<float>& labs, Quartzel::Raster& result) const;

    std::unique_ptr<Quartzel::LcmsContext> context_;
    bool composite_;
    Quartzel::PixelModel sourceModel_;
    std::vector<std::uint8_t> sourceProfile_;
    std::vector<std::uint8_t> printerProfile_;
    cmsHTRANSFORM toLab_ = nullptr;
    cmsHTRANSFORM fromLab_ = nullptr;
    std::unique_ptr<Quartzel::InkMixingModel> inkModel_;
    std::unique_ptr<Quartzel::DeviceModel> device_;
};

namespace Quartzel {
using PrintPreviewTransform = ::_QuvPrintPreviewTransform;
using PrintPreviewTransformPtr = RefPtr<PrintPreviewTransform>;
}
