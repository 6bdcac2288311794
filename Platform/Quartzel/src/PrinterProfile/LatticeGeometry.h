#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quartzel::PrinterProfile {

constexpr int maxLatticeDimensions = 8;
// Linear on all but the last three axes (two nodes each), tetrahedral on those.
constexpr int maxInterpolationNodes = 4 << (maxLatticeDimensions - 3);

// Nodes and weights that interpolate one point of a lattice.
struct InterpolationWeights {
    int count = 0;
    std::array<uint32_t, maxInterpolationNodes> node;
    std::array<double, maxInterpolationNodes> weight;
};

// The same, with the derivative of every weight along every axis (per unit of
// the axis, which runs from 0 to 1).
struct InterpolationSlopes : InterpolationWeights {
    std::array<std::array<double, maxLatticeDimensions>, maxInterpolationNodes> slope;
};

// A regular lattice of pointsPerAxis^dimensions nodes over [0,1]^dimensions,
// first axis slowest, interpolated the way LittleCMS interpolates a CLUT of
// the same shape: linear along the leading axes, tetrahedral in the last three.
// A lattice fitted with these weights evaluates in a profile exactly as fitted.
class LatticeGeometry {
public:
    LatticeGeometry(int dimensions, int pointsPerAxis);

    int dimensions() const { return m_dimensions; }
    int pointsPerAxis() const { return m_points; }
    size_t nodeCount() const { return m_nodeCount; }
    size_t stride(int axis) const { return m_stride[size_t(axis)]; }

    // Coordinate (0-1) of a node along an axis.
    double nodeCoordinate(size_t node, int axis) const;
    int nodeIndex(size_t node, int axis) const;

    void weightsAt(const double* point, InterpolationWeights& weights) const;
    void slopesAt(const double* point, InterpolationSlopes& slopes) const;

private:
    template<typename Output>
    void interpolate(const double* point, Output& out) const;

    int m_dimensions;
    int m_points;
    size_t m_nodeCount;
    std::array<size_t, maxLatticeDimensions> m_stride{};
};

}
