/*
 * Turns a point of the unit cube into the lattice nodes around it, their weights and, on request,
 * the derivatives of those weights. The constructor lays out the strides with the last axis
 * fastest. Both public queries then share one template, which finds the cell, picks a tetrahedron
 * in the last three axes and multiplies its corners by the linear weights of the leading axes.
 * Queries write only to the caller's output, so one geometry can serve several threads.
 */
#include "LatticeGeometry.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

namespace Quartzel::PrinterProfile {

namespace {

// One corner of the tetrahedron around a point: offset from the cell's base
// node, weight, and the weight's derivative along the three tetrahedral axes.
struct TetraCorner {
    size_t offset;
    double weight;
    double dx, dy, dz;
};

// The tetrahedron LittleCMS picks from the order of the three fractions.
void tetrahedron(double rx, double ry, double rz, size_t sx, size_t sy, size_t sz, TetraCorner c[4])
{
    c[0] = {0, 0, 0, 0, 0};
    c[3] = {sx + sy + sz, 0, 0, 0, 0};
    // The corners walk from the base node to the opposite one, stepping first along the axis with
    // the largest fraction. Each weight is the gap between neighbouring sorted fractions, so none
    // is negative and they add up to 1: fractions 0.7, 0.5, 0.2 give 0.3, 0.2, 0.3, 0.2. On a tie
    // the first matching branch wins; the interpolated value is the same either way, but the
    // derivatives may differ.
    if (rx >= ry && ry >= rz) {
        c[0] = {0, 1 - rx, -1, 0, 0};
        c[1] = {sx, rx - ry, 1, -1, 0};
        c[2] = {sx + sy, ry - rz, 0, 1, -1};
        c[3] = {sx + sy + sz, rz, 0, 0, 1};
    } else if (rx >= rz && rz >= ry) {
        c[0] = {0, 1 - rx, -1, 0, 0};
        c[1] = {sx, rx - rz, 1, 0, -1};
        c[2] = {sx + sz, rz - ry, 0, -1, 1};
        c[3] = {sx + sy + sz, ry, 0, 1, 0};
    } else if (rz >= rx && rx >= ry) {
        c[0] = {0, 1 - rz, 0, 0, -1};
        c[1] = {sz, rz - rx, -1, 0, 1};
        c[2] = {sx + sz, rx - ry, 1, -1, 0};
        c[3] = {sx + sy + sz, ry, 0, 1, 0};
    } else if (ry >= rx && rx >= rz) {
        c[0] = {0, 1 - ry, 0, -1, 0};
        c[1] = {sy, ry - rx, -1, 1, 0};
        c[2] = {sx + sy, rx - rz, 1, 0, -1};
        c[3] = {sx + sy + sz, rz, 0, 0, 1};
    } else if (ry >= rz && rz >= rx) {
        c[0] = {0, 1 - ry, 0, -1, 0};
        c[1] = {sy, ry - rz, 0, 1, -1};
        c[2] = {sy + sz, rz - rx, -1, 0, 1};
        c[3] = {sx + sy + sz, rx, 1, 0, 0};
    } else {
        c[0] = {0, 1 - rz, 0, 0, -1};
        c[1] = {sz, rz - ry, 0, -1, 1};
        c[2] = {sy + sz, ry - rx, -1, 1, 0};
        c[3] = {sx + sy + sz, rx, 1, 0, 0};
    }
}

}

LatticeGeometry::LatticeGeometry(int dimensions, int pointsPerAxis)
    : m_dimensions(dimensions)
    , m_points(pointsPerAxis)
{
    // The tetrahedron needs three axes, the fixed arrays bound the dimensions, and a cell needs
    // two points per axis.
    assert(dimensions >= 3 && dimensions <= maxLatticeDimensions && pointsPerAxis >= 2);
    size_t stride = 1;
    for (int axis = dimensions - 1; axis >= 0; --axis) {
        // Four dimensions of 5 points get strides 125, 25, 5, 1 and 625 nodes.
        m_stride[size_t(axis)] = stride;
        stride *= size_t(pointsPerAxis);
    }
    m_nodeCount = stride;
}

int LatticeGeometry::nodeIndex(size_t node, int axis) const
{
    // With those strides, node 137 has indexes 1, 0, 2, 2.
    return int((node / m_stride[size_t(axis)]) % size_t(m_points));
}

double LatticeGeometry::nodeCoordinate(size_t node, int axis) const
{
    return double(nodeIndex(node, axis)) / (m_points - 1);
}

void LatticeGeometry::weightsAt(const double* point, InterpolationWeights& weights) const
{
    interpolate(point, weights);
}

void LatticeGeometry::slopesAt(const double* point, InterpolationSlopes& slopes) const
{
    interpolate(point, slopes);
}

template<typename Output>
void LatticeGeometry::interpolate(const double* point, Output& out) const
{
    constexpr bool withSlopes = std::is_same_v<Output, InterpolationSlopes>;
    const int n = m_dimensions;
    const double scale = m_points - 1;
    size_t base = 0;
    double fraction[maxLatticeDimensions];
    for (int d = 0; d < n; ++d) {
        const double x = std::clamp(point[d], 0.0, 1.0) * scale;
        // A coordinate of 1 falls on the last node, where no cell starts, so it is taken as
        // fraction 1 of the last cell: with 5 points, x = 4 gives cell 3.
        const int cell = std::min(int(x), m_points - 2);
        fraction[d] = x - cell;
        base += size_t(cell) * m_stride[size_t(d)];
    }
    const int tetraAxis = n - 3;
    TetraCorner corners[4];
    tetrahedron(fraction[tetraAxis], fraction[tetraAxis + 1], fraction[tetraAxis + 2],
        m_stride[size_t(tetraAxis)], m_stride[size_t(tetraAxis) + 1], m_stride[size_t(tetraAxis) + 2], corners);

    const int linearAxes = tetraAxis;
    out.count = 0;
    // Each bit picks the lower or upper node of one leading axis, the first axis in the highest
    // bit. With three dimensions there is a single pass with factor 1.
    for (int combination = 0; combination < (1 << linearAxes); ++combination) {
        double factor = 1;
        size_t offset = 0;
        for (int d = 0; d < linearAxes; ++d) {
            const bool upper = combination & (1 << (linearAxes - 1 - d));
            factor *= upper ? fraction[d] : 1 - fraction[d];
            offset += upper ? m_stride[size_t(d)] : 0;
        }
        for (const TetraCorner& corner : corners) {
            // Corners of zero weight are kept, so the count depends only on the dimensions: 4 for
            // three, 8 for four.
            const int entry = out.count++;
            out.node[size_t(entry)] = uint32_t(base + offset + corner.offset);
            out.weight[size_t(entry)] = factor * corner.weight;
            if constexpr (withSlopes) {
                auto& slope = out.slope[size_t(entry)];
                for (int d = 0; d < linearAxes; ++d) {
                    const bool upper = combination & (1 << (linearAxes - 1 - d));
                    // The derivative along one linear axis replaces that axis's own term by 1 or
                    // -1 and keeps the rest. The product is built afresh because dividing it out
                    // of factor would fail at a zero fraction.
                    double others = 1;
                    for (int e = 0; e < linearAxes; ++e) {
                        if (e == d)
                            continue;
                        const bool upperE = combination & (1 << (linearAxes - 1 - e));
                        others *= upperE ? fraction[e] : 1 - fraction[e];
                    }
                    slope[size_t(d)] = (upper ? 1 : -1) * others * corner.weight * scale;
                }
                // Corner derivatives are per cell; scale, the number of cells along an axis, makes
                // them per unit of the axis.
                slope[size_t(tetraAxis)] = factor * corner.dx * scale;
                slope[size_t(tetraAxis) + 1] = factor * corner.dy * scale;
                slope[size_t(tetraAxis) + 2] = factor * corner.dz * scale;
            }
        }
    }
}

}
