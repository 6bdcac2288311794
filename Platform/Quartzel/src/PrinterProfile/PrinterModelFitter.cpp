#include "PrinterModelFitter.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

constexpr int densitySamples = 257;
constexpr double fitTolerance = 1e-7;
constexpr int maxIterationsPerLevel = 4000;
// Patches whose channels lie within this of each other are greys; an RGB
// fit that misses at least this many of them by more than this times its
// mean miss bends where its channels meet.
constexpr double greySpread = 0.02;
constexpr size_t minimumGreys = 4;
constexpr double greyMiss = 1.5;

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
    bool bend, const CancelCheck& cancelled) const
{
    std::vector<Vec3> nodes;
    std::optional<LatticeGeometry> previous;
    for (int points : resolutionLevels(finalPoints)) {
        const LatticeGeometry geometry(samples.dimensions, points);
        if (previous)
            nodes = resampleLattice(*previous, nodes, geometry);
        else
            nodes.assign(geometry.nodeCount(), Vec3{50, 0, 0});
        const LatticeFit fit(geometry, samples, m_settings.smoothing, m_settings.twistWeight, bend);
        if (!fit.solve(nodes, maxIterationsPerLevel, fitTolerance, cancelled))
            return std::nullopt;
        previous = geometry;
    }
    return nodes;
}

// Colour change along each channel, from paper (others at 0) and from two
// mid-tone backgrounds; each normalised so only its shape counts.
std::vector<std::vector<double>> PrinterModelFitter::densitiesFrom(const PrinterModel& preliminary) const
{
    const int n = preliminary.channels();
    const double backgrounds[] = {0.0, 0.25, 0.5};
    const double backgroundWeights[] = {2.0, 1.0, 1.0};
    std::vector<std::vector<double>> densities;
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
        densities.push_back(std::move(density));
    }
    return densities;
}

std::vector<ChannelShaping> PrinterModelFitter::shapingOf(const std::vector<std::vector<double>>& densities) const
{
    std::vector<ChannelShaping> shaping;
    for (const std::vector<double>& density : densities)
        shaping.push_back(ChannelShaping::fromDensity(density, m_settings.shapingMix));
    return shaping;
}

// Whether the model misses the chart's greys (channels within 2 % of each
// other, paper and black aside) by clearly more than it misses its patches.
bool PrinterModelFitter::missesTheGreys(const PrinterModel& model) const
{
    double all = 0, greys = 0;
    size_t greyCount = 0;
    for (size_t i = 0; i < m_samples.count(); ++i) {
        const double* point = m_samples.point(i);
        const double d = deltaE76(model.evaluate(point), m_samples.values[i]);
        all += d;
        const auto [lowest, highest] = std::minmax_element(point, point + m_samples.dimensions);
        if (*highest - *lowest <= greySpread && *lowest >= greySpread && *highest <= 1 - greySpread) {
            greys += d;
            ++greyCount;
        }
    }
    return greyCount >= minimumGreys && greys / double(greyCount) > greyMiss * all / double(m_samples.count());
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
    const auto preliminaryNodes = fitCoarseToFine(m_samples, m_settings.preliminaryPoints, false, cancelled);
    if (!preliminaryNodes)
        return std::nullopt;
    const PrinterModel preliminary(identity, LatticeGeometry(n, m_settings.preliminaryPoints), *preliminaryNodes);
    if (progress)
        progress(0.3);
    const std::vector<std::vector<double>> densities = densitiesFrom(preliminary);
    std::vector<ChannelShaping> shaping = shapingOf(densities);
    auto nodes = fitCoarseToFine(shapedSamples(shaping), m_settings.finalPoints, false, cancelled);
    if (!nodes)
        return std::nullopt;
    // An RGB printer whose greys the fit misses: its fit bends where its
    // channels meet, on a shaping they share, so that the lattice's planes
    // of equal coordinates are those of equal device values.
    if (n == 3 && missesTheGreys(PrinterModel(shaping, LatticeGeometry(n, m_settings.finalPoints), *nodes))) {
        std::vector<double> mean(densitySamples, 0.0);
        for (const std::vector<double>& density : densities)
            for (int j = 0; j < densitySamples; ++j)
                mean[size_t(j)] += density[size_t(j)] / n;
        shaping = shapingOf({size_t(n), mean});
        nodes = fitCoarseToFine(shapedSamples(shaping), m_settings.finalPoints, true, cancelled);
        if (!nodes)
            return std::nullopt;
    }
    if (progress)
        progress(1.0);
    return PrinterModel(std::move(shaping), LatticeGeometry(n, m_settings.finalPoints), *nodes);
}

}
