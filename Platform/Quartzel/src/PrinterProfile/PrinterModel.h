#pragma once

#include "ChannelShaping.h"
#include "ColorMath.h"
#include "LatticeGeometry.h"

#include <vector>

namespace Quartzel::PrinterProfile {

// Node values of the lattice `to` taken from the lattice `from` by interpolation.
std::vector<Vec3> resampleLattice(const LatticeGeometry& from, const std::vector<Vec3>& values, const LatticeGeometry& to);

// The printer's colour (media-relative L*a*b*) as a function of its device
// values (0-1 per channel): per-channel shaping curves, then a lattice
// interpolated as a profile's CLUT is.
class PrinterModel {
public:
    PrinterModel(std::vector<ChannelShaping> shaping, LatticeGeometry geometry, std::vector<Vec3> nodes);

    int channels() const { return m_geometry.dimensions(); }
    const LatticeGeometry& geometry() const { return m_geometry; }
    const std::vector<Vec3>& nodes() const { return m_nodes; }
    const ChannelShaping& shaping(int channel) const { return m_shaping[size_t(channel)]; }

    Vec3 evaluate(const double* device) const;
    // Also the derivatives: jacobian[channel] = d(L, a, b) / d(device channel).
    Vec3 evaluate(const double* device, Vec3* jacobian) const;

    void setNode(size_t node, const Vec3& value) { m_nodes[node] = value; }

    // The lattice coordinates of device values.
    void shape(const double* device, double* coordinates) const;

    // The same model on another lattice (values taken from this one).
    PrinterModel resampled(int pointsPerAxis) const;

private:
    std::vector<ChannelShaping> m_shaping;
    LatticeGeometry m_geometry;
    std::vector<Vec3> m_nodes;
};

}
