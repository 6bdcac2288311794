/*
 * Builds an ICC output profile in memory from an ink model. The header fields and descriptive tags
 * go in first, then the device-to-Lab table sampled straight from the model, then the
 * Lab-to-device table, which a Separator computes ahead on parallel tasks. Both tables pass
 * through the same curves-table-curves pipeline and are shared by three rendering intents through
 * tag links. Failed steps are reported through failUnless, so LittleCMS objects are either held by
 * an owner that frees them or freed before the check.
 */
#include "PrinterProfileWriter.h"

#include "../Objects/Failure.h"
#include "InkMixingModel.h"
#include "ParallelRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Quartzel {
namespace {

// Bounds the coverage buffer in sampleForward as well as the accepted ink count. The per-count
// lookup tables below have entries for 4 to 8 inks only, so raising it means extending them too.
constexpr int LargestInkCount = 8;

// Grid points per channel of the A2B table; the table size grows with the
// power of the channel count.
cmsUInt32Number forwardGridPoints(int inks)
{
    // Indexed by inks - 4, which relies on the range check at the top of makePrinterProfile. The
    // node count still grows while the grid gets coarser: 17^4 = 83521 for four inks, 5^8 = 390625
    // for eight.
    static const cmsUInt32Number points[] = {17, 11, 8, 6, 5};
    return points[inks - 4];
}

cmsUInt32Number reverseGridPoints(int inks)
{
    // The input is always the three Lab channels, so the node count is 33^3 = 35937 for four inks
    // and 25^3 = 15625 for more.
    return inks == 4 ? 33 : 25;
}

cmsColorSpaceSignature deviceSpace(int inks)
{
    static const cmsColorSpaceSignature spaces[] = {cmsSigCmykData, cmsSig5colorData, cmsSig6colorData,
                                                    cmsSig7colorData, cmsSig8colorData};
    return spaces[inks - 4];
}

cmsStage* identityCurves(cmsContext context, int channels)
{
    // One curve stands in for every channel. The stage duplicates the curves it is given, so the
    // single original is freed once, right here.
    cmsToneCurve* identity = cmsBuildGamma(context, 1.0);
    std::vector<cmsToneCurve*> curves(size_t(channels), identity);
    cmsStage* stage = cmsStageAllocToneCurves(context, cmsUInt32Number(channels), curves.data());
    cmsFreeToneCurve(identity);
    return stage;
}

// Frees the pipeline on scope exit, including when a failed check leaves the function early.
struct Pipeline {
    cmsPipeline* pipeline;
    ~Pipeline() { cmsPipelineFree(pipeline); }
};

// Curves - table - curves: the one layout every LittleCMS A2B/B2A writer takes.
cmsPipeline* tablePipeline(cmsContext context, int inputs, int outputs, cmsUInt32Number gridPoints,
                           cmsSAMPLER16 sampler, void* cargo)
{
    std::vector<cmsUInt32Number> grid(size_t(inputs), gridPoints);
    Pipeline result{cmsPipelineAlloc(context, cmsUInt32Number(inputs), cmsUInt32Number(outputs))};
    failUnless(result.pipeline != nullptr, KZR_MEM_ALLOC_ERROR);
    // The null table pointer leaves the nodes at zero until the sampler fills them.
    cmsStage* table = cmsStageAllocCLut16bitGranular(context, grid.data(), cmsUInt32Number(inputs),
                                                     cmsUInt32Number(outputs), nullptr);
    failUnless(table != nullptr, KZR_MEM_ALLOC_ERROR);
    const bool sampled = cmsStageSampleCLut16bit(table, sampler, cargo, 0);
    // The stages are appended in processing order. An inserted stage belongs to the pipeline and
    // is freed with it, so the table needs no owner of its own from then on.
    const bool built = cmsPipelineInsertStage(result.pipeline, cmsAT_END, identityCurves(context, inputs))
        && cmsPipelineInsertStage(result.pipeline, cmsAT_END, table)
        && cmsPipelineInsertStage(result.pipeline, cmsAT_END, identityCurves(context, outputs));
    failUnless(sampled && built, KZR_BAD_LUT);
    // Hands the pipeline to the caller and leaves null behind, which the destructor passes to
    // cmsPipelineFree without effect.
    return std::exchange(result.pipeline, nullptr);
}

// LittleCMS calls this once per grid node with 16-bit device codes, where 65535 means full
// coverage, and stores what it leaves in out. The cargo is the model itself, only read here.
int sampleForward(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto* model = static_cast<const InkMixingModel*>(cargo);
    double coverages[LargestInkCount] = {};
    for (int i = 0; i < model->inkCount(); ++i)
        coverages[i] = in[i] / 65535.0;
    const cmsCIELab lab = model->relativeLab(coverages);
    // Uses the ICC v4 Lab encoding (L* 100 is 65535, a* or b* 0 is 32896), which has to agree with
    // the 4.3 version set on the profile.
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

// The B2A table is computed ahead, one lightness plane per task, since
// separating is the slow part; the LittleCMS sampler then copies it.
class ReverseTable {
public:
    ReverseTable(const Separator& separator, int inks, int gridPoints)
        : inks_(inks), gridPoints_(gridPoints), values_(size_t(gridPoints * gridPoints * gridPoints * inks))
    {
        // Each task writes only the values of its own plane, so the tasks share values_ without a
        // lock. The members are declared in an order that has the sizes and the storage ready
        // before the tasks start.
        PrinterProfile::runParallel(size_t(gridPoints), 0, [&](size_t plane) { fillPlane(separator, int(plane)); },
                                    [] { return false; });
    }

    // Static so that it can serve as a LittleCMS sampler. The node index runs with L* slowest and
    // b* fastest and must match the order used in fillPlane.
    static int sample(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
    {
        const auto* table = static_cast<const ReverseTable*>(cargo);
        size_t node = 0;
        for (int i = 0; i < 3; ++i)
            node = node * size_t(table->gridPoints_) + size_t(table->nodeOf(in[i]));
        std::copy_n(table->values_.begin() + std::ptrdiff_t(node * size_t(table->inks_)), table->inks_, out);
        return TRUE;
    }

private:
    // Inverse of encoded(). Rounding to the nearest node absorbs a difference of one code in how
    // the grid position was rounded: with 33 points, 32767 and 32768 both give node 16.
    int nodeOf(cmsUInt16Number value) const { return int(std::lround(value * (gridPoints_ - 1) / 65535.0)); }

    cmsUInt16Number encoded(int node) const
    {
        return cmsUInt16Number(std::lround(node * 65535.0 / (gridPoints_ - 1)));
    }

    void fillPlane(const Separator& separator, int plane)
    {
        for (int a = 0; a < gridPoints_; ++a)
            for (int b = 0; b < gridPoints_; ++b) {
                // The input codes are those of the grid node, so each separation is solved for the
                // colour at which the table entry will be looked up. With 33 points, node 16 on a*
                // is code 32768 and decodes to about -0.5, not exactly 0.
                const cmsUInt16Number in[3] = {encoded(plane), encoded(a), encoded(b)};
                cmsCIELab lab;
                cmsLabEncoded2Float(&lab, in);
                const Cmyk cmyk = separator.separate(lab);
                const size_t node = (size_t(plane) * size_t(gridPoints_) + size_t(a)) * size_t(gridPoints_) + size_t(b);
                // Clamping comes before the cast because a value slightly outside 0-1 would wrap
                // around in 16 bits. Channels from the fifth on are written as zero, since the
                // separation has four inks.
                for (int i = 0; i < inks_; ++i)
                    values_[node * size_t(inks_) + size_t(i)] =
                        i < 4 ? cmsUInt16Number(std::lround(std::clamp(cmyk[size_t(i)], 0.0, 1.0) * 65535.0)) : 0;
            }
    }

    int inks_;
    int gridPoints_;
    std::vector<cmsUInt16Number> values_;
};

// Takes ownership of the pipeline. cmsWriteTag stores its own copy, so freeing it on return is
// right. The tag signatures of the three intents differ only in their last character, so first + 1
// and first + 2 name the other two.
void writeTable(cmsHPROFILE profile, cmsTagSignature first, cmsPipeline* pipeline)
{
    Pipeline owner{pipeline};
    failUnless(cmsWriteTag(profile, first, pipeline), KZR_ICC_ERROR);
    for (int intent = 1; intent < 3; ++intent)
        failUnless(cmsLinkTag(profile, cmsTagSignature(first + intent), first), KZR_ICC_ERROR);
}

// The text object is freed before the result is checked, so a failure does not leak it; the
// profile keeps its own copy.
void writeText(cmsHPROFILE profile, cmsTagSignature tag, const std::wstring& text)
{
    cmsMLU* mlu = cmsMLUalloc(cmsGetProfileContextID(profile), 1);
    const bool written = mlu && cmsMLUsetWide(mlu, "en", "US", text.c_str()) && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    failUnless(written, KZR_ICC_ERROR);
}

// Stores each ink's name with its solid colour as encoded Lab. The list is allocated with no
// device colorants, hence the null passed for them. After a failure the remaining appends are
// skipped, but the list is still freed before the status is reported.
void writeColorants(cmsHPROFILE profile, const InkMixingModel& model)
{
    cmsNAMEDCOLORLIST* list =
        cmsAllocNamedColorList(cmsGetProfileContextID(profile), cmsUInt32Number(model.inkCount()), 0, "", "");
    failUnless(list != nullptr, KZR_MEM_ALLOC_ERROR);
    bool written = true;
    for (int i = 0; i < model.inkCount(); ++i) {
        cmsUInt16Number pcs[3];
        cmsFloat2LabEncoded(pcs, &model.inks().inks[size_t(i)]);
        written = written && cmsAppendNamedColor(list, inkName(i).c_str(), pcs, nullptr);
    }
    written = written && cmsWriteTag(profile, cmsSigColorantTableTag, list);
    cmsFreeNamedColorList(list);
    failUnless(written, KZR_ICC_ERROR);
}

}

std::string inkName(int channel)
{
    static const char* const process[] = {"Cyan", "Magenta", "Yellow", "Black"};
    // Extra inks are numbered from 1: channel 4 becomes "Extra ink 1".
    return channel < 4 ? process[channel] : "Extra ink " + std::to_string(channel - 3);
}

LcmsProfile makePrinterProfile(const InkMixingModel& model, const PrinterProfileOptions& options)
{
    const int inks = model.inkCount();
    // Has to come before any use of inks, because the lookups by inks - 4 do no checking of their
    // own.
    failUnless(inks >= 4 && inks <= LargestInkCount, KZR_NUM_COORDS_MISMATCH);
    LcmsProfile profile(cmsCreateProfilePlaceholder(nullptr));
    failUnless(profile != nullptr, KZR_ERROR_CREATING_MEMORY_PROFILE);
    cmsHPROFILE handle = profile.get();
    cmsContext context = cmsGetProfileContextID(handle);
    // The version is set before any tag is written, since LittleCMS chooses the stored type of
    // text and table tags by it.
    cmsSetProfileVersion(handle, 4.3);
    cmsSetDeviceClass(handle, cmsSigOutputClass);
    cmsSetColorSpace(handle, deviceSpace(inks));
    cmsSetPCS(handle, cmsSigLabData);
    cmsSetHeaderRenderingIntent(handle, INTENT_PERCEPTUAL);
    writeText(handle, cmsSigProfileDescriptionTag, options.description);
    failUnless(cmsWriteTag(handle, cmsSigMediaWhitePointTag, &model.paperXYZ()), KZR_ICC_ERROR);
    writeColorants(handle, model);

    // The sampler cargo is a plain void pointer, hence the const_cast; sampleForward casts it back
    // to const.
    writeTable(handle, cmsSigAToB0Tag,
               tablePipeline(context, inks, 3, forwardGridPoints(inks), sampleForward,
                             const_cast<InkMixingModel*>(&model)));
    // The separator keeps a reference to device, so device must outlive it. Likewise reverse is
    // passed by address and has to live until tablePipeline has finished sampling.
    const InkModelDevice device(model);
    const Separator separator(device, options.separation);
    ReverseTable reverse(separator, inks, int(reverseGridPoints(inks)));
    writeTable(handle, cmsSigBToA0Tag,
               tablePipeline(context, 3, inks, reverseGridPoints(inks), ReverseTable::sample, &reverse));
    return profile;
}

}
