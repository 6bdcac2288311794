/*
 * Evaluates a piecewise cubic Hermite curve whose slopes are computed once, at construction, from
 * the secants between neighbouring points. Evaluation then only finds the interval and blends its
 * two end values and slopes.
 */
#include "MonotoneCurve.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

// End slope from the first two intervals, kept from overshooting.
double endSlope(double h0, double h1, double d0, double d1)
{
    // Three-point estimate at the end: equal steps with secants 2 and 1 give 2.5. A result whose
    // sign disagrees with the first secant becomes 0 below.
    double slope = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (slope * d0 <= 0)
        return 0;
    if (d0 * d1 <= 0 && std::fabs(slope) > std::fabs(3 * d0))
        return 3 * d0;
    return slope;
}

}

MonotoneCurve::MonotoneCurve(std::vector<double> positions, std::vector<double> values)
    : m_x(std::move(positions))
    , m_y(std::move(values))
{
    computeSlopes();
}

void MonotoneCurve::computeSlopes()
{
    const size_t n = m_x.size();
    m_slope.assign(n, 0.0);
    if (n < 2)
        return;
    std::vector<double> h(n - 1), delta(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) {
        h[k] = m_x[k + 1] - m_x[k];
        delta[k] = (m_y[k + 1] - m_y[k]) / h[k];
    }
    if (n == 2) {
        m_slope[0] = m_slope[1] = delta[0];
        return;
    }
    // Interior slopes: weighted harmonic mean of the neighbouring secants,
    // zero at local extrema.
    for (size_t k = 1; k + 1 < n; ++k) {
        if (delta[k - 1] * delta[k] <= 0)
            continue;
        const double w1 = 2 * h[k] + h[k - 1];
        const double w2 = h[k] + 2 * h[k - 1];
        // The harmonic mean leans towards the flatter side, which prevents overshoot: equal steps
        // with secants 1 and 3 give 1.5, not 2.
        m_slope[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k]);
    }
    m_slope[0] = endSlope(h[0], h[1], delta[0], delta[1]);
    // Passed in mirrored order, the outermost interval first.
    m_slope[n - 1] = endSlope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
}

double MonotoneCurve::operator()(double position) const
{
    if (m_x.empty())
        return 0;
    if (m_x.size() == 1 || position <= m_x.front())
        return m_y.front();
    if (position >= m_x.back())
        return m_y.back();
    // The early returns above guarantee that k and k + 1 are both valid points.
    const size_t k = size_t(std::upper_bound(m_x.begin(), m_x.end(), position) - m_x.begin()) - 1;
    const double h = m_x[k + 1] - m_x[k];
    const double t = (position - m_x[k]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Slopes are multiplied by h because t runs from 0 to 1 within the interval.
    return (2 * t3 - 3 * t2 + 1) * m_y[k] + (t3 - 2 * t2 + t) * h * m_slope[k]
        + (-2 * t3 + 3 * t2) * m_y[k + 1] + (t3 - t2) * h * m_slope[k + 1];
}

}
