/*
 * Solves small dense linear systems, such as the six unknowns of the primaries' colour fit.
 * Forward elimination makes the matrix upper triangular, then back substitution turns the
 * right-hand sides into the solution. The matrix is used up as working space, and a false return
 * can leave both arguments partly reduced.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Quartzel::DisplayProfile {

// Gaussian elimination with partial pivoting on an n x n system (row-major)
// with several right-hand sides, one array of them per row; the solution
// replaces the right-hand sides. False when singular.
template <std::size_t Sides>
bool solveInPlace(std::vector<double>& matrix, std::vector<std::array<double, Sides>>& rhs, std::size_t n)
{
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        // Taking the largest entry keeps the elimination factors at 1 or below in size, which
        // limits rounding error.
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::fabs(matrix[row * n + col]) > std::fabs(matrix[pivot * n + col]))
                pivot = row;
        // The threshold is absolute, so the scale of the caller's entries matters.
        if (std::fabs(matrix[pivot * n + col]) < 1e-12)
            return false;
        if (pivot != col) {
            for (std::size_t k = 0; k < n; ++k)
                std::swap(matrix[pivot * n + k], matrix[col * n + k]);
            std::swap(rhs[pivot], rhs[col]);
        }
        const double diagonal = matrix[col * n + col];
        for (std::size_t row = col + 1; row < n; ++row) {
            const double factor = matrix[row * n + col] / diagonal;
            if (factor == 0.0)
                continue;
            for (std::size_t k = col; k < n; ++k)
                matrix[row * n + k] -= factor * matrix[col * n + k];
            for (std::size_t c = 0; c < Sides; ++c)
                rhs[row][c] -= factor * rhs[col][c];
        }
    }
    // The test comes before the decrement, so the unsigned index runs from n - 1 to 0 without
    // wrapping.
    for (std::size_t row = n; row-- > 0;) {
        for (std::size_t k = row + 1; k < n; ++k)
            for (std::size_t c = 0; c < Sides; ++c)
                rhs[row][c] -= matrix[row * n + k] * rhs[k][c];
        for (std::size_t c = 0; c < Sides; ++c)
            rhs[row][c] /= matrix[row * n + row];
    }
    return true;
}

}
