#pragma once

#include "DisplayCalibrationTypes.h"

#include <vector>

// Small linear algebra and colorimetry of the calibration: matrices built from
// columns, chromaticities, CIELAB relative to a white, and the fit of a
// monotone sequence to noisy values.
namespace Quartzel::DisplayCalibration {

Matrix3 fromColumns(const Triple& first, const Triple& second, const Triple& third);
Triple column(const Matrix3& matrix, int index);
Matrix3 transposed(const Matrix3& matrix);
// Inverse, or a refusal with StatusSingular when the matrix has none worth using.
Matrix3 invertible(const Matrix3& matrix, const char* what);

Triple operator-(const Triple& a, const Triple& b);
Triple operator+(const Triple& a, const Triple& b);
Triple scaled(const Triple& a, double factor);
double dot(const Triple& a, const Triple& b);

// XYZ of a chromaticity with Y = 1; xy of an XYZ (the given fallback for black).
Triple unitXyz(const Pair& xy);
Pair chromaticity(const Triple& xyz, const Pair& fallback = {0.3127, 0.3290});
// CIELAB of an XYZ relative to a white XYZ.
Triple labOf(const Triple& xyz, const Triple& white);

// The non-decreasing sequence closest to the values in weighted least squares
// (pool-adjacent-violators).
std::vector<double> isotonicFit(const std::vector<double>& values, const std::vector<double>& weights);

}
