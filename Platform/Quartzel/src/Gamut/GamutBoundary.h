#pragma once

#include "../Objects/RefCounted.h"
#include "BoundaryMesh.h"
#include "Quartzel/QuartzelTypes.h"

#include <string>

// The L*a*b* gamut boundary of an ICC profile as a closed triangle mesh.
struct _QuvGamutBoundary final : Quartzel::RefCounted {
    // Numbered apart from the core object kinds.
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind{0x51554701};

    enum class Detail { Checks = 0, Drawing = 1 };

    // The boundary of the profile's device colours under ICC absolute
    // colorimetry: 72 hue steps by 40 lightness bands for checks, 120 by 60 for
    // drawing. Profile opening statuses, KZR_COLORSPACE_NOTSUPPORTED for
    // profiles without a device space of three channels or more.
    static Quartzel::RefPtr<_QuvGamutBoundary> fromProfile(const std::string& pathUtf8, Detail detail);

    const Quartzel::BoundaryMesh& mesh() const noexcept { return mesh_; }
    bool contains(const cmsCIELab& color) const;

private:
    explicit _QuvGamutBoundary(Quartzel::BoundaryMesh mesh);

    Quartzel::BoundaryMesh mesh_;
    cmsCIELab lowest_{}, highest_{};
};

namespace Quartzel {
using GamutBoundary = ::_QuvGamutBoundary;
using GamutBoundaryPtr = RefPtr<GamutBoundary>;
}
