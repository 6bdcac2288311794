/*
 * Finds the pixels to read for each patch of a scanned target and averages their colours.
 * SamplingGrid first takes regions and four crop corners, from which SetCorners derives a
 * projective transformation and the validity that GetPatchCount and GetPixelSampler depend on.
 * GetPixelSampler turns a patch index into a small window in the unit square, maps its corners
 * into the image and hands both sets to a PixelSampler. That object lists the window's pixels
 * once, in its constructor; its user then reads them with GetPixel, feeds colours back through
 * AddSample and finally asks for the mean.
 */
#include "SamplingGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double tiny = 1e-10;

// Whether the lines through two edges meet: not both vertical, not of equal slope.
bool linesMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    // A vertical line has no slope to divide for, so it is handled first: one vertical line meets
    // any other that is not vertical, while two vertical ones are parallel.
    const bool firstVertical = std::fabs(bx - ax) < tiny, secondVertical = std::fabs(dx - cx) < tiny;
    if (firstVertical || secondVertical)
        return firstVertical != secondVertical;
    return std::fabs((by - ay) / (bx - ax) - (dy - cy) / (dx - cx)) >= tiny;
}

}

PixelSampler::PixelSampler(const QPointF unitCorners[4], const QPointF imageCorners[4])
{
    double minX = imageCorners[0].x(), maxX = minX, minY = imageCorners[0].y(), maxY = minY;
    for (int i = 0; i < 4; ++i) {
        m_unitCorners[i] = unitCorners[i];
        m_imageCorners[i] = imageCorners[i];
        minX = std::min(minX, imageCorners[i].x());
        maxX = std::max(maxX, imageCorners[i].x());
        minY = std::min(minY, imageCorners[i].y());
        maxY = std::max(maxY, imageCorners[i].y());
    }
    m_minX = int64_t(std::floor(minX));
    m_minY = int64_t(std::floor(minY));
    m_maxX = int64_t(std::ceil(maxX));
    m_maxY = int64_t(std::ceil(maxY));
    const size_t room = size_t(m_maxX - m_minX + 1) * size_t(m_maxY - m_minY + 1);
    m_pixels.reserve(room);
    int64_t y0 = m_minY;
    double left = 0, right = 0;
    // Row y - 1 is filled between the outlines at y - 1 and y, so a partly covered first row is
    // skipped. A window from y 10.4 to 13.6 has no crossing at 10, starts at row 11 and fills rows
    // 11 and 12.
    if (!crossings(double(m_minY), left, right))
        y0 = m_minY + 1;
    for (int64_t y = y0 + 1; y <= m_maxY + 1; ++y) {
        double l = 0, r = 0;
        if (!crossings(double(y), l, r))
            continue;
        double pl = 0, pr = 0;
        if (crossings(double(y - 1), pl, pr)) {
            // Taking the wider of the two outlines keeps pixels that a slanted edge cuts between
            // the row's top and bottom.
            l = std::min(l, pl);
            r = std::max(r, pr);
        }
        for (int64_t x = int64_t(std::floor(l)); x <= int64_t(std::ceil(r)) && m_pixels.size() < room; ++x)
            m_pixels.emplace_back(x, y - 1);
    }
    // A window lying between two whole heights gets no pixels; AddSample then refuses every sample
    // and GetPatchRGB returns false.
    m_pixelCount = int64_t(m_pixels.size());
    if (m_pixelCount > 0)
        m_samples.reserve(size_t(m_pixelCount));
}

// Where the window's outline crosses height y: the smallest and largest x.
bool PixelSampler::crossings(double y, double& left, double& right) const
{
    // Corners run top-left, top-right, bottom-left, bottom-right, so these pairs are the four
    // sides and leave out the diagonals 0-3 and 1-2.
    static const int edges[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    bool any = false;
    const auto add = [&](double x) {
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, x) : x;
        any = true;
    };
    for (const auto& edge : edges) {
        const QPointF& p = m_imageCorners[edge[0]];
        const QPointF& q = m_imageCorners[edge[1]];
        if (y < std::min(p.y(), q.y()) || y > std::max(p.y(), q.y()))
            continue;
        if (p.x() == q.x()) {
            add(p.x());
        } else if (p.y() == q.y()) {
            // A level edge counts with both ends, since the interpolation below would divide by
            // zero. For a slanted edge from (10, 20) to (14, 28), height 22 gives x = 10 + 2 * 4 /
            // 8 = 11.
            add(p.x());
            add(q.x());
        } else {
            add(p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
        }
    }
    return any;
}

bool PixelSampler::GetPixel(int64_t index, int16_t& x, int16_t& y) const
{
    if (index < 0 || index >= m_pixelCount)
        return false;
    x = int16_t(m_pixels[size_t(index)].first);
    y = int16_t(m_pixels[size_t(index)].second);
    return true;
}

bool PixelSampler::AddSample(double red, double green, double blue)
{
    if (m_sampleCount >= m_pixelCount)
        return false;
    // Averaging happens on values raised to 1 / 1.6, which lifts dark ones: 0.25 becomes about
    // 0.42. GetPatchRGB raises the mean to 1.6 again.
    const std::array<double, 3> sample = {std::pow(red, 1 / m_gamma), std::pow(green, 1 / m_gamma),
                                          std::pow(blue, 1 / m_gamma)};
    for (int c = 0; c < 3; ++c)
        m_sums[c] += sample[size_t(c)];
    m_samples.push_back(sample);
    ++m_sampleCount;
    return true;
}

bool PixelSampler::GetPatchRGB(double& red, double& green, double& blue)
{
    const int64_t n = m_sampleCount;
    if (n < 1)
        return false;
    // The sums become means in place, so the result is to be fetched once, after the last
    // AddSample.
    for (double& sum : m_sums)
        sum /= double(n);
    double result[3] = {m_sums[0], m_sums[1], m_sums[2]};
    // Rounding down means that fewer than 16 samples lose none; of 40 samples, 2 are dropped and
    // 38 kept.
    const int64_t dropped = int64_t(std::floor(double(n) * 0.0625));
    if (m_trimOutliers && dropped >= 1) {
        std::vector<std::pair<double, size_t>> distances;
        for (size_t i = 0; i < m_samples.size(); ++i) {
            double d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::pow(m_samples[i][size_t(c)] - m_sums[c], 2);
            // The index travels with the squared distance from the mean, so the sorted order still
            // leads back to the sample.
            distances.emplace_back(d, i);
        }
        std::stable_sort(distances.begin(), distances.end());
        double kept[3] = {0, 0, 0};
        const size_t keep = size_t(n - dropped);
        for (size_t k = 0; k < keep; ++k)
            for (int c = 0; c < 3; ++c)
                kept[c] += m_samples[distances[k].second][size_t(c)];
        for (int c = 0; c < 3; ++c)
            result[c] = kept[c] / double(keep);
    }
    red = std::pow(result[0], m_gamma);
    green = std::pow(result[1], m_gamma);
    blue = std::pow(result[2], m_gamma);
    return true;
}

void PixelSampler::GetCentre(QPointF& unit, QPointF& image) const
{
    unit = (m_unitCorners[0] + m_unitCorners[1] + m_unitCorners[2] + m_unitCorners[3]) / 4.0;
    // This is the mean of the mapped corners, which under perspective generally differs from the
    // mapped centre of the unit window.
    image = (m_imageCorners[0] + m_imageCorners[1] + m_imageCorners[2] + m_imageCorners[3]) / 4.0;
}

SamplingGrid::SamplingGrid(int regionCapacity)
{
    // The capacity only reserves room; more regions may be added. The lower bound of 1 keeps a
    // negative number from turning into a huge size.
    m_regions.reserve(size_t(std::max(regionCapacity, 1)));
}

void SamplingGrid::AddRegion(double t0, double s0, double t1, double s1, int rows, int columns)
{
    m_regions.push_back({t0, s0, t1, s1, rows, columns});
}

void SamplingGrid::AddRegion(const Region& region)
{
    m_regions.push_back(region);
}

void SamplingGrid::SetCorners(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                              int16_t y3)
{
    const double c[8] = {double(x0), double(y0), double(x1), double(y1), double(x2), double(y2), double(x3), double(y3)};
    std::copy(c, c + 8, m_corners);
    // The first test takes the top and bottom edges, the second the left and right ones. Both
    // flags are set even if the corners prove unusable below.
    m_horizontalVanishing = linesMeet(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    m_verticalVanishing = linesMeet(c[0], c[1], c[4], c[5], c[2], c[3], c[6], c[7]);
    // The projective transformation of the unit square onto the corners
    // (s along the top edge, t down the left edge).
    const double dx1 = c[2] - c[6], dx2 = c[4] - c[6], dx3 = c[0] - c[2] + c[6] - c[4];
    const double dy1 = c[3] - c[7], dy2 = c[5] - c[7], dy3 = c[1] - c[3] + c[7] - c[5];
    double g = 0, h = 0;
    m_valid = true;
    // For a parallelogram both differences are 0, g and h stay 0 and the mapping is affine, as
    // with corners (0, 0), (10, 0), (0, 20), (10, 20).
    if (std::fabs(dx3) > tiny || std::fabs(dy3) > tiny) {
        const double det = dx1 * dy2 - dx2 * dy1;
        // A zero determinant means that the bottom-right corner lies in line with top-right and
        // bottom-left, so no transformation can be solved for.
        if (std::fabs(det) < tiny) {
            m_valid = false;
            return;
        }
        g = (dx3 * dy2 - dx2 * dy3) / det;
        h = (dx1 * dy3 - dx3 * dy1) / det;
    }
    const double t[8] = {c[2] - c[0] + g * c[2], c[4] - c[0] + h * c[4], c[0],
                         c[3] - c[1] + g * c[3], c[5] - c[1] + h * c[5], c[1], g, h};
    std::copy(t, t + 8, m_transform);
    // Corners whose mapping throws even the middle of the square outside their bounding box are
    // rejected.
    m_valid = !outsideBounds(mapped(0.5, 0.5));
}

QPointF SamplingGrid::mapped(double s, double t) const
{
    const double* m = m_transform;
    const double w = m[6] * s + m[7] * t + 1;
    return QPointF((m[0] * s + m[1] * t + m[2]) / w, (m[3] * s + m[4] * t + m[5]) / w);
}

bool SamplingGrid::outsideBounds(const QPointF& p) const
{
    const double* c = m_corners;
    const double minX = std::min({c[0], c[2], c[4], c[6]}), maxX = std::max({c[0], c[2], c[4], c[6]});
    const double minY = std::min({c[1], c[3], c[5], c[7]}), maxY = std::max({c[1], c[3], c[5], c[7]});
    // The finite test is needed because comparisons with NaN are false and would let a point with
    // a zero divisor pass as inside.
    return !std::isfinite(p.x()) || !std::isfinite(p.y()) || p.x() < minX || p.x() > maxX || p.y() < minY
        || p.y() > maxY;
}

bool SamplingGrid::MapPoint(double s, double t, QPointF& image) const
{
    image = mapped(s, t);
    const bool insideSquare = s >= 0 && s <= 1 && t >= 0 && t <= 1;
    // Points outside the unit square are accepted wherever they land; the image point is written
    // even when the result is false.
    return !(insideSquare && outsideBounds(image));
}

int SamplingGrid::GetPatchCount() const
{
    if (!m_valid)
        return 0;
    return std::accumulate(m_regions.begin(), m_regions.end(), 0,
                           [](int sum, const Region& r) { return sum + r.rows * r.columns; });
}

std::unique_ptr<PixelSampler> SamplingGrid::GetPixelSampler(int index) const
{
    if (!m_valid || index < 0 || index >= GetPatchCount())
        return nullptr;
    for (const Region& region : m_regions) {
        const int cells = region.rows * region.columns;
        // Indices run through the regions in the order they were added. With regions of 2 x 3 and
        // 4 x 5, index 8 becomes 2 in the second one. A region without cells is passed over here,
        // before its counts are divided by.
        if (index >= cells) {
            index -= cells;
            continue;
        }
        const double dt = (region.t1 - region.t0) / region.rows, ds = (region.s1 - region.s0) / region.columns;
        // Cells count row by row. With four columns over 0 to 1, column 1 is centred at s = 0.375,
        // and a window fraction of 0.4 spans 0.325 to 0.425.
        const double t = region.t0 + dt / 2 + (index / region.columns) * dt;
        const double s = region.s0 + ds / 2 + (index % region.columns) * ds;
        const double hs = ds * m_windowFraction / 2, ht = dt * m_windowFraction / 2;
        const QPointF unit[4] = {{s - hs, t - ht}, {s + hs, t - ht}, {s - hs, t + ht}, {s + hs, t + ht}};
        QPointF image[4];
        for (int k = 0; k < 4; ++k)
            if (!MapPoint(unit[k].x(), unit[k].y(), image[k]))
                return nullptr;
        return std::make_unique<PixelSampler>(unit, image);
    }
    return nullptr;
}
