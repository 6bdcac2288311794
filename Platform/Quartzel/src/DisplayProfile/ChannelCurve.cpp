/*
 * Turns the scattered drive and light readings of one display channel into a monotone curve that
 * can be read both ways. fromPoints takes the readings into the encoded domain, adds the two fixed
 * ends, sorts, evens out reversals and merges close neighbours, in that order, since the later
 * steps rely on sorted drives. The result is a spline plus a power law below the lowest inner
 * point. value and inverse switch between the two pieces at the same spot, the toe, so that they
 * undo each other.
 */
#include "ChannelCurve.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr double Encoding = 1.0 / 2.2;
// Drives closer than this are merged before the curve is drawn through them.
constexpr double MergeDistance = 1.5 / 255.0;
// The shadow power law stays within the exponents displays show.
constexpr double LowestToeExponent = 1.0;
constexpr double HighestToeExponent = 4.0;

struct Point {
    double drive;
    double encoded;
    double weight;
};

// Pool adjacent violators: the closest non-decreasing sequence (weighted).
void makeNonDecreasing(std::vector<Point>& points)
{
    std::vector<Point> blocks;
    std::vector<size_t> sizes;
    for (const Point& point : points) {
        blocks.push_back(point);
        sizes.push_back(1);
        // A merged block can now lie below the one before it, so the check runs backwards until
        // order holds. Encoded values 0.5, 0.4 of equal weight both become 0.45.
        while (blocks.size() > 1 && blocks[blocks.size() - 2].encoded > blocks.back().encoded) {
            Point last = blocks.back();
            Point& before = blocks[blocks.size() - 2];
            const double weight = before.weight + last.weight;
            before.encoded = (before.encoded * before.weight + last.encoded * last.weight) / weight;
            before.weight = weight;
            sizes[sizes.size() - 2] += sizes.back();
            blocks.pop_back();
            sizes.pop_back();
        }
    }
    // Pooling changes the encoded values alone; the points keep their number and their drives.
    size_t k = 0;
    for (size_t b = 0; b < blocks.size(); ++b)
        for (size_t i = 0; i < sizes[b]; ++i)
            points[k++].encoded = blocks[b].encoded;
}

std::vector<Point> mergeClosePoints(const std::vector<Point>& points)
{
    std::vector<Point> merged;
    for (const Point& point : points) {
        // The distance is taken to the running mean of the merged group, which needs the points
        // sorted by drive.
        if (!merged.empty() && point.drive - merged.back().drive < MergeDistance) {
            Point& last = merged.back();
            const double weight = last.weight + point.weight;
            last.drive = (last.drive * last.weight + point.drive * point.weight) / weight;
            last.encoded = (last.encoded * last.weight + point.encoded * point.weight) / weight;
            last.weight = weight;
        } else {
            merged.push_back(point);
        }
    }
    return merged;
}

}

ChannelCurve::ChannelCurve()
    : m_encoded({0.0, 1.0}, {0.0, 1.0})
{
}

ChannelCurve::ChannelCurve(PrinterProfile::MonotoneCurve curve)
    : m_encoded(std::move(curve))
{
}

ChannelCurve ChannelCurve::fromPoints(std::vector<std::pair<double, double>> given)
{
    std::vector<Point> points;
    for (const auto& [drive, light] : given)
        if (drive > 0.0 && drive < 1.0 && std::isfinite(light))
            points.push_back({drive, std::pow(std::clamp(light, 0.0, 1.0), Encoding), 1.0});
    // The heavy weight keeps the ends from drifting while neighbours merge into them. A reading at
    // drive 0.005 joins black but leaves its mean near 0, so one at 0.007 stays a separate point.
    points.push_back({0.0, 0.0, 1e6});
    points.push_back({1.0, 1.0, 1e6});
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.drive < b.drive; });
    makeNonDecreasing(points);
    points = mergeClosePoints(points);
    // The ends stay where they belong, whatever was merged into them.
    points.front() = {0.0, 0.0, 1.0};
    points.back() = {1.0, 1.0, 1.0};
    std::vector<double> drives, encoded;
    for (const Point& point : points) {
        drives.push_back(point.drive);
        encoded.push_back(std::clamp(point.encoded, 0.0, 1.0));
    }
    ChannelCurve curve(PrinterProfile::MonotoneCurve(drives, encoded));
    // Two measured points above black, both lit, give the shadows' exponent.
    if (drives.size() >= 4 && encoded[1] > 0.0 && encoded[2] > encoded[1]) {
        // The slope is measured on encoded values, so dividing by Encoding turns it into an
        // exponent of light: encoded 0.1 and 0.2 at drives 0.1 and 0.2 have slope 1, hence
        // exponent 2.2.
        const double exponent = std::log(encoded[2] / encoded[1]) / std::log(drives[2] / drives[1]) / Encoding;
        curve.m_toeDrive = drives[1];
        curve.m_toeLight = std::pow(encoded[1], 1.0 / Encoding);
        curve.m_toeExponent = std::clamp(exponent, LowestToeExponent, HighestToeExponent);
    }
    return curve;
}

double ChannelCurve::value(double drive) const
{
    // Without a fitted toe m_toeDrive is 0 and the spline serves the whole range.
    if (drive < m_toeDrive)
        return drive <= 0.0 ? 0.0 : m_toeLight * std::pow(drive / m_toeDrive, m_toeExponent);
    const double encoded = std::clamp(m_encoded(std::clamp(drive, 0.0, 1.0)), 0.0, 1.0);
    return std::pow(encoded, 1.0 / Encoding);
}

double ChannelCurve::inverse(double light) const
{
    if (light <= 0.0)
        return 0.0;
    if (light >= 1.0)
        return 1.0;
    if (light < m_toeLight)
        return m_toeDrive * std::pow(light / m_toeLight, 1.0 / m_toeExponent);
    const double target = std::pow(light, Encoding);
    // Bisection needs the spline to be non-decreasing; on a flat stretch it settles at the lowest
    // drive that reaches the target.
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 48; ++i) {
        const double middle = 0.5 * (low + high);
        (m_encoded(middle) < target ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}
