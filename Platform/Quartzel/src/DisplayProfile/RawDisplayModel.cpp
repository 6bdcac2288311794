#include "RawDisplayModel.h"

#include "LinearSystem.h"
#include "Objects/Failure.h"
#include "ResidualCorrection.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr int Refinements = 3;
// A patch counts as nearly neutral when its weakest channel is at least this
// share of its strongest: the calibrated greys of the grid are.
constexpr double NeutralShare = 0.7;
// Patches darker than this share of white weigh as much as one this dark.
constexpr double DarkestWeighted = 0.01;
// Gauss-Newton steps of the colour-difference fit, and the XYZ step (share
// of white) of its derivatives.
constexpr int ColourFitSteps = 20;
constexpr double SlopeStep = 1e-6;

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 driveOf(const Sample& sample)
{
    return {sample.rgb[0] / 255.0, sample.rgb[1] / 255.0, sample.rgb[2] / 255.0};
}

bool isNeutralDrive(const Vec3& rgb)
{
    return rgb[0] == rgb[1] && rgb[1] == rgb[2];
}

bool isInteriorGrey(const Sample& sample)
{
    return isNeutralDrive(sample.rgb) && sample.rgb[0] > 0.0 && sample.rgb[0] < 255.0;
}

bool isNearlyNeutral(const Vec3& drive)
{
    const double low = std::min({drive[0], drive[1], drive[2]});
    const double high = std::max({drive[0], drive[1], drive[2]});
    return low > 0.0 && high < 1.0 && low >= NeutralShare * high;
}

Colorimetry::Matrix3 fromColumns(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return {{a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]}};
}

// Solves the 2 x 2 system [[a, b], [b, c]] x = [d, e]; false when singular.
bool solveSymmetric2(double a, double b, double c, double d, double e, double& x0, double& x1)
{
    const double det = a * c - b * b;
    if (!std::isfinite(det) || std::fabs(det) < 1e-18 * std::max(1.0, a * c))
        return false;
    x0 = (d * c - b * e) / det;
    x1 = (a * e - b * d) / det;
    return true;
}

// One patch of the colour-difference fit: its channel light, its measured
// L*a*b* and the weighting that turns an L*a*b* difference from it into the
// CIE 1994 terms (delta L*, delta C* / (1 + 0.045 C*), delta H* / (1 + 0.015 C*)),
// chroma and hue taken along the measured colour's own (a*, b*) direction.
struct ColourTerm {
    Vec3 light;
    Vec3 lab;
    Colorimetry::Matrix3 weighting;
};

Colorimetry::Matrix3 cie94Weighting(const Vec3& lab)
{
    const double chroma = std::hypot(lab[1], lab[2]);
    const double ca = chroma > 0.0 ? lab[1] / chroma : 1.0;
    const double cb = chroma > 0.0 ? lab[2] / chroma : 0.0;
    const double sc = 1.0 / (1.0 + 0.045 * chroma);
    const double sh = 1.0 / (1.0 + 0.015 * chroma);
    return {{1.0, 0.0, 0.0, 0.0, sc * ca, sc * cb, 0.0, -sh * cb, sh * ca}};
}

}

void RawDisplayModel::setPrimaries(const Colorimetry::Matrix3& primaries)
{
    Colorimetry::Matrix3 inverse;
    failUnless(Colorimetry::isFinite(primaries) && primaries.inverse(inverse) && Colorimetry::isFinite(inverse),
               KZR_SINGULAR);
    // Primaries must span a volume of some size, not only in exact arithmetic.
    const double scale = std::fabs(m_white[1] - m_black[1]);
    failUnless(std::fabs(primaries.determinant()) > 1e-9 * scale * scale * scale, KZR_SINGULAR);
    m_primaries = primaries;
    m_inverse = inverse;
}

RawDisplayModel RawDisplayModel::provisional(const SampleSet& samples)
{
    failUnless(samples.keyPatches().has_value(), KZR_ERROR_GET_MEASURED_DATA);
    const KeyPatches& keys = *samples.keyPatches();
    RawDisplayModel model;
    model.m_black = keys.black;
    model.m_white = keys.white;
    failUnless(keys.white[1] > keys.black[1] && keys.white[1] > 0.0, KZR_SINGULAR);
    model.setPrimaries(fromColumns(minus(keys.red, keys.black), minus(keys.green, keys.black),
                                   minus(keys.blue, keys.black)));
    // Scale the primaries so that they add up to white: this absorbs the
    // display's failure to add its channels exactly.
    const Vec3 scale = model.m_inverse.apply(minus(keys.white, keys.black));
    failUnless(scale[0] > 0.0 && scale[1] > 0.0 && scale[2] > 0.0, KZR_SINGULAR);
    model.setPrimaries(model.m_primaries * Colorimetry::Matrix3::diagonal(scale));
    model.fitCurves(samples.merged(), true);
    return model;
}

RawDisplayModel RawDisplayModel::refined(const SampleSet& samples, PrimaryFit fit)
{
    RawDisplayModel model = provisional(samples);
    const std::vector<Sample>& merged = samples.merged();
    const bool greysOnly = fit == PrimaryFit::Perceptual && std::any_of(merged.begin(), merged.end(), isInteriorGrey);
    for (int round = 0; round < Refinements; ++round) {
        model.fitCurves(merged, greysOnly);
        if (fit == PrimaryFit::Perceptual)
            model.fitPrimariesToColour(merged);
        else
            model.fitPrimariesToTristimulus(merged);
    }
    model.fitCurves(merged, greysOnly);
    return model;
}

void RawDisplayModel::fitCurves(const std::vector<Sample>& samples, bool neutralDrivesOnly)
{
    std::array<std::vector<std::pair<double, double>>, 3> points;
    for (const Sample& sample : samples) {
        const Vec3 drive = driveOf(sample);
        if (neutralDrivesOnly ? !isNeutralDrive(sample.rgb) : !isNearlyNeutral(drive))
            continue;
        const Vec3 amount = amounts(sample.xyz);
        for (int c = 0; c < 3; ++c)
            points[size_t(c)].push_back({drive[size_t(c)], amount[size_t(c)]});
    }
    for (int c = 0; c < 3; ++c)
        m_curves[size_t(c)] = ChannelCurve::fromPoints(points[size_t(c)]);
}

// Each row of M by weighted least squares with its sum held at white less
// black: the third column is eliminated, two unknowns remain.
void RawDisplayModel::fitPrimariesToTristimulus(const std::vector<Sample>& samples)
{
    const Vec3 span = minus(m_white, m_black);
    Colorimetry::Matrix3 fitted = m_primaries;
    for (int row = 0; row < 3; ++row) {
        double a = 0, b = 0, c = 0, d = 0, e = 0;
        for (const Sample& sample : samples) {
            const Vec3 f = light(driveOf(sample));
            if (f[0] + f[1] + f[2] <= 0.0)
                continue;
            const double relative = std::max((sample.xyz[1] - m_black[1]) / span[1], DarkestWeighted);
            const double weight = std::pow(relative, -2.0 / 3.0);
            const double u = f[0] - f[2];
            const double v = f[1] - f[2];
            const double y = sample.xyz[size_t(row)] - m_black[size_t(row)] - span[size_t(row)] * f[2];
            a += weight * u * u;
            b += weight * u * v;
            c += weight * v * v;
            d += weight * u * y;
            e += weight * v * y;
        }
        double m0 = 0, m1 = 0;
        if (!solveSymmetric2(a, b, c, d, e, m0, m1))
            return;
        fitted.m[size_t(row * 3)] = m0;
        fitted.m[size_t(row * 3 + 1)] = m1;
        fitted.m[size_t(row * 3 + 2)] = span[size_t(row)] - m0 - m1;
    }
    Colorimetry::Matrix3 inverse;
    if (fitted.inverse(inverse) && Colorimetry::isFinite(inverse)) {
        m_primaries = fitted;
        m_inverse = inverse;
    }
}

// Gauss-Newton on the CIE 1994 terms of all patches, white held exact: as
// above, each row of M loses its third entry to its sum, six unknowns remain
// (in units of white's luminance). Steps are halved until the sum of squares
// falls.
void RawDisplayModel::fitPrimariesToColour(const std::vector<Sample>& samples)
{
    std::vector<ColourTerm> terms;
    for (const Sample& sample : samples) {
        const Vec3 f = light(driveOf(sample));
        if (f[0] + f[1] + f[2] <= 0.0)
            continue;
        const Vec3 lab = labAgainstWhite(sample.xyz, m_white);
        terms.push_back({f, lab, cie94Weighting(lab)});
    }
    const Vec3 span = minus(m_white, m_black);
    const double unit = span[1];
    const auto termOf = [&](const ColourTerm& term, const Vec3& xyz) {
        return term.weighting.apply(minus(labAgainstWhite(xyz, m_white), term.lab));
    };
    const auto xyzOf = [&](const Colorimetry::Matrix3& primaries, const ColourTerm& term) {
        const Vec3 emitted = primaries.apply(term.light);
        return Vec3{emitted[0] + m_black[0], emitted[1] + m_black[1], emitted[2] + m_black[2]};
    };
    const auto sumOfSquares = [&](const Colorimetry::Matrix3& primaries) {
        double sum = 0.0;
        for (const ColourTerm& term : terms) {
            const Vec3 r = termOf(term, xyzOf(primaries, term));
            sum += r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        }
        return sum;
    };
    Colorimetry::Matrix3 fitted = m_primaries;
    double current = sumOfSquares(fitted);
    for (int step = 0; step < ColourFitSteps; ++step) {
        std::vector<double> normal(36, 0.0);
        std::vector<std::array<double, 1>> change(6, {0.0});
        for (const ColourTerm& term : terms) {
            const Vec3 xyz = xyzOf(fitted, term);
            const Vec3 r = termOf(term, xyz);
            // How the terms move with each XYZ component, then with each unknown.
            std::array<Vec3, 3> slope;
            for (size_t k = 0; k < 3; ++k) {
                Vec3 moved = xyz;
                moved[k] += SlopeStep * unit;
                const Vec3 shifted = termOf(term, moved);
                for (size_t q = 0; q < 3; ++q)
                    slope[k][q] = (shifted[q] - r[q]) / SlopeStep;
            }
            double jacobian[3][6];
            for (size_t q = 0; q < 3; ++q)
                for (size_t row = 0; row < 3; ++row)
                    for (size_t c = 0; c < 2; ++c)
                        jacobian[q][2 * row + c] = slope[row][q] * (term.light[c] - term.light[2]);
            for (size_t a = 0; a < 6; ++a)
                for (size_t q = 0; q < 3; ++q) {
                    change[a][0] -= jacobian[q][a] * r[q];
                    for (size_t b = 0; b < 6; ++b)
                        normal[a * 6 + b] += jacobian[q][a] * jacobian[q][b];
                }
        }
        if (!solveInPlace(normal, change, 6))
            break;
        bool accepted = false, converged = false;
        for (double scale = 1.0; scale > 1e-3 && !accepted; scale *= 0.5) {
            Colorimetry::Matrix3 next = fitted;
            for (size_t row = 0; row < 3; ++row) {
                next.m[row * 3] += scale * unit * change[2 * row][0];
                next.m[row * 3 + 1] += scale * unit * change[2 * row + 1][0];
                next.m[row * 3 + 2] = span[row] - next.m[row * 3] - next.m[row * 3 + 1];
            }
            const double sum = sumOfSquares(next);
            if (sum < current) {
                accepted = true;
                converged = current - sum <= 1e-10 * current;
                fitted = next;
                current = sum;
            }
        }
        if (!accepted || converged)
            break;
    }
    Colorimetry::Matrix3 inverse;
    if (fitted.inverse(inverse) && Colorimetry::isFinite(inverse)) {
        m_primaries = fitted;
        m_inverse = inverse;
    }
}

Vec3 RawDisplayModel::light(const Vec3& drive) const
{
    return {m_curves[0].value(drive[0]), m_curves[1].value(drive[1]), m_curves[2].value(drive[2])};
}

Vec3 RawDisplayModel::xyz(const Vec3& drive) const
{
    const Vec3 emitted = m_primaries.apply(light(drive));
    return {emitted[0] + m_black[0], emitted[1] + m_black[1], emitted[2] + m_black[2]};
}

Vec3 RawDisplayModel::amounts(const Vec3& xyz) const
{
    return m_inverse.apply(minus(xyz, m_black));
}

}
