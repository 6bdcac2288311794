/*
 * Turns the measured patches of a chart into weighted samples for a fit, or refuses the chart with
 * a status and a message. Patches are validated, then those with the same device values are
 * merged, and the checks on count, spread, paper white and coverage work on the merged means. The
 * order matters: the coverage check and the samples need the index of the white patch that
 * checkWhite finds. The chart is written only after every check has passed, with colours relative
 * to the measured paper.
 */
#include "ChartPreparation.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Quartzel::PrinterProfile {

namespace {

constexpr size_t minimumPatches = 10;
// Spread (CIEDE2000 from their mean) of identical patches: above the first the
// data is doubtful, above the second unusable.
constexpr double doubtfulSpread = 2.0;
constexpr double unusableSpread = 5.0;
// How much lighter than the paper a patch may measure before the paper patch
// counts as darker than the others.
constexpr double whiteLightnessTolerance = 2.0;
// Device values this close (share of the range) to paper count as the paper.
constexpr double whiteDeviceTolerance = 0.005;
constexpr double weightOfWhite = 20.0;
// A chart must span this much lightness and drive every channel this far.
constexpr double minimumLightnessRange = 10.0;
// Half of the channel's full range, counted from the paper's device value.
constexpr double minimumChannelReach = 0.5;

// All measurements of one device colour. The mean is valid only after mergeIdentical has gathered
// every measurement.
struct MergedPatch {
    std::vector<double> device; // 0-1
    std::vector<Vec3> measurements;
    Vec3 mean = {0, 0, 0};
};

double deviceRange(DeviceSpace space)
{
    return space == DeviceSpace::Rgb ? 255.0 : 100.0;
}

int validatePatches(const std::vector<Patch>& patches, DeviceSpace space, std::string& message)
{
    const size_t channels = size_t(channelCount(space));
    const double range = deviceRange(space);
    for (size_t i = 0; i < patches.size(); ++i) {
        const Patch& patch = patches[i];
        bool valid = patch.device.size() == channels;
        // The small margin lets rounding errors at the ends of the range through; mergeIdentical
        // clamps them away later.
        for (double value : patch.device)
            valid = valid && std::isfinite(value) && value >= -1e-6 && value <= range + 1e-6;
        for (double value : patch.lab)
            valid = valid && std::isfinite(value);
        // Lightness may exceed 100, up to 110, without the patch being refused.
        valid = valid && patch.lab[0] >= 0 && patch.lab[0] <= 110;
        if (!valid) {
            message = "patch " + std::to_string(i + 1) + " has device values or a colour out of range";
            return StatusBadParameter;
        }
    }
    return StatusSuccess;
}

std::vector<MergedPatch> mergeIdentical(const std::vector<Patch>& patches, DeviceSpace space)
{
    const double range = deviceRange(space);
    // Keys are whole steps of 1/100000 of the range, so values that differ only by rounding merge.
    // In RGB, 127.5 and 127.501 both give 50000.
    std::map<std::vector<long>, size_t> byDevice;
    std::vector<MergedPatch> merged;
    for (const Patch& patch : patches) {
        std::vector<long> key;
        std::vector<double> device;
        for (double value : patch.device) {
            const double scaled = std::clamp(value / range, 0.0, 1.0);
            device.push_back(scaled);
            key.push_back(std::lround(scaled * 1e5));
        }
        // The stored index is the place the new entry is about to take, so a patch must be
        // appended exactly when the key was inserted. Merged patches thus keep the order of first
        // appearance.
        auto [entry, inserted] = byDevice.try_emplace(key, merged.size());
        if (inserted)
            merged.push_back({device, {}, {0, 0, 0}});
        merged[entry->second].measurements.push_back({patch.lab[0], patch.lab[1], patch.lab[2]});
    }
    // Each entry has at least one measurement, so the division is never by zero.
    for (MergedPatch& patch : merged) {
        for (const Vec3& lab : patch.measurements)
            for (int k = 0; k < 3; ++k)
                patch.mean[size_t(k)] += lab[size_t(k)] / double(patch.measurements.size());
    }
    return merged;
}

// A patch measured once equals its mean and adds no spread, so a chart without repeats gives 0.
double largestSpread(const std::vector<MergedPatch>& merged)
{
    double spread = 0;
    for (const MergedPatch& patch : merged)
        for (const Vec3& lab : patch.measurements)
            spread = std::max(spread, deltaE2000(lab, patch.mean));
    return spread;
}

// Every channel has to be within the tolerance. For RGB that is 1.275 of 255, so 254 still counts
// as paper and 253 does not.
bool isPaper(const MergedPatch& patch, DeviceSpace space)
{
    const double paper = space == DeviceSpace::Rgb ? 1.0 : 0.0;
    return std::all_of(patch.device.begin(), patch.device.end(),
        [&](double value) { return std::fabs(value - paper) <= whiteDeviceTolerance; });
}

// The patch that should print darkest: the most black ink, then the most ink
// (CMYK); the least light (RGB).
size_t blackPatch(const std::vector<MergedPatch>& merged, DeviceSpace space)
{
    auto darkness = [&](const MergedPatch& patch) {
        double sum = 0;
        for (double value : patch.device)
            sum += value;
        if (space == DeviceSpace::Rgb)
            return -sum;
        // The factor lets black decide almost alone, since the plain sum is at most 4. Full black
        // by itself scores 101, while 90% black with full cyan, magenta and yellow scores 93.9.
        return 100 * patch.device[3] + sum;
    };
    size_t best = 0;
    for (size_t i = 1; i < merged.size(); ++i)
        if (darkness(merged[i]) > darkness(merged[best]))
            best = i;
    return best;
}

int checkWhite(const std::vector<MergedPatch>& merged, DeviceSpace space, size_t& white, std::string& message)
{
    // If several merged patches lie within the tolerance, the first in chart order is taken as the
    // paper.
    auto found = std::find_if(merged.begin(), merged.end(), [&](const MergedPatch& p) { return isPaper(p, space); });
    if (found == merged.end()) {
        message = "the chart has no paper-white patch";
        return StatusMissingWhitePatch;
    }
    white = size_t(found - merged.begin());
    const double whiteLightness = merged[white].mean[0];
    // Equal lightness fails too, which also covers a chart where the darkest patch by ink is the
    // paper patch itself.
    if (whiteLightness <= merged[blackPatch(merged, space)].mean[0]) {
        message = "the paper-white patch measures darker than the black patch";
        return StatusWhiteDarkerThanBlack;
    }
    for (const MergedPatch& patch : merged) {
        if (patch.mean[0] > whiteLightness + whiteLightnessTolerance) {
            message = "the paper-white patch measures darker than other patches";
            return StatusWhiteDarkerThanOthers;
        }
    }
    return StatusSuccess;
}

int checkCoverage(const std::vector<MergedPatch>& merged, int channels, size_t white, std::string& message)
{
    double darkest = merged[white].mean[0];
    // Reach is the largest distance of a channel from its value on the paper, so it works alike
    // for RGB counting down from 1 and CMYK counting up from 0.
    std::vector<double> reach(size_t(channels), 0.0);
    for (const MergedPatch& patch : merged) {
        darkest = std::min(darkest, patch.mean[0]);
        for (int c = 0; c < channels; ++c)
            reach[size_t(c)] = std::max(reach[size_t(c)], std::fabs(patch.device[size_t(c)] - merged[white].device[size_t(c)]));
    }
    // One weak channel is enough to refuse the chart: yellow that stops at 40% fails however dark
    // the other patches are.
    const bool everyChannel = std::all_of(reach.begin(), reach.end(), [](double r) { return r >= minimumChannelReach; });
    if (!everyChannel || merged[white].mean[0] - darkest < minimumLightnessRange) {
        message = "the chart does not span the printer's gamut (a channel is hardly used or the colours are too alike)";
        return StatusGamutNotSupported;
    }
    return StatusSuccess;
}

}

// Expects a fresh chart: questionable is set here but never cleared, and measuredLab is appended
// to. Returns the first failing status, and message then tells the reason.
int prepareChart(const std::vector<Patch>& patches, DeviceSpace space, PreparedChart& chart, std::string& message)
{
    if (patches.empty()) {
        message = "no patches";
        return StatusBadParameter;
    }
    // The status doubles as the condition here and below, which relies on StatusSuccess being
    // zero.
    if (const int status = validatePatches(patches, space, message))
        return status;
    const std::vector<MergedPatch> merged = mergeIdentical(patches, space);
    // Counted after merging, so 30 measurements of 9 different colours are still too few.
    if (merged.size() < minimumPatches) {
        message = "too few different patches (" + std::to_string(merged.size()) + ")";
        return StatusBadParameter;
    }
    const double spread = largestSpread(merged);
    if (spread > unusableSpread) {
        message = "identical patches differ by up to " + std::to_string(spread) + " CIEDE2000";
        return StatusPatchVariation;
    }
    size_t white = 0;
    if (const int status = checkWhite(merged, space, white, message))
        return status;
    const int channels = channelCount(space);
    if (const int status = checkCoverage(merged, channels, white, message))
        return status;
    // A spread above 2 and up to 5 keeps the chart usable but flags it, with the reason in the
    // note.
    if (spread > doubtfulSpread) {
        chart.questionable = true;
        chart.note = "identical patches differ by up to " + std::to_string(spread) + " CIEDE2000";
    }
    chart.mediaWhiteXyz = labToXyz(merged[white].mean);
    chart.whiteSample = white;
    chart.samples = FitSamples{channels, {}, {}, {}};
    // Points is one flat array with channels values for each sample, so sample i starts at i *
    // channels. Values, weights and measuredLab get one entry per sample in the same order, and
    // whiteSample indexes them all.
    for (size_t i = 0; i < merged.size(); ++i) {
        const MergedPatch& patch = merged[i];
        // Paper measured at RGB 254, 255, 255 is stored as 1, 1, 1.
        if (i == white) // exactly on the lattice corner of the paper
            chart.samples.points.insert(chart.samples.points.end(), size_t(channels), space == DeviceSpace::Rgb ? 1.0 : 0.0);
        else
            chart.samples.points.insert(chart.samples.points.end(), patch.device.begin(), patch.device.end());
        chart.samples.values.push_back(absoluteToRelativeLab(patch.mean, chart.mediaWhiteXyz));
        // The paper counts as much as twenty other samples.
        chart.samples.weights.push_back(i == white ? weightOfWhite : 1.0);
        // Keeps the colour as measured, next to the paper-relative one in values.
        chart.measuredLab.push_back(patch.mean);
    }
    return StatusSuccess;
}

}
