/*
 * Implements small linear algebra on nine doubles: products with a column vector or another
 * matrix, and an inverse built from cofactors. A default-constructed matrix is the identity; the
 * functions here use one as scratch space and overwrite all its entries. The products and the
 * inverse return new values and leave their operands unchanged.
 */
#pragma once

#include <array>
#include <cmath>

namespace quvsim {

// A 3 × 3 matrix for the few linear maps of the simulation.
struct Matrix3 {
    // Row by row: (1, 2) is m[5]. at() checks no range, so (0, 3) silently reads (1, 0).
    std::array<double, 9> m{{1, 0, 0, 0, 1, 0, 0, 0, 1}};

    double& at(int row, int column) { return m[size_t(row * 3 + column)]; }
    double at(int row, int column) const { return m[size_t(row * 3 + column)]; }

    static Matrix3 fromColumns(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c)
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i) {
            r.at(i, 0) = a[size_t(i)];
            r.at(i, 1) = b[size_t(i)];
            r.at(i, 2) = c[size_t(i)];
        }
        return r;
    }

    std::array<double, 3> operator*(const std::array<double, 3>& v) const
    {
        std::array<double, 3> r{};
        for (int i = 0; i < 3; ++i)
            r[size_t(i)] = at(i, 0) * v[0] + at(i, 1) * v[1] + at(i, 2) * v[2];
        return r;
    }

    // With column vectors, (A * B) * v applies B first and then A.
    Matrix3 operator*(const Matrix3& o) const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.at(i, j) = at(i, 0) * o.at(0, j) + at(i, 1) * o.at(1, j) + at(i, 2) * o.at(2, j);
        return r;
    }

    double determinant() const
    {
        return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) - at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0))
               + at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    }

    // The inverse; the identity when the matrix is singular.
    Matrix3 inverse() const
    {
        const double d = determinant();
        if (std::fabs(d) < 1e-300)
            return Matrix3();
        Matrix3 r;
        // Each entry is the cofactor of the transposed position over d, with the sign folded into
        // the order of the products: r(0, 1) comes from the minor without row 1 and column 0,
        // negated.
        r.at(0, 0) = (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) / d;
        r.at(0, 1) = (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) / d;
        r.at(0, 2) = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) / d;
        r.at(1, 0) = (at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2)) / d;
        r.at(1, 1) = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) / d;
        r.at(1, 2) = (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) / d;
        r.at(2, 0) = (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0)) / d;
        r.at(2, 1) = (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) / d;
        r.at(2, 2) = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) / d;
        return r;
    }
};

}
