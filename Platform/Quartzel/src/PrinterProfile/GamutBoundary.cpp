#include "GamutBoundary.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

constexpr double hueStep = 360.0 / 180;

int wrapHue(int bin, int bins)
{
    return (bin % bins + bins) % bins;
}

}

GamutBoundary::GamutBoundary(const std::vector<Vec3>& colours)
    : m_chroma(size_t(lightnessBins * hueBins), -1.0)
{
    double darkest = 1e9;
    m_lightest = 0;
    for (const Vec3& lab : colours) {
        const int l = std::clamp(int(std::lround(lab[0])), 0, lightnessBins - 1);
        const int h = std::clamp(int(hueAngle(lab) / hueStep), 0, hueBins - 1);
        bin(l, h) = std::max(bin(l, h), chroma(lab));
        if (lab[0] < darkest) {
            darkest = lab[0];
            m_blackPoint = lab;
            m_darkest = lab[0];
        }
        m_lightest = std::max(m_lightest, lab[0]);
    }
    fillEmptyBins();
    widenBins();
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

// Sampled maxima sit a little inside the true boundary: each bin takes the
// largest chroma of its hue neighbours.
void GamutBoundary::widenBins()
{
    std::vector<double> widened = m_chroma;
    for (int l = 0; l < lightnessBins; ++l)
        for (int h = 0; h < hueBins; ++h) {
            if (bin(l, h) < 0)
                continue;
            const double neighbours = std::max(bin(l, wrapHue(h - 1, hueBins)), bin(l, wrapHue(h + 1, hueBins)));
            widened[size_t(l * hueBins + h)] = std::max(bin(l, h), 0.5 * (bin(l, h) + neighbours));
        }
    m_chroma = std::move(widened);
}

double GamutBoundary::maxChroma(double lightness, double hue) const
{
    if (lightness < m_darkest - 1e-9 || lightness > m_lightest + 1e-9)
        return 0;
    const double l = std::clamp(lightness, 0.0, double(lightnessBins - 1));
    const int l0 = std::min(int(l), lightnessBins - 2);
    const double fl = l - l0;
    const double h = hue / hueStep - 0.5; // bin centres
    const int h0 = int(std::floor(h));
    const double fh = h - h0;
    auto at = [&](int li, int hi) { return std::max(0.0, bin(li, wrapHue(hi, hueBins))); };
    const double lower = at(l0, h0) * (1 - fh) + at(l0, h0 + 1) * fh;
    const double upper = at(l0 + 1, h0) * (1 - fh) + at(l0 + 1, h0 + 1) * fh;
    return lower * (1 - fl) + upper * fl;
}

std::pair<double, double> GamutBoundary::cusp(double hue) const
{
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
    return chroma(lab) <= maxChroma(lab[0], hueAngle(lab));
}

Vec3 GamutBoundary::clip(const Vec3& lab, double lightnessWeight) const
{
    if (contains(lab))
        return lab;
    const double hue = hueAngle(lab);
    const double c = chroma(lab);
    const double lw2 = lightnessWeight * lightnessWeight;
    double bestDistance = 1e300, bestL = lab[0], bestC = 0;
    auto consider = [&](double l) {
        const double cm = std::min(c, maxChroma(l, hue));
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
    const double coarseBest = bestL;
    for (int i = -20; i <= 20; ++i)
        consider(std::clamp(coarseBest + step * i / 20.0, low, high));
    if (bestC <= 1e-9)
        return {bestL, 0, 0};
    return labFromLch(bestL, bestC, hue);
}

}
