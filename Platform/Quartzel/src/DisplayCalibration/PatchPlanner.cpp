/*
 * Chooses the drive triples, on a 0 to 255 scale, that a calibration shows and reads. The first
 * list is fixed. The second is built from the model fitted to the first readings: the errors the
 * model leaves on the single-channel ramps are interpolated at each check candidate, added to the
 * predicted XYZ and scored as a CIEDE2000 difference, and the candidates with the largest scores
 * are appended. Both lists keep a fixed order of groups, on which callers that index into them
 * depend.
 */
#include "PatchPlanner.h"

#include "CalibrationMath.h"
#include "Colorimetry/ColorDifference.h"
#include "PatchStore.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayCalibration {

namespace PatchPlan {

constexpr int CheckCount = 6;

// Candidates for the checks: twelve hues at half saturation and 80 % value.
std::vector<Triple> checkCandidates()
{
    // This is an HSV to RGB conversion with V = 204 and S = 0.5. Hue 30 gives f = 0.5, p = 102 and
    // t = 153, so the candidate is (204, 153, 102).
    std::vector<Triple> candidates;
    for (int hue = 0; hue < 360; hue += 30) {
        const double sector = hue / 60.0;
        const double f = sector - std::floor(sector);
        const double v = 204.0;
        const double p = v * 0.5;
        const double q = v * (1.0 - 0.5 * f);
        const double t = v * (1.0 - 0.5 * (1.0 - f));
        Triple rgb;
        switch (int(sector)) {
        case 0: rgb = {v, t, p}; break;
        case 1: rgb = {q, v, p}; break;
        case 2: rgb = {p, v, t}; break;
        case 3: rgb = {p, q, v}; break;
        case 4: rgb = {t, p, v}; break;
        default: rgb = {v, p, q}; break;
        }
        for (double& value : rgb)
            value = std::round(value);
        candidates.push_back(rgb);
    }
    return candidates;
}

// What the model misses on a channel's ramp at a level (XYZ), linear between the measured levels.
Triple rampResidual(const NativePanelModel& model, const std::vector<Patch>& measured, int channel, double level)
{
    // The ends of the ramp start as brackets with no miss, so a level beyond the outermost
    // measured one fades towards zero, and without ramp patches the result is zero.
    double belowLevel = 0.0;
    double aboveLevel = 255.0;
    Triple below{};
    Triple above{};
    for (const Patch& patch : measured) {
        Triple rgb{0, 0, 0};
        rgb[size_t(channel)] = patch.rgb[size_t(channel)];
        // Zeroing the other two channels leaves a pure ramp patch unchanged, which filters out
        // greys and mixtures.
        if (!sameColor(rgb, patch.rgb) || rgb[size_t(channel)] <= 0.0 || rgb[size_t(channel)] >= 255.0)
            continue;
        const double at = rgb[size_t(channel)];
        const Triple miss = patch.xyz - model.predict(scaled(rgb, 1.0 / 255.0));
        if (at <= level && at > belowLevel) {
            belowLevel = at;
            below = miss;
        }
        if (at >= level && at < aboveLevel) {
            aboveLevel = at;
            above = miss;
        }
    }
    // A level that was measured itself sets both brackets to the same value, and the division
    // below would then be by zero.
    if (aboveLevel <= belowLevel)
        return below;
    // Level 153 between patches at 128 and 160 gives t = 25 / 32, about 0.78.
    const double t = (level - belowLevel) / (aboveLevel - belowLevel);
    return below + scaled(above - below, t);
}

}

std::vector<Triple> firstIterationTargets()
{
    std::vector<Triple> targets{{0, 0, 0}, {255, 255, 255}};
    for (int c = 0; c < 3; ++c) {
        for (int level = 32; level <= 256; level += 32) {
            Triple rgb{0, 0, 0};
            // The last step is 256, which becomes full drive at 255.
            rgb[size_t(c)] = std::min(level, 255);
            targets.push_back(rgb);
        }
    }
    for (double level : {16, 32, 48, 64, 96, 128, 160, 192, 224})
        targets.push_back({level, level, level});
    return targets;
}

std::vector<Triple> secondIterationTargets(const NativePanelModel& model, const std::vector<Patch>& measured)
{
    using namespace PatchPlan;
    std::vector<Triple> targets;
    for (double level : {4, 8, 12, 24})
        targets.push_back({level, level, level});
    targets.push_back({0, 255, 255});
    targets.push_back({255, 0, 255});
    targets.push_back({255, 255, 0});
    const Triple white = model.white();
    struct Scored {
        Triple rgb;
        double score;
    };
    std::vector<Scored> scored;
    for (const Triple& candidate : checkCandidates()) {
        const Triple predicted = model.predict(scaled(candidate, 1.0 / 255.0));
        Triple miss{};
        // The misses of the three channels are summed as if their light added up independently.
        for (int c = 0; c < 3; ++c)
            miss = miss + rampResidual(model, measured, c, candidate[size_t(c)]);
        const double score = Colorimetry::deltaE2000(labOf(predicted, white), labOf(predicted + miss, white), 1, 1, 1);
        scored.push_back({candidate, score});
    }
    // Equal scores keep their hue order, so the same readings give the same plan.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    for (int i = 0; i < CheckCount && i < int(scored.size()); ++i)
        targets.push_back(scored[size_t(i)].rgb);
    return targets;
}

}
