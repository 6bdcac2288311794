#pragma once

#include <array>

namespace Colorimetry {

using Triple = std::array<double, 3>;
using Pair = std::array<double, 2>;

// A 3 x 3 matrix, row by row.
struct Matrix3 {
    std::array<double, 9> m{};

    static Matrix3 identity();
    static Matrix3 diagonal(const Triple& d);

    Triple apply(const Triple& v) const
    {
        return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2],
                m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
                m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
    }
    Matrix3 operator*(const Matrix3& other) const;
    double determinant() const;
    // False for a singular matrix; the result is then left unchanged.
    bool inverse(Matrix3& result) const;
};

bool isFinite(const Triple& v);
bool isFinite(const Matrix3& matrix);

}
