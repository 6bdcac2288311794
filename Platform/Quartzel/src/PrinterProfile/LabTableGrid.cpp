#include "LabTableGrid.h"

#include "ChannelShaping.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

bool legacyLabTables(const BuildParameters& parameters)
{
    return parameters.profileVersion < 4 && parameters.tableBitDepth == 16;
}

LabTableGrid::LabTableGrid(int pointsPerAxis, bool legacyEncoding)
    : m_points(pointsPerAxis)
    , m_legacyEncoding(legacyEncoding)
{
}

// Encoded a* or b* of zero.
double LabTableGrid::neutralCode() const
{
    return m_legacyEncoding ? 32768.0 / 65535.0 : 128.0 / 255.0;
}

// Encoded L* of 100 (below 1 in the legacy encoding).
double LabTableGrid::whiteCode() const
{
    return m_legacyEncoding ? 65280.0 / 65535.0 : 1.0;
}

double LabTableGrid::decode(int axis, double encoded) const
{
    if (axis == 0)
        return m_legacyEncoding ? encoded * 65535.0 / 652.80 : encoded * 100.0;
    return m_legacyEncoding ? encoded * 65535.0 / 256.0 - 128.0 : encoded * 255.0 - 128.0;
}

Vec3 LabTableGrid::encode(const Vec3& lab, bool legacyEncoding)
{
    if (legacyEncoding)
        return {lab[0] * 652.80 / 65535.0, (lab[1] + 128.0) * 256.0 / 65535.0, (lab[2] + 128.0) * 256.0 / 65535.0};
    return {lab[0] / 100.0, (lab[1] + 128.0) / 255.0, (lab[2] + 128.0) / 255.0};
}

Vec3 LabTableGrid::nodeLab(size_t node) const
{
    const size_t points = size_t(m_points);
    const size_t index[3] = {node / (points * points), (node / points) % points, node % points};
    Vec3 lab;
    const double zero = neutralCode();
    for (int axis = 0; axis < 3; ++axis) {
        const double u = double(index[axis]) / (m_points - 1);
        double encoded = u * whiteCode();
        if (axis > 0)
            encoded = u <= 0.5 ? 2 * u * zero : zero + (2 * u - 1) * (1 - zero);
        lab[size_t(axis)] = decode(axis, encoded);
    }
    return lab;
}

std::vector<uint16_t> LabTableGrid::inputCurve(int axis) const
{
    std::vector<uint16_t> table(ChannelShaping::tableSize);
    const double zero = neutralCode();
    for (int i = 0; i < ChannelShaping::tableSize; ++i) {
        const double x = double(i) / (ChannelShaping::tableSize - 1);
        double u = std::min(1.0, x / whiteCode());
        if (axis > 0)
            u = x <= zero ? 0.5 * x / zero : 0.5 + 0.5 * (x - zero) / (1 - zero);
        table[size_t(i)] = uint16_t(std::lround(std::clamp(u, 0.0, 1.0) * 65535.0));
    }
    return table;
}

}
