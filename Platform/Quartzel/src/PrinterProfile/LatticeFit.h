#pragma once

#include "ColorMath.h"
#include "LatticeGeometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quartzel::PrinterProfile {

// Samples of a function on [0,1]^n: points (n coordinates each), values and
// weights.
struct FitSamples {
    int dimensions = 0;
    std::vector<double> points;
    std::vector<Vec3> values;
    std::vector<double> weights;

    size_t count() const { return values.size(); }
    const double* point(size_t i) const { return points.data() + i * size_t(dimensions); }
};

// Smoothing fit of lattice node values to scattered samples: minimises the
// weighted mean squared error at the samples plus smoothing times the
// integrated squared second derivatives along the axes (and, with a twist
// weight, the mixed ones). Solved by preconditioned conjugate gradients, one
// thread per output component.
//
// A three-dimensional lattice may bend where two coordinates are equal: its
// second differences across those planes then do not count. The tetrahedra
// of the interpolation have these planes for faces, so a function with a
// crease there (an RGB printer whose driver takes black from the least of
// its colour inks) is followed exactly.
class LatticeFit {
public:
    using CancelCheck = std::function<bool()>;

    LatticeFit(const LatticeGeometry& geometry, const FitSamples& samples, double smoothing, double twistWeight,
        bool bendWhereCoordinatesMeet = false);

    // Improves nodes (node count of the geometry, used as the start) and
    // returns false when cancelled.
    bool solve(std::vector<Vec3>& nodes, int maxIterations, double tolerance, const CancelCheck& cancelled) const;
    // The exact solution by a banded Cholesky factorisation, for small
    // lattices (a few hundred nodes), where it is quicker than iterating.
    void solveDirect(std::vector<Vec3>& nodes) const;

private:
    void applyOperator(const std::vector<double>& v, std::vector<double>& out) const;
    void addCurvature(const std::vector<double>& v, std::vector<double>& out) const;
    void addTwist(const std::vector<double>& v, std::vector<double>& out) const;
    std::vector<double> diagonal() const;
    bool solveComponent(int component, std::vector<Vec3>& nodes, int maxIterations, double tolerance,
        const CancelCheck& cancelled) const;

    const LatticeGeometry& m_geometry;
    double m_curvatureWeight;
    double m_twistWeight;
    std::vector<InterpolationWeights> m_sampleWeights;
    std::vector<double> m_sampleFactor; // sample weight over the total weight
    const FitSamples& m_samples;
    std::vector<double> m_diagonal;
    std::vector<uint8_t> m_lastIndexAxes; // per node, a bit for each axis where it is the last point
    // Per node, a bit for each axis whose second difference centred there
    // crosses a plane of equal coordinates; empty when all count.
    std::vector<uint8_t> m_bendAxes;

    bool counts(size_t node, int axis) const { return m_bendAxes.empty() || !(m_bendAxes[node] >> axis & 1); }
};

}
