/*
 * Evaluates the scanner model and tests whether a colour lies within its reach. Scanned RGB goes
 * through the channel curves to lattice coordinates, and the L*a*b* values of the nodes around
 * that point are blended by weights from the geometry. reaches runs this path backwards by
 * iteration, estimating derivatives from small steps in RGB.
 */
#include "ScannerModel.h"

#include "ColorMath.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::ScannerProfile {

// The nodes start out empty and have to be filled for the whole geometry before interpolate,
// evaluate or reaches is called.
ScannerModel::ScannerModel(ChannelCurves curves)
    : m_curves(std::move(curves))
    , m_geometry(3, latticePoints)
{
}

Vec3 ScannerModel::coordinates(const Vec3& rgb) const
{
    Vec3 t{};
    for (int c = 0; c < 3; ++c)
        t[size_t(c)] = m_curves.encode(c, rgb[size_t(c)] / 255.0);
    return t;
}

Vec3 interpolateLattice(const PrinterProfile::LatticeGeometry& geometry, const std::vector<Vec3>& nodes,
    const double* point)
{
    PrinterProfile::InterpolationWeights weights;
    geometry.weightsAt(point, weights);
    Vec3 lab{0, 0, 0};
    for (int k = 0; k < weights.count; ++k) {
        const Vec3& node = nodes[weights.node[size_t(k)]];
        for (size_t c = 0; c < 3; ++c)
            lab[c] += weights.weight[size_t(k)] * node[c];
    }
    return lab;
}

Vec3 ScannerModel::interpolate(const Vec3& coordinates) const
{
    return interpolateLattice(m_geometry, nodes, coordinates.data());
}

namespace {

// 3x3 solve by Cramer's rule; false when singular.
bool solve3(const double a[3][3], const double b[3], double x[3])
{
    const auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    if (std::fabs(d) < 1e-300)
        return false;
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = j == k ? b[i] : a[i][j];
        x[k] = det(m) / d;
    }
    return true;
}

}

// Damped Gauss-Newton in RGB, projected onto the cube; the colour counts as
// reached when what is left is within what half a level changes.
bool ScannerModel::reaches(const Vec3& lab, const Vec3& start) const
{
    Vec3 rgb = start;
    double lambda = 1e-3;
    const auto errorAt = [&](const Vec3& at) { return PrinterProfile::deltaE76(evaluate(at), lab); };
    double error = errorAt(rgb);
    double sensitivity = 0;
    for (int iteration = 0; iteration < 40 && error > 1e-4; ++iteration) {
        const Vec3 here = evaluate(rgb);
        double jacobian[3][3];
        sensitivity = 0;
        for (int c = 0; c < 3; ++c) {
            Vec3 step = rgb;
            // The curves clamp scanned values at 255, so a forward step near the top would see a
            // flat response; it goes backwards there, and dividing by the signed h keeps the
            // derivative's sign.
            const double h = rgb[size_t(c)] > 254 ? -0.5 : 0.5;
            step[size_t(c)] += h;
            const Vec3 there = evaluate(step);
            double norm = 0;
            for (int k = 0; k < 3; ++k) {
                jacobian[k][c] = (there[size_t(k)] - here[size_t(k)]) / h;
                norm += jacobian[k][c] * jacobian[k][c];
            }
            sensitivity = std::max(sensitivity, std::sqrt(norm));
        }
        double jtj[3][3], jtr[3];
        for (int i = 0; i < 3; ++i) {
            jtr[i] = 0;
            for (int k = 0; k < 3; ++k)
                jtr[i] += jacobian[k][i] * (lab[size_t(k)] - here[size_t(k)]);
            for (int j = 0; j < 3; ++j) {
                jtj[i][j] = 0;
                for (int k = 0; k < 3; ++k)
                    jtj[i][j] += jacobian[k][i] * jacobian[k][j];
            }
            // Scaling the diagonal damps each channel in proportion to its own effect. A channel
            // without effect leaves a zero row, which solve3 reports as singular, and the search
            // ends.
            jtj[i][i] *= 1 + lambda;
        }
        double delta[3];
        if (!solve3(jtj, jtr, delta))
            break;
        Vec3 next{};
        for (int c = 0; c < 3; ++c)
            next[size_t(c)] = std::clamp(rgb[size_t(c)] + delta[c], 0.0, 255.0);
        const double nextError = errorAt(next);
        if (nextError < error) {
            rgb = next;
            error = nextError;
            lambda = std::max(lambda * 0.3, 1e-6);
        } else {
            // A rejected step leaves rgb where it was and still uses up one of the 40 iterations;
            // the larger lambda shortens the next try.
            lambda *= 10;
            if (lambda > 1e6)
                break;
        }
    }
    // sensitivity is the largest L*a*b* change per level of one channel at the last linearised
    // point: at 0.6 an error up to 0.301 passes. If the start already matches, the loop is
    // skipped, sensitivity stays 0 and the small constant lets it pass.
    return error <= 0.5 * sensitivity + 1e-3;
}

}
