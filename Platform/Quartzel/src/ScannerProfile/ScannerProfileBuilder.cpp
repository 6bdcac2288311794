/*
 * Turns scanned patches with reference colours into a scanner profile on disk and reports how good
 * the scan and the fit are. The build refuses unknown targets and short patch lists first, then
 * picks the neutral patches, judges the scan, fits the model, scores it on the same patches and
 * hands it to the ICC writer. The helpers share no state; they read the patches and fill the
 * statistics of one BuildResult, which comes back on failure too.
 */
#include "ScannerProfileBuilder.h"

#include "ColorMath.h"
#include "Colorimetry/ColorDifference.h"
#include "ScannerIccWriter.h"
#include "ScannerModelFitter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace Quartzel::ScannerProfile {

namespace {

// The error text in buildScannerProfile spells this number out, so the two must change together.
constexpr size_t minimumPatches = 24;
constexpr size_t rampSteps = 24;
// Reference chroma below which a patch counts as neutral.
constexpr double neutralChroma = 4.0;

struct ScanContextDeleter {
    void operator()(void* context) const { cmsDeleteContext(static_cast<cmsContext>(context)); }
};

// The context's user data is the string that receives the text. A later error replaces an earlier
// one, so the last message is what remains.
void keepScanLittleCmsError(cmsContext context, cmsUInt32Number, const char* text)
{
    if (auto* message = static_cast<std::string*>(cmsGetContextUserData(context)))
        *message = text ? text : "";
}

double percentOf(size_t count, size_t total)
{
    return total ? 100.0 * double(count) / double(total) : 0.0;
}

// A patch counts once per end however many of its channels are clipped, and a patch such as (0,
// 120, 255) counts at both ends.
void scanClipping(const std::vector<ScanPatch>& patches, ScanStatistics& statistics)
{
    size_t high = 0, low = 0;
    for (const ScanPatch& patch : patches) {
        high += clippedHigh(patch.rgb) ? 1 : 0;
        low += clippedLow(patch.rgb) ? 1 : 0;
    }
    statistics.highlightClipPercent = percentOf(high, patches.size());
    statistics.shadowClipPercent = percentOf(low, patches.size());
}

// Steps of the neutral ramp, in reference lightness order, whose scanned
// luminance falls where it should rise.
int rampBumps(const std::vector<ScanPatch>& patches, std::vector<size_t> ramp)
{
    // The ramp is taken by value, so sorting leaves the caller's indices alone. The stable sort
    // keeps patches of equal L* in their given order.
    std::stable_sort(ramp.begin(), ramp.end(), [&](size_t a, size_t b) { return patches[a].lab[0] < patches[b].lab[0]; });
    const auto luminance = [&](size_t i) {
        const Vec3& rgb = patches[i].rgb;
        return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    };
    // Equal neighbours are no bump: luminances 10, 30, 25, 25, 40 give 1. A ramp of fewer than two
    // patches gives 0.
    int bumps = 0;
    for (size_t k = 1; k < ramp.size(); ++k)
        bumps += luminance(ramp[k]) < luminance(ramp[k - 1]) ? 1 : 0;
    return bumps;
}

// Needs at least one patch, which the minimum checked in buildScannerProfile guarantees.
bool lightestPatchClipped(const std::vector<ScanPatch>& patches)
{
    const auto lightest = std::max_element(patches.begin(), patches.end(),
        [](const ScanPatch& a, const ScanPatch& b) { return a.lab[0] < b.lab[0]; });
    return clippedHigh(lightest->rgb);
}

FitStatistics fitStatistics(const ScannerModel& model, const std::vector<ScanPatch>& patches)
{
    FitStatistics fit;
    double all = 0, allCmc = 0, inside = 0, insideCmc = 0;
    for (const ScanPatch& patch : patches) {
        const Vec3 lab = model.evaluate(patch.rgb);
        const double error = PrinterProfile::deltaE76(lab, patch.lab);
        // CMC scales its tolerances by the first colour, so the reference must stay first;
        // swapping the two changes the result.
        const double cmc = Colorimetry::deltaECmc({patch.lab[0], patch.lab[1], patch.lab[2]}, {lab[0], lab[1], lab[2]}, 2.0, 1.0);
        all += error;
        allCmc += cmc;
        if (model.reaches(patch.lab, patch.rgb)) {
            ++fit.inGamut;
            inside += error;
            insideCmc += cmc;
        } else {
            ++fit.outOfGamut;
        }
    }
    const double count = double(std::max<size_t>(patches.size(), 1));
    fit.averageDeltaEAll = all / count;
    fit.averageDeltaECmc = allCmc / count;
    fit.averageDeltaEInGamut = fit.inGamut ? inside / fit.inGamut : 0;
    fit.averageDeltaECmcInGamut = fit.inGamut ? insideCmc / fit.inGamut : 0;
    return fit;
}

}

bool isKnownTargetCode(int code)
{
    return code == 0 || code == 1 || code == 7 || code == 10 || code == 11;
}

bool targetHasGreyRamp(int code)
{
    return code == 7 || code == 10;
}

std::vector<size_t> neutralPatches(const std::vector<ScanPatch>& patches, int targetCode)
{
    std::vector<size_t> neutrals;
    // With fewer than 48 patches a ramp target falls through to the chroma test. With 264 patches
    // the ramp is indices 240 to 263.
    if (targetHasGreyRamp(targetCode) && patches.size() >= 2 * rampSteps) {
        neutrals.resize(rampSteps);
        std::iota(neutrals.begin(), neutrals.end(), patches.size() - rampSteps);
        return neutrals;
    }
    // Chroma is the length of (a*, b*): (3, 2) gives 3.6 and counts, (3, 3) gives 4.2 and does
    // not. The list may end up empty.
    for (size_t i = 0; i < patches.size(); ++i)
        if (std::hypot(patches[i].lab[1], patches[i].lab[2]) <= neutralChroma)
            neutrals.push_back(i);
    return neutrals;
}

BuildResult buildScannerProfile(const std::vector<ScanPatch>& patches, const BuildParameters& parameters,
    const std::string& outputPath)
{
    BuildResult result;
    if (!isKnownTargetCode(parameters.targetCode)) {
        result.status = StatusUnsupportedTarget;
        result.message = "unknown scanner target code " + std::to_string(parameters.targetCode);
        return result;
    }
    if (patches.size() < minimumPatches) {
        result.status = StatusBadParameter;
        result.message = "a scanner profile needs at least 24 patches";
        return result;
    }
    const std::vector<size_t> neutrals = neutralPatches(patches, parameters.targetCode);
    scanClipping(patches, result.scan);
    result.scan.neutralRampBumps = rampBumps(patches, neutrals);
    const ScannerModel model = ScannerModelFitter(patches, neutrals).fit(result.scan);
    result.fit = fitStatistics(model, patches);

    // Declared before the context, which keeps a pointer to it, so that it is destroyed after the
    // context.
    std::string littleCmsError;
    std::unique_ptr<void, ScanContextDeleter> context(cmsCreateContext(nullptr, &littleCmsError));
    cmsSetLogErrorHandlerTHR(static_cast<cmsContext>(context.get()), keepScanLittleCmsError);
    const ScannerIccWriter writer(static_cast<cmsContext>(context.get()), parameters);
    std::string message;
    if (const int status = writer.write(model, outputPath, message)) {
        result.status = status;
        result.message = littleCmsError.empty() ? message : message + ": " + littleCmsError;
        return result;
    }
    // Tested after the write has succeeded, so a file error is never replaced by the overexposure
    // status.
    if (lightestPatchClipped(patches)) {
        result.status = StatusOverexposed;
        result.message = "the lightest patch reaches the top of the scanner's range";
    }
    return result;
}

}
