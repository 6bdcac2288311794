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

constexpr size_t NearestPatches = 12;
// Softens the inverse squared distances (Delta E squared), so the blend moves
// smoothly with its aim.
constexpr double Softening = 4.0;

std::array<double, 3> labOf(const Color& color, ColorConverter& converter)
{
    const ColorPtr lab = converter.convert(color);
    return {lab->coordinates()[0], lab->coordinates()[1], lab->coordinates()[2]};
}

// What each of the nearest patches contributes to the value at the aim of a
// plane through them (weighted least squares over their booth colours, the
// slopes held a little towards flat). Device values and spectra vary
// together across the chart, so a plane keeps the two consistent where a
// plain blend, pulled towards the middle of the patches, does not. The
// weighted mean when the patches span no plane.
std::vector<double> greyPlaneShares(const std::vector<std::array<double, 3>>& booth,
    const std::vector<std::pair<double, size_t>>& nearest, const std::array<double, 3>& aim)
{
    std::array<std::array<double, 5>, 4> system{}; // normal equations, solved for the intercept
    std::vector<double> weights;
    double total = 0;
    for (const auto& [distance, index] : nearest) {
        const double weight = 1.0 / (distance + Softening);
        const std::array<double, 4> x
            = {1, booth[index][0] - aim[0], booth[index][1] - aim[1], booth[index][2] - aim[2]};
        for (size_t r = 0; r < 4; ++r)
            for (size_t c = 0; c < 4; ++c)
                system[r][c] += weight * x[r] * x[c];
        weights.push_back(weight);
        total += weight;
    }
    for (size_t r = 1; r < 4; ++r)
        system[r][r] += total; // one Delta E squared of slope damping
    system[0][4] = 1;
    for (size_t col = 0; col < 4; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < 4; ++r)
            if (std::fabs(system[r][col]) > std::fabs(system[pivot][col]))
                pivot = r;
        if (std::fabs(system[pivot][col]) < 1e-12 * total) {
            for (double& weight : weights)
                weight /= total;
            return weights;
        }
        std::swap(system[col], system[pivot]);
        for (size_t r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double factor = system[r][col] / system[col][col];
            for (size_t c = col; c < 5; ++c)
                system[r][c] -= factor * system[col][c];
        }
    }
    std::array<double, 4> u{};
    for (size_t r = 0; r < 4; ++r)
        u[r] = system[r][4] / system[r][r];
    std::vector<double> shares;
    for (size_t n = 0; n < nearest.size(); ++n) {
        const size_t index = nearest[n].second;
        const std::array<double, 3> d
            = {booth[index][0] - aim[0], booth[index][1] - aim[1], booth[index][2] - aim[2]};
        shares.push_back(weights[n] * (u[0] + u[1] * d[0] + u[2] * d[1] + u[3] * d[2]));
    }
    return shares;
}

// The patches' values combined by their shares, kept within the patches'
// own range (no reach beyond them).
std::vector<double> greyPlaneValues(const std::vector<Color*>& colors,
    const std::vector<std::pair<double, size_t>>& nearest, const std::vector<double>& shares)
{
    const size_t size = colors[nearest.front().second]->coordinates().size();
    std::vector<double> sum(size, 0.0);
    std::vector<double> low(size, HUGE_VAL);
    std::vector<double> high(size, -HUGE_VAL);
    for (size_t n = 0; n < nearest.size(); ++n) {
        const std::vector<double>& values = colors[nearest[n].second]->coordinates();
        for (size_t i = 0; i < size && i < values.size(); ++i) {
            sum[i] += shares[n] * values[i];
            low[i] = std::min(low[i], values[i]);
            high[i] = std::max(high[i], values[i]);
        }
    }
    for (size_t i = 0; i < size; ++i)
        sum[i] = std::clamp(sum[i], low[i], high[i]);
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
                const std::vector<double> shares = greyPlaneShares(booth[s], distances, aim);
                patch = {blended(*targets[first], greyPlaneValues(targets, distances, shares)),
                    blended(*m0[first], greyPlaneValues(m0, distances, shares)),
                    blended(*m2[first], greyPlaneValues(m2, distances, shares))};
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
