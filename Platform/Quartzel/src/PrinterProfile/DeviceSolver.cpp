/*
 * Runs a bounded least-squares descent from the caller's start values towards a target colour.
 * Each round linearises the model at the current device values, picks the channels that may move,
 * solves a small damped system for a step, projects the trial back into the limits and keeps it
 * only if the colour error drops. Damping carries over between rounds, shrinking after a success
 * and growing after a failure. The solver stores nothing between calls, so where a search ends
 * depends on where it starts.
 */
#include "DeviceSolver.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

double squaredError(const Vec3& target, const Vec3& value)
{
    const double dl = target[0] - value[0], da = target[1] - value[1], db = target[2] - value[2];
    return dl * dl + da * da + db * db;
}

using Matrix = double[maxLatticeDimensions][maxLatticeDimensions];

// Cholesky factor of a small symmetric positive matrix, in its lower half.
bool choleskyFactor(Matrix a, int m)
{
    for (int j = 0; j < m; ++j) {
        double d = a[j][j];
        for (int k = 0; k < j; ++k)
            d -= a[j][k] * a[j][k];
        // Refusing such a pivot keeps the square root and the divisions by a[j][j] defined;
        // solve() then retries with more damping.
        if (d <= 1e-300)
            return false;
        a[j][j] = std::sqrt(d);
        for (int i = j + 1; i < m; ++i) {
            double s = a[i][j];
            for (int k = 0; k < j; ++k)
                s -= a[i][k] * a[j][k];
            a[i][j] = s / a[j][j];
        }
    }
    return true;
}

// Solves in place, forward with the lower factor and then backward with its transpose, read as
// a[k][i]. The factor stays unchanged, so dampedStep() can use it for two right-hand sides.
void choleskySolve(const Matrix a, double* b, int m)
{
    for (int i = 0; i < m; ++i) {
        for (int k = 0; k < i; ++k)
            b[i] -= a[i][k] * b[k];
        b[i] /= a[i][i];
    }
    for (int i = m - 1; i >= 0; --i) {
        for (int k = i + 1; k < m; ++k)
            b[i] -= a[k][i] * b[k];
        b[i] /= a[i][i];
    }
}

}

// The model is held by reference and must outlive the solver.
DeviceSolver::DeviceSolver(const PrinterModel& model, double totalLimit)
    : m_model(model)
    , m_totalLimit(totalLimit)
{
}

void DeviceSolver::project(double* device, const bool* free, const double* upper) const
{
    const int n = m_model.channels();
    double fixedSum = 0, freeSum = 0;
    for (int c = 0; c < n; ++c) {
        if (free[c]) {
            device[c] = std::clamp(device[c], 0.0, upper[c]);
            freeSum += device[c];
        } else {
            fixedSum += device[c];
        }
    }
    if (m_totalLimit <= 0)
        return;
    // Fixed channels are not lowered: if they alone exceed the limit, room is 0 and the free
    // channels all end at 0.
    const double room = std::max(0.0, m_totalLimit - fixedSum);
    if (freeSum <= room)
        return;
    // Lower the free channels by a common amount until they fit.
    double low = 0, high = 1;
    // Bisects for the amount, which lies within 0-1 as long as no free value exceeds 1. For 0.9
    // and 0.1 in a room of 0.6 it settles near 0.3, giving 0.6 and 0: the small channel stops at
    // zero and the large one gives up the rest.
    for (int iteration = 0; iteration < 50; ++iteration) {
        const double tau = 0.5 * (low + high);
        double sum = 0;
        for (int c = 0; c < n; ++c)
            if (free[c])
                sum += std::max(0.0, device[c] - tau);
        (sum > room ? low : high) = tau;
    }
    for (int c = 0; c < n; ++c)
        if (free[c])
            device[c] = std::max(0.0, device[c] - high);
}

double DeviceSolver::error(const Vec3& target, const double* device) const
{
    return std::sqrt(squaredError(target, m_model.evaluate(device)));
}

// The channels a step may move: the free ones, except those held at a bound
// that the descent direction pushes against.
int DeviceSolver::movingChannels(const double* device, const bool* free, const double* upper, const Vec3* jacobian,
    const Vec3& residual, int* index, double* gradient) const
{
    int m = 0;
    for (int c = 0; c < m_model.channels(); ++c) {
        if (!free[c])
            continue;
        const Vec3& j = jacobian[c];
        // Minus half the derivative of the squared error: a positive value means that more of this
        // channel brings the colour closer.
        const double g = j[0] * residual[0] + j[1] * residual[1] + j[2] * residual[2];
        if ((device[c] <= 1e-12 && g <= 0) || (device[c] >= upper[c] - 1e-12 && g >= 0))
            continue;
        index[m] = c;
        gradient[m++] = g;
    }
    return m;
}

bool DeviceSolver::atTotalLimit(const double* device) const
{
    if (m_totalLimit <= 0)
        return false;
    // Fixed channels count towards the total as well, as they do in project().
    double sum = 0;
    for (int c = 0; c < m_model.channels(); ++c)
        sum += device[c];
    return sum >= m_totalLimit - 1e-9;
}

double DeviceSolver::solve(const Vec3& target, double* device, const bool* free, const double* upper,
    int maxIterations) const
{
    const int n = m_model.channels();
    // The start must lie within the limits, because err is compared with projected trials only.
    project(device, free, upper);
    Vec3 jacobian[maxLatticeDimensions];
    Vec3 value = m_model.evaluate(device, jacobian);
    double err = squaredError(target, value);
    double damping = 1e-4;
    double trial[maxLatticeDimensions];
    // Closer than a hundredth of a unit is as good as exact.
    constexpr double closeEnough = 1e-4;
    for (int iteration = 0; iteration < maxIterations && err > closeEnough; ++iteration) {
        const Vec3 residual = {target[0] - value[0], target[1] - value[1], target[2] - value[2]};
        int index[maxLatticeDimensions];
        double gradient[maxLatticeDimensions];
        const int m = movingChannels(device, free, upper, jacobian, residual, index, gradient);
        if (m == 0)
            break;
        const bool keepTotal = atTotalLimit(device);
        bool improved = false;
        for (int attempt = 0; attempt < 10 && !improved; ++attempt) {
            double step[maxLatticeDimensions];
            if (!dampedStep(jacobian, index, gradient, m, damping, keepTotal, step)) {
                damping *= 10;
                continue;
            }
            std::copy(device, device + n, trial);
            for (int i = 0; i < m; ++i)
                trial[index[i]] += step[i];
            project(trial, free, upper);
            const double trialError = squaredError(target, m_model.evaluate(trial));
            if (trialError < err) {
                // Stalled means the squared error fell by less than 0.1 %, for example from 4 to
                // 3.997. The step is still kept before the search ends.
                const bool stalled = trialError > err * (1 - 1e-3) && trialError > closeEnough;
                double moved = 0;
                for (int c = 0; c < n; ++c)
                    moved = std::max(moved, std::fabs(trial[c] - device[c]));
                std::copy(trial, trial + n, device);
                err = trialError;
                damping = std::max(damping / 4, 1e-9);
                improved = true;
                if (moved < 1e-7 || stalled)
                    return std::sqrt(err);
            } else {
                damping *= 8;
            }
        }
        if (!improved)
            break;
        // The trials were evaluated without derivatives, so the next round needs the Jacobian at
        // the newly accepted values.
        value = m_model.evaluate(device, jacobian);
    }
    return std::sqrt(err);
}

// Damped Gauss-Newton step for the moving channels; at the total ink limit a
// step that would add ink keeps the total instead (equality-constrained step).
bool DeviceSolver::dampedStep(const Vec3* jacobian, const int* index, const double* gradient, int m, double damping,
    bool keepTotal, double* step) const
{
    Matrix system;
    for (int i = 0; i < m; ++i) {
        const Vec3& ji = jacobian[index[i]];
        for (int j = 0; j < m; ++j) {
            const Vec3& jj = jacobian[index[j]];
            system[i][j] = ji[0] * jj[0] + ji[1] * jj[1] + ji[2] * jj[2];
        }
        // Three colour coordinates give this matrix a rank of at most 3, so with four moving
        // channels it is singular without damping. The 1e-6 keeps the diagonal positive even for a
        // channel that has no effect on the colour.
        system[i][i] += damping * (system[i][i] + 1e-6);
        step[i] = gradient[i];
    }
    if (!choleskyFactor(system, m))
        return false;
    choleskySolve(system, step, m);
    if (!keepTotal)
        return true;
    double added = 0;
    for (int i = 0; i < m; ++i)
        added += step[i];
    // A step that takes ink away, or leaves the total alone, needs no constraint.
    if (added <= 0)
        return true;
    double ones[maxLatticeDimensions];
    std::fill(ones, ones + m, 1.0);
    choleskySolve(system, ones, m);
    double weight = 0;
    for (int i = 0; i < m; ++i)
        weight += ones[i];
    // Makes the step sum to zero, shifting each channel by its response in the damped system. A
    // step of 0.3 and 0.1 with ones at 1 and 3 loses 0.1 and 0.3, leaving 0.2 and -0.2.
    for (int i = 0; i < m; ++i)
        step[i] -= ones[i] * added / weight;
    return true;
}

}
