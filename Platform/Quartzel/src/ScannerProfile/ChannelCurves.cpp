#include "ChannelCurves.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::ScannerProfile {

namespace {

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

// Pool-adjacent-violators: the closest non-decreasing sequence in the least-squares sense.
std::vector<double> nonDecreasing(const std::vector<double>& values)
{
    std::vector<double> level;
    std::vector<int> count;
    for (double value : values) {
        level.push_back(value);
        count.push_back(1);
        while (level.size() > 1 && level[level.size() - 2] > level.back()) {
            const size_t k = level.size() - 2;
            level[k] = (level[k] * count[k] + level.back() * count.back()) / (count[k] + count.back());
            count[k] += count.back();
            level.pop_back();
            count.pop_back();
        }
    }
    std::vector<double> result;
    for (size_t k = 0; k < level.size(); ++k)
        result.insert(result.end(), size_t(count[k]), level[k]);
    return result;
}

// Curve points of one channel: sorted, equal positions merged, made monotone
// and increasing, anchored at 0 and extended to 1.
void channelPoints(std::vector<std::pair<double, double>> samples, std::vector<double>& x, std::vector<double>& y)
{
    std::sort(samples.begin(), samples.end());
    std::vector<double> positions, values;
    for (size_t i = 0; i < samples.size();) {
        size_t j = i;
        double sum = 0;
        for (; j < samples.size() && samples[j].first - samples[i].first < 1e-6; ++j)
            sum += samples[j].second;
        positions.push_back(samples[i].first);
        values.push_back(sum / double(j - i));
        i = j;
    }
    values = nonDecreasing(values);
    x.clear();
    y.clear();
    if (positions.empty() || positions.front() > 0) {
        x.push_back(0);
        y.push_back(0);
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        // A flat step would make the curve lose colours; keep it rising a little.
        const double floor = y.empty() ? 0 : y.back() + 1e-5 * (positions[i] - x.back());
        x.push_back(positions[i]);
        y.push_back(std::max(values[i], floor));
    }
    if (x.back() < 1) {
        const size_t n = x.size();
        const double slope = n >= 2 ? std::max((y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]), 1e-3) : 1.0;
        y.push_back(y.back() + slope * (1 - x.back()));
        x.push_back(1);
    }
}

}

ChannelCurves::ChannelCurves(const std::vector<std::pair<Vec3, double>>& neutrals)
{
    for (int c = 0; c < 3; ++c) {
        std::vector<std::pair<double, double>> samples;
        if (neutrals.size() >= 3) {
            for (const auto& neutral : neutrals)
                samples.emplace_back(std::clamp(neutral.first[size_t(c)] / 255.0, 0.0, 1.0), std::max(neutral.second, 0.0));
        } else {
            samples = {{0.0, 0.0}, {1.0, 1.0}};
        }
        channelPoints(samples, m_x[size_t(c)], m_y[size_t(c)]);
    }
    for (size_t c = 0; c < 3; ++c)
        m_curves.emplace_back(m_x[c], m_y[c]);
    m_scale = std::max({m_y[0].back(), m_y[1].back(), m_y[2].back(), 1e-6});
}

double ChannelCurves::linear(int channel, double scanned) const
{
    return m_curves[size_t(channel)](std::clamp(scanned, 0.0, 1.0));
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
    const double low = linear(channel, 0.1);
    const double high = linear(channel, 0.9);
    if (low <= 0 || high <= low)
        return 0;
    return std::log(high / low) / std::log(9.0);
}

}
