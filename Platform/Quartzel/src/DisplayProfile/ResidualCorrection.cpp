/*
 * Fits a smooth correction for the L*a*b* errors a display model leaves at the measured patches
 * and applies it to any drive. fit() records one centre and one residual per merged drive and
 * solves a linear system for the spline. xyz() takes the model's colour to L*a*b*, adds the
 * residual interpolated at the drive and converts back. Both must be given the same model, since
 * the centres and residuals are relative to its curves and white. When no fit is possible the
 * correction stays empty and xyz() returns the model's colour unchanged.
 */
#include "ResidualCorrection.h"

#include "ColorMath.h"
#include "LinearSystem.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

// Smoothing of the spline, in the kernel's units (cube-root light).
constexpr double Smoothing = 0.02;

// The cube root spreads out dark colours: channel lights 0.001 and 0.008 land at 0.1 and 0.2.
Vec3 positionOf(const RawDisplayModel& model, const Vec3& drive)
{
    const Vec3 light = model.light(drive);
    return {std::cbrt(light[0]), std::cbrt(light[1]), std::cbrt(light[2])};
}

double distance(const Vec3& a, const Vec3& b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}

// Scaling the ratios to the white onto D50 makes the white itself come out as d50White, so no
// component of the white may be zero.
Vec3 labAgainstWhite(const Vec3& xyz, const Vec3& white)
{
    const auto& d50 = PrinterProfile::d50White;
    return PrinterProfile::xyzToLab(
        {xyz[0] / white[0] * d50[0], xyz[1] / white[1] * d50[1], xyz[2] / white[2] * d50[2]});
}

Vec3 xyzFromLabAgainstWhite(const Vec3& lab, const Vec3& white)
{
    const auto& d50 = PrinterProfile::d50White;
    const Vec3 xyz = PrinterProfile::labToXyz(lab);
    return {xyz[0] / d50[0] * white[0], xyz[1] / d50[1] * white[1], xyz[2] / d50[2] * white[2]};
}

ResidualCorrection ResidualCorrection::fit(const RawDisplayModel& model, const SampleSet& samples)
{
    ResidualCorrection correction;
    correction.m_white = model.white();
    std::vector<Vec3> residuals;
    for (const Sample& sample : samples.merged()) {
        const Vec3 drive = {sample.rgb[0] / 255.0, sample.rgb[1] / 255.0, sample.rgb[2] / 255.0};
        const Vec3 measured = labAgainstWhite(sample.xyz, model.white());
        const Vec3 predicted = labAgainstWhite(model.xyz(drive), model.white());
        correction.m_centres.push_back(positionOf(model, drive));
        residuals.push_back({measured[0] - predicted[0], measured[1] - predicted[1], measured[2] - predicted[2]});
    }
    const size_t n = correction.m_centres.size();
    // Four affine coefficients need at least four centres.
    if (n < 4)
        return {};
    // [K - s I, P; P^T, 0] [w; c] = [r; 0]
    const size_t size = n + 4;
    std::vector<double> matrix(size * size, 0.0);
    std::vector<Vec3> rhs(size, Vec3{0, 0, 0});
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j)
            matrix[i * size + j] = distance(correction.m_centres[i], correction.m_centres[j]);
        // The kernel is conditionally negative definite: smoothing goes on
        // with the opposite sign, or close patches make the system singular.
        matrix[i * size + i] -= Smoothing;
        // The affine columns are mirrored as rows whose right side stays zero. This makes the
        // weights sum to zero and cancel in each coordinate, leaving linear trends to the affine
        // part.
        const Vec3& p = correction.m_centres[i];
        const double polynomial[4] = {1.0, p[0], p[1], p[2]};
        for (size_t k = 0; k < 4; ++k) {
            matrix[i * size + n + k] = polynomial[k];
            matrix[(n + k) * size + i] = polynomial[k];
        }
        rhs[i] = residuals[i];
    }
    if (!solveInPlace(matrix, rhs, size))
        return {};
    // The solution replaces the right side: n weights first, then the four affine terms.
    correction.m_weights.assign(rhs.begin(), rhs.begin() + long(n));
    for (size_t k = 0; k < 4; ++k)
        correction.m_affine[k] = rhs[n + k];
    return correction;
}

Vec3 ResidualCorrection::residual(const Vec3& position) const
{
    Vec3 sum = m_affine[0];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            sum[size_t(k)] += m_affine[size_t(c + 1)][size_t(k)] * position[size_t(c)];
    for (size_t i = 0; i < m_centres.size(); ++i) {
        const double r = distance(position, m_centres[i]);
        for (int k = 0; k < 3; ++k)
            sum[size_t(k)] += m_weights[i][size_t(k)] * r;
    }
    return sum;
}

Vec3 ResidualCorrection::xyz(const RawDisplayModel& model, const Vec3& drive) const
{
    const Vec3 modelled = model.xyz(drive);
    if (isEmpty())
        return modelled;
    // The white stored by the fit is used both ways, so a zero residual gives back the modelled
    // colour.
    const Vec3 lab = labAgainstWhite(modelled, m_white);
    const Vec3 correction = residual(positionOf(model, drive));
    return xyzFromLabAgainstWhite({lab[0] + correction[0], lab[1] + correction[1], lab[2] + correction[2]}, m_white);
}

}
