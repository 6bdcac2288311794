#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One axis of the lattice of the B2A tables. Their input, connection-space
// XYZ, goes through a matrix into the display's channel amounts (1 = full
// drive), then through this axis's curve onto the lattice: the amounts from
// the channel's floor (what it gives at zero drive, the black lifting it) to
// full drive, under a cube root, so that the nodes cover the gamut spaced
// roughly evenly in lightness. Nodes sit where the curve, as written
// (sampled, 16 bits), puts them.
namespace Quartzel::DisplayProfile {

class CubeRootLattice {
public:
    CubeRootLattice(int pointsPerAxis, double floor);

    int pointsPerAxis() const { return m_points; }
    // The channel amount of a lattice index.
    double amount(int index) const { return m_amounts[size_t(index)]; }
    // The curve from amount (0-1) to lattice coordinate, 16 bits.
    const std::vector<std::uint16_t>& inputCurve() const { return m_curve; }

private:
    int m_points;
    std::vector<std::uint16_t> m_curve;
    std::vector<double> m_amounts;
};

}
