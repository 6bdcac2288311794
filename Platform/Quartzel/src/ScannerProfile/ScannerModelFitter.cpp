#include "ScannerModelFitter.h"

#include "ColorMath.h"
#include "LatticeFit.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::ScannerProfile {

namespace {

using PrinterProfile::labToXyz;

// The neutral axis counts this many times more than a colour patch.
constexpr double neutralWeight = 4.0;
using PrinterProfile::xyzToLab;

Vec3 multiplied(const std::array<double, 9>& m, const Vec3& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
        m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// Gaussian elimination with partial pivoting on an n x n system (row-major);
// false when singular.
bool solveLinear(std::vector<double> a, std::vector<double> b, int n, std::vector<double>& x)
{
    const auto at = [&a, n](int r, int c) -> double& { return a[size_t(r * n + c)]; };
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(at(r, col)) > std::fabs(at(pivot, col)))
                pivot = r;
        if (std::fabs(at(pivot, col)) < 1e-300)
            return false;
        if (pivot != col) {
            for (int c = 0; c < n; ++c)
                std::swap(at(pivot, c), at(col, c));
            std::swap(b[size_t(pivot)], b[size_t(col)]);
        }
        for (int r = col + 1; r < n; ++r) {
            const double f = at(r, col) / at(col, col);
            for (int c = col; c < n; ++c)
                at(r, c) -= f * at(col, c);
            b[size_t(r)] -= f * b[size_t(col)];
        }
    }
    x.assign(size_t(n), 0);
    for (int r = n - 1; r >= 0; --r) {
        double sum = b[size_t(r)];
        for (int c = r + 1; c < n; ++c)
            sum -= at(r, c) * x[size_t(c)];
        x[size_t(r)] = sum / at(r, r);
    }
    return true;
}

}

ScannerModelFitter::ScannerModelFitter(const std::vector<ScanPatch>& patches, const std::vector<size_t>& neutrals,
    double smoothing)
    : m_patches(patches)
    , m_neutrals(neutrals)
    , m_smoothing(smoothing)
{
}

std::vector<Vec3> ScannerModelFitter::linearOf(const ChannelCurves& curves) const
{
    std::vector<Vec3> linear;
    linear.reserve(m_patches.size());
    for (const ScanPatch& patch : m_patches) {
        Vec3 l{};
        for (int c = 0; c < 3; ++c)
            l[size_t(c)] = curves.linear(c, patch.rgb[size_t(c)] / 255.0);
        linear.push_back(l);
    }
    return linear;
}

ScannerModelFitter::Matrix ScannerModelFitter::leastSquaresMatrix(const std::vector<Vec3>& linear) const
{
    std::vector<double> normal(9, 0.0);
    std::array<std::vector<double>, 3> right{std::vector<double>(3, 0.0), std::vector<double>(3, 0.0),
        std::vector<double>(3, 0.0)};
    for (size_t i = 0; i < m_patches.size(); ++i) {
        const Vec3 xyz = labToXyz(m_patches[i].lab);
        for (size_t r = 0; r < 3; ++r) {
            for (size_t c = 0; c < 3; ++c)
                normal[r * 3 + c] += linear[i][r] * linear[i][c];
            for (size_t k = 0; k < 3; ++k)
                right[k][r] += linear[i][r] * xyz[k];
        }
    }
    Matrix matrix{0.4, 0.35, 0.2, 0.2, 0.7, 0.1, 0.0, 0.1, 0.7};
    for (size_t k = 0; k < 3; ++k) {
        std::vector<double> row;
        if (solveLinear(normal, right[k], 3, row))
            std::copy(row.begin(), row.end(), matrix.begin() + long(k * 3));
    }
    return matrix;
}

double ScannerModelFitter::labError(const Matrix& matrix, const std::vector<Vec3>& linear,
    std::vector<double>* residuals) const
{
    double sum = 0;
    if (residuals)
        residuals->clear();
    for (size_t i = 0; i < m_patches.size(); ++i) {
        const Vec3 lab = xyzToLab(multiplied(matrix, linear[i]));
        for (size_t k = 0; k < 3; ++k) {
            const double r = lab[k] - m_patches[i].lab[k];
            sum += r * r;
            if (residuals)
                residuals->push_back(r);
        }
    }
    return sum;
}

// Levenberg-Marquardt on the nine entries, numeric derivatives.
ScannerModelFitter::Matrix ScannerModelFitter::refinedMatrix(Matrix matrix, const std::vector<Vec3>& linear) const
{
    std::vector<double> residuals;
    double error = labError(matrix, linear, &residuals);
    double lambda = 1e-3;
    for (int iteration = 0; iteration < 30; ++iteration) {
        std::vector<std::vector<double>> columns(9);
        for (size_t p = 0; p < 9; ++p) {
            Matrix shifted = matrix;
            const double h = 1e-6 * std::max(1.0, std::fabs(matrix[p]));
            shifted[p] += h;
            labError(shifted, linear, &columns[p]);
            for (size_t k = 0; k < residuals.size(); ++k)
                columns[p][k] = (columns[p][k] - residuals[k]) / h;
        }
        std::vector<double> jtj(81, 0.0), jtr(9, 0.0);
        for (size_t a = 0; a < 9; ++a) {
            for (size_t k = 0; k < residuals.size(); ++k)
                jtr[a] -= columns[a][k] * residuals[k];
            for (size_t b = 0; b < 9; ++b)
                for (size_t k = 0; k < residuals.size(); ++k)
                    jtj[a * 9 + b] += columns[a][k] * columns[b][k];
        }
        bool improved = false;
        while (!improved && lambda < 1e8) {
            std::vector<double> damped = jtj;
            for (size_t a = 0; a < 9; ++a)
                damped[a * 9 + a] *= 1 + lambda;
            std::vector<double> delta;
            if (!solveLinear(damped, jtr, 9, delta))
                break;
            Matrix next = matrix;
            for (size_t p = 0; p < 9; ++p)
                next[p] += delta[p];
            std::vector<double> nextResiduals;
            const double nextError = labError(next, linear, &nextResiduals);
            if (nextError < error) {
                const bool converged = error - nextError < 1e-9 * error;
                matrix = next;
                error = nextError;
                residuals = std::move(nextResiduals);
                lambda = std::max(lambda * 0.2, 1e-9);
                improved = true;
                if (converged)
                    return matrix;
            } else {
                lambda *= 10;
            }
        }
        if (!improved)
            break;
    }
    return matrix;
}

ScannerModel ScannerModelFitter::fit(ScanStatistics& statistics) const
{
    std::vector<std::pair<Vec3, double>> neutrals;
    for (size_t index : m_neutrals)
        neutrals.emplace_back(m_patches[index].rgb, labToXyz(m_patches[index].lab)[1]);
    ScannerModel model{ChannelCurves(neutrals)};
    const ChannelCurves& curves = model.curves();
    const std::vector<Vec3> linear = linearOf(curves);
    const Matrix matrix = refinedMatrix(leastSquaresMatrix(linear), linear);

    double sum = 0;
    statistics.maximumInitialDeltaE = 0;
    for (size_t i = 0; i < m_patches.size(); ++i) {
        const double error = PrinterProfile::deltaE76(xyzToLab(multiplied(matrix, linear[i])), m_patches[i].lab);
        sum += error;
        statistics.maximumInitialDeltaE = std::max(statistics.maximumInitialDeltaE, error);
    }
    statistics.initialDeltaE = m_patches.empty() ? 0 : sum / double(m_patches.size());
    statistics.averageGamma = (curves.gamma(0) + curves.gamma(1) + curves.gamma(2)) / 3;

    // The initial model at every node, then what the lattice must add at the patches.
    const PrinterProfile::LatticeGeometry& geometry = model.geometry();
    std::vector<Vec3> base(geometry.nodeCount());
    for (size_t node = 0; node < base.size(); ++node) {
        Vec3 l{};
        for (int c = 0; c < 3; ++c)
            l[size_t(c)] = curves.decode(geometry.nodeCoordinate(node, c));
        base[node] = xyzToLab(multiplied(matrix, l));
    }
    model.nodes = base;
    PrinterProfile::FitSamples samples;
    samples.dimensions = 3;
    std::vector<double> weights(m_patches.size(), 1.0);
    for (size_t index : m_neutrals)
        weights[index] = neutralWeight;
    for (size_t i = 0; i < m_patches.size(); ++i) {
        const ScanPatch& patch = m_patches[i];
        const Vec3 t = model.coordinates(patch.rgb);
        const Vec3 initial = model.interpolate(t);
        samples.points.insert(samples.points.end(), t.begin(), t.end());
        samples.values.push_back({patch.lab[0] - initial[0], patch.lab[1] - initial[1], patch.lab[2] - initial[2]});
        samples.weights.push_back(weights[i]);
    }
    std::vector<Vec3> correction;
    const PrinterProfile::LatticeFit fit(geometry, samples, m_smoothing, 0.0);
    fit.solve(correction, 2000, 1e-9, nullptr);
    for (size_t node = 0; node < base.size(); ++node)
        for (size_t c = 0; c < 3; ++c)
            model.nodes[node][c] = base[node][c] + correction[node][c];
    return model;
}

}
