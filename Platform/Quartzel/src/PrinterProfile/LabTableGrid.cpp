/*
 * Places the nodes of a table indexed by L*a*b* and builds the curves that lead to them. nodeLab
 * gives the colour of a node, and inputCurve sends an encoded value to the lattice coordinate of
 * that same colour, so the two are inverses and must change together. Lightness goes through
 * nodeLightness one way and lightnessPosition the other, while a* and b* bend at neutralCode in
 * both.
 */
#include "LabTableGrid.h"

#include "ChannelShaping.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

bool legacyLabTables(const BuildParameters& parameters)
{
    return parameters.profileVersion < 4 && parameters.tableBitDepth == 16;
}

// A list whose length differs from pointsPerAxis is dropped, and the nodes are then evenly spaced.
LabTableGrid::LabTableGrid(int pointsPerAxis, bool legacyEncoding, std::vector<double> lightnesses)
    : m_points(pointsPerAxis)
    , m_legacyEncoding(legacyEncoding)
    , m_lightnesses(lightnesses.size() == size_t(pointsPerAxis) ? std::move(lightnesses) : std::vector<double>())
{
}

std::vector<double> LabTableGrid::evenLightnesses(int pointsPerAxis)
{
    std::vector<double> lightnesses(size_t(std::max(pointsPerAxis, 2)));
    for (size_t i = 0; i < lightnesses.size(); ++i)
        lightnesses[i] = 100.0 * double(i) / double(lightnesses.size() - 1);
    return lightnesses;
}

double LabTableGrid::nodeLightness(size_t index) const
{
    return m_lightnesses.empty() ? 100.0 * double(index) / (m_points - 1) : m_lightnesses[index];
}

// Lattice coordinate (0-1) of a lightness: linear between the nodes.
double LabTableGrid::lightnessPosition(double lightness) const
{
    // Code 1 of the legacy encoding decodes to about 100.39, so this can pass 1; inputCurve clamps
    // it.
    if (m_lightnesses.empty())
        return lightness / 100;
    if (lightness <= m_lightnesses.front())
        return 0;
    // The first node strictly above makes k the last one at or below, so the gap divided by is
    // positive. With nodes 0, 20 and 100, a lightness of 60 gives k = 1, fraction 0.5 and position
    // 0.75.
    const auto above = std::upper_bound(m_lightnesses.begin(), m_lightnesses.end(), lightness);
    if (above == m_lightnesses.end())
        return 1;
    const size_t k = size_t(above - m_lightnesses.begin()) - 1;
    const double fraction = (lightness - m_lightnesses[k]) / (m_lightnesses[k + 1] - m_lightnesses[k]);
    return (double(k) + fraction) / (m_points - 1);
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
    // L* varies slowest and b* fastest: with 3 points, node 14 is (1, 1, 2).
    const size_t index[3] = {node / (points * points), (node / points) % points, node % points};
    Vec3 lab;
    const double zero = neutralCode();
    lab[0] = nodeLightness(index[0]);
    for (int axis = 1; axis < 3; ++axis) {
        const double u = double(index[axis]) / (m_points - 1);
        // Each half of the axis covers one side of zero, so zero is a node when the point count is
        // odd. With 5 points and the plain encoding, index 1 gives -64 and index 3 gives 63.5.
        const double encoded = u <= 0.5 ? 2 * u * zero : zero + (2 * u - 1) * (1 - zero);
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
        double u = lightnessPosition(decode(0, x));
        if (axis > 0)
            u = x <= zero ? 0.5 * x / zero : 0.5 + 0.5 * (x - zero) / (1 - zero);
        table[size_t(i)] = uint16_t(std::lround(std::clamp(u, 0.0, 1.0) * 65535.0));
    }
    return table;
}

}
