#pragma once

#include "ColorMath.h"
#include "PrinterProfileTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quartzel::PrinterProfile {

// Whether the tables of a profile use the legacy 16-bit L*a*b* encoding of
// version 2 (8-bit tables and version 4 use the plain one).
bool legacyLabTables(const BuildParameters& parameters);

// The lattice of a table whose input is the L*a*b* connection space, with the
// 16-bit encoding of the profile version (version 2 tables use the legacy
// encoding). Input curves put a* = b* = 0 and L* = 100 exactly on nodes, so
// the neutral axis and the white are never interpolated across. The
// lightness nodes are evenly spaced unless given (rising, the last 100; a
// first one above 0 takes every darker lightness).
class LabTableGrid {
public:
    LabTableGrid(int pointsPerAxis, bool legacyEncoding, std::vector<double> lightnesses = {});

    static std::vector<double> evenLightnesses(int pointsPerAxis);

    int pointsPerAxis() const { return m_points; }
    size_t nodeCount() const { return size_t(m_points) * size_t(m_points) * size_t(m_points); }
    Vec3 nodeLab(size_t node) const;

    // Input curve of an axis (0 L*, 1 a*, 2 b*): encoded value to lattice
    // coordinate, as a 16-bit table.
    std::vector<uint16_t> inputCurve(int axis) const;

    // Encoded value (0-1) of a connection-space colour, for table outputs.
    static Vec3 encode(const Vec3& lab, bool legacyEncoding);

private:
    double decode(int axis, double encoded) const;
    double neutralCode() const;
    double whiteCode() const;
    double nodeLightness(size_t index) const;
    double lightnessPosition(double lightness) const;

    int m_points;
    bool m_legacyEncoding;
    std::vector<double> m_lightnesses; // empty when evenly spaced
};

}
