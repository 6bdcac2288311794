#pragma once

#include "ChannelCurves.h"
#include "LatticeGeometry.h"
#include "ScannerProfileTypes.h"

#include <vector>

namespace Quartzel::ScannerProfile {

// The scanner model the profile holds: channel curves to lattice
// coordinates, then a 17^3 lattice of L*a*b* values interpolated the way
// LittleCMS interpolates the profile's CLUT, so that the model and the
// written profile agree.
// The L*a*b* a lattice's nodes give at a point (coordinates 0-1).
Vec3 interpolateLattice(const PrinterProfile::LatticeGeometry& geometry, const std::vector<Vec3>& nodes,
    const double* point);

class ScannerModel {
public:
    static constexpr int latticePoints = 17;

    explicit ScannerModel(ChannelCurves curves);

    const ChannelCurves& curves() const { return m_curves; }
    const PrinterProfile::LatticeGeometry& geometry() const { return m_geometry; }

    // Lattice coordinates (0-1) of scanned RGB (0-255).
    Vec3 coordinates(const Vec3& rgb) const;
    Vec3 interpolate(const Vec3& coordinates) const;
    Vec3 evaluate(const Vec3& rgb) const { return interpolate(coordinates(rgb)); }

    // Whether some RGB inside the cube, allowing half a level beyond its
    // faces, gives the colour; the search starts at `start`.
    bool reaches(const Vec3& lab, const Vec3& start) const;

    std::vector<Vec3> nodes; // L*a*b* of each lattice node, first axis slowest

private:
    ChannelCurves m_curves;
    PrinterProfile::LatticeGeometry m_geometry;
};

}
