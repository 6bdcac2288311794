#include "PrinterModelFitter.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

constexpr int densitySamples = 257;
constexpr double fitTolerance = 1e-7;
constexpr int maxIterationsPerLevel = 4000;

// Lattice sizes from 3 points up, doubling the intervals, ending at the final size.
std::vector<int> resolutionLevels(int finalPoints)
{
    std::vector<int> levels;
    for (int points = 3; points < finalPoints; points = 2 * points - 1)
        levels.push_back(points);
    levels.push_back(finalPoints);
    return levels;
}

}

PrinterModelFitter::PrinterModelFitter(const FitSamples& deviceSamples, const ModelFitSettings& settings)
    : m_samples(deviceSamples)
    , m_settings(settings)
{
}

std::optional<std::vector<Vec3>> PrinterModelFitter::fitCoarseToFine(const FitSamples& samples, int finalPoints,
    const CancelCheck& cancelled) const
{
    std::vector<Vec3> nodes;
    std::optional<LatticeGeometry> previous;
    for (int points : resolutionLevels(finalPoints)) {
        const LatticeGeometry geometry(samples.dimensions, points);
        if (previous)
            nodes = resampleLattice(*previous, nodes, geometry);
        else
            nodes.assign(geometry.nodeCount(), Vec3{50, 0, 0});
        const LatticeFit fit(geometry, samples, m_settings.smoothing, m_settings.twistWeight);
        if (!fit.solve(nodes, maxIterationsPerLevel, fitTolerance, cancelled))
            return std::nullopt;
        previous = geometry;
    }
    return nodes;
}

std::vector<ChannelShaping> PrinterModelFitter::shapingFrom(const PrinterModel& preliminary) const
{
    const int n = preliminary.channels();
    // Colour change along each channel, from paper (others at 0) and from two
    // mid-tone backgrounds; each normalised so only its shape counts.
    const double backgrounds[] = {0.0, 0.25, 0.5};
    const double backgroundWeights[] = {2.0, 1.0, 1.0};
    std::vector<ChannelShaping> shaping;
    for (int channel = 0; channel < n; ++channel) {
        std::vector<double> density(densitySamples, 0.0);
        for (int b = 0; b < 3; ++b) {
            std::vector<double> speed(densitySamples);
            double device[maxLatticeDimensions];
            const double step = 1.0 / (densitySamples - 1);
            for (int j = 0; j < densitySamples; ++j) {
                std::fill(device, device + n, backgrounds[b]);
                device[channel] = std::max(0.0, j * step - 0.5 * step);
                const Vec3 low = preliminary.evaluate(device);
                device[channel] = std::min(1.0, j * step + 0.5 * step);
                const Vec3 high = preliminary.evaluate(device);
                speed[size_t(j)] = deltaE76(low, high);
            }
            double mean = 0;
            for (double s : speed)
                mean += s / densitySamples;
            if (mean <= 0)
                continue;
            for (int j = 0; j < densitySamples; ++j)
                density[size_t(j)] += backgroundWeights[b] * speed[size_t(j)] / mean;
        }
        shaping.push_back(ChannelShaping::fromDensity(density, m_settings.shapingMix));
    }
    return shaping;
}

FitSamples PrinterModelFitter::shapedSamples(const std::vector<ChannelShaping>& shaping) const
{
    FitSamples shaped = m_samples;
    for (size_t i = 0; i < shaped.count(); ++i) {
        double* point = shaped.points.data() + i * size_t(shaped.dimensions);
        for (int c = 0; c < shaped.dimensions; ++c)
            point[c] = shaping[size_t(c)].apply(point[c]);
    }
    return shaped;
}

std::optional<PrinterModel> PrinterModelFitter::fit(const CancelCheck& cancelled, const ProgressReport& progress) const
{
    const int n = m_samples.dimensions;
    const std::vector<ChannelShaping> identity(static_cast<size_t>(n));
    const auto preliminaryNodes = fitCoarseToFine(m_samples, m_settings.preliminaryPoints, cancelled);
    if (!preliminaryNodes)
        return std::nullopt;
    const PrinterModel preliminary(identity, LatticeGeometry(n, m_settings.preliminaryPoints), *preliminaryNodes);
    if (progress)
        progress(0.3);
    std::vector<ChannelShaping> shaping = shapingFrom(preliminary);
    const auto nodes = fitCoarseToFine(shapedSamples(shaping), m_settings.finalPoints, cancelled);
    if (!nodes)
        return std::nullopt;
    if (progress)
        progress(1.0);
    return PrinterModel(std::move(shaping), LatticeGeometry(n, m_settings.finalPoints), *nodes);
}

}
