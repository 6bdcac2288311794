/*
 * Builds a gamut boundary by opening a profile, sampling its device colours and meshing their
 * chroma maxima, then answers containment queries. A bounding box computed once at construction
 * turns away distant colours before the costlier walk over all faces.
 */
#include "GamutBoundary.h"

#include "../Objects/Profile.h"
#include "DeviceSampling.h"

#include <algorithm>

using namespace Quartzel;

_QuvGamutBoundary::_QuvGamutBoundary(BoundaryMesh mesh) : RefCounted(Kind), mesh_(std::move(mesh))
{
    // Needs at least one vertex; chromaMaximaMesh guarantees this by adding both poles. Starting
    // from a real vertex avoids artificial limits in the box.
    lowest_ = highest_ = mesh_.vertices.front();
    for (const cmsCIELab& v : mesh_.vertices) {
        lowest_ = {std::min(lowest_.L, v.L), std::min(lowest_.a, v.a), std::min(lowest_.b, v.b)};
        highest_ = {std::max(highest_.L, v.L), std::max(highest_.a, v.a), std::max(highest_.b, v.b)};
    }
}

GamutBoundaryPtr _QuvGamutBoundary::fromProfile(const std::string& pathUtf8, Detail detail)
{
    const ProfilePtr profile = Profile::open(pathUtf8);
    const std::vector<cmsCIELab> samples = sampleDeviceGamut(profile->handle());
    const bool drawing = detail == Detail::Drawing;
    BoundaryMesh mesh = chromaMaximaMesh(samples, drawing ? 120 : 72, drawing ? 60 : 40);
    return GamutBoundaryPtr::adopt(new _QuvGamutBoundary(std::move(mesh)));
}

bool _QuvGamutBoundary::contains(const cmsCIELab& color) const
{
    const bool inBox = color.L >= lowest_.L && color.L <= highest_.L && color.a >= lowest_.a
        && color.a <= highest_.a && color.b >= lowest_.b && color.b <= highest_.b;
    return inBox && meshContains(mesh_, color);
}
