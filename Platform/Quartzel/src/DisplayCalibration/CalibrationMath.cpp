/*
 * Shared arithmetic for the calibration steps: 3 x 3 matrices, XYZ triples, chromaticities, and a
 * fit that makes a noisy sequence non-decreasing. The functions keep no state between calls.
 * Matrices are stored row by row, element (r, c) at m[3 r + c], while callers think in columns,
 * one per primary.
 */
#include "CalibrationMath.h"

#include "Colorimetry/ColorConversions.h"

#include <cmath>

namespace Quartzel::DisplayCalibration {

Matrix3 fromColumns(const Triple& first, const Triple& second, const Triple& third)
{
    return {{first[0], second[0], third[0], first[1], second[1], third[1], first[2], second[2], third[2]}};
}

Triple column(const Matrix3& matrix, int index)
{
    return {matrix.m[size_t(index)], matrix.m[size_t(3 + index)], matrix.m[size_t(6 + index)]};
}

Matrix3 transposed(const Matrix3& matrix)
{
    return fromColumns({matrix.m[0], matrix.m[1], matrix.m[2]}, {matrix.m[3], matrix.m[4], matrix.m[5]},
                       {matrix.m[6], matrix.m[7], matrix.m[8]});
}

Matrix3 invertible(const Matrix3& matrix, const char* what)
{
    // Relative to the size of the entries, so that cd/m² and unit matrices compare alike.
    double size = 0.0;
    for (double value : matrix.m)
        size = std::max(size, std::fabs(value));
    Matrix3 inverse;
    // The determinant grows with the cube of the entries, hence the cubed size: with a largest
    // entry of 100, a determinant below 1 is refused. The finite test is needed because a NaN
    // would pass the comparisons.
    if (!Colorimetry::isFinite(matrix) || size <= 0.0
        || std::fabs(matrix.determinant()) < 1e-6 * size * size * size || !matrix.inverse(inverse))
        throw Refusal{StatusSingular, std::string(what) + " has no inverse."};
    return inverse;
}

Triple operator-(const Triple& a, const Triple& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Triple operator+(const Triple& a, const Triple& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Triple scaled(const Triple& a, double factor)
{
    return {a[0] * factor, a[1] * factor, a[2] * factor};
}

double dot(const Triple& a, const Triple& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Needs a y other than zero: (0.3127, 0.3290) gives about (0.9505, 1, 1.0891).
Triple unitXyz(const Pair& xy)
{
    return {xy[0] / xy[1], 1.0, (1.0 - xy[0] - xy[1]) / xy[1]};
}

Pair chromaticity(const Triple& xyz, const Pair& fallback)
{
    const double sum = xyz[0] + xyz[1] + xyz[2];
    // The negated test sends a NaN sum to the fallback too.
    if (!(sum > 0.0))
        return fallback;
    return {xyz[0] / sum, xyz[1] / sum};
}

Triple labOf(const Triple& xyz, const Triple& white)
{
    return Colorimetry::xyzToLab(xyz, white);
}

std::vector<double> isotonicFit(const std::vector<double>& values, const std::vector<double>& weights)
{
    struct Block {
        double mean;
        double weight;
        size_t count;
    };
    std::vector<Block> blocks;
    for (size_t i = 0; i < values.size(); ++i) {
        const double weight = i < weights.size() ? weights[i] : 1.0;
        blocks.push_back({values[i], weight, 1});
        // Pooling lowers the earlier block's mean, which may then undercut the block before it, so
        // merging continues backwards: 1, 3, 2 becomes 1, 2.5, 2.5, and 3, 2, 1 becomes 2, 2, 2.
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean > blocks.back().mean) {
            const Block last = blocks.back();
            blocks.pop_back();
            Block& merged = blocks.back();
            const double total = merged.weight + last.weight;
            // Two blocks of zero weight take the plain mean, which avoids 0 / 0.
            merged.mean = total > 0.0 ? (merged.mean * merged.weight + last.mean * last.weight) / total
                                      : (merged.mean + last.mean) / 2.0;
            merged.weight = total;
            merged.count += last.count;
        }
    }
    std::vector<double> fitted;
    fitted.reserve(values.size());
    for (const Block& block : blocks)
        fitted.insert(fitted.end(), block.count, block.mean);
    return fitted;
}

}
