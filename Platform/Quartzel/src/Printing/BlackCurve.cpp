#include "BlackCurve.h"

#include "../Objects/Failure.h"

#include <algorithm>
#include <cmath>

namespace Quartzel {
namespace {

constexpr int PresetCount = 8;
constexpr int PresetSamples = 12;

// Tangents of a monotone piecewise cubic through the points (PCHIP):
// weighted harmonic means of the neighbouring secants, zero at extrema.
std::vector<double> monotoneSlopes(const std::vector<BlackCurve::Point>& points)
{
    const size_t n = points.size();
    std::vector<double> secants(n - 1), widths(n - 1), slopes(n, 0.0);
    for (size_t i = 0; i + 1 < n; ++i) {
        widths[i] = points[i + 1].position - points[i].position;
        secants[i] = (points[i + 1].black - points[i].black) / widths[i];
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        if (secants[i - 1] * secants[i] <= 0)
            continue;
        const double w1 = 2 * widths[i] + widths[i - 1], w2 = widths[i] + 2 * widths[i - 1];
        slopes[i] = (w1 + w2) / (w1 / secants[i - 1] + w2 / secants[i]);
    }
    slopes.front() = secants.front();
    slopes.back() = secants.back();
    return slopes;
}

}

BlackCurve::BlackCurve(std::vector<Point> points) : points_(std::move(points))
{
    slopes_ = monotoneSlopes(points_);
}

BlackCurve BlackCurve::fromPoints(const double* black, const double* position, int count)
{
    failUnless(black && position && count >= 2, KZR_BAD_PARAMETER);
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        failUnless(std::isfinite(black[i]) && std::isfinite(position[i]), KZR_BAD_PARAMETER);
        points.push_back({black[i], position[i]});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.position < b.position; });
    std::vector<Point> distinct;
    for (const Point& point : points) {
        if (!distinct.empty() && distinct.back().position == point.position)
            distinct.back() = point;
        else
            distinct.push_back(point);
    }
    failUnless(distinct.size() >= 2, KZR_BAD_PARAMETER);
    return BlackCurve(std::move(distinct));
}

BlackCurve BlackCurve::preset(int strength, double blackStart, double maximumBlack)
{
    failUnless(strength >= 0 && strength < PresetCount, KZR_BAD_PARAMETER);
    failUnless(blackStart >= 0 && blackStart < 100 && maximumBlack >= 0 && maximumBlack <= 100, KZR_BAD_PARAMETER);
    const double exponent = 3.0 - 0.35 * strength;
    std::vector<Point> points;
    if (blackStart > 0)
        points.push_back({0.0, 0.0});
    for (int i = 0; i <= PresetSamples; ++i) {
        const double u = double(i) / PresetSamples;
        points.push_back({maximumBlack * std::pow(u, exponent), blackStart + u * (100.0 - blackStart)});
    }
    return BlackCurve(std::move(points));
}

double BlackCurve::blackAt(double position) const
{
    if (!(position > points_.front().position))
        return points_.front().black;
    if (position >= points_.back().position)
        return points_.back().black;
    const auto after = std::upper_bound(points_.begin(), points_.end(), position,
                                        [](double value, const Point& point) { return value < point.position; });
    const size_t i = size_t(after - points_.begin()) - 1;
    const double h = points_[i + 1].position - points_[i].position;
    const double t = (position - points_[i].position) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * points_[i].black + (t3 - 2 * t2 + t) * h * slopes_[i]
        + (-2 * t3 + 3 * t2) * points_[i + 1].black + (t3 - t2) * h * slopes_[i + 1];
}

double BlackCurve::maximumBlack() const
{
    double maximum = 0;
    for (const Point& point : points_)
        maximum = std::max(maximum, point.black);
    return maximum;
}

}
