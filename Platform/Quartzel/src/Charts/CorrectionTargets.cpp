/*
 * Builds a second chart from the measurements of a first one. The measurements are fitted to an
 * ink mixing model, which then serves three purposes: separating the correction colours,
 * predicting the colour of filler candidates and showing where its own predictions miss.
 * Calculations run on ink coverages from 0 to 1, for RGB too, and are turned into rounded device
 * values when a patch is added. Corrections go in first and keep their order, because the filler
 * is chosen by its distance from what the chart already holds.
 */
#include "CorrectionTargets.h"

#include "../Objects/Failure.h"
#include "InkCharacterization.h"
#include "Separator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Quartzel::Charts {

namespace CorrectionTargetsDetail {

double labDistance(const cmsCIELab& a, const cmsCIELab& b)
{
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

cmsCIELab cmsLabOf(const InkLab& lab)
{
    return {lab[0], lab[1], lab[2]};
}

// Ink coverages (0-1) of device values: RGB as the absence of its light.
std::vector<double> coveragesOf(const DeviceValues& device, bool rgb)
{
    std::vector<double> result;
    for (double value : device)
        result.push_back(rgb ? 1.0 - value / 255.0 : value / 100.0);
    return result;
}

// Rounds to whole device steps, so the way back through coveragesOf is not exact: an RGB coverage
// of 0.25 becomes 191 and returns as about 0.251. Coverages outside 0 to 1 are clamped first.
DeviceValues deviceFromCoverages(const std::vector<double>& coverage, bool rgb)
{
    DeviceValues device;
    for (double value : coverage) {
        const double clamped = std::clamp(value, 0.0, 1.0);
        device.push_back(rgb ? std::round(255.0 * (1.0 - clamped)) : std::round(100.0 * clamped));
    }
    return device;
}

InkMixingModel fittedModel(const std::vector<MeasuredPatch>& measured, bool rgb)
{
    std::vector<PrintedPatch> patches;
    for (const MeasuredPatch& patch : measured)
        patches.push_back({coveragesOf(patch.device, rgb), cmsLabOf(patch.lab)});
    try {
        return characterizeInks(patches, rgb ? 3 : 4);
    } catch (const Failure&) {
        // Without paper and solids the standard offset inks stand in.
        InkSet inks = isoPaperType1Inks();
        // Cuts the set to the number of coverages a patch has, so that the model and the coverage
        // vectors agree in length.
        inks.inks.resize(rgb ? 3 : 4);
        return InkMixingModel(inks);
    }
}

// The closest RGB coverages for a colour: a coarse grid, then halving steps.
std::vector<double> separateRgb(const InkMixingModel& model, const cmsCIELab& target)
{
    // Tries 729 grid points an eighth apart, then six rounds with steps from 1/16 down to 1/512.
    // The refinement stays near the best grid point, so the result is a close match rather than a
    // proven optimum. On equal errors the earlier candidate stays.
    std::vector<double> best(3, 0.0);
    double bestError = std::numeric_limits<double>::max();
    auto consider = [&](const std::vector<double>& candidate) {
        const double error = labDistance(model.relativeLab(candidate.data()), target);
        if (error < bestError) {
            bestError = error;
            best = candidate;
        }
    };
    for (int c = 0; c <= 8; ++c)
        for (int m = 0; m <= 8; ++m)
            for (int y = 0; y <= 8; ++y)
                consider({c / 8.0, m / 8.0, y / 8.0});
    for (double step = 1.0 / 16; step > 1e-3; step /= 2) {
        // The copy keeps all six trials of a round around one centre, although consider may
        // replace best meanwhile. A round thus moves at most one axis by one step.
        const std::vector<double> centre = best;
        for (int axis = 0; axis < 3; ++axis)
            for (double sign : {-1.0, 1.0}) {
                std::vector<double> candidate = centre;
                candidate[size_t(axis)] = std::clamp(candidate[size_t(axis)] + sign * step, 0.0, 1.0);
                consider(candidate);
            }
    }
    return best;
}

SeparationSettings separationOf(const BlackSettings& bg)
{
    SeparationSettings settings;
    settings.blackWidth = std::clamp(bg.blackWidth, 0.0, 100.0);
    settings.blackType = bg.intelligentBlack ? BlackType::Iterative : BlackType::UcrGcr;
    // A curve needs two or more points and lists of equal length, and it takes precedence over a
    // strength preset. With neither, the curve that SeparationSettings starts with stays.
    if (bg.black.size() >= 2 && bg.black.size() == bg.lightness.size()) {
        std::vector<double> position;
        // Turns lightness into a position that grows with darkness: L* 100 gives 0 and L* 20 gives
        // 80.
        for (double lightness : bg.lightness)
            position.push_back(100.0 - lightness);
        settings.curve = BlackCurve::fromPoints(bg.black.data(), position.data(), int(bg.black.size()));
    } else if (bg.strength >= 0) {
        settings.curve = BlackCurve::preset(bg.strength, 30, bg.useMaximumBlack ? 100 : 95);
    }
    return settings;
}

// Candidates for the rest of the chart: the neutral axis, the edges of the
// device cube and a coarse grid within 300 % ink.
std::vector<std::vector<double>> candidates(bool rgb)
{
    // Yields 161 points for RGB (9 + 27 + 125) and 656 for CMYK (18 + 48 + 590). Some occur more
    // than once, which is harmless because optimizedChart drops repeated device values.
    std::vector<std::vector<double>> result;
    const int inks = rgb ? 3 : 4;
    for (int step = 1; step <= 9; ++step) {
        const double level = step / 10.0;
        result.push_back(std::vector<double>(size_t(inks), 0.0));
        // The first ink runs at the full level and the next two at 0.8 of it, so level 0.5 gives
        // 0.5, 0.4, 0.4.
        for (int i = 0; i < 3; ++i)
            result.back()[size_t(i)] = i == 0 ? level : level * 0.8;
        if (!rgb) {
            std::vector<double> black(4, 0.0);
            black[3] = level;
            result.push_back(black);
        }
    }
    for (int a = 0; a < inks; ++a)
        for (int b = 0; b < inks; ++b)
            for (double level : {0.25, 0.5, 0.75}) {
                // With b equal to a, this is the solid ink alone, the same for the three levels.
                std::vector<double> edge(size_t(inks), 0.0);
                edge[size_t(a)] = 1.0;
                if (b != a)
                    edge[size_t(b)] = level;
                result.push_back(edge);
            }
    const int levels = 5;
    std::vector<int> index(size_t(inks), 0);
    for (;;) {
        std::vector<double> point;
        double total = 0;
        for (int value : index) {
            point.push_back(value / double(levels - 1));
            total += point.back();
        }
        // The small allowance keeps sums of exactly 3 despite rounding. RGB never exceeds 3, while
        // CMYK loses 35 of its 625 grid points.
        if (total <= 3.0 + 1e-9)
            result.push_back(point);
        // Counts like an odometer with the first ink fastest: an axis that reaches 5 returns to 0
        // and carries into the next. A carry past the last axis means the grid is done.
        size_t axis = 0;
        while (axis < index.size() && ++index[axis] == levels)
            index[axis++] = 0;
        if (axis == index.size())
            break;
    }
    return result;
}

// How badly the model fits near a device point: the residual of the nearest
// measured patch (in device space).
double localResidual(const std::vector<double>& point, const std::vector<std::vector<double>>& measuredCoverages,
                     const std::vector<double>& residuals)
{
    // Compares squared distances, which order the patches as the roots would. The point and the
    // patches must have equally many coverages, and residuals must run parallel to the patches.
    double nearest = std::numeric_limits<double>::max();
    double residual = 0;
    for (size_t i = 0; i < measuredCoverages.size(); ++i) {
        double d = 0;
        for (size_t c = 0; c < point.size(); ++c)
            d += (point[c] - measuredCoverages[i][c]) * (point[c] - measuredCoverages[i][c]);
        if (d < nearest) {
            nearest = d;
            residual = residuals[i];
        }
    }
    return residual;
}

}

using namespace CorrectionTargetsDetail;

std::vector<InkLab> correctionValuesLab()
{
    struct Hue {
        double lightness;
        double angle;
    };
    const Hue hues[6] = {{48, 35}, {86, 95}, {55, 150}, {62, 220}, {35, 285}, {50, 340}};
    std::vector<InkLab> values;
    for (double chroma : {60.0, 30.0}) {
        for (const Hue& hue : hues) {
            // Converts hue angle and chroma to a* and b*: chroma 60 at 35 degrees gives about 49.1
            // and 34.4. With two chroma levels and the greys the list has 18 entries.
            const double radians = hue.angle * M_PI / 180.0;
            values.push_back({hue.lightness, chroma * std::cos(radians), chroma * std::sin(radians)});
        }
    }
    for (double lightness : {20.0, 35.0, 50.0, 65.0, 80.0, 92.0})
        values.push_back({lightness, 0.0, 0.0});
    return values;
}

std::vector<DeviceValues> optimizedChart(int chartType, const std::vector<InkLab>& corrections,
                                         const std::vector<MeasuredPatch>& measured,
                                         const std::optional<BlackSettings>& black)
{
    // The type is checked before its patch count is looked up, and the channel count of each
    // measurement before the fit, since later loops index coverages by it.
    failUnless(chartType == ChartCmyk50 || chartType == ChartRgb50, KZR_INVALID_TARGET_TYPE);
    const bool rgb = chartType == ChartRgb50;
    const size_t count = size_t(fixedChartCount(chartType));
    failUnless(corrections.size() <= count && measured.size() >= 8, KZR_BAD_PARAMETER);
    for (const MeasuredPatch& patch : measured)
        failUnless(patch.device.size() == (rgb ? 3u : 4u), KZR_COLORSPACE_MISMATCH);

    const InkMixingModel model = fittedModel(measured, rgb);
    std::vector<DeviceValues> chart;
    std::set<DeviceValues> seen;
    std::vector<cmsCIELab> chosenLabs;
    // Repeats are judged after rounding, so two corrections that land on the same device values
    // take one place and the filler gets the other. The predicted colour is that of the rounded
    // values, which are the ones the chart will hold.
    auto add = [&](const std::vector<double>& coverage) {
        const DeviceValues device = deviceFromCoverages(coverage, rgb);
        if (chart.size() >= count || !seen.insert(device).second)
            return;
        chart.push_back(device);
        const std::vector<double> rounded = coveragesOf(device, rgb);
        chosenLabs.push_back(model.relativeLab(rounded.data()));
    };
    if (rgb) {
        for (const InkLab& lab : corrections)
            add(separateRgb(model, cmsLabOf(lab)));
    } else {
        const InkModelDevice device(model);
        const Separator separator(device, black ? separationOf(*black) : SeparationSettings());
        for (const InkLab& lab : corrections) {
            const Cmyk cmyk = separator.separate(cmsLabOf(lab));
            add({cmyk[0], cmyk[1], cmyk[2], cmyk[3]});
        }
    }

    std::vector<std::vector<double>> measuredCoverages;
    std::vector<double> residuals;
    for (const MeasuredPatch& patch : measured) {
        measuredCoverages.push_back(coveragesOf(patch.device, rgb));
        residuals.push_back(labDistance(model.relativeLab(measuredCoverages.back().data()), cmsLabOf(patch.lab)));
    }
    struct Candidate {
        std::vector<double> coverage;
        cmsCIELab lab;
        double weight;
    };
    std::vector<Candidate> pool;
    // The added 1 keeps candidates in play where the model fits perfectly. A distance of 10 with a
    // residual of 1 scores 20 and beats a distance of 15 with no residual.
    for (std::vector<double>& point : candidates(rgb))
        pool.push_back({point, model.relativeLab(point.data()), 1.0 + localResidual(point, measuredCoverages, residuals)});
    // Farthest point first, weighted by the local residual; ties keep the pool order.
    while (chart.size() < count && !pool.empty()) {
        size_t best = 0;
        double bestScore = -1;
        for (size_t i = 0; i < pool.size(); ++i) {
            // Without any correction colours, a common finite distance lets the weights decide the
            // first pick; the largest double times a weight above 1 would overflow and make
            // candidates tie.
            double nearest = chosenLabs.empty() ? 1000.0 : std::numeric_limits<double>::max();
            for (const cmsCIELab& lab : chosenLabs)
                nearest = std::min(nearest, labDistance(lab, pool[i].lab));
            const double score = nearest * pool[i].weight;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        add(pool[best].coverage);
        // The candidate goes even if add refused it as a repeat, so each pass shrinks the pool and
        // the loop ends. Erasing in place preserves the order that settles ties.
        pool.erase(pool.begin() + long(best));
    }
    // The pool can run dry before the chart is full; a short chart is reported as a failure rather
    // than returned.
    failUnless(chart.size() == count, KZR_FAILURE);
    return chart;
}

}
