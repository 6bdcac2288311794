/*
 * Locates a chart's patch field inside its dark frame, working from coarse to fine. find shrinks
 * the picture, labels its dark regions, fits a line to each inner side of the frame and intersects
 * the lines into corners. Those corners, scaled up to the full picture, tell refineSide where to
 * look, since it searches only a narrow band around them. The refined corners must then pass tests
 * of size, proportion and evenness of the cells. Positions are in reduced pixels until they are
 * multiplied by m_factor.
 */
#include "ChartFinder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QuartzelCamera {

namespace {

// Scanned values below this (0-1, as encoded) belong to the frame.
constexpr float darkLevel = 0.27f;
// Smallest luminance step that counts as the frame's edge.
constexpr double edgeStep = 0.08;
// Largest spread of a cell's colour (0-1) that still counts as even.
constexpr double evenSpread = 0.035;

// For the top and bottom sides across is x and along is y; for the left and right sides they swap.
// A nearly vertical side therefore still has a small slope.
struct EdgePoint {
    double across; // position along the side
    double along;  // position of the edge
};

// Least squares of along = slope * across + offset, dropping far points and
// fitting again; false with too few points.
bool fitLine(std::vector<EdgePoint> points, double& slope, double& offset)
{
    // Each pass fits the points left by the one before, and the fit is accepted as soon as it
    // drops none. Fewer than five points at the start of a pass make it fail.
    for (int pass = 0; pass < 4; ++pass) {
        if (points.size() < 5)
            return false;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const EdgePoint& p : points) {
            sx += p.across;
            sy += p.along;
            sxx += p.across * p.across;
            sxy += p.across * p.along;
        }
        const double n = double(points.size());
        const double denominator = n * sxx - sx * sx;
        // The denominator vanishes when all points share one across value; a slope of 0 then makes
        // the offset their mean position.
        slope = std::fabs(denominator) < 1e-12 ? 0 : (n * sxy - sx * sy) / denominator;
        offset = (sy - slope * sx) / n;
        std::vector<double> residuals;
        for (const EdgePoint& p : points)
            residuals.push_back(std::fabs(p.along - (slope * p.across + offset)));
        std::vector<double> sorted = residuals;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        // The limit follows the median residual, which a few outliers hardly move: a median of 0.5
        // gives 1.5 pixels. The floor of one pixel stops a very good fit from shedding sound
        // points.
        const double limit = std::max(1.0, 3.0 * sorted[sorted.size() / 2]);
        std::vector<EdgePoint> kept;
        for (size_t i = 0; i < points.size(); ++i)
            if (residuals[i] <= limit)
                kept.push_back(points[i]);
        if (kept.size() == points.size())
            return true;
        points = std::move(kept);
    }
    // Reached when the fourth pass still dropped points: slope and offset are from the fit before
    // that drop.
    return points.size() >= 5;
}

// Crossing of a horizontal-ish line (y = a x + b) and a vertical-ish one (x = c y + d).
Point crossing(double a, double b, double c, double d)
{
    // Putting y = a x + b into x = c y + d and solving for x gives this. For nearly upright charts
    // a and c are small, so the divisor stays near 1.
    const double x = (c * b + d) / (1 - a * c);
    return {x, a * x + b};
}

double distance(const Point& p, const Point& q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

Point lerp(const Point& p, const Point& q, double f)
{
    return {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
}

// Labels of the 4-connected regions of the mask; the label of the largest.
int largestRegion(const std::vector<uint8_t>& mask, int width, int height, std::vector<int>& labels)
{
    // -1 means not labelled. An empty mask leaves every label at -1 and returns -1; between
    // regions of equal size the first in row order wins.
    labels.assign(mask.size(), -1);
    int best = -1;
    size_t bestSize = 0;
    std::vector<int> stack;
    int next = 0;
    for (int start = 0; start < width * height; ++start) {
        if (!mask[size_t(start)] || labels[size_t(start)] >= 0)
            continue;
        size_t size = 0;
        stack.push_back(start);
        labels[size_t(start)] = next;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            const int x = at % width, y = at / width;
            // Neighbours outside the picture become -1. Without the test on x, the left neighbour
            // of a row's first pixel would be the last pixel of the row above.
            const int neighbours[4] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1, y > 0 ? at - width : -1,
                                       y + 1 < height ? at + width : -1};
            for (int n : neighbours) {
                if (n >= 0 && mask[size_t(n)] && labels[size_t(n)] < 0) {
                    // Labelled when pushed, not when popped, so that no pixel enters the stack
                    // twice.
                    labels[size_t(n)] = next;
                    stack.push_back(n);
                }
            }
        }
        if (size > bestSize) {
            bestSize = size;
            best = next;
        }
        ++next;
    }
    return best;
}

}

// The pixels are held by reference and must outlive the finder.
ChartFinder::ChartFinder(const ImageFile::Pixels& pixels)
    : m_pixels(pixels)
{
    // Whole-number reduction that brings the longer side to 600 pixels or less: 3000 gives 5,
    // while 3001 gives 6.
    m_factor = std::max(1, int(std::ceil(std::max(pixels.width, pixels.height) / 600.0)));
}

double ChartFinder::luminance(int x, int y) const
{
    // Clamping repeats the border pixels, so callers may sample past the edge of the picture.
    x = std::clamp(x, 0, m_pixels.width - 1);
    y = std::clamp(y, 0, m_pixels.height - 1);
    const double top = m_pixels.bitsPerComponent == 16 ? 65535.0 : 255.0;
    return (0.299 * m_pixels.component(x, y, 0) + 0.587 * m_pixels.component(x, y, 1)
            + 0.114 * m_pixels.component(x, y, 2)) / top;
}

std::vector<float> ChartFinder::reduced(int& width, int& height) const
{
    // Each reduced pixel is the mean of a k by k block. Columns and rows that do not fill a block
    // are left out: 3001 columns with k = 6 give 500, covering the first 3000.
    const int k = m_factor;
    width = m_pixels.width / k;
    height = m_pixels.height / k;
    std::vector<float> small(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx)
                    sum += luminance(x * k + dx, y * k + dy);
            small[size_t(y) * size_t(width) + size_t(x)] = float(sum / (k * k));
        }
    return small;
}

// Side 0 top, 1 right, 2 bottom, 3 left. Searches across the coarse edge for
// the strongest step from the frame (dark) into the field.
bool ChartFinder::refineSide(int side, const Quad& corners, Line& line) const
{
    const Point from = corners[size_t(side)], to = corners[size_t((side + 1) % 4)];
    const bool horizontal = side == 0 || side == 2;
    // Moving inwards increases the coordinate on the top and left sides.
    const int inward = side == 0 || side == 3 ? 1 : -1;
    // The band allows for an error of two reduced pixels plus three full ones: a factor of 5
    // searches 13 pixels to either side.
    const int reach = 2 * m_factor + 3;
    std::vector<EdgePoint> points;
    for (int i = 0; i <= 60; ++i) {
        // The 61 samples run from 12% to 88% of the side, clear of the corners where the
        // neighbouring side of the frame would disturb them.
        const Point p = lerp(from, to, 0.12 + 0.76 * i / 60.0);
        const int across = int(std::lround(horizontal ? p.x : p.y));
        const int centre = int(std::lround(horizontal ? p.y : p.x));
        // Averages three pixels lying along the side, which damps noise without blurring the edge
        // itself.
        const auto sample = [&](int along) {
            double sum = 0;
            for (int d = -1; d <= 1; ++d)
                sum += horizontal ? luminance(across + d, along) : luminance(along, across + d);
            return sum / 3;
        };
        // Starting at edgeStep means weaker steps never win; bestAt then stays -1 and this sample
        // gives no point. A negative position cannot win either, as both its samples clamp to the
        // same border pixel.
        double best = edgeStep;
        int bestAt = -1;
        std::vector<double> steps;
        for (int along = centre - reach; along < centre + reach; ++along) {
            // Positive when the picture gets lighter towards the field. On the right side inward
            // is -1: light 0.6 followed by dark 0.1 is a difference of -0.5, which becomes 0.5.
            const double step = inward * (sample(along + 1) - sample(along));
            steps.push_back(step);
            if (step > best) {
                best = step;
                bestAt = along;
            }
        }
        if (bestAt < 0)
            continue;
        // Sub-pixel place of the step, from the neighbouring steps.
        const size_t k = size_t(bestAt - (centre - reach));
        double shift = 0;
        if (k > 0 && k + 1 < steps.size()) {
            // The peak of a parabola through three steps: l = 0.1, c = 0.4 and r = 0.2 give a
            // curvature of -0.5 and a shift of 0.1, towards the larger neighbour. At the ends of
            // the band a neighbour is missing and the shift stays 0.
            const double l = steps[k - 1], r = steps[k + 1], c = steps[k];
            const double curvature = l - 2 * c + r;
            if (curvature < 0)
                shift = std::clamp(0.5 * (l - r) / curvature, -0.5, 0.5);
        }
        // Pixel n covers n to n + 1, so the border between pixels bestAt and bestAt + 1 lies at
        // bestAt + 1.
        points.push_back({double(across), bestAt + 1 + shift});
    }
    return fitLine(points, line.slope, line.offset);
}

// Lays a grid over the quadrilateral and measures 25 points in each cell. A cell is even when the
// standard deviation of its worst channel is within evenSpread.
bool ChartFinder::evenCells(const Quad& corners, int rows, int columns) const
{
    const double top = m_pixels.bitsPerComponent == 16 ? 65535.0 : 255.0;
    int even = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
            int count = 0;
            for (int j = -2; j <= 2; ++j) {
                for (int i = -2; i <= 2; ++i) {
                    // Samples span the middle 30% of a cell, away from its borders: in the first
                    // of 6 columns s runs from 0.35 / 6 to 0.65 / 6.
                    const double s = (c + 0.5 + 0.075 * i) / columns, t = (r + 0.5 + 0.075 * j) / rows;
                    const Point upper = lerp(corners[0], corners[1], s), lower = lerp(corners[3], corners[2], s);
                    const Point p = lerp(upper, lower, t);
                    const int x = std::clamp(int(p.x), 0, m_pixels.width - 1);
                    const int y = std::clamp(int(p.y), 0, m_pixels.height - 1);
                    for (int k = 0; k < 3; ++k) {
                        const double v = m_pixels.component(x, y, k) / top;
                        sum[k] += v;
                        squares[k] += v * v;
                    }
                    ++count;
                }
            }
            double spread = 0;
            for (int k = 0; k < 3; ++k) {
                const double mean = sum[k] / count;
                // Rounding can push the variance of a flat cell slightly below zero, where the
                // square root would be NaN.
                spread = std::max(spread, std::sqrt(std::max(0.0, squares[k] / count - mean * mean)));
            }
            even += spread <= evenSpread ? 1 : 0;
        }
    }
    // A tenth of the cells may be uneven: 22 of 24 must pass for a 4 by 6 grid, 126 of 140 for 10
    // by 14.
    return even >= 0.9 * rows * columns;
}

// The corners are meaningful only when Found is returned, since they are written before the last
// tests.
FindStatus ChartFinder::find(Quad& corners) const
{
    int width = 0, height = 0;
    const std::vector<float> small = reduced(width, height);
    if (width < 40 || height < 40)
        return NotFound;
    std::vector<uint8_t> mask(small.size());
    for (size_t i = 0; i < small.size(); ++i)
        mask[i] = small[i] < darkLevel;
    std::vector<int> labels;
    int frame = largestRegion(mask, width, height, labels);
    if (frame < 0)
        return NotFound;
    // Dark patches that touch the frame join it at that level: the frame is
    // taken again half-way between its own level and that one.
    std::vector<float> levels;
    for (size_t i = 0; i < small.size(); ++i)
        if (labels[i] == frame)
            levels.push_back(small[i]);
    // The median is the frame's own level, even with some lighter patches attached. The region
    // holds at least one pixel, so the index is valid. A median of 0.07 gives a new threshold of
    // 0.17, which releases a patch at 0.22.
    std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
    const float frameDark = 0.5f * (levels[levels.size() / 2] + darkLevel);
    for (size_t i = 0; i < small.size(); ++i)
        mask[i] = small[i] < frameDark;
    frame = largestRegion(mask, width, height, labels);
    if (frame < 0)
        return NotFound;
    int x0 = width, x1 = -1, y0 = height, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (labels[size_t(y) * size_t(width) + size_t(x)] == frame) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A region spanning less than an eighth of the picture either way is too small to be the
    // frame.
    if (x1 - x0 < width / 8 || y1 - y0 < height / 8)
        return NotFound;
    const auto isFrame = [&](int x, int y) { return labels[size_t(y) * size_t(width) + size_t(x)] == frame; };
    // The frame's inner edge: the first pixel past the frame, seen from each side.
    std::vector<EdgePoint> sides[4];
    // Only the middle half of the rows is scanned, to stay off the frame's top and bottom bars: a
    // frame from 100 to 300 uses rows 150 to 250.
    for (int y = y0 + (y1 - y0) / 4; y <= y1 - (y1 - y0) / 4; ++y) {
        int x = x0;
        while (x <= x1 && !isFrame(x, y))
            ++x;
        while (x <= x1 && isFrame(x, y))
            ++x;
        // A scan that meets no field before the far side gives no point.
        if (x < x1)
            sides[3].push_back({y + 0.5, double(x)});
        x = x1;
        while (x >= x0 && !isFrame(x, y))
            --x;
        while (x >= x0 && isFrame(x, y))
            --x;
        // Coming from the right, x stops on the field's last pixel, so the edge is that pixel's
        // far border: a bar starting at column 380 stops the scan at 379 and gives 380.
        if (x > x0)
            sides[1].push_back({y + 0.5, double(x + 1)});
    }
    for (int x = x0 + (x1 - x0) / 4; x <= x1 - (x1 - x0) / 4; ++x) {
        int y = y0;
        while (y <= y1 && !isFrame(x, y))
            ++y;
        while (y <= y1 && isFrame(x, y))
            ++y;
        if (y < y1)
            sides[0].push_back({x + 0.5, double(y)});
        y = y1;
        while (y >= y0 && !isFrame(x, y))
            --y;
        while (y >= y0 && isFrame(x, y))
            --y;
        if (y > y0)
            sides[2].push_back({x + 0.5, double(y + 1)});
    }
    Line lines[4];
    for (int side = 0; side < 4; ++side)
        if (!fitLine(sides[side], lines[side].slope, lines[side].offset))
            return NotFound;
    // Sides 0 and 2 hold y as a function of x, sides 1 and 3 hold x as a function of y; crossing
    // needs one of each, in that order.
    const auto cornersOf = [](const Line* l, double scale) {
        Quad q = {crossing(l[0].slope, l[0].offset, l[3].slope, l[3].offset),
                  crossing(l[0].slope, l[0].offset, l[1].slope, l[1].offset),
                  crossing(l[2].slope, l[2].offset, l[1].slope, l[1].offset),
                  crossing(l[2].slope, l[2].offset, l[3].slope, l[3].offset)};
        for (Point& p : q) {
            p.x *= scale;
            p.y *= scale;
        }
        return q;
    };
    const Quad coarse = cornersOf(lines, m_factor);
    // Each line is replaced by one in full-picture pixels, which is why the next cornersOf uses a
    // scale of 1. coarse is already computed, so refining one side does not move the search for
    // the next.
    for (int side = 0; side < 4; ++side)
        if (!refineSide(side, coarse, lines[side]))
            return NotFound;
    corners = cornersOf(lines, 1.0);
    const double across = distance(corners[0], corners[1]) + distance(corners[3], corners[2]);
    const double down = distance(corners[0], corners[3]) + distance(corners[1], corners[2]);
    // down adds both heights, so this asks for a mean of 10 pixels and also keeps the division
    // below away from zero.
    if (down < 20)
        return NotFound;
    const double proportion = across / down;
    // A field of 600 by 400 gives 1.5 and passes; the same chart turned upright gives 0.67 and is
    // refused.
    if (proportion < 1.2 || proportion > 1.75)
        return WrongShape;
    // Either grid is enough: 4 rows by 6 columns, or 10 by 14.
    if (!evenCells(corners, 4, 6) && !evenCells(corners, 10, 14))
        return NotFound;
    return Found;
}

}
