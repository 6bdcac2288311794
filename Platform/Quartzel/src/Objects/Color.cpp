/*
 * Creates, copies and updates engine colours, keeping their coordinates finite and their count
 * fitting for the colour space. Creation validates before the object is built, spectral creation
 * builds on it, and copying skips the checks because an existing colour has passed them. User maps
 * are copied on the way in but shared on the way out.
 */
#include "Color.h"

#include "ColorArrays.h"
#include "Failure.h"

#include <cmath>

using namespace Quartzel;

namespace {

void requireFinite(const double* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        failUnless(std::isfinite(values[i]), KZR_BAD_VALUE);
}

}

_QuvColor::_QuvColor(QuvColorSpace colorSpace, std::vector<double> coordinates)
    : RefCounted(Kind), colorSpace_(colorSpace), coordinates_(std::move(coordinates))
{
}

// Defined here because OwnedList is incomplete in the header, where unique_ptr could not delete
// it.
_QuvColor::~_QuvColor() = default;

ColorPtr _QuvColor::create(QuvColorSpace colorSpace, std::vector<double> coordinates)
{
    failUnless(isKnownColorSpace(colorSpace), KZR_COLORSPACE_NOTSUPPORTED);
    const int count = static_cast<int>(coordinates.size());
    if (!acceptsCoordinateCount(colorSpace, count))
        fail(colorSpace == kQuvColorSpace_Spectral ? KZR_WRONG_NUM_SPECTRALS : KZR_NUM_COORDS_MISMATCH);
    requireFinite(coordinates.data(), coordinates.size());
    ColorPtr color = ColorPtr::adopt(new _QuvColor(colorSpace, std::move(coordinates)));
    // 31 samples without a range of their own are the 400-700 nm layout of instruments.
    if (colorSpace == kQuvColorSpace_Spectral && count == 31)
        color->spectralRange_.start = 400.0;
    return color;
}

ColorPtr _QuvColor::createSpectral(std::vector<double> values, SpectralRange range)
{
    failUnless(std::isfinite(range.start) && std::isfinite(range.interval) && range.interval > 0,
               KZR_SPECTRAL_PARAMS_MISMATCH);
    ColorPtr color = create(kQuvColorSpace_Spectral, std::move(values));
    // Set after create(), so the given range replaces the 400 nm start that create() assumes for
    // 31 samples.
    color->spectralRange_ = range;
    return color;
}

ColorPtr _QuvColor::copy() const
{
    ColorPtr result = ColorPtr::adopt(new _QuvColor(colorSpace_, coordinates_));
    result->spectralRange_ = spectralRange_;
    result->emissive_ = emissive_;
    // The owned list is not copied; it stays with the original colour.
    result->whitePoint_ = whitePoint_;
    result->definition_ = definition_;
    for (const auto& [name, map] : userMaps_)
        result->userMaps_.emplace_back(name, map->copy());
    return result;
}

void _QuvColor::setCoordinates(const double* values)
{
    // Checked before assigning, so a bad value leaves the old coordinates in place. The array must
    // hold as many values as the colour has coordinates.
    requireFinite(values, coordinates_.size());
    coordinates_.assign(values, values + coordinates_.size());
}

void _QuvColor::addUserMap(const std::wstring& name, const _QuvNameValueMap& map)
{
    // Copied before the search, so a failed copy changes nothing. A map of the same name is
    // replaced and keeps its place in the list.
    NameValueMapPtr stored = map.copy();
    for (auto& entry : userMaps_) {
        if (entry.first == name) {
            entry.second = std::move(stored);
            return;
        }
    }
    userMaps_.emplace_back(name, std::move(stored));
}

NameValueMapPtr _QuvColor::userMap(const std::wstring& name) const
{
    for (const auto& entry : userMaps_) {
        if (entry.first == name)
            return entry.second;
    }
    return nullptr;
}

void _QuvColor::adoptList(std::unique_ptr<OwnedList> list) noexcept
{
    ownedList_ = std::move(list);
}
