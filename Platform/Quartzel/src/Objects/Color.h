#pragma once

#include "ColorSpaceDefinition.h"
#include "ColorSpaces.h"
#include "NameValueMap.h"
#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quartzel {

// Sampling of a spectral colour: values start at `start` nm, `interval` nm apart.
struct SpectralRange {
    double start = DefaultSpectralStart;
    double interval = DefaultSpectralInterval;

    double end(size_t count) const noexcept { return count ? start + interval * double(count - 1) : start; }
};

using XYZ = std::array<double, 3>;

}

// An engine colour: coordinates in one colour space, plus what the
// measurement behind it needs for later conversions.
struct _QuvColor final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::Color;

    // Validated creation: throws Quartzel::Failure with the status when the
    // space is unknown (KZR_COLORSPACE_NOTSUPPORTED), the count does not fit it
    // (KZR_NUM_COORDS_MISMATCH, KZR_WRONG_NUM_SPECTRALS for spectra) or a
    // value is not finite (KZR_BAD_VALUE).
    static Quartzel::RefPtr<_QuvColor> create(QuvColorSpace colorSpace, std::vector<double> coordinates);
    static Quartzel::RefPtr<_QuvColor> createSpectral(std::vector<double> values, Quartzel::SpectralRange range);
    // Deep copy: user maps are copied too.
    Quartzel::RefPtr<_QuvColor> copy() const;

    QuvColorSpace colorSpace() const noexcept { return colorSpace_; }
    bool isSpectral() const noexcept { return colorSpace_ == kQuvColorSpace_Spectral; }
    const std::vector<double>& coordinates() const noexcept { return coordinates_; }
    // Same count; throws KZR_BAD_VALUE for values that are not finite.
    void setCoordinates(const double* values);

    const Quartzel::SpectralRange& spectralRange() const noexcept { return spectralRange_; }
    void setSpectralRange(Quartzel::SpectralRange range) noexcept { spectralRange_ = range; }

    bool isEmissive() const noexcept { return emissive_; }
    void setEmissive(bool emissive) noexcept { emissive_ = emissive; }

    const std::optional<Quartzel::XYZ>& whitePoint() const noexcept { return whitePoint_; }
    void setWhitePoint(const Quartzel::XYZ& white) noexcept { whitePoint_ = white; }

    // Illuminant and observer the coordinates refer to; null for the default.
    const Quartzel::ColorSpaceDefinitionPtr& definition() const noexcept { return definition_; }
    void setDefinition(Quartzel::ColorSpaceDefinitionPtr definition) noexcept { definition_ = std::move(definition); }

    // Named maps, e.g. "Location" with the patch position. Adding stores a copy.
    void addUserMap(const std::wstring& name, const _QuvNameValueMap& map);
    Quartzel::NameValueMapPtr userMap(const std::wstring& name) const;
    const std::vector<std::pair<std::wstring, Quartzel::NameValueMapPtr>>& userMaps() const noexcept
    {
        return userMaps_;
    }

    // Colours 1..n-1 of a list whose release goes through its first colour;
    // see Quartzel::handOutColorsOwnedByFirst.
    struct OwnedList;
    const OwnedList* ownedList() const noexcept { return ownedList_.get(); }
    void adoptList(std::unique_ptr<OwnedList> list) noexcept;

private:
    _QuvColor(QuvColorSpace colorSpace, std::vector<double> coordinates);
    ~_QuvColor() override;

    QuvColorSpace colorSpace_;
    std::vector<double> coordinates_;
    Quartzel::SpectralRange spectralRange_;
    bool emissive_ = false;
    std::optional<Quartzel::XYZ> whitePoint_;
    Quartzel::ColorSpaceDefinitionPtr definition_;
    std::vector<std::pair<std::wstring, Quartzel::NameValueMapPtr>> userMaps_;
    std::unique_ptr<OwnedList> ownedList_;
};

namespace Quartzel {
using Color = ::_QuvColor;
using ColorPtr = RefPtr<Color>;
}
