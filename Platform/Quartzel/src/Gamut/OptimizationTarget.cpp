/*
 * Chooses the patches of a test chart for a printer profile and returns them as device colours
 * with their place on the page. Primaries and greys come first; the rest is picked from a pool of
 * printable colours so that the patches lie far apart in L*a*b*. The pool joins colours found by a
 * round trip through the profile with a grid over the device channels. The order of choosing
 * becomes the order of the patches on the chart.
 */
#include "OptimizationTarget.h"

#include "../Icc/ColorEncoding.h"
#include "GamutShared.h"
#include "../Objects/Failure.h"
#include "../Objects/NameValueMap.h"
#include "../Objects/Profile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Quartzel {
namespace {

constexpr double InGamutTolerance = 4.0;
constexpr int MaximumChannels = 8;

using Device = std::vector<double>;

struct Candidate {
    Device device;
    cmsCIELab lab;
};

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TransformPtr = std::unique_ptr<void, TransformDeleter>;

// The profile's two directions between device colours and L*a*b* (D50),
// relative colorimetric, the way it prints.
class DeviceLabPair {
public:
    DeviceLabPair(cmsHPROFILE device, const ColorEncoding& encoding)
        : encoding_(encoding)
        , largest_(encoding.engineSpace == kQuvColorSpace_RGB ? 1.0 : 100.0)
    {
        cmsContext context = cmsGetProfileContextID(device);
        cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context, nullptr);
        failUnless(lab != nullptr, KZR_ERROR_CREATING_MEMORY_PROFILE);
        toDevice_.reset(cmsCreateTransformTHR(context, lab, TYPE_Lab_DBL, device, encoding.format,
                                              INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
        toLab_.reset(cmsCreateTransformTHR(context, device, encoding.format, lab, TYPE_Lab_DBL,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
        // Closed before the check so that the L*a*b* profile is released whether or not both
        // transforms were created; finished transforms do not need it.
        cmsCloseProfile(lab);
        failUnless(toDevice_ && toLab_, KZR_ERROR_CREATING_TRANSFORM);
    }

    Device device(const cmsCIELab& lab) const
    {
        // The transform writes one double per channel here, so encoding.format must describe
        // doubles and agree with encoding.channels.
        Device values(size_t(encoding_.channels), 0.0);
        cmsDoTransform(toDevice_.get(), &lab, values.data(), 1);
        for (double& value : values)
            value = std::clamp(value, 0.0, largest_);
        return values;
    }

    cmsCIELab lab(const Device& device) const
    {
        cmsCIELab lab{};
        cmsDoTransform(toLab_.get(), device.data(), &lab, 1);
        return lab;
    }

    Candidate candidate(const Device& device) const { return {device, lab(device)}; }
    double largest() const { return largest_; }
    int channels() const { return encoding_.channels; }
    bool isRgb() const { return encoding_.engineSpace == kQuvColorSpace_RGB; }

private:
    ColorEncoding encoding_;
    double largest_;
    TransformPtr toDevice_;
    TransformPtr toLab_;
};

// Paper, the solids (RGB: primaries and their mixtures) and the darkest black.
std::vector<Device> primaryColors(const DeviceLabPair& pair)
{
    const int channels = pair.channels();
    const double full = pair.largest();
    std::vector<Device> colors;
    if (pair.isRgb()) {
        for (int mask : {7, 4, 2, 1, 6, 5, 3, 0})
            colors.push_back({mask & 4 ? full : 0.0, mask & 2 ? full : 0.0, mask & 1 ? full : 0.0});
        return colors;
    }
    colors.push_back(Device(size_t(channels), 0.0));
    for (int ink = 0; ink < channels; ++ink) {
        Device solid(size_t(channels), 0.0);
        solid[size_t(ink)] = full;
        colors.push_back(solid);
    }
    Device darkest(size_t(channels), 0.0);
    // Fills the first four channels and leaves extra inks at 0. This needs at least four channels,
    // which holds because optimizationTarget admits no space but RGB and CMYK with or without
    // extra inks.
    std::fill(darkest.begin(), darkest.begin() + 4, full);
    colors.push_back(darkest);
    return colors;
}

std::vector<Device> greyAxis(const DeviceLabPair& pair)
{
    std::vector<Device> greys;
    for (int L = 10; L <= 90; L += 10)
        greys.push_back(pair.device({double(L), 0, 0}));
    return greys;
}

// Colours the profile prints, from a L*a*b* grid of the given steps.
std::vector<Candidate> gamutColors(const DeviceLabPair& pair, double lightnessStep, double chromaStep)
{
    std::vector<Candidate> colors;
    for (double L = lightnessStep; L <= 100.0; L += lightnessStep)
        for (double a = -128.0; a <= 128.0; a += chromaStep)
            for (double b = -128.0; b <= 128.0; b += chromaStep) {
                const cmsCIELab wanted{L, a, b};
                // A colour the device cannot print is mapped to one it can, so it comes back
                // changed. Colours within the tolerance are kept, with the L*a*b* value that came
                // back rather than the one asked for.
                Candidate candidate = pair.candidate(pair.device(wanted));
                if (cmsDeltaE(&wanted, &candidate.lab) <= InGamutTolerance)
                    colors.push_back(std::move(candidate));
            }
    return colors;
}

// Device colours on a grid through the device space (levels per channel by
// channel count), within the profile's total ink limit; they reach the
// parts of the gamut a separation of L*a*b* never asks for (the extra inks).
std::vector<Candidate> deviceGridColors(const DeviceLabPair& pair, double inkLimit)
{
    const int channels = pair.channels();
    // Fewer levels offset the growth with the channel count: 6 levels give 1296 combinations for
    // four channels, 4 give 4096 for six and 3 give 6561 for eight.
    const int levels = channels <= 4 ? 6 : (channels <= 6 ? 4 : 3);
    std::vector<Candidate> colors;
    std::vector<int> step(size_t(channels), 0);
    for (;;) {
        Device device(static_cast<size_t>(channels), 0.0);
        double total = 0;
        for (int c = 0; c < channels; ++c) {
            device[size_t(c)] = pair.largest() * step[size_t(c)] / (levels - 1);
            total += device[size_t(c)];
        }
        // The sum is in per cent of ink and has no such meaning for RGB. With a limit of 300.5,
        // three full inks pass at 300, and a further 20 % step of the fourth is rejected.
        if (pair.isRgb() || total <= inkLimit)
            colors.push_back(pair.candidate(device));
        int c = 0;
        while (c < channels && ++step[size_t(c)] == levels)
            step[size_t(c++)] = 0;
        if (c == channels)
            return colors;
    }
}

// Farthest-point choice: each step takes the candidate farthest from every
// colour chosen so far.
void addSpreadColors(std::vector<Candidate>& chosen, std::vector<Candidate> pool, size_t wanted)
{
    // Holds for each pool colour the distance to its nearest chosen colour. A new choice can only
    // lower these values, so one pass per pick is enough and earlier choices need not be compared
    // again.
    std::vector<double> nearest(pool.size(), std::numeric_limits<double>::max());
    auto update = [&](const cmsCIELab& lab) {
        for (size_t i = 0; i < pool.size(); ++i)
            nearest[i] = std::min(nearest[i], cmsDeltaE(&pool[i].lab, &lab));
    };
    for (const Candidate& color : chosen)
        update(color.lab);
    while (chosen.size() < wanted) {
        const size_t best = size_t(std::max_element(nearest.begin(), nearest.end()) - nearest.begin());
        // An empty pool gives best == pool.size(), which is tested before indexing. A picked
        // colour drops to distance 0, so a maximum of 0 means that nothing but repeats is left and
        // the wanted count cannot be reached.
        failUnless(best < pool.size() && nearest[best] > 0.0, KZR_OUT_OF_RANGE);
        chosen.push_back(pool[best]);
        update(pool[best].lab);
    }
}

std::vector<Candidate> chooseColors(const DeviceLabPair& pair, double inkLimit, size_t wanted)
{
    std::vector<Candidate> chosen;
    for (const Device& device : primaryColors(pair))
        if (chosen.size() < wanted)
            chosen.push_back(pair.candidate(device));
    for (const Device& device : greyAxis(pair))
        if (chosen.size() < wanted / 4)
            chosen.push_back(pair.candidate(device));
    // A finer grid only where the chart asks for more colours than the coarse one holds.
    double lightnessStep = 5.0, chromaStep = 8.0;
    std::vector<Candidate> pool = gamutColors(pair, lightnessStep, chromaStep);
    // Asks for twice as many colours as patches so that the spreading has a choice. The chroma
    // step goes from 8 to 4 to 2 at most, which bounds the work: the first grid already tries 20 *
    // 33 * 33 = 21780 colours.
    while (pool.size() < 2 * wanted && chromaStep > 2.0) {
        lightnessStep /= 2, chromaStep /= 2;
        pool = gamutColors(pair, lightnessStep, chromaStep);
    }
    const std::vector<Candidate> grid = deviceGridColors(pair, inkLimit);
    pool.insert(pool.end(), grid.begin(), grid.end());
    addSpreadColors(chosen, std::move(pool), wanted);
    return chosen;
}

// Rows and columns count from 0 but sample numbers from 1: index 5 in 4 columns is row 1, column
// 1, sample 6.
NameValueMapPtr location(int index, int columns)
{
    NameValueMapPtr map = NameValueMap::create();
    map->set("Page", "1");
    map->set("Row", std::to_string(index / columns));
    map->set("Column", std::to_string(index % columns));
    map->set("SampleID", std::to_string(index + 1));
    map->set("SampleName", std::to_string(index + 1));
    return map;
}

}

std::vector<ColorPtr> optimizationTarget(const std::string& profilePath, int patchCount)
{
    failUnless(patchCount >= 1, KZR_BAD_PARAMETER);
    failUnless(patchCount <= MaximumOptimizationPatches, KZR_OUT_OF_RANGE);
    const ProfilePtr profile = Profile::open(profilePath);
    const ColorEncoding encoding = ColorEncoding::forSignature(colorSpaceOf(profile->handle()));
    failUnless(isPrinterSpace(encoding.engineSpace) && encoding.channels <= MaximumChannels,
               KZR_COLORSPACE_NOTSUPPORTED);
    const DeviceLabPair pair(profile->handle(), encoding);
    // The ink limit the profile's separations keep (no limit when it tells none).
    const double tac = cmsDetectTAC(profile->handle());
    // The extra half per cent keeps combinations that meet the limit exactly from being lost to
    // rounding. Without a detected limit, full ink in all channels passes.
    const double inkLimit = tac > 0 ? tac + 0.5 : 100.0 * encoding.channels;
    const std::vector<Candidate> chosen = chooseColors(pair, inkLimit, size_t(patchCount));
    // Makes the chart nearly square: 10 patches get 4 columns and fill 3 rows.
    const int columns = int(std::ceil(std::sqrt(double(patchCount))));
    std::vector<ColorPtr> colors;
    for (size_t i = 0; i < chosen.size(); ++i) {
        ColorPtr color = encoding.toColor(chosen[i].device.data());
        color->addUserMap(L"Location", *location(int(i), columns));
        colors.push_back(std::move(color));
    }
    return colors;
}

}
