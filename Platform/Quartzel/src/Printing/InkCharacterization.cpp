/*
 * Fits an ink-mixing model to measured chart patches by trying a row of Yule-Nielsen factors and
 * keeping the one with the smallest mean colour difference. Paper, solids and solid overprints are
 * read from the chart once and shared by all candidates. Each candidate then gets its own coverage
 * curves, because the effective coverage of a tint depends on the factor and on the overprints in
 * use. The order therefore matters: overprints first, curves next, error last.
 */
#include "InkCharacterization.h"

#include "../Objects/Failure.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Quartzel {
namespace {

constexpr double Tolerance = 1e-6;

double difference(const cmsCIELab& a, const cmsCIELab& b)
{
    return cmsDeltaE(&a, &b);
}

// The ink a patch prints alone (-1 for paper, -2 for overprints).
int singleInk(const PrintedPatch& patch)
{
    int ink = -1;
    for (size_t i = 0; i < patch.coverages.size(); ++i) {
        if (patch.coverages[i] <= Tolerance)
            continue;
        if (ink != -1)
            return -2;
        ink = int(i);
    }
    return ink;
}

InkSet paperAndSolids(const std::vector<PrintedPatch>& patches, int inkCount)
{
    InkSet set;
    set.inks.resize(size_t(inkCount));
    bool havePaper = false;
    std::vector<bool> haveSolid(size_t(inkCount), false);
    for (const PrintedPatch& patch : patches) {
        const int ink = singleInk(patch);
        // The first paper patch and the first solid of each ink count; later duplicates are
        // ignored here, though they still weigh in the mean difference.
        if (ink == -1 && !havePaper) {
            set.paper = patch.lab, havePaper = true;
        } else if (ink >= 0 && patch.coverages[size_t(ink)] >= 1 - Tolerance && !haveSolid[size_t(ink)]) {
            set.inks[size_t(ink)] = patch.lab, haveSolid[size_t(ink)] = true;
        }
    }
    failUnless(havePaper && std::all_of(haveSolid.begin(), haveSolid.end(), [](bool b) { return b; }),
               KZR_TARGET_INVALID_DATA);
    return set;
}

// The effective coverage of one ink that prints closest to the measured tint
// (golden-section search).
double effectiveCoverageOf(const InkMixingModel& model, int ink, const cmsCIELab& measured)
{
    // The model must not yet have a coverage curve for this ink. Without one, nominal coverage
    // passes through unchanged, so the value found is the effective coverage itself. The other
    // inks stay at 0.
    std::vector<double> coverages(size_t(model.inkCount()), 0.0);
    auto error = [&](double a) {
        coverages[size_t(ink)] = a;
        return difference(model.absoluteLab(coverages.data()), measured);
    };
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double low = 0, high = 1;
    // Each round keeps about 0.618 of the interval, starting with probes at 0.382 and 0.618, so 60
    // rounds narrow it to roughly 3e-13. The search relies on the error having a single minimum
    // between 0 and 1.
    for (int i = 0; i < 60; ++i) {
        const double left = high - ratio * (high - low), right = low + ratio * (high - low);
        if (error(left) < error(right))
            high = right;
        else
            low = left;
    }
    return 0.5 * (low + high);
}

// The chart's solid overprints (every coverage 0 or 1, two inks or more) by
// ink set.
std::vector<std::pair<unsigned, cmsCIEXYZ>> solidOverprints(const std::vector<PrintedPatch>& patches)
{
    std::vector<std::pair<unsigned, cmsCIEXYZ>> overprints;
    for (const PrintedPatch& patch : patches) {
        unsigned set = 0;
        int inks = 0;
        bool solid = true;
        for (size_t i = 0; i < patch.coverages.size(); ++i) {
            const double c = patch.coverages[i];
            solid = solid && (c <= Tolerance || c >= 1 - Tolerance);
            // Bit i stands for ink i, the numbering setMeasuredOverprints() expects: coverages {1,
            // 0, 1, 0} give set 5.
            if (c >= 1 - Tolerance)
                set |= 1u << i, ++inks;
        }
        if (solid && inks >= 2) {
            cmsCIEXYZ xyz;
            cmsLab2XYZ(cmsD50_XYZ(), &xyz, &patch.lab);
            overprints.emplace_back(set, xyz);
        }
    }
    return overprints;
}

void fitCoverageCurves(InkMixingModel& model, const std::vector<PrintedPatch>& patches)
{
    for (int ink = 0; ink < model.inkCount(); ++ink) {
        // Ordered by nominal coverage, so the curve below is built from light to dark; repeated
        // patches of one tint gather under one key.
        std::map<double, std::vector<double>> tints;
        for (const PrintedPatch& patch : patches) {
            const double nominal = patch.coverages[size_t(ink)];
            if (singleInk(patch) == ink && nominal < 1 - Tolerance)
                tints[nominal].push_back(effectiveCoverageOf(model, ink, patch.lab));
        }
        std::vector<std::pair<double, double>> curve{{0.0, 0.0}};
        for (const auto& [nominal, fits] : tints) {
            double mean = 0;
            for (double fit : fits)
                mean += fit / double(fits.size());
            // Averages repeats and never lets the curve fall: fits of 0.62 and 0.66 at nominal 0.5
            // give 0.64, and a mean of 0.60 at the next tint is then raised to 0.64.
            curve.emplace_back(nominal, std::max(mean, curve.back().second));
        }
        curve.emplace_back(1.0, 1.0);
        // The fits lie within 0-1, but rounding in the mean could push a point just over 1, above
        // the fixed end point.
        for (auto& point : curve)
            point.second = std::min(point.second, 1.0);
        // Set only after all tints of this ink are fitted, because the fits need the model without
        // its curve.
        model.setCoverageCurve(ink, std::move(curve));
    }
}

}

double meanDifference(const InkMixingModel& model, const std::vector<PrintedPatch>& patches)
{
    double sum = 0;
    for (const PrintedPatch& patch : patches)
        sum += difference(model.absoluteLab(patch.coverages.data()), patch.lab);
    return patches.empty() ? 0 : sum / double(patches.size());
}

InkMixingModel characterizeInks(const std::vector<PrintedPatch>& patches, int inkCount)
{
    failUnless(inkCount >= 1, KZR_BAD_PARAMETER);
    // Later code indexes coverages by ink and hands the bare array to the model, so each patch
    // needs exactly one value per ink.
    for (const PrintedPatch& patch : patches)
        failUnless(patch.coverages.size() == size_t(inkCount), KZR_NUM_COORDS_MISMATCH);
    const InkSet inks = paperAndSolids(patches, inkCount);
    const auto overprints = solidOverprints(patches);
    InkMixingModel best(inks);
    double bestError = -1;
    // Steps of 0.5 are exact in binary, so the loop does reach 4.0, making seven candidates.
    for (double factor = 1.0; factor <= 4.0; factor += 0.5) {
        InkMixingModel candidate(inks, factor);
        // setMeasuredOverprints() rejects more than 8 inks; such charts keep the model's own
        // overprint estimates.
        if (!overprints.empty() && inkCount <= 8)
            candidate.setMeasuredOverprints(overprints);
        fitCoverageCurves(candidate, patches);
        const double error = meanDifference(candidate, patches);
        // The negative start value makes the first candidate win outright; on a tie the smaller
        // factor stays.
        if (bestError < 0 || error < bestError)
            best = candidate, bestError = error;
    }
    return best;
}

}
