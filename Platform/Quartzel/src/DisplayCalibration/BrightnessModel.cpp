/*
 * Models how a panel's white changes with its brightness level and finds the level that gives a
 * wanted luminance. targetColors and targetLevels describe the patches to measure, in matching
 * order; fit turns the measurements into a luminance curve, a chromaticity per level and a primary
 * matrix for the top level. predictLevel then searches levels 0 to 100 through
 * brightestTargetWhite, which draws on all three. Unusable input throws a Refusal, while a target
 * beyond the panel's reach gives the nearest end and a note.
 */
#include "BrightnessModel.h"

#include "CalibrationMath.h"
#include "PatchStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace Quartzel::DisplayCalibration {

namespace BrightnessFit {

constexpr double TopLevel = 100.0;

// Slope at an end of the levels: of the parabola through the three nearest
// points where there are three, else of the line through two. A backlight
// curve bends, and the parabola's tangent follows it further than the chord.
double endSlope(const std::vector<double>& levels, const std::vector<double>& values, bool low)
{
    // Needs at least two levels in strictly ascending order, which fit provides. For levels 0, 50
    // and 100 with values 10, 60 and 150 the chords are 1.0 and 1.8 and the curvature is 0.008, so
    // the slope is 0.6 at the low end and 2.2 at the high end.
    const size_t n = levels.size();
    const size_t a = low ? 0 : n - 2;
    const double chord = (values[a + 1] - values[a]) / (levels[a + 1] - levels[a]);
    if (n < 3)
        return chord;
    const size_t b = low ? 1 : n - 3;
    const double other = (values[b + 1] - values[b]) / (levels[b + 1] - levels[b]);
    const double curvature = (low ? other - chord : chord - other) / (low ? levels[2] - levels[0] : levels[n - 1] - levels[n - 3]);
    const double slope = low ? chord - curvature * (levels[1] - levels[0]) : chord + curvature * (levels[n - 1] - levels[n - 2]);
    // A strongly bent parabola can point downwards at the end, and extrapolating along it would
    // make luminance fall as the level rises. The chord takes over in that case.
    return slope > 0.0 ? slope : chord;
}

}

// The one-point curve just fills the member until fit replaces it. whiteLuminance reads the first
// and last level, so a model has to come from fit before it is evaluated.
BrightnessModel::BrightnessModel() : m_luminanceCurve({0.0}, {0.0}) {}

std::vector<Triple> BrightnessModel::targetColors(int steps)
{
    if (steps < 2 || steps > 20)
        throw Refusal{StatusBadParameter, "Brightness steps must be 2 to 20."};
    std::vector<Triple> colors{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    colors.insert(colors.end(), size_t(steps), {255, 255, 255});
    return colors;
}

std::vector<double> BrightnessModel::targetLevels(int steps)
{
    std::vector<double> levels(targetColors(steps).size(), BrightnessFit::TopLevel);
    // Whites start at index 3, after the primaries, and go down in equal steps that stop short of
    // 0: four steps give 100, 75, 50 and 25. Lower levels are extrapolated later.
    for (int i = 0; i < steps; ++i)
        levels[size_t(3 + i)] = BrightnessFit::TopLevel * double(steps - i) / double(steps);
    return levels;
}

BrightnessModel BrightnessModel::fit(const std::vector<Patch>& patches, const std::vector<double>& levels)
{
    if (patches.size() != levels.size())
        throw Refusal{StatusBadParameter, "One level per patch."};
    // Keyed by level, so repeated whites at one level are summed for averaging and the levels come
    // out in ascending order, as the curve and the end slopes need.
    std::map<double, std::pair<Triple, int>> whites;
    std::array<Triple, 3> primaries{};
    std::array<bool, 3> found{};
    double topLevel = -1.0;
    // The top level has to be known before the patches are sorted out, because a primary counts
    // only at that level.
    for (size_t i = 0; i < patches.size(); ++i) {
        if (!std::isfinite(levels[i]) || levels[i] < 0.0 || levels[i] > 100.0)
            throw Refusal{StatusOutOfRange, "Brightness levels are 0 to 100."};
        topLevel = std::max(topLevel, levels[i]);
    }
    for (size_t i = 0; i < patches.size(); ++i) {
        const Patch& patch = patches[i];
        if (sameColor(patch.rgb, {255, 255, 255})) {
            auto& entry = whites[levels[i]];
            entry.first = entry.first + patch.xyz;
            ++entry.second;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            Triple rgb{0, 0, 0};
            rgb[size_t(c)] = 255;
            // Primaries at lower levels are passed over, and a repeat at the top level replaces
            // the earlier reading.
            if (sameColor(patch.rgb, rgb) && levels[i] == topLevel) {
                primaries[size_t(c)] = patch.xyz;
                found[size_t(c)] = true;
            }
        }
    }
    if (whites.empty())
        throw Refusal{StatusMissingWhite, "No white among the brightness patches."};
    if (whites.size() < 2)
        throw Refusal{StatusInvalidData, "Whites at two levels at least are needed."};
    if (!found[0] || !found[1] || !found[2])
        throw Refusal{StatusInvalidData, "Red, green and blue at the top level are needed."};
    BrightnessModel model;
    for (const auto& [level, entry] : whites) {
        const Triple xyz = scaled(entry.first, 1.0 / entry.second);
        // The negated test refuses NaN as well as zero and negative luminance.
        if (!(xyz[1] > 0.0))
            throw Refusal{StatusBadValue, "A white without luminance."};
        model.m_levels.push_back(level);
        model.m_luminances.push_back(xyz[1]);
        model.m_chromaticities.push_back(chromaticity(xyz));
    }
    // Measuring noise can make a higher level read darker, and the isotonic fit removes such dips.
    // Each level weighs the same however many readings it averages. The curve and both end slopes
    // are built from the fitted values, so this has to come first.
    model.m_luminances = isotonicFit(model.m_luminances, std::vector<double>(model.m_luminances.size(), 1.0));
    model.m_luminanceCurve = PrinterProfile::MonotoneCurve(model.m_levels, model.m_luminances);
    model.m_lowSlope = BrightnessFit::endSlope(model.m_levels, model.m_luminances, true);
    model.m_highSlope = BrightnessFit::endSlope(model.m_levels, model.m_luminances, false);
    model.m_primaries = fromColumns(primaries[0], primaries[1], primaries[2]);
    // The inverse is not kept; a matrix refused here stops the fit instead of a later prediction.
    invertible(model.m_primaries, "The primary matrix at the top level");
    return model;
}

// Follows the curve between the measured levels and a straight line beyond them. With 60 cd/m2 at
// a lowest level of 20 and a slope of 2.5, level 0 gives 60 - 20 * 2.5 = 10.
double BrightnessModel::whiteLuminance(double level) const
{
    if (level < m_levels.front())
        return m_luminances.front() - (m_levels.front() - level) * m_lowSlope;
    if (level > m_levels.back())
        return m_luminances.back() + (level - m_levels.back()) * m_highSlope;
    return m_luminanceCurve(level);
}

Pair BrightnessModel::whiteChromaticity(double level) const
{
    const size_t n = m_levels.size();
    size_t k = size_t(std::upper_bound(m_levels.begin(), m_levels.end(), level) - m_levels.begin());
    // Clamping picks the outer segment for levels outside the measured range. For levels 25, 50,
    // 75 and 100, level 60 gives k = 1 and t = 0.4, while level 10 gives k = 0 and t = -0.6, which
    // extrapolates.
    k = std::clamp(k, size_t(1), n - 1) - 1;
    const double t = (level - m_levels[k]) / (m_levels[k + 1] - m_levels[k]);
    return {m_chromaticities[k][0] + (m_chromaticities[k + 1][0] - m_chromaticities[k][0]) * t,
            m_chromaticities[k][1] + (m_chromaticities[k + 1][1] - m_chromaticities[k][1]) * t};
}

double BrightnessModel::brightestTargetWhite(const Target& target, double level) const
{
    const double luminance = whiteLuminance(level);
    if (target.nativeWhite)
        return luminance;
    // The channels' amplitudes at this level: what makes the measured white from the top primaries.
    const Matrix3 inverse = invertible(m_primaries, "The primary matrix at the top level");
    const Triple amplitudes = inverse.apply(scaled(unitXyz(whiteChromaticity(level)), luminance));
    const Triple drive = inverse.apply(unitXyz(target.white));
    // Each ratio is the share of a channel's amplitude that one cd/m2 of the target white uses,
    // and the channel with the largest share runs out first. Ratios of 0.008, 0.010 and 0.005
    // allow 1 / 0.010 = 100 cd/m2.
    double largest = 0.0;
    for (int c = 0; c < 3; ++c) {
        // A channel without light at this level, which extrapolation can produce, leaves no target
        // white to mix.
        if (!(amplitudes[size_t(c)] > 0.0))
            return 0.0;
        largest = std::max(largest, drive[size_t(c)] / amplitudes[size_t(c)]);
    }
    return largest > 0.0 ? 1.0 / largest : 0.0;
}

double BrightnessModel::predictLevel(const Target& target, double factor, Notes& notes) const
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        throw Refusal{StatusOutOfRange, "The luminance factor must be positive."};
    // A factor below 1 asks for a brighter panel: 120 cd/m2 at a factor of 0.8 needs 150.
    const double wanted = target.luminance / factor;
    char line[160];
    if (brightestTargetWhite(target, 100.0) < wanted) {
        std::snprintf(line, sizeof line, "Target luminance %.1f cd/m2 is above the panel's %.1f: brightness 100.",
                      wanted, brightestTargetWhite(target, 100.0));
        notes.push_back(line);
        return 100.0;
    }
    if (brightestTargetWhite(target, 0.0) > wanted) {
        std::snprintf(line, sizeof line, "Target luminance %.1f cd/m2 is below the panel's %.1f: brightness 0.",
                      wanted, brightestTargetWhite(target, 0.0));
        notes.push_back(line);
        return 0.0;
    }
    double low = 0.0;
    double high = 100.0;
    // The checks above place the wanted luminance between the two ends, and the search relies on
    // it rising with the level. Sixty halvings shrink the range of 100 below what a double can
    // resolve near that size.
    for (int i = 0; i < 60; ++i) {
        const double middle = 0.5 * (low + high);
        if (brightestTargetWhite(target, middle) < wanted)
            low = middle;
        else
            high = middle;
    }
    return 0.5 * (low + high);
}

}
