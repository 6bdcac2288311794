#pragma once

#include "DisplayCalibrationTypes.h"

#include <vector>

// The matrix between the pre- and post-LUTs that turns the target's linear RGB
// into the panel's: M = k N^-1 T, with k chosen so that the white takes full
// drive on its limiting channel. When a coefficient leaves the range the scaler
// takes (diagonal within (0, 2), the others within (-1, 1), and the target's
// limits), a least-squares fit inside the range replaces it: the least
// sum of w |N M a - k T a|^2 over sample colours a (weights 1 / luminance),
// with M 1 kept, so the white stays where it was.
namespace Quartzel::DisplayCalibration {

struct MatrixFit {
    Matrix3 matrix;
    double scale = 1.0;     // k: the calibrated white's luminance above black (cd/m²)
    double retention = 1.0; // that luminance over the native white's
    bool constrained = false;
};

// native: the panel's primaries above black (columns, cd/m²); target: unit-white
// target matrix; samples: linear target RGB colours the fit weighs.
MatrixFit fitMatrix(const Matrix3& native, const Matrix3& target, const Target& limits,
                    const std::vector<Triple>& samples, Notes& notes);

}
