/*
 * Evaluates the printer model in two stages: each device value passes through its channel's
 * shaping curve, and the results are the coordinates at which the lattice of colours is
 * interpolated. The version with derivatives follows the same path and carries them back through
 * the curves. Resampling reads the lattice at the nodes of another one.
 */
#include "PrinterModel.h"

namespace Quartzel::PrinterProfile {

// Expects one shaping per lattice dimension and one colour per lattice node, in the geometry's
// node order; neither is checked here.
PrinterModel::PrinterModel(std::vector<ChannelShaping> shaping, LatticeGeometry geometry, std::vector<Vec3> nodes)
    : m_shaping(std::move(shaping))
    , m_geometry(geometry)
    , m_nodes(std::move(nodes))
{
}

void PrinterModel::shape(const double* device, double* coordinates) const
{
    for (int c = 0; c < channels(); ++c)
        coordinates[c] = m_shaping[size_t(c)].apply(device[c]);
}

Vec3 PrinterModel::evaluate(const double* device) const
{
    double coordinates[maxLatticeDimensions] = {0};
    shape(device, coordinates);
    InterpolationWeights weights;
    m_geometry.weightsAt(coordinates, weights);
    Vec3 result = {0, 0, 0};
    for (int k = 0; k < weights.count; ++k) {
        const Vec3& node = m_nodes[weights.node[size_t(k)]];
        const double w = weights.weight[size_t(k)];
        result[0] += w * node[0];
        result[1] += w * node[1];
        result[2] += w * node[2];
    }
    return result;
}

// The caller provides room for channels() entries in jacobian; they are cleared before the sums
// start.
Vec3 PrinterModel::evaluate(const double* device, Vec3* jacobian) const
{
    const int n = channels();
    double coordinates[maxLatticeDimensions] = {0};
    shape(device, coordinates);
    InterpolationSlopes slopes;
    m_geometry.slopesAt(coordinates, slopes);
    Vec3 result = {0, 0, 0};
    for (int c = 0; c < n; ++c)
        jacobian[c] = {0, 0, 0};
    for (int k = 0; k < slopes.count; ++k) {
        const Vec3& node = m_nodes[slopes.node[size_t(k)]];
        const double w = slopes.weight[size_t(k)];
        for (int i = 0; i < 3; ++i)
            result[size_t(i)] += w * node[size_t(i)];
        for (int c = 0; c < n; ++c) {
            // The weights' derivatives times the node colours add up to the colour's derivative
            // along each lattice axis.
            const double s = slopes.slope[size_t(k)][size_t(c)];
            for (int i = 0; i < 3; ++i)
                jacobian[c][size_t(i)] += s * node[size_t(i)];
        }
    }
    for (int c = 0; c < n; ++c) {
        // Chain rule: the sums so far are per unit of the shaped coordinate, so each is multiplied
        // by its curve's slope, taken at the device value and not at the shaped one.
        const double chain = m_shaping[size_t(c)].slope(device[c]);
        for (int i = 0; i < 3; ++i)
            jacobian[c][size_t(i)] *= chain;
    }
    return result;
}

// Both lattices must have the same number of dimensions. Nodes they share keep their values, as
// when 3 points per axis become 5; a coarser target takes point values, without averaging the
// nodes it skips.
std::vector<Vec3> resampleLattice(const LatticeGeometry& from, const std::vector<Vec3>& values, const LatticeGeometry& to)
{
    std::vector<Vec3> result(to.nodeCount());
    double coordinates[maxLatticeDimensions];
    InterpolationWeights weights;
    for (size_t node = 0; node < result.size(); ++node) {
        for (int axis = 0; axis < to.dimensions(); ++axis)
            coordinates[axis] = to.nodeCoordinate(node, axis);
        from.weightsAt(coordinates, weights);
        Vec3 value = {0, 0, 0};
        for (int k = 0; k < weights.count; ++k)
            for (int i = 0; i < 3; ++i)
                value[size_t(i)] += weights.weight[size_t(k)] * values[weights.node[size_t(k)]][size_t(i)];
        result[node] = value;
    }
    return result;
}

PrinterModel PrinterModel::resampled(int pointsPerAxis) const
{
    const LatticeGeometry target(channels(), pointsPerAxis);
    // The curves are passed on unchanged, so both lattices live in the same shaped coordinates and
    // the nodes can be read across directly.
    return PrinterModel(m_shaping, target, resampleLattice(m_geometry, m_nodes, target));
}

}
