/*
 * Samples the cube-root curve that spreads channel amounts over one lattice axis, then reads that
 * rounded curve backwards to find the amount at each node. Taking the nodes from the written
 * entries keeps the table in step with what a reader of the curve computes. At least two points
 * per axis are needed.
 */
#include "CubeRootLattice.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr int LatticeCurveEntries = 4096;

}

CubeRootLattice::CubeRootLattice(int pointsPerAxis, double floor)
    : m_points(pointsPerAxis)
    , m_curve(LatticeCurveEntries)
{
    const double span = std::max(1.0 - floor, 1e-6);
    for (int i = 0; i < LatticeCurveEntries; ++i) {
        const double amount = double(i) / (LatticeCurveEntries - 1);
        // With floor 0, amount 0.125 lands at coordinate 0.5, so half the nodes serve the darkest
        // eighth.
        const double coordinate = std::cbrt(std::clamp((amount - floor) / span, 0.0, 1.0));
        m_curve[size_t(i)] = std::uint16_t(std::lround(coordinate * 65535.0));
    }
    // Each lattice coordinate back through the curve, read linearly between
    // its entries as the profile's reader does.
    for (int k = 0; k < m_points; ++k) {
        const double target = 65535.0 * k / (m_points - 1);
        const auto above = std::lower_bound(m_curve.begin(), m_curve.end(), target,
                                            [](std::uint16_t entry, double value) { return entry < value; });
        double position = 1.0;
        if (above == m_curve.begin()) {
            position = 0.0;
        } else if (above != m_curve.end()) {
            const size_t i = size_t(above - m_curve.begin());
            const double low = m_curve[i - 1], high = m_curve[i];
            position = (double(i - 1) + (high > low ? (target - low) / (high - low) : 0.0)) / (LatticeCurveEntries - 1);
        }
        // Entries up to the floor are 0, so node 0 finds position 0 and is lifted to the floor
        // here.
        m_amounts.push_back(std::max(position, floor));
    }
}

}
