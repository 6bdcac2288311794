/*
 * Describes a gamut as the largest chroma in each bin of a lightness and hue grid, and answers
 * boundary queries from it. The constructor first enters all samples, then intersects the
 * surface's triangles with rays from the neutral axis, and finally fills gaps and widens bins
 * known from samples alone. That order matters: filling needs the final lightness range, and
 * widening needs both filled neighbours and the marks left by the triangles. Queries interpolate
 * between bins through maxChroma(), on which cusp(), contains() and clip() all rely.
 */
#include "GamutBoundary.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

constexpr double hueStep = 360.0 / 180;

int wrapHue(int bin, int bins)
{
    // The second modulo brings negative bins back into range, so -1 becomes the last bin.
    return (bin % bins + bins) % bins;
}

}

// Both grids are stored lightness row by row, with -1 marking a bin that has no chroma yet.
GamutBoundary::GamutBoundary(const std::vector<Vec3>& colours, const std::vector<SurfaceGrid>& surface)
    : m_chroma(size_t(lightnessBins * hueBins), -1.0)
    , m_onSurface(size_t(lightnessBins * hueBins), 0)
{
    double darkest = 1e9;
    m_lightest = 0;
    const auto add = [&](const Vec3& lab) {
        // Lightness bins are centred on whole numbers, while hue bins start at multiples of two
        // degrees: L* 49.6 at hue 31 falls into lightness bin 50 and hue bin 15, whose centre is
        // 31 degrees.
        const int l = std::clamp(int(std::lround(lab[0])), 0, lightnessBins - 1);
        const int h = std::clamp(int(hueAngle(lab) / hueStep), 0, hueBins - 1);
        bin(l, h) = std::max(bin(l, h), chroma(lab));
        if (lab[0] < darkest) {
            darkest = lab[0];
            m_blackPoint = lab;
            m_darkest = lab[0];
        }
        m_lightest = std::max(m_lightest, lab[0]);
    };
    for (const Vec3& lab : colours)
        add(lab);
    // The surface's colours count as samples too (its corners are the
    // solids), then its faces fill what lies between them.
    for (const SurfaceGrid& grid : surface)
        for (const Vec3& lab : grid.colours)
            add(lab);
    for (const SurfaceGrid& grid : surface)
        addSurface(grid);
    fillEmptyBins();
    widenBins();
}

void GamutBoundary::addSurface(const SurfaceGrid& grid)
{
    const int n = grid.size;
    // A grid of the wrong size adds no faces, though its colours have already been counted as
    // samples.
    if (n < 2 || grid.colours.size() != size_t(n) * size_t(n))
        return;
    const auto at = [&](int row, int column) -> const Vec3& { return grid.colours[size_t(row * n + column)]; };
    for (int row = 0; row + 1 < n; ++row)
        for (int column = 0; column + 1 < n; ++column) {
            // The two triangles of a cell share one diagonal, so together they cover it without a
            // gap.
            addTriangle(at(row, column), at(row, column + 1), at(row + 1, column));
            addTriangle(at(row + 1, column + 1), at(row + 1, column), at(row, column + 1));
        }
}

// Each bin whose lightness and hue (at its centre) the triangle crosses takes
// the chroma where the ray from the neutral axis meets it, if larger.
void GamutBoundary::addTriangle(const Vec3& first, const Vec3& second, const Vec3& third)
{
    const double lowest = std::min({first[0], second[0], third[0]});
    const double highest = std::max({first[0], second[0], third[0]});
    // Only whole lightness values within the triangle are tested: 40.2 to 42.7 gives bins 41 and
    // 42, while 40.2 to 40.8 gives none and returns below.
    const int lowBin = std::max(0, int(std::ceil(lowest)));
    const int highBin = std::min(lightnessBins - 1, int(std::floor(highest)));
    if (lowBin > highBin)
        return;
    // The hue range, unwrapped around the first corner; a triangle about the
    // neutral axis spans every hue.
    const double h0 = hueAngle(first);
    double h1 = hueAngle(second);
    double h2 = hueAngle(third);
    // Shifts a hue by full turns to within 180 degrees of the first corner. With h0 at 350, a hue
    // of 10 becomes 370, so the range is 20 degrees wide rather than 340.
    const auto unwrap = [h0](double h) { return h - 360.0 * std::round((h - h0) / 360.0); };
    h1 = unwrap(h1);
    h2 = unwrap(h2);
    double hueLow = std::min({h0, h1, h2});
    double hueHigh = std::max({h0, h1, h2});
    // A nearly neutral corner has no meaningful hue, so every bin is tried. This only costs time,
    // since the intersection test below rejects rays that miss the triangle.
    if (hueHigh - hueLow > 90.0 || std::min({chroma(first), chroma(second), chroma(third)}) < 1e-9) {
        hueLow = 0;
        hueHigh = 360;
    }
    const Vec3 edge1 = {second[0] - first[0], second[1] - first[1], second[2] - first[2]};
    const Vec3 edge2 = {third[0] - first[0], third[1] - first[1], third[2] - first[2]};
    // Picks the bins whose centres lie in the range: 350 to 370 degrees gives bins 175 to 184,
    // with centres from 351 to 369. wrapHue() then brings those past a full turn back.
    const int firstHue = int(std::ceil(hueLow / hueStep - 0.5));
    const int lastHue = int(std::floor(hueHigh / hueStep - 0.5));
    for (int hi = firstHue; hi <= lastHue && hi < firstHue + hueBins; ++hi) {
        const int h = wrapHue(hi, hueBins);
        // The direction has a chroma of 1, so the ray parameter t found below is itself the chroma
        // at the crossing.
        const Vec3 direction = labFromLch(0, 1, (h + 0.5) * hueStep);
        // Moeller-Trumbore, the ray from (L, 0, 0) along the hue.
        const Vec3 p = {direction[1] * edge2[2] - direction[2] * edge2[1], direction[2] * edge2[0] - direction[0] * edge2[2],
            direction[0] * edge2[1] - direction[1] * edge2[0]};
        const double determinant = edge1[0] * p[0] + edge1[1] * p[1] + edge1[2] * p[2];
        // The ray runs parallel to the triangle's plane, or the triangle has no area, so there is
        // no single crossing.
        if (std::fabs(determinant) < 1e-12)
            continue;
        for (int l = lowBin; l <= highBin; ++l) {
            const Vec3 s = {l - first[0], -first[1], -first[2]};
            const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / determinant;
            // The small tolerance, here and for v, keeps a ray through a shared edge from slipping
            // between both neighbours.
            if (u < -1e-9 || u > 1 + 1e-9)
                continue;
            const Vec3 q = {s[1] * edge1[2] - s[2] * edge1[1], s[2] * edge1[0] - s[0] * edge1[2], s[0] * edge1[1] - s[1] * edge1[0]};
            const double v = (direction[0] * q[0] + direction[1] * q[1] + direction[2] * q[2]) / determinant;
            if (v < -1e-9 || u + v > 1 + 1e-9)
                continue;
            const double t = (edge2[0] * q[0] + edge2[1] * q[1] + edge2[2] * q[2]) / determinant;
            // A crossing behind the axis belongs to the opposite hue.
            if (t < 0)
                continue;
            bin(l, h) = std::max(bin(l, h), t);
            m_onSurface[size_t(l * hueBins + h)] = 1;
        }
    }
}

// Bins inside the lightness range that no sample fell into take the chroma of
// their nearest filled neighbours along lightness (per hue), then hue.
void GamutBoundary::fillEmptyBins()
{
    const int low = std::clamp(int(std::lround(m_darkest)), 0, lightnessBins - 1);
    const int high = std::clamp(int(std::lround(m_lightest)), 0, lightnessBins - 1);
    for (int h = 0; h < hueBins; ++h) {
        // The gamut narrows to its black and white points.
        if (bin(low, h) < 0)
            bin(low, h) = 0;
        if (bin(high, h) < 0)
            bin(high, h) = 0;
        // With both ends set, an empty bin in between has a filled neighbour on either side. Going
        // upwards, each filled bin serves the next: 10 at lightness 40 and 16 at 43 give 12 at 41,
        // then 14 at 42, the same straight line.
        for (int l = low; l <= high; ++l) {
            if (bin(l, h) >= 0)
                continue;
            int below = l - 1, above = l + 1;
            while (below >= low && bin(below, h) < 0)
                --below;
            while (above <= high && bin(above, h) < 0)
                ++above;
            const double cb = below >= low ? bin(below, h) : -1;
            const double ca = above <= high ? bin(above, h) : -1;
            if (cb >= 0 && ca >= 0)
                bin(l, h) = cb + (ca - cb) * double(l - below) / double(above - below);
            else
                bin(l, h) = std::max({cb, ca, 0.0});
        }
    }
    for (int l = 0; l < lightnessBins; ++l)
        for (int h = 0; h < hueBins; ++h)
            if (bin(l, h) < 0)
                bin(l, h) = (l >= low && l <= high) ? 0 : -1;
}

// Sampled maxima sit a little inside the true boundary: each bin off the
// surface takes the largest chroma of its hue neighbours.
void GamutBoundary::widenBins()
{
    // Works on a copy, so that a raised bin does not raise its neighbour in turn and spread around
    // the hue circle.
    std::vector<double> widened = m_chroma;
    for (int l = 0; l < lightnessBins; ++l)
        for (int h = 0; h < hueBins; ++h) {
            if (bin(l, h) < 0 || m_onSurface[size_t(l * hueBins + h)])
                continue;
            const double neighbours = std::max(bin(l, wrapHue(h - 1, hueBins)), bin(l, wrapHue(h + 1, hueBins)));
            // Moves the bin halfway to its larger neighbour and never lowers it: 40 between 50 and
            // 30 becomes 45.
            widened[size_t(l * hueBins + h)] = std::max(bin(l, h), 0.5 * (bin(l, h) + neighbours));
        }
    m_chroma = std::move(widened);
}

double GamutBoundary::maxChroma(double lightness, double hue) const
{
    if (lightness < m_darkest - 1e-9 || lightness > m_lightest + 1e-9)
        return 0;
    const double l = std::clamp(lightness, 0.0, double(lightnessBins - 1));
    // Stops one below the last bin so that l0 + 1 stays valid; at the very top fl is then 1.
    const int l0 = std::min(int(l), lightnessBins - 2);
    const double fl = l - l0;
    // Hue 31 gives exactly 15, the centre of bin 15. Hue 0 gives -0.5, which blends the last and
    // the first bin equally.
    const double h = hue / hueStep - 0.5; // bin centres
    const int h0 = int(std::floor(h));
    const double fh = h - h0;
    // Empty bins count as zero chroma, so their -1 does not enter the interpolation.
    auto at = [&](int li, int hi) { return std::max(0.0, bin(li, wrapHue(hi, hueBins))); };
    const double lower = at(l0, h0) * (1 - fh) + at(l0, h0 + 1) * fh;
    const double upper = at(l0 + 1, h0) * (1 - fh) + at(l0 + 1, h0 + 1) * fh;
    return lower * (1 - fl) + upper * fl;
}

std::pair<double, double> GamutBoundary::cusp(double hue) const
{
    // Returned unchanged when the hue has no chroma at any lightness tried. On a tie the darker
    // lightness stays, as only a larger chroma replaces it.
    std::pair<double, double> best{m_blackPoint[0], 0.0};
    const int low = int(std::ceil(m_darkest));
    const int high = int(std::floor(m_lightest));
    for (int l = low; l <= high; ++l) {
        const double c = maxChroma(l, hue);
        if (c > best.second)
            best = {double(l), c};
    }
    return best;
}

bool GamutBoundary::contains(const Vec3& lab) const
{
    if (lab[0] < m_darkest || lab[0] > m_lightest)
        return false;
    if (lab[0] < m_blackPoint[0] && chroma(lab) <= neutralChroma)
        return false;
    return chroma(lab) <= maxChroma(lab[0], hueAngle(lab));
}

Vec3 GamutBoundary::clip(const Vec3& lab, double lightnessWeight) const
{
    if (contains(lab))
        return lab;
    // The only colours of a neutral's hue are neutrals: one darker than the
    // black point clips to it.
    if (lab[0] < m_blackPoint[0] && chroma(lab) <= neutralChroma)
        return {m_blackPoint[0], 0, 0};
    // The hue is held fixed, so the search runs over lightness alone, taking at each step the
    // largest chroma allowed up to the colour's own.
    const double hue = hueAngle(lab);
    const double c = chroma(lab);
    const double lw2 = lightnessWeight * lightnessWeight;
    double bestDistance = 1e300, bestL = lab[0], bestC = 0;
    auto consider = [&](double l) {
        const double cm = std::min(c, maxChroma(l, hue));
        // A weight above 1 favours keeping lightness: at 2, a shift of 5 in lightness costs 100,
        // as much as losing 10 in chroma.
        const double d = lw2 * (l - lab[0]) * (l - lab[0]) + (cm - c) * (cm - c);
        if (d < bestDistance) {
            bestDistance = d;
            bestL = l;
            bestC = cm;
        }
    };
    const double low = m_darkest, high = m_lightest;
    const int steps = 200;
    for (int i = 0; i <= steps; ++i)
        consider(low + (high - low) * i / steps);
    const double step = (high - low) / steps;
    // Saved because consider() changes bestL while the second pass runs. That pass searches one
    // coarse step to either side at a twentieth of its width: for a range of 10 to 95, steps of
    // 0.425 become 0.02125.
    const double coarseBest = bestL;
    for (int i = -20; i <= 20; ++i)
        consider(std::clamp(coarseBest + step * i / 20.0, low, high));
    // Without chroma the hue has no meaning, so the result is made exactly neutral.
    if (bestC <= 1e-9)
        return {bestL, 0, 0};
    return labFromLch(bestL, bestC, hue);
}

}
