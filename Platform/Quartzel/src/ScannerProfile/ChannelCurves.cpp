/*
 * Fits a tone curve per channel to the neutral patches and converts between scanned values, linear
 * light and lattice coordinates. The constructor drops clipped samples, then searches over the
 * exponent, solving gain and offset by least squares at each trial, and falls back to a straight
 * line when no fit holds. The three curves share one scale, taken from their values at full scan,
 * which encode divides by and decode multiplies by. A changed curve therefore needs updateScale
 * before coordinates are used again.
 */
#include "ChannelCurves.h"

#include "ColorMath.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::ScannerProfile {

namespace {

// The two branches of L* meet at this luminance: labKappa * labEpsilon is 216 / 27 = 8, the
// lightness at which luminanceOf switches over.
constexpr double labEpsilon = 216.0 / 24389.0;
constexpr double labKappa = 24389.0 / 27.0;

double lightnessOf(double y)
{
    return y > labEpsilon ? 116.0 * std::cbrt(y) - 16.0 : labKappa * y;
}

double luminanceOf(double lightness)
{
    const double f = (lightness + 16.0) / 116.0;
    return lightness > 8.0 ? f * f * f : lightness / labKappa;
}

struct Sample {
    double scanned;
    double luminance;
    double weight; // squared change of L* per unit of luminance, so that errors count as lightness
};

struct Candidate {
    ChannelCurves::Shape shape;
    double error = HUGE_VAL;
};

// Gain and offset for one exponent by weighted least squares; without an
// offset when withOffset is false. A falling or degenerate fit gives no candidate.
Candidate fitForExponent(const std::vector<Sample>& samples, double exponent, bool withOffset)
{
    double sw = 0, sp = 0, spp = 0, sy = 0, spy = 0;
    for (const Sample& s : samples) {
        const double p = std::pow(s.scanned, exponent);
        sw += s.weight;
        sp += s.weight * p;
        spp += s.weight * p * p;
        sy += s.weight * s.luminance;
        spy += s.weight * p * s.luminance;
    }
    Candidate candidate;
    candidate.shape.exponent = exponent;
    if (withOffset) {
        const double det = sw * spp - sp * sp;
        // By the Cauchy-Schwarz inequality det falls to zero when the powers coincide; measuring
        // it against sw * spp makes the limit independent of the weights' scale.
        if (det <= 1e-12 * sw * spp)
            return {};
        candidate.shape.gain = (sw * spy - sp * sy) / det;
        candidate.shape.offset = (spp * sy - sp * spy) / det;
    } else {
        if (spp <= 0)
            return {};
        candidate.shape.gain = spy / spp;
    }
    // Written as a negation so that a NaN gain is refused as well; the empty candidate keeps its
    // error of HUGE_VAL and loses to a real fit.
    if (!(candidate.shape.gain > 0))
        return {};
    candidate.error = 0;
    for (const Sample& s : samples) {
        const double fitted = candidate.shape(s.scanned);
        if (fitted <= 0) // every sample stays above the scan's black
            return {};
        candidate.error += s.weight * (fitted - s.luminance) * (fitted - s.luminance);
    }
    return candidate;
}

// The exponent by golden-section search on its logarithm (the error is
// smooth and, for tone curves, has one minimum in the range).
Candidate fitShape(const std::vector<Sample>& samples, bool withOffset)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = std::log(ChannelCurves::lowestExponent), b = std::log(ChannelCurves::highestExponent);
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    Candidate fc = fitForExponent(samples, std::exp(c), withOffset);
    Candidate fd = fitForExponent(samples, std::exp(d), withOffset);
    Candidate best = fc.error < fd.error ? fc : fd;
    for (int iteration = 0; iteration < 40 && b - a > 1e-5; ++iteration) {
        if (fc.error < fd.error) {
            // The golden ratio lets one inner point serve again, so a step costs one new fit. The
            // old c must move to d before c is recomputed. From a width of ln 20, about 3.0, the
            // bracket falls below 1e-5 after 27 steps.
            b = d, d = c, fd = fc;
            c = b - ratio * (b - a);
            fc = fitForExponent(samples, std::exp(c), withOffset);
        } else {
            a = c, c = d, fc = fd;
            d = a + ratio * (b - a);
            fd = fitForExponent(samples, std::exp(d), withOffset);
        }
        for (const Candidate* candidate : {&fc, &fd})
            if (candidate->error < best.error)
                best = *candidate;
    }
    return best;
}

}

ChannelCurves::ChannelCurves(const std::vector<std::pair<Vec3, double>>& neutrals)
{
    for (size_t c = 0; c < 3; ++c) {
        std::vector<Sample> samples;
        for (const auto& neutral : neutrals) {
            const double scanned = neutral.first[c] / 255.0;
            const double y = std::max(neutral.second, 0.0);
            if (neutral.first[c] <= clippedLowLevel || neutral.first[c] >= clippedHighLevel)
                continue;
            const double slope = 116.0 * PrinterProfile::labFSlope(y);
            samples.push_back({scanned, y, slope * slope});
        }
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.scanned < b.scanned; });
        // Without samples, low and high are end iterators, so the count has to be tested before
        // they are dereferenced. The spread of 0.05 is about 13 of 255 levels.
        if (samples.size() < 3 || high->scanned - low->scanned < 0.05) {
            m_shape[c] = Shape();
            m_range[c] = {0.0, 1.0};
            continue;
        }
        // A black below level zero would be a clipped scan; a fit that wants
        // one is better served without an offset.
        Candidate best = fitShape(samples, true);
        if (!(best.error < HUGE_VAL) || best.shape.offset > 0)
            best = fitShape(samples, false);
        m_shape[c] = best.error < HUGE_VAL ? best.shape : Shape();
        m_range[c] = {low->scanned, high->scanned};
    }
    updateScale();
}

void ChannelCurves::setShape(int channel, const Shape& shape)
{
    m_shape[size_t(channel)] = shape;
    updateScale();
}

void ChannelCurves::updateScale()
{
    // The channel highest at full scan reaches coordinate 1 and the others end at or below it; the
    // floor keeps encode from dividing by zero.
    m_scale = std::max({linear(0, 1.0), linear(1, 1.0), linear(2, 1.0), 1e-6});
}

double ChannelCurves::Shape::operator()(double scanned) const
{
    // Dividing by 1 + shift keeps full scan at gain + offset whatever the shift: with a shift of
    // 0.05, a scan of 0 gives a base of 0.05 / 1.05 = 0.048 and a scan of 1 gives 1. The maximum
    // keeps a negative base away from pow.
    const double base = std::max(std::clamp(scanned, 0.0, 1.0) + shift, 0.0) / (1 + shift);
    return gain * std::pow(base, exponent) + offset;
}

double ChannelCurves::linear(int channel, double scanned) const
{
    return m_shape[size_t(channel)](scanned);
}

double ChannelCurves::encode(int channel, double scanned) const
{
    return std::clamp(lightnessOf(linear(channel, scanned) / m_scale) / 100.0, 0.0, 1.0);
}

double ChannelCurves::decode(double coordinate) const
{
    return m_scale * luminanceOf(coordinate * 100.0);
}

double ChannelCurves::gamma(int channel) const
{
    const auto& [from, to] = m_range[size_t(channel)];
    const double lowPoint = from + 0.1 * (to - from), highPoint = from + 0.9 * (to - from);
    const double low = linear(channel, lowPoint);
    const double high = linear(channel, highPoint);
    // Both logarithms need a positive, rising pair of values; 0 tells the caller that no slope
    // could be measured.
    if (low <= 0 || high <= low)
        return 0;
    return std::log(high / low) / std::log(highPoint / lowPoint);
}

}
