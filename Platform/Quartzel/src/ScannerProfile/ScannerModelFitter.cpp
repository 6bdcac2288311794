/*
 * Builds the scanner model from measured patches in two stages: curves and a 3x3 matrix that
 * predict L*a*b* on their own, then a lattice correction for what they miss. fit drives it: the
 * neutrals give the first curves, linear least squares gives a first matrix, refine adjusts both
 * together, and their prediction fills the lattice nodes. The errors left at the measured patches
 * become samples, from which cross-validation picks a smoothing or no correction. The curves must
 * be final before the nodes are filled, since they define the lattice coordinates.
 */
#include "ScannerModelFitter.h"

#include "ColorMath.h"
#include "LatticeFit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace Quartzel::ScannerProfile {

namespace {

using PrinterProfile::labToXyz;

// The neutral axis counts this many times more than a colour patch.
constexpr double neutralWeight = 4.0;
// Fewer patches inside the scanner's range than this fit with all patches.
constexpr size_t fewestMeasured = 12;
// Smoothing of the lattice correction to choose from, the folds that choose
// and the lattice they choose on.
constexpr double smoothingCandidates[] = {1e-5, 1e-4, 1e-3, 1e-2};
constexpr size_t foldCount = 5;
constexpr int coarsePoints = 7;
constexpr double twistWeight = 0.0;
// The parameters: the matrix's nine, then the curves' (see shapesOf).
constexpr size_t exponentIndex = 9;
// Several places rely on this order: refine builds its start vector by appending in it, fitted
// clamps the exponents as the span from exponentIndex up to offsetIndex, and the form without a
// toe frees the indices below shiftIndex, which works while the shift comes last.
constexpr size_t offsetIndex = 12;
constexpr size_t shiftIndex = 13;
constexpr size_t parameterCount = 14;
constexpr double largestShift = 0.5;
// Where the fit of a toe starts (sRGB's encoding has 0.055).
constexpr double initialShift = 0.05;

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
    // a and b are copies, so leastSquaresMatrix can use one matrix for three right sides and
    // fitted can damp the same one again. x is written once elimination has succeeded, so a false
    // return leaves it alone.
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

ScannerModelFitter::ScannerModelFitter(const std::vector<ScanPatch>& patches, const std::vector<size_t>& neutrals)
    : m_patches(patches)
    , m_neutrals(neutrals)
    , m_weights(patches.size(), 1.0)
{
    for (size_t index : neutrals)
        m_weights[index] = neutralWeight;
    for (size_t i = 0; i < patches.size(); ++i)
        if (!clippedLow(patches[i].rgb) && !clippedHigh(patches[i].rgb))
            m_measured.push_back(i);
    // Twelve patches give 36 residuals against 14 parameters; below that the list is refilled with
    // every index from 0, clipped patches included.
    if (m_measured.size() < fewestMeasured) {
        m_measured.resize(patches.size());
        std::iota(m_measured.begin(), m_measured.end(), 0);
    }
}

std::vector<Vec3> ScannerModelFitter::linearOf(const ChannelCurves& curves) const
{
    // The result has one entry per patch, clipped ones included, so that leastSquaresMatrix and
    // fit can index it by patch number.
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
    // Normal equations for XYZ as a linear function of the channels' light. X, Y and Z share the
    // left side and differ in the right, so one 3x3 matrix serves three solves. Patches count
    // alike here and errors are in XYZ; refine later works on weighted L*a*b* errors.
    std::vector<double> normal(9, 0.0);
    std::array<std::vector<double>, 3> right{std::vector<double>(3, 0.0), std::vector<double>(3, 0.0),
        std::vector<double>(3, 0.0)};
    for (size_t i : m_measured) {
        const Vec3 xyz = labToXyz(m_patches[i].lab);
        for (size_t r = 0; r < 3; ++r) {
            for (size_t c = 0; c < 3; ++c)
                normal[r * 3 + c] += linear[i][r] * linear[i][c];
            for (size_t k = 0; k < 3; ++k)
                right[k][r] += linear[i][r] * xyz[k];
        }
    }
    // These values stay when the system is singular. As the three solves share their matrix,
    // either all three rows are replaced or none is. The rows sum to 0.95, 1.0 and 0.8, so equal
    // light of 1 in the channels lands close to the D50 white.
    Matrix matrix{0.4, 0.35, 0.2, 0.2, 0.7, 0.1, 0.0, 0.1, 0.7};
    for (size_t k = 0; k < 3; ++k) {
        std::vector<double> row;
        if (solveLinear(normal, right[k], 3, row))
            std::copy(row.begin(), row.end(), matrix.begin() + long(k * 3));
    }
    return matrix;
}

// Parameters of the curves and matrix: the matrix, each channel's exponent,
// then one offset and one shift for all three (the gains stay, the matrix
// scales). One offset keeps the scan's black neutral: flare is a share of
// white light.
std::array<ChannelCurves::Shape, 3> ScannerModelFitter::shapesOf(const std::vector<double>& parameters,
    const ChannelCurves& curves)
{
    std::array<ChannelCurves::Shape, 3> shapes;
    for (int c = 0; c < 3; ++c) {
        ChannelCurves::Shape& shape = shapes[size_t(c)];
        shape.gain = curves.shape(c).gain;
        shape.exponent = parameters[exponentIndex + size_t(c)];
        shape.offset = parameters[offsetIndex];
        shape.shift = parameters[shiftIndex];
    }
    return shapes;
}

// Weighted Lab residuals at the patches of a subset (all when empty) and,
// when asked, their derivatives by the parameters (a row per residual).
double ScannerModelFitter::residuals(const std::vector<double>& parameters, const ChannelCurves& curves,
    const std::vector<size_t>& subset, std::vector<double>& out, std::vector<double>* jacobian) const
{
    Matrix matrix;
    std::copy(parameters.begin(), parameters.begin() + exponentIndex, matrix.begin());
    const std::array<ChannelCurves::Shape, 3> shapes = shapesOf(parameters, curves);
    const double shift = parameters[shiftIndex];
    out.clear();
    if (jacobian)
        jacobian->clear();
    double sum = 0;
    const size_t count = subset.empty() ? m_patches.size() : subset.size();
    for (size_t n = 0; n < count; ++n) {
        const size_t i = subset.empty() ? n : subset[n];
        Vec3 linear{}, byExponent{}, byShift{};
        for (size_t c = 0; c < 3; ++c) {
            const ChannelCurves::Shape& shape = shapes[c];
            const double scanned = std::clamp(m_patches[i].rgb[c] / 255.0, 0.0, 1.0);
            // Must stay the same formula as Shape::operator(), which evaluates the curves once
            // refine has stored them; it is written out here because the derivatives need base and
            // w.
            const double base = std::max(scanned + shift, 0.0) / (1 + shift);
            const double w = std::pow(base, shape.exponent);
            linear[c] = shape.gain * w + shape.offset;
            // At a base of 0 the logarithm is infinite and w / base is 0 / 0, so both derivatives
            // are set to 0. The shift moves base by (1 - scanned) / (1 + shift)^2: nothing at full
            // scan, and 0.5 / 1.1025 = 0.454 for a scan of 0.5 at shift 0.05.
            byExponent[c] = base > 0 ? shape.gain * w * std::log(base) : 0;
            byShift[c] = base > 0 ? shape.gain * shape.exponent * w / base * (1 - scanned) / ((1 + shift) * (1 + shift)) : 0;
        }
        const Vec3 xyz = multiplied(matrix, linear);
        const Vec3 lab = xyzToLab(xyz);
        // The root makes the squared residual carry the weight itself: a neutral's 4 doubles its
        // residuals and its Jacobian rows.
        const double weight = std::sqrt(m_weights[i]);
        for (size_t k = 0; k < 3; ++k) {
            const double r = weight * (lab[k] - m_patches[i].lab[k]);
            sum += r * r;
            out.push_back(r);
        }
        if (!jacobian)
            continue;
        // L*a*b* by XYZ, then by linear RGB.
        Vec3 slope{};
        for (size_t k = 0; k < 3; ++k)
            slope[k] = PrinterProfile::labFSlope(xyz[k] / PrinterProfile::d50White[k]) / PrinterProfile::d50White[k];
        // Rows are L*, a*, b* and columns X, Y, Z, from L* = 116 fY - 16, a* = 500 (fX - fY) and
        // b* = 200 (fY - fZ).
        const double byXyz[3][3] = {{0, 116 * slope[1], 0}, {500 * slope[0], -500 * slope[1], 0},
            {0, 200 * slope[1], -200 * slope[2]}};
        for (size_t k = 0; k < 3; ++k) {
            double row[parameterCount] = {};
            double byLinear[3] = {};
            for (size_t r = 0; r < 3; ++r)
                for (size_t c = 0; c < 3; ++c) {
                    // Matrix entry (r, c) multiplies linear[c] in component r alone, so its
                    // derivative is one product. byLinear carries the chain through the matrix to
                    // the curve parameters, where the shared offset and shift sum over the three
                    // channels.
                    row[r * 3 + c] = byXyz[k][r] * linear[c];
                    byLinear[c] += byXyz[k][r] * matrix[r * 3 + c];
                }
            for (size_t c = 0; c < 3; ++c) {
                row[exponentIndex + c] = byLinear[c] * byExponent[c];
                row[offsetIndex] += byLinear[c];
                row[shiftIndex] += byLinear[c] * byShift[c];
            }
            for (double d : row)
                jacobian->push_back(weight * d);
        }
    }
    return sum;
}

// Levenberg-Marquardt on the free parameters.
std::vector<double> ScannerModelFitter::fitted(std::vector<double> parameters, const std::vector<size_t>& free,
    const ChannelCurves& curves, const std::vector<size_t>& subset) const
{
    const size_t count = free.size();
    std::vector<double> current, jacobian;
    double error = residuals(parameters, curves, subset, current, &jacobian);
    double lambda = 1e-3;
    for (int iteration = 0; iteration < 40; ++iteration) {
        // A Jacobian row has all 14 columns; free picks those that may move, and the other
        // parameters change at most through the limits applied below. The residual is model minus
        // patch, so jtr takes the minus sign that makes delta point downhill.
        std::vector<double> jtj(count * count, 0.0), jtr(count, 0.0);
        for (size_t k = 0; k < current.size(); ++k) {
            const double* row = jacobian.data() + k * parameterCount;
            for (size_t a = 0; a < count; ++a) {
                const double ra = row[free[a]];
                jtr[a] -= ra * current[k];
                for (size_t b = a; b < count; ++b)
                    jtj[a * count + b] += ra * row[free[b]];
            }
        }
        for (size_t a = 0; a < count; ++a)
            for (size_t b = 0; b < a; ++b)
                jtj[a * count + b] = jtj[b * count + a];
        bool improved = false, converged = false;
        // Raises the damping tenfold until a step lowers the error, going from a nearly full
        // Gauss-Newton step to ever shorter ones. The diagonal is scaled, not added to, so a free
        // parameter without effect leaves a zero row, and the singular solve ends the fit with the
        // parameters reached so far.
        while (!improved && lambda < 1e8) {
            std::vector<double> damped = jtj;
            for (size_t a = 0; a < count; ++a)
                damped[a * count + a] *= 1 + lambda;
            std::vector<double> delta;
            if (!solveLinear(damped, jtr, int(count), delta))
                break;
            std::vector<double> next = parameters;
            for (size_t p = 0; p < count; ++p)
                next[free[p]] += delta[p];
            // The limits are applied before the error is measured, so a step is judged by the
            // point where it really lands.
            for (size_t c = exponentIndex; c < offsetIndex; ++c)
                next[c] = std::clamp(next[c], ChannelCurves::lowestExponent, ChannelCurves::highestExponent);
            next[offsetIndex] = std::min(next[offsetIndex], 0.0); // a black below level zero would be a clipped scan
            next[shiftIndex] = std::clamp(next[shiftIndex], 0.0, largestShift);
            std::vector<double> nextResiduals;
            const double nextError = residuals(next, curves, subset, nextResiduals, nullptr);
            if (nextError < error) {
                // Compared before error is overwritten; a gain below one part in ten million still
                // keeps this step but ends the fit.
                converged = error - nextError < 1e-7 * error;
                parameters = next;
                error = nextError;
                current = std::move(nextResiduals);
                lambda = std::max(lambda * 0.2, 1e-9);
                improved = true;
            } else {
                lambda *= 10;
            }
        }
        if (!improved || converged)
            break;
        // Trial steps skip the derivatives, so the Jacobian is renewed for the accepted point
        // before the next normal equations use it.
        residuals(parameters, curves, subset, current, &jacobian);
    }
    return parameters;
}

// Refines curves and matrix over the measured patches, so that every one,
// not only the neutrals, shapes the curves. Whether the curves get a toe
// (the shift) is chosen by cross-validation: the form that better predicts
// the patches left out of its fit.
void ScannerModelFitter::refine(ChannelCurves& curves, Matrix& matrix) const
{
    std::vector<double> start(matrix.begin(), matrix.end());
    for (int c = 0; c < 3; ++c)
        start.push_back(curves.shape(c).exponent);
    // One offset serves the three channels, so the first fits' separate ones start as their mean:
    // 0, -0.003 and -0.006 become -0.003.
    start.push_back((curves.shape(0).offset + curves.shape(1).offset + curves.shape(2).offset) / 3);
    start.push_back(0.0);
    std::vector<size_t> plain(shiftIndex);
    std::iota(plain.begin(), plain.end(), 0);
    std::vector<size_t> toe = plain;
    toe.push_back(shiftIndex);
    const std::vector<std::vector<size_t>> forms{plain, toe};
    std::vector<std::vector<double>> fits{fitted(start, plain, curves, m_measured)};
    // The toe's fit starts inside its range, not at its edge.
    std::vector<double> toeStart = fits[0];
    toeStart[shiftIndex] = initialShift;
    fits.push_back(fitted(toeStart, toe, curves, m_measured));

    const size_t folds = std::min<size_t>(foldCount, m_measured.size());
    std::vector<double> errors(forms.size(), 0.0);
    for (size_t fold = 0; fold < folds; ++fold) {
        std::vector<size_t> training, held;
        for (size_t n = 0; n < m_measured.size(); ++n)
            (n % folds == fold ? held : training).push_back(m_measured[n]);
        for (size_t f = 0; f < forms.size(); ++f) {
            std::vector<double> out;
            // A fold's fit starts from the form's fit over the measured patches and then adapts to
            // the training patches; the error is taken at the held ones, where each patch counts
            // once over the folds.
            errors[f] += residuals(fitted(fits[f], forms[f], curves, training), curves, held, out, nullptr);
        }
    }
    // A tie keeps the form without a toe. The parameters applied come from the fit over the
    // measured patches; the fold fits serve the choice alone.
    const std::vector<double>& parameters = fits[errors[1] < errors[0] ? 1 : 0];
    std::copy(parameters.begin(), parameters.begin() + exponentIndex, matrix.begin());
    const std::array<ChannelCurves::Shape, 3> shapes = shapesOf(parameters, curves);
    for (int c = 0; c < 3; ++c)
        curves.setShape(c, shapes[size_t(c)]);
}

// K-fold cross-validation on a coarser lattice: each candidate smoothing fits
// the correction without one fold and is scored on it; no correction at all
// is a candidate too. Returns 0 for none.
double ScannerModelFitter::crossValidatedSmoothing(const PrinterProfile::FitSamples& samples) const
{
    const size_t count = samples.count();
    const size_t folds = std::min<size_t>(foldCount, count);
    const PrinterProfile::LatticeGeometry coarse(3, coarsePoints);
    std::vector<double> errors(std::size(smoothingCandidates), 0.0);
    // The values are the L*a*b* errors still left, so predicting zero costs their own weighted
    // squares. The sum takes each sample once, as the fold errors below do, which makes the two
    // comparable.
    double noCorrection = 0;
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            noCorrection += samples.weights[i] * samples.values[i][c] * samples.values[i][c];
    for (size_t fold = 0; fold < folds; ++fold) {
        PrinterProfile::FitSamples training;
        training.dimensions = 3;
        for (size_t i = 0; i < count; ++i) {
            if (i % folds == fold)
                continue;
            training.points.insert(training.points.end(), samples.point(i), samples.point(i) + 3);
            training.values.push_back(samples.values[i]);
            training.weights.push_back(samples.weights[i]);
        }
        std::vector<Vec3> nodes;
        for (size_t k = 0; k < std::size(smoothingCandidates); ++k) {
            const PrinterProfile::LatticeFit fit(coarse, training, smoothingCandidates[k], twistWeight);
            fit.solveDirect(nodes);
            // Steps through the samples the training set left out: with 12 samples, 5 folds and
            // fold 1 these are 1, 6 and 11.
            for (size_t i = fold; i < count; i += folds) {
                const Vec3 predicted = interpolateLattice(coarse, nodes, samples.point(i));
                for (size_t c = 0; c < 3; ++c) {
                    const double r = predicted[c] - samples.values[i][c];
                    errors[k] += samples.weights[i] * r * r;
                }
            }
        }
    }
    const auto best = std::min_element(errors.begin(), errors.end());
    // On a tie between candidates the earliest, with the least smoothing, wins. A correction that
    // merely equals none is refused, which also covers an empty sample set, where both sums are 0.
    return *best < noCorrection ? smoothingCandidates[size_t(best - errors.begin())] : 0.0;
}

// The correction on the model's lattice, started from the coarse lattice's
// exact solution.
std::vector<Vec3> ScannerModelFitter::latticeCorrection(const PrinterProfile::FitSamples& samples, double smoothing,
    const PrinterProfile::LatticeGeometry& geometry) const
{
    const PrinterProfile::LatticeGeometry coarse(3, coarsePoints);
    std::vector<Vec3> coarseCorrection;
    PrinterProfile::LatticeFit(coarse, samples, smoothing, twistWeight).solveDirect(coarseCorrection);
    std::vector<Vec3> correction(geometry.nodeCount());
    for (size_t node = 0; node < correction.size(); ++node) {
        const double at[3] = {geometry.nodeCoordinate(node, 0), geometry.nodeCoordinate(node, 1),
            geometry.nodeCoordinate(node, 2)};
        correction[node] = interpolateLattice(coarse, coarseCorrection, at);
    }
    PrinterProfile::LatticeFit(geometry, samples, smoothing, twistWeight).solve(correction, 2000, 1e-9, nullptr);
    return correction;
}

ScannerModel ScannerModelFitter::fit(ScanStatistics& statistics) const
{
    std::vector<std::pair<Vec3, double>> neutrals;
    for (size_t index : m_neutrals)
        neutrals.emplace_back(m_patches[index].rgb, labToXyz(m_patches[index].lab)[1]);
    ChannelCurves fitted(neutrals);
    Matrix matrix = leastSquaresMatrix(linearOf(fitted));
    refine(fitted, matrix);
    // The model takes its own copy, so the curves have to be refined first. Their linear values
    // are then computed anew, since those behind the first matrix belong to the unrefined curves.
    ScannerModel model{fitted};
    const ChannelCurves& curves = model.curves();
    const std::vector<Vec3> linear = linearOf(curves);

    double sum = 0;
    statistics.maximumInitialDeltaE = 0;
    // These figures describe the curves and matrix alone, before the lattice correction, and take
    // in clipped patches even when the fits leave them out.
    for (size_t i = 0; i < m_patches.size(); ++i) {
        const double error = PrinterProfile::deltaE76(xyzToLab(multiplied(matrix, linear[i])), m_patches[i].lab);
        sum += error;
        statistics.maximumInitialDeltaE = std::max(statistics.maximumInitialDeltaE, error);
    }
    statistics.initialDeltaE = m_patches.empty() ? 0 : sum / double(m_patches.size());
    // A channel whose gamma can't be measured returns 0 and still counts: 2.1, 2.1 and 0 average
    // to 1.4.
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
    // interpolate reads model.nodes, so they must be in place before the samples are taken.
    // Measuring the error against interpolated nodes, not the exact matrix result, lets the
    // correction take up interpolation error too.
    model.nodes = base;
    PrinterProfile::FitSamples samples;
    samples.dimensions = 3;
    for (size_t i : m_measured) {
        const ScanPatch& patch = m_patches[i];
        const Vec3 t = model.coordinates(patch.rgb);
        const Vec3 initial = model.interpolate(t);
        samples.points.insert(samples.points.end(), t.begin(), t.end());
        samples.values.push_back({patch.lab[0] - initial[0], patch.lab[1] - initial[1], patch.lab[2] - initial[2]});
        samples.weights.push_back(m_weights[i]);
    }
    const double smoothing = crossValidatedSmoothing(samples);
    if (smoothing > 0) {
        const std::vector<Vec3> correction = latticeCorrection(samples, smoothing, geometry);
        // Interpolation is a weighted sum of nodes, so adding node by node adds the correction at
        // the points between them as well. With smoothing 0 the nodes stay the prediction of
        // curves and matrix.
        for (size_t node = 0; node < base.size(); ++node)
            for (size_t c = 0; c < 3; ++c)
                model.nodes[node][c] = base[node][c] + correction[node][c];
    }
    return model;
}

}
