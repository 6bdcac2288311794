/*
 * Computes the matrix that turns linear target RGB into panel RGB and keeps it within the
 * coefficients the scaler can store. fitMatrix first takes the exact solution, scaled so that
 * white drives its strongest channel fully, and returns it when it fits the box of limits.
 * Otherwise constrainedFit searches the box for the least weighted XYZ error, starting from the
 * exact matrix. Each of its steps is projected back onto the box and onto the original row sums,
 * because the row sums are the drives of white.
 */
#include "CalibrationMatrix.h"

#include "CalibrationMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Quartzel::DisplayCalibration {

namespace MatrixBox {

// The scaler stores M - I in 11-bit two's complement: outside these it wraps.
constexpr double DiagonalFloor = 0.001;
constexpr double DiagonalCeiling = 1.9995;
constexpr double OffDiagonalReach = 0.9995;

// Bounds per coefficient, in the same row-by-row order as Matrix3::m, so that a row can be passed
// as a pointer to its first element.
struct Box {
    std::array<double, 9> low{};
    std::array<double, 9> high{};
};

Box boxOf(const Target& limits)
{
    Box box;
    for (int i = 0; i < 9; ++i) {
        // Indices 0, 4 and 8 are the diagonal. The tighter of the target's limit and the scaler's
        // applies: a minimumDiagonal of -1.9995 becomes 0.001.
        const bool diagonal = i % 4 == 0;
        box.low[size_t(i)] = diagonal ? std::max(limits.minimumDiagonal, DiagonalFloor)
                                      : std::max(limits.minimumOffDiagonal, -OffDiagonalReach);
        box.high[size_t(i)] = diagonal ? std::min(limits.maximumDiagonal, DiagonalCeiling)
                                       : std::min(limits.maximumOffDiagonal, OffDiagonalReach);
        if (box.low[size_t(i)] > box.high[size_t(i)])
            throw Refusal{StatusOutOfRange, "The matrix limits leave no value."};
    }
    return box;
}

bool inside(const Matrix3& matrix, const Box& box)
{
    for (size_t i = 0; i < 9; ++i)
        if (matrix.m[i] < box.low[i] || matrix.m[i] > box.high[i])
            return false;
    return true;
}

// The point of the box nearest to the row with the given row sum.
void projectRow(double* row, const double* low, const double* high, double sum)
{
    // The nearest point is the row moved by one common shift and then clamped. Its sum never rises
    // as the shift grows, so bisection can find the shift that gives the wanted sum.
    auto total = [&](double shift) {
        double value = 0.0;
        for (int j = 0; j < 3; ++j)
            value += std::clamp(row[j] - shift, low[j], high[j]);
        return value;
    };
    // At the low end all three entries clamp to their upper bounds, at the high end to their lower
    // ones. The wanted sum must lie between those two totals, which fitMatrix checks before the
    // search.
    double lowShift = std::min({row[0] - high[0], row[1] - high[1], row[2] - high[2]}) - 1.0;
    double highShift = std::max({row[0] - low[0], row[1] - low[1], row[2] - low[2]}) + 1.0;
    // The cap on the count ends the loop when the shifts are too large for doubles to come within
    // 1e-15 of each other.
    for (int i = 0; i < 200 && highShift - lowShift > 1e-15; ++i) {
        const double middle = 0.5 * (lowShift + highShift);
        if (total(middle) > sum)
            lowShift = middle;
        else
            highShift = middle;
    }
    const double shift = 0.5 * (lowShift + highShift);
    for (int j = 0; j < 3; ++j)
        row[j] = std::clamp(row[j] - shift, low[j], high[j]);
}

// Box and row sums bind each row separately, so projecting the rows one by one projects the whole
// matrix.
void project(Matrix3& matrix, const Box& box, const Triple& rowSums)
{
    for (size_t r = 0; r < 3; ++r)
        projectRow(&matrix.m[3 * r], &box.low[3 * r], &box.high[3 * r], rowSums[r]);
}

double frobenius(const Matrix3& matrix)
{
    double sum = 0.0;
    for (double value : matrix.m)
        sum += value * value;
    return std::sqrt(sum);
}

Matrix3 combine(const Matrix3& a, double factor, const Matrix3& b)
{
    Matrix3 result;
    for (size_t i = 0; i < 9; ++i)
        result.m[i] = a.m[i] + factor * b.m[i];
    return result;
}

// Rounding noise (a native target gives 1e-17 where 0 is meant) is cleared: the
// scaler's encoding steps by 1/2048, and there a negative value that small
// would not stay small.
void clearRoundingNoise(Matrix3& matrix)
{
    // Adding 0.0 turns a negative zero left by the rounding into a plain zero.
    for (double& value : matrix.m)
        value = std::round(value * 1e9) / 1e9 + 0.0;
}

// Accelerated projected gradient on the weighted least squares.
Matrix3 constrainedFit(const Matrix3& native, const Matrix3& goal, const Matrix3& start, const Box& box,
                       const Triple& rowSums, const std::vector<Triple>& samples)
{
    Matrix3 moments{};     // S = sum w a a^T
    Matrix3 crossTerms{};  // R = sum w y a^T
    for (const Triple& a : samples) {
        const Triple y = goal.apply(a);
        // The floor at 5 % of the white's luminance keeps dark samples from dominating the fit and
        // black from dividing by zero.
        const double weight = 1.0 / std::max(y[1], 0.05 * goal.apply({1, 1, 1})[1]);
        for (size_t r = 0; r < 3; ++r)
            for (size_t c = 0; c < 3; ++c) {
                moments.m[3 * r + c] += weight * a[r] * a[c];
                crossTerms.m[3 * r + c] += weight * y[r] * a[c];
            }
    }
    const Matrix3 nativeT = transposed(native);
    const Matrix3 normal = nativeT * native;
    const Matrix3 target = nativeT * crossTerms;
    // The gradient changes at most by 2 |N^T N| |S| per unit of M, and Frobenius norms bound those
    // sizes from above, so this step cannot overshoot. The tiny addend prevents a division by
    // zero.
    const double step = 1.0 / (2.0 * frobenius(normal) * frobenius(moments) + 1e-300);
    Matrix3 current = start;
    project(current, box, rowSums);
    Matrix3 previous = current;
    Matrix3 point = current;
    double momentum = 1.0;
    for (int iteration = 0; iteration < 50000; ++iteration) {
        // Half the gradient, N^T N M S - N^T R; the factor 2 is in the update below.
        const Matrix3 gradient = combine(normal * point * moments, -1.0, target);
        Matrix3 next = combine(point, -2.0 * step, gradient);
        project(next, box, rowSums);
        double change = 0.0;
        for (size_t i = 0; i < 9; ++i)
            change = std::max(change, std::fabs(next.m[i] - current.m[i]));
        const double nextMomentum = 0.5 * (1.0 + std::sqrt(1.0 + 4.0 * momentum * momentum));
        previous = current;
        current = next;
        // Extrapolates along the last move. Momentum starts at 1, so the first factor is 0 and the
        // first step is plain projected gradient. The point may leave the box, but current, the
        // value returned, has been projected.
        point = combine(current, (momentum - 1.0) / nextMomentum, combine(current, -1.0, previous));
        momentum = nextMomentum;
        if (change < 1e-12)
            break;
    }
    return current;
}

}

MatrixFit fitMatrix(const Matrix3& native, const Matrix3& target, const Target& limits,
                    const std::vector<Triple>& samples, Notes& notes)
{
    using namespace MatrixBox;
    const Matrix3 unscaled = invertible(native, "The panel's primary matrix") * target;
    // Channel drives for the target white before scaling. One at zero or below means that the
    // white lies outside the panel's primaries, which no scale can mend.
    const Triple whiteDrive = unscaled.apply({1, 1, 1});
    const double largest = std::max({whiteDrive[0], whiteDrive[1], whiteDrive[2]});
    if (!(std::min({whiteDrive[0], whiteDrive[1], whiteDrive[2]}) > 0.0) || !std::isfinite(largest))
        throw Refusal{StatusWhitePointError, "The panel cannot show the target white."};
    MatrixFit fit;
    // White drives of 0.008, 0.010 and 0.009 give a scale of 100 and row sums of 0.8, 1 and 0.9.
    fit.scale = 1.0 / largest;
    for (size_t i = 0; i < 9; ++i)
        fit.matrix.m[i] = unscaled.m[i] * fit.scale;
    // The target's white has Y = 1, so the scale is itself a luminance: 100 against a native 125
    // cd/m² retains 0.8.
    fit.retention = fit.scale / native.apply({1, 1, 1})[1];
    clearRoundingNoise(fit.matrix);
    const Box box = boxOf(limits);
    if (inside(fit.matrix, box))
        return fit;
    // Row sums are the drives of white. If a row's bounds cannot add up to its sum, no matrix in
    // the box keeps the white, and the projection would have no solution.
    const Triple rowSums = fit.matrix.apply({1, 1, 1});
    for (size_t r = 0; r < 3; ++r) {
        const double low = box.low[3 * r] + box.low[3 * r + 1] + box.low[3 * r + 2];
        const double high = box.high[3 * r] + box.high[3 * r + 1] + box.high[3 * r + 2];
        if (rowSums[r] < low || rowSums[r] > high)
            throw Refusal{StatusOutOfRange, "The matrix limits cannot keep the white."};
    }
    // The fit must aim at the scaled target, since the start matrix and the row sums already carry
    // the scale.
    Matrix3 goal = target;
    for (double& value : goal.m)
        value *= fit.scale;
    fit.matrix = constrainedFit(native, goal, fit.matrix, box, rowSums, samples);
    clearRoundingNoise(fit.matrix);
    fit.constrained = true;
    char line[200];
    std::snprintf(line, sizeof line, "Matrix limited to the scaler's range: %.4f %.4f %.4f / %.4f %.4f %.4f / %.4f %.4f %.4f.",
                  fit.matrix.m[0], fit.matrix.m[1], fit.matrix.m[2], fit.matrix.m[3], fit.matrix.m[4], fit.matrix.m[5],
                  fit.matrix.m[6], fit.matrix.m[7], fit.matrix.m[8]);
    notes.push_back(line);
    return fit;
}

}
