/*
 * Predicts the colour a calibrated display shows for given drives, and finds the drives for a
 * wanted colour. Forward, drives pass through the LUT, the raw model with its residual correction,
 * the flare, the optional mapping and the adaptation to D50. Backward, the matrix model alone
 * gives a starting point, and solveInCube() refines it against the full forward path. The
 * constructor fixes the white and adaptation that the connection-space methods rely on.
 */
#include "CalibratedDisplay.h"

#include "ColorMath.h"
#include "Colorimetry/ChromaticAdaptation.h"
#include "PatchSets.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr int NewtonSteps = 6;
constexpr double JacobianStep = 1e-4;
constexpr int ChromaSteps = 14;
// Amounts this far outside a channel's range still count as in gamut.
constexpr double GamutTolerance = 1e-4;

Vec3 plus(const Vec3& a, const Vec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// The columns are laid out row by row, so entry (k, c) is the change of output k with drive c.
// Returns false for a singular or non-finite system, and the caller then keeps its best point so
// far.
bool solve3(const std::array<Vec3, 3>& columns, const Vec3& rhs, Vec3& x)
{
    const Colorimetry::Matrix3 jacobian{{columns[0][0], columns[1][0], columns[2][0], columns[0][1], columns[1][1],
                                         columns[2][1], columns[0][2], columns[1][2], columns[2][2]}};
    Colorimetry::Matrix3 inverse;
    if (!jacobian.inverse(inverse) || !Colorimetry::isFinite(inverse))
        return false;
    x = inverse.apply(rhs);
    return Colorimetry::isFinite(x);
}

double distanceSquared(const Vec3& a, const Vec3& b)
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

}

// Each round measures a Jacobian by finite differences, solves for a step and accepts it only if
// the error falls. The result is therefore never farther from the target than the clamped start,
// even when no solution lies in the cube.
Vec3 solveInCube(const std::function<Vec3(const Vec3&)>& colour, const Vec3& target, Vec3 start)
{
    for (double& value : start)
        value = std::clamp(value, 0.0, 1.0);
    Vec3 current = colour(start);
    double error = distanceSquared(current, target);
    // The error is a squared distance, so 1e-8 stops the search within 1e-4 of the target.
    for (int step = 0; step < NewtonSteps && error > 1e-8; ++step) {
        std::array<Vec3, 3> columns;
        for (int c = 0; c < 3; ++c) {
            Vec3 moved = start;
            // Near the upper wall the probe goes backwards, so colour() is never asked for a drive
            // above 1. Dividing by the signed h keeps the slope's sign right.
            const double h = moved[size_t(c)] > 1.0 - JacobianStep ? -JacobianStep : JacobianStep;
            moved[size_t(c)] += h;
            const Vec3 shifted = colour(moved);
            for (int k = 0; k < 3; ++k)
                columns[size_t(c)][size_t(k)] = (shifted[size_t(k)] - current[size_t(k)]) / h;
        }
        Vec3 delta;
        if (!solve3(columns, {target[0] - current[0], target[1] - current[1], target[2] - current[2]}, delta))
            break;
        // Halve the step until it helps: the cube's walls bend the path.
        bool improved = false;
        // Tries the scales 1, 1/2, 1/4 down to 1/512, stopping at the first that lowers the error.
        for (double scale = 1.0; scale > 1e-3 && !improved; scale *= 0.5) {
            Vec3 next;
            for (int c = 0; c < 3; ++c)
                next[size_t(c)] = std::clamp(start[size_t(c)] + scale * delta[size_t(c)], 0.0, 1.0);
            const Vec3 value = colour(next);
            const double nextError = distanceSquared(value, target);
            if (nextError < error) {
                start = next;
                current = value;
                error = nextError;
                improved = true;
            }
        }
        if (!improved)
            break;
    }
    return start;
}

CalibratedDisplay::CalibratedDisplay(RawDisplayModel model, Calibration calibration, const Vec3& flare,
                                     ResidualCorrection residual, int adaptationCode)
    : m_model(std::move(model))
    , m_calibration(std::move(calibration))
    , m_flare(flare)
    , m_residual(std::move(residual))
{
    // The white must be set before the adaptation below and before any connection-space call,
    // since both divide by its Y. It comes from seenXyz(), so it includes the flare but not the
    // mapping.
    m_white = seenXyz({1.0, 1.0, 1.0});
    Colorimetry::AdaptationMethod method = Colorimetry::AdaptationMethod::Bradford;
    Colorimetry::adaptationMethodFromCode(adaptationCode, method);
    const auto& d50 = PrinterProfile::d50White;
    m_adaptation = Colorimetry::adaptationMatrix(method, {m_white[0] / m_white[1], 1.0, m_white[2] / m_white[1]},
                                                 {d50[0], d50[1], d50[2]});
    // A matrix without an inverse leaves absoluteFromPcsLab() with the luminance scaling only.
    if (!m_adaptation.inverse(m_adaptationInverse))
        m_adaptationInverse = Colorimetry::Matrix3::identity();
}

Vec3 CalibratedDisplay::rawDrive(const Vec3& d) const
{
    return {lutValue(m_calibration.lut.channels[0], d[0]), lutValue(m_calibration.lut.channels[1], d[1]),
            lutValue(m_calibration.lut.channels[2], d[2])};
}

// Inverts one LUT channel by bisection, which needs a table that never falls. Raw values at or
// beyond the table's ends return 0 or 1; on a flat stretch inside, the search settles at its lower
// end. Forty halvings narrow the interval to about 1e-12.
double CalibratedDisplay::calibratedDrive(int channel, double raw) const
{
    const auto& table = m_calibration.lut.channels[size_t(channel)];
    double low = 0.0, high = 1.0;
    if (raw <= lutValue(table, 0.0))
        return 0.0;
    if (raw >= lutValue(table, 1.0))
        return 1.0;
    for (int i = 0; i < 40; ++i) {
        const double middle = 0.5 * (low + high);
        (lutValue(table, middle) < raw ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

Vec3 CalibratedDisplay::rawXyz(const Vec3& raw) const
{
    return m_residual.xyz(m_model, raw);
}

Vec3 CalibratedDisplay::emittedXyz(const Vec3& d) const
{
    return rawXyz(rawDrive(d));
}

Vec3 CalibratedDisplay::seenXyz(const Vec3& d) const
{
    return plus(emittedXyz(d), m_flare);
}

Vec3 CalibratedDisplay::pcsXyz(const Vec3& d) const
{
    Vec3 seen = seenXyz(d);
    // The mapping works on absolute XYZ, so it must run before the light is adapted and divided by
    // the white's Y.
    if (m_mapping)
        seen = m_mapping(seen);
    const Vec3 adapted = m_adaptation.apply(seen);
    return {adapted[0] / m_white[1], adapted[1] / m_white[1], adapted[2] / m_white[1]};
}

Vec3 CalibratedDisplay::pcsLab(const Vec3& d) const
{
    return PrinterProfile::xyzToLab(pcsXyz(d));
}

Vec3 CalibratedDisplay::absoluteFromPcsLab(const Vec3& lab) const
{
    const Vec3 relative = PrinterProfile::labToXyz(lab);
    const Vec3 native = m_adaptationInverse.apply(relative);
    return {native[0] * m_white[1], native[1] * m_white[1], native[2] * m_white[1]};
}

// The calibrated drives of a seen XYZ by the matrix model alone.
Vec3 CalibratedDisplay::matrixStart(const Vec3& seen, bool& inGamut) const
{
    // The flare is not made by the channels, so it is taken off before solving for their amounts.
    const Vec3 amounts = m_model.amounts({seen[0] - m_flare[0], seen[1] - m_flare[1], seen[2] - m_flare[2]});
    Vec3 drives;
    inGamut = true;
    for (int c = 0; c < 3; ++c) {
        const auto& table = m_calibration.lut.channels[size_t(c)];
        // The reachable range is what the LUT's end entries produce, not the channel's full range:
        // a lowered white or raised black narrows it.
        const double low = m_model.curve(c).value(lutValue(table, 0.0));
        const double high = m_model.curve(c).value(lutValue(table, 1.0));
        const double amount = amounts[size_t(c)];
        if (amount < low - GamutTolerance || amount > high + GamutTolerance)
            inGamut = false;
        drives[size_t(c)] = calibratedDrive(c, m_model.curve(c).inverse(amount));
    }
    return drives;
}

Vec3 CalibratedDisplay::drivesForPcsLab(const Vec3& lab) const
{
    // Lightness is first limited to what lies between the display's black and the white, so the
    // chroma search below runs at a lightness the display can roughly reach.
    const double blackLightness = pcsLab({0, 0, 0})[0];
    Vec3 target = {std::clamp(lab[0], blackLightness, 100.0), lab[1], lab[2]};
    bool inGamut = false;
    Vec3 start = matrixStart(absoluteFromPcsLab(target), inGamut);
    if (!inGamut) {
        double low = 0.0, high = 1.0;
        // The neutral of the same lightness is the fallback start: if no tried chroma fits, low
        // stays 0 and this one is used.
        Vec3 lowStart = matrixStart(absoluteFromPcsLab({target[0], 0, 0}), inGamut);
        for (int i = 0; i < ChromaSteps; ++i) {
            // Bisects a common factor on a* and b*, which keeps the hue. If chroma fits up to 0.6
            // of the request, 0.5 passes, 0.75 fails, 0.625 fails, and so on; 14 steps settle it
            // to 1/16384.
            const double middle = 0.5 * (low + high);
            const Vec3 candidate = matrixStart(absoluteFromPcsLab({target[0], lab[1] * middle, lab[2] * middle}), inGamut);
            if (inGamut) {
                low = middle;
                lowStart = candidate;
            } else {
                high = middle;
            }
        }
        // Takes the last factor that fitted, so target and start belong to the same colour.
        target = {target[0], lab[1] * low, lab[2] * low};
        start = lowStart;
    }
    return solveInCube([this](const Vec3& d) { return pcsLab(d); }, target, start);
}

// Works on raw drives, so neither LUT nor flare enters. Errors are measured as L*a*b* against the
// model's own white, which weighs dark and light colours more evenly than XYZ would.
Vec3 CalibratedDisplay::rawDrivesForXyz(const Vec3& xyz) const
{
    const Vec3 amounts = m_model.amounts(xyz);
    const Vec3 start = {m_model.curve(0).inverse(amounts[0]), m_model.curve(1).inverse(amounts[1]),
                        m_model.curve(2).inverse(amounts[2])};
    const Vec3& white = m_model.white();
    return solveInCube([&](const Vec3& raw) { return labAgainstWhite(rawXyz(raw), white); },
                       labAgainstWhite(xyz, white), start);
}

}
