#include "OpticalBrightenerCorrection.h"

#include "ColorConversion.h"
#include "../Objects/Failure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quartzel {

namespace {

constexpr double DefaultShare = 1.0;
constexpr double LargestShare = 2.0;

// The brighteners emit between about 420 and 470 nm.
double blueGlow(const Color& color)
{
    if (!color.isSpectral())
        return -color.coordinates()[2]; // bluer: lower b*
    double sum = 0;
    const SpectralRange& range = color.spectralRange();
    const std::vector<double>& values = color.coordinates();
    for (size_t i = 0; i < values.size(); ++i) {
        const double wavelength = range.start + range.interval * double(i);
        if (wavelength >= 420 && wavelength <= 470)
            sum += values[i];
    }
    return sum;
}

std::array<double, 2> chromaOf(const Color& color, ColorConverter& converter)
{
    const ColorPtr lab = converter.convert(color);
    return {lab->coordinates()[1], lab->coordinates()[2]};
}

}

GrayPatchMeasurements sortGrayPair(Color& first, Color& second)
{
    if (blueGlow(second) > blueGlow(first))
        return {RefPtr<Color>::retained(&second), RefPtr<Color>::retained(&first)};
    return {RefPtr<Color>::retained(&first), RefPtr<Color>::retained(&second)};
}

double boothGlowShare(const std::vector<GrayPatchMeasurements>& grays, const std::vector<int>& standardIndices)
{
    const auto definition = makeRef<ColorSpaceDefinition>(DefinitionKind::Plain, kQuvColorSpace_Lab, IlluminantPtr(),
        kQuvObserver_CIE1931_2deg);
    ColorConverter converter(*definition);
    // A whole grey chart holds one column of rows per standard; the indices
    // then count the rows (letters) of their own column.
    const bool wholeChart
        = standardIndices.size() > 1 && grays.size() == grayChartShares.size() * standardIndices.size();
    const size_t rows = wholeChart ? grayChartShares.size() : grays.size();
    double weightedShares = 0;
    double weights = 0;
    for (size_t column = 0; column < standardIndices.size(); ++column) {
        const int index = standardIndices[column];
        if (index < 0 || size_t(index) >= rows)
            continue;
        const size_t patch = wholeChart ? column * rows + size_t(index) : size_t(index);
        const std::array<double, 2> ab0 = chromaOf(*grays[patch].m0, converter);
        const std::array<double, 2> ab2 = chromaOf(*grays[patch].m2, converter);
        const double da = ab0[0] - ab2[0];
        const double db = ab0[1] - ab2[1];
        const double glow = da * da + db * db;
        if (glow < 1e-6)
            continue; // no glow: this grey says nothing about the booth
        // A row of the grey chart was made to match its standard at its own
        // share, whatever the standard's own tint; any other grey is taken
        // as neutral in the booth.
        const double share = wholeChart ? grayChartShares[size_t(index)] : -(ab2[0] * da + ab2[1] * db) / glow;
        // The more a grey glows, the more a share step changes it and the
        // better the match pins the share: weigh by the glow squared (for
        // neutral greys the least squares over all of them).
        weightedShares += glow * share;
        weights += glow;
    }
    return weights > 0 ? std::clamp(weightedShares / weights, 0.0, LargestShare) : DefaultShare;
}

// One grey per row A to R of the chart: booth glow shares 0 to 1.7.
const std::vector<double> grayChartShares
    = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7};

namespace {

constexpr size_t NearestPatches = 8;
// Softens the inverse squared distances (Delta E squared), so the blend moves
// smoothly with its aim.
constexpr double Softening = 4.0;

std::array<double, 3> labOf(const Color& color, ColorConverter& converter)
{
    const ColorPtr lab = converter.convert(color);
    return {lab->coordinates()[0], lab->coordinates()[1], lab->coordinates()[2]};
}

std::vector<double> weightedMean(const std::vector<Color*>& colors, const std::vector<std::pair<double, size_t>>& nearest)
{
    std::vector<double> sum(colors[nearest.front().second]->coordinates().size(), 0.0);
    double weights = 0;
    for (const auto& [distance, index] : nearest) {
        const double weight = 1.0 / (distance + Softening);
        const std::vector<double>& values = colors[index]->coordinates();
        for (size_t i = 0; i < sum.size() && i < values.size(); ++i)
            sum[i] += weight * values[i];
        weights += weight;
    }
    for (double& value : sum)
        value /= weights;
    return sum;
}

ColorPtr blended(const Color& model, std::vector<double> values)
{
    ColorPtr color = model.copy();
    color->setCoordinates(values.data());
    return color;
}

}

std::vector<GrayChartPatch> grayChartPatches(const std::vector<Color*>& targets, const std::vector<Color*>& m0,
    const std::vector<Color*>& m2, const std::vector<Color*>& standards)
{
    const auto definition = makeRef<ColorSpaceDefinition>(DefinitionKind::Plain, kQuvColorSpace_Lab, IlluminantPtr(),
        kQuvObserver_CIE1931_2deg);
    ColorConverter converter(*definition);
    for (size_t i = 0; i < targets.size(); ++i) {
        failUnless(targets[i]->colorSpace() == targets.front()->colorSpace(), KZR_COLORSPACE_MISMATCH);
        failUnless(m0[i]->isSpectral() && m2[i]->isSpectral(), KZR_COLORSPACE_MISMATCH);
    }
    // The booth colours of the chart for each share.
    std::vector<std::vector<std::array<double, 3>>> booth(grayChartShares.size());
    for (size_t s = 0; s < grayChartShares.size(); ++s) {
        for (size_t i = 0; i < targets.size(); ++i)
            booth[s].push_back(labOf(*correctedMeasurement(*m0[i], *m2[i], grayChartShares[s]), converter));
    }
    std::vector<GrayChartPatch> chart;
    for (const Color* standard : standards) {
        const std::array<double, 3> goal = labOf(*standard, converter);
        for (size_t s = 0; s < grayChartShares.size(); ++s) {
            // The blend of the nearest patches misses the goal by what their
            // spread leaves; aiming past it by that error a few times closes in.
            std::array<double, 3> aim = goal;
            GrayChartPatch patch;
            for (int round = 0; round < 6; ++round) {
                std::vector<std::pair<double, size_t>> distances;
                for (size_t i = 0; i < targets.size(); ++i) {
                    double squared = 0;
                    for (int k = 0; k < 3; ++k)
                        squared += std::pow(booth[s][i][size_t(k)] - aim[size_t(k)], 2);
                    distances.emplace_back(squared, i);
                }
                const size_t kept = std::min(NearestPatches, distances.size());
                std::partial_sort(distances.begin(), distances.begin() + std::ptrdiff_t(kept), distances.end());
                distances.resize(kept);
                const size_t first = distances.front().second;
                patch = {blended(*targets[first], weightedMean(targets, distances)),
                    blended(*m0[first], weightedMean(m0, distances)), blended(*m2[first], weightedMean(m2, distances))};
                const std::array<double, 3> seen
                    = labOf(*correctedMeasurement(*patch.m0, *patch.m2, grayChartShares[s]), converter);
                for (int k = 0; k < 3; ++k)
                    aim[size_t(k)] += goal[size_t(k)] - seen[size_t(k)];
            }
            chart.push_back(patch);
        }
    }
    return chart;
}

ColorPtr correctedMeasurement(const Color& m0, const Color& m2, double share)
{
    failUnless(m0.colorSpace() == m2.colorSpace(), KZR_COLORSPACE_MISMATCH);
    failUnless(m0.coordinates().size() == m2.coordinates().size(), KZR_NUM_COORDS_MISMATCH);
    std::vector<double> values = m2.coordinates();
    for (size_t i = 0; i < values.size(); ++i)
        values[i] += share * (m0.coordinates()[i] - values[i]);
    ColorPtr corrected = m2.copy();
    corrected->setCoordinates(values.data());
    return corrected;
}

}
