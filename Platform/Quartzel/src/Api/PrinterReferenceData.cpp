/*
 * Recovers the chart behind an existing printer profile and blends new measurements into it.
 * referenceDataOf first tries the CxF3 document embedded in the profile and falls back to sampling
 * the A2B table on a lattice, so its callers get paired targets and measurements either way.
 * Sampling, the comparison of patches and the optimisation share AbsoluteLab, which owns one lcms
 * transform from device values to absolute L*a*b*. Device values stay in engine units outside that
 * class and are rescaled only on the way into lcms.
 */
#include "PrinterReferenceData.h"

#include "PrinterBuildInputs.h"
#include "../Cxf3/CxfDataLayouts.h"
#include "../Cxf3/CxfProfileParams.h"
#include "../Cxf3/CxfProfileTag.h"
#include "../Cxf3/CxfReader.h"
#include "../Icc/ColorEncoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace Quartzel {

namespace {

// Grid levels per channel: about a thousand samples for three and four
// channels, fewer levels as channels are added.
int gridLevels(int channels)
{
    // The sample count is levels to the power of channels: 9^3 = 729, 6^4 = 1296, 4^5 = 1024, 3^6
    // = 729. No case goes below 2, which visitLattice needs for its division by levels - 1.
    switch (channels) {
    case 3:
        return 9;
    case 4:
        return 6;
    case 5:
        return 4;
    default:
        return 3;
    }
}

// An lcms transform handle is a void pointer, so unique_ptr needs this to free it with the
// library's own call.
struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};

std::vector<ColorPtr> selectedMeasurements(const Cxf3::Document& document, const Cxf3ProcessFileParams* selection,
    std::string& groupName)
{
    // The selection is first looked up as a key; if that gives no name, it is taken as the group
    // name itself. A group that is missing or empty falls through to the plain measurements, and
    // groupName then keeps the value it came with.
    if (selection && !selection->selectedColorGroup.empty()) {
        std::string name = selection->colorGroupName(selection->selectedColorGroup);
        if (name.empty())
            name = selection->selectedColorGroup;
        if (const Cxf3::ColorGroup* group = document.findGroup(name)) {
            std::vector<ColorPtr> colors = group->colors();
            if (!colors.empty()) {
                groupName = name;
                return colors;
            }
        }
    }
    return Cxf3::Layout::measuredColors(document);
}

// Targets and measurements are stored only after the checks pass, so a false return leaves both
// lists empty for sampleAToB, which appends to them.
bool fromEmbeddedDocument(const Profile& profile, const Cxf3ProcessFileParams* selection, PrinterReferenceData& data)
{
    const std::optional<std::string> text = Cxf3::readCxfProfileTag(profile.handle());
    if (!text)
        return false;
    const Cxf3::Document document = Cxf3::readDocument(text->data(), text->size());
    std::vector<ColorPtr> targets = Cxf3::Layout::targetColors(document);
    std::vector<ColorPtr> measured = selectedMeasurements(document, selection, data.measuredGroup);
    // Targets and measurements are paired by index, so lists of different length can't be matched
    // up and the document is passed over. The colour space is read from the first target alone.
    if (targets.empty() || targets.size() != measured.size() || !isPrinterSpace(targets.front()->colorSpace()))
        return false;
    data.targets = std::move(targets);
    data.measured = std::move(measured);
    if (document.profileParams) {
        // Parameters of another kind are dropped and data.params stays null, which makes
        // referenceDataOf create default ones. leak and adopt pass the one reference on across the
        // cast.
        RefPtr<ProfileParams> stored = restoreProfileParams(*document.profileParams);
        if (stored->objectKind() == ObjectKind::PrinterParams)
            data.params = RefPtr<PrinterProfileParams>::adopt(static_cast<PrinterProfileParams*>(stored.leak()));
    }
    data.attributes = document.attributes;
    data.info = document.info;
    return true;
}

// Sums over the channels both vectors have and takes no root, so callers must compare it with
// squared limits.
double deviceDistanceSquared(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0;
    for (size_t c = 0; c < a.size() && c < b.size(); ++c)
        sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

// Absolute D50 L*a*b* of device colours through a printer profile's A2B.
class AbsoluteLab {
public:
    explicit AbsoluteLab(const Profile& profile)
        : encoding_(ColorEncoding::forSignature(colorSpaceOf(profile.handle())))
    {
        cmsHPROFILE handle = profile.handle();
        // Both checks come before the Lab profile is created, so a profile refused here leaves no
        // handle to close.
        failUnless(isPrinterSpace(encoding_.engineSpace), KZR_COLORSPACE_NOTSUPPORTED);
        failUnless(cmsIsTag(handle, cmsSigAToB1Tag) || cmsIsTag(handle, cmsSigAToB0Tag), KZR_ICC_MISS_TAG);
        cmsHPROFILE lab = cmsCreateLab4ProfileTHR(profile.context(), cmsD50_xyY());
        // The absolute intent keeps the paper's own colour in the result, so it can be compared
        // with measured patches; a relative one would move paper white to L* 100. NOOPTIMIZE keeps
        // lcms from replacing the profile's tables with a resampled approximation.
        transform_.reset(cmsCreateTransformTHR(profile.context(), handle, encoding_.format, lab, TYPE_Lab_DBL,
            INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE));
        // The transform no longer needs the profile once it is made, and closing it before the
        // check releases it on failure too.
        cmsCloseProfile(lab);
        failUnless(transform_ != nullptr, KZR_ERROR_CREATING_TRANSFORM);
    }

    const ColorEncoding& encoding() const { return encoding_; }
    double largest() const { return encoding_.engineSpace == kQuvColorSpace_RGB ? 255.0 : 100.0; }

    // lcms reads as many values as the encoding has channels, so device must hold exactly that
    // many; patchesAreAToBColours checks this before calling.
    std::array<double, 3> labOf(const std::vector<double>& device) const
    {
        std::vector<double> input(device.size());
        for (size_t c = 0; c < device.size(); ++c)
            input[c] = device[c] / encoding_.scale;
        cmsCIELab value;
        cmsDoTransform(transform_.get(), input.data(), &value, 1);
        return {value.L, value.a, value.b};
    }

private:
    ColorEncoding encoding_;
    std::unique_ptr<void, TransformDeleter> transform_;
};

}

namespace {

// Visits the device colours of a lattice of `levels` points per channel over
// the profile's device range, first channel slowest, with their colours.
template<typename Visit>
void visitLattice(const AbsoluteLab& absolute, int levels, Visit visit)
{
    const int channels = absolute.encoding().channels;
    const double largest = absolute.largest();
    size_t total = 1;
    for (int c = 0; c < channels; ++c)
        total *= size_t(levels);
    std::vector<double> device(static_cast<size_t>(channels), 0.0);
    for (size_t index = 0; index < total; ++index) {
        size_t rest = index;
        for (int c = channels - 1; c >= 0; --c) {
            // The index is read as a number in base `levels` with the last channel as its lowest
            // digit. With 3 RGB channels and 9 levels, index 10 gives digits 0, 1, 1 and so the
            // device values 0, 31.875, 31.875.
            device[size_t(c)] = largest * double(rest % size_t(levels)) / (levels - 1);
            rest /= size_t(levels);
        }
        // The same vector is overwritten at the next step, so a visitor that keeps the values
        // needs its own copy.
        visit(device, absolute.labOf(device));
    }
}

}

void sampleAToB(const Profile& profile, std::vector<ColorPtr>& targets, std::vector<ColorPtr>& labs)
{
    const AbsoluteLab absolute(profile);
    const QuvColorSpace space = absolute.encoding().engineSpace;
    visitLattice(absolute, gridLevels(absolute.encoding().channels),
        [&](const std::vector<double>& device, const std::array<double, 3>& lab) {
            targets.push_back(Color::create(space, device));
            labs.push_back(Color::create(kQuvColorSpace_Lab, {lab[0], lab[1], lab[2]}));
        });
}

std::vector<PrinterProfile::Patch> aToBLattice(const Profile& profile, int levels)
{
    // With one level the lattice would divide zero by zero.
    failUnless(levels >= 2, KZR_BAD_PARAMETER);
    const AbsoluteLab absolute(profile);
    std::vector<PrinterProfile::Patch> patches;
    visitLattice(absolute, levels, [&](const std::vector<double>& device, const std::array<double, 3>& lab) {
        PrinterProfile::Patch patch;
        patch.device = device;
        std::copy(lab.begin(), lab.end(), patch.lab);
        patches.push_back(std::move(patch));
    });
    return patches;
}

bool patchesAreAToBColours(const Profile& profile, const std::vector<PrinterProfile::Patch>& patches)
{
    constexpr double sameColour = 0.01; // CIE 1976, well below any measurement's agreement with a profile
    // The tag test has to come before AbsoluteLab, whose constructor fails with KZR_ICC_MISS_TAG
    // where this function answers false.
    if (patches.empty() || (!cmsIsTag(profile.handle(), cmsSigAToB1Tag) && !cmsIsTag(profile.handle(), cmsSigAToB0Tag)))
        return false;
    const AbsoluteLab absolute(profile);
    for (const PrinterProfile::Patch& patch : patches) {
        if (int(patch.device.size()) != absolute.encoding().channels)
            return false;
        const std::array<double, 3> lab = absolute.labOf(patch.device);
        // This is the straight-line distance in L*a*b*: a deviation of 0.006 on all three axes
        // gives 0.0104 and already counts as a different colour. One such patch decides the
        // result.
        if (std::hypot(lab[0] - patch.lab[0], lab[1] - patch.lab[1], lab[2] - patch.lab[2]) > sameColour)
            return false;
    }
    return true;
}

PrinterReferenceData referenceDataOf(const Profile& profile, const Cxf3ProcessFileParams* processFileParams)
{
    PrinterReferenceData data;
    if (!fromEmbeddedDocument(profile, processFileParams, data))
        sampleAToB(profile, data.targets, data.measured);
    // Reached without a document and also with one that held no usable printer parameters. Both
    // sources leave at least one target, so front() is valid.
    if (!data.params) {
        data.params = PrinterProfileParams::create();
        data.params->colorSpace = data.targets.front()->colorSpace();
    }
    return data;
}

std::vector<PrinterProfile::Patch> optimisedPatches(const Profile& reference,
    const std::vector<PrinterProfile::Patch>& referencePatches, const std::vector<PrinterProfile::Patch>& measured)
{
    const AbsoluteLab predicted(reference);
    const double unit = predicted.largest() / 100.0; // distances in percent of a channel
    std::vector<std::array<double, 3>> differences;
    for (const PrinterProfile::Patch& patch : measured) {
        // Measured minus predicted, kept in the order of `measured` so that index j below fits
        // both lists.
        const std::array<double, 3> lab = predicted.labOf(patch.device);
        differences.push_back({patch.lab[0] - lab[0], patch.lab[1] - lab[1], patch.lab[2] - lab[2]});
    }
    std::vector<PrinterProfile::Patch> result;
    for (const PrinterProfile::Patch& patch : referencePatches) {
        double weightSum = 0;
        std::array<double, 3> shift = {0, 0, 0};
        bool replaced = false;
        for (size_t j = 0; j < measured.size() && !replaced; ++j) {
            // Still squared, in percent of a channel: for RGB the unit is 2.55, so 5.1 apart in
            // one channel gives 26.01 / 6.5025 = 4.
            const double distance = deviceDistanceSquared(patch.device, measured[j].device) / (unit * unit);
            // The limit is squared too, so device values less than 0.1 percent apart, 0.255 for
            // RGB, count as the same patch.
            replaced = distance < 0.01;
            // Adding 1 keeps the weight finite at distance zero. Squared distances of 1 and 9
            // weigh 0.25 and 0.01, so L* differences of -4 and +1 there average to -0.99 / 0.26,
            // about -3.8.
            const double weight = 1.0 / ((distance + 1.0) * (distance + 1.0));
            weightSum += weight;
            for (int k = 0; k < 3; ++k)
                shift[size_t(k)] += weight * differences[j][size_t(k)];
        }
        // The inner loop stopped early and its sums are incomplete, so they must not be used; the
        // measured patch joins the result at the end.
        if (replaced)
            continue;
        PrinterProfile::Patch moved = patch;
        for (int k = 0; k < 3; ++k)
            moved.lab[k] += shift[size_t(k)] / weightSum;
        // A darker press moves the darkest colours by more than they have.
        moved.lab[0] = std::max(0.0, moved.lab[0]);
        result.push_back(std::move(moved));
    }
    result.insert(result.end(), measured.begin(), measured.end());
    return result;
}

}
