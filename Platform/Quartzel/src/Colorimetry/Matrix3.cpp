/*
 * Provides the 3 x 3 matrix arithmetic and the finite-value checks that the colour code runs on
 * its input. Elements are stored row by row, so row r, column c is m[r * 3 + c].
 */
#include "Matrix3.h"

#include <cmath>

namespace Colorimetry {

Matrix3 Matrix3::identity()
{
    return diagonal({1.0, 1.0, 1.0});
}

Matrix3 Matrix3::diagonal(const Triple& d)
{
    return {{d[0], 0.0, 0.0, 0.0, d[1], 0.0, 0.0, 0.0, d[2]}};
}

// With column vectors, (A * B).apply(v) equals A.apply(B.apply(v)), so the right-hand matrix acts
// first.
Matrix3 Matrix3::operator*(const Matrix3& other) const
{
    Matrix3 product;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            product.m[row * 3 + col] = m[row * 3] * other.m[col] + m[row * 3 + 1] * other.m[3 + col]
                                       + m[row * 3 + 2] * other.m[6 + col];
    return product;
}

double Matrix3::determinant() const
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6])
           + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

bool Matrix3::inverse(Matrix3& result) const
{
    const double det = determinant();
    // The tiny threshold stops only determinants that are practically zero; a badly conditioned
    // matrix still gets an inverse.
    if (!std::isfinite(det) || std::fabs(det) < 1e-300)
        return false;
    const double f = 1.0 / det;
    // This is the transposed cofactor matrix divided by the determinant. All nine values are
    // computed before the assignment, so result may be the matrix being inverted.
    result.m = {(m[4] * m[8] - m[5] * m[7]) * f, (m[2] * m[7] - m[1] * m[8]) * f,
                (m[1] * m[5] - m[2] * m[4]) * f, (m[5] * m[6] - m[3] * m[8]) * f,
                (m[0] * m[8] - m[2] * m[6]) * f, (m[2] * m[3] - m[0] * m[5]) * f,
                (m[3] * m[7] - m[4] * m[6]) * f, (m[1] * m[6] - m[0] * m[7]) * f,
                (m[0] * m[4] - m[1] * m[3]) * f};
    return true;
}

bool isFinite(const Triple& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool isFinite(const Matrix3& matrix)
{
    for (double value : matrix.m)
        if (!std::isfinite(value))
            return false;
    return true;
}

}
