/*
 * Packs a ready-made colour table into an ICC device link profile and saves it. buildDeviceLink
 * opens both device profiles for their colour spaces and descriptive data, turns the request's
 * nodes into a LittleCMS pipeline, fills an empty profile with header fields and tags, and writes
 * the file as the last step. The colours come from the request alone: neither profile's own tables
 * are used to compute them. LittleCMS objects sit in owning pointers, so a Failure thrown midway
 * releases them.
 */
#include "DeviceLinkBuilder.h"

#include "IccFile.h"
#include "IccVersion.h"
#include "LcmsContext.h"
#include "MetaDictionary.h"
#include "RawTags.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quartzel {
namespace {

struct PipelineDeleter {
    void operator()(cmsPipeline* pipeline) const noexcept { cmsPipelineFree(pipeline); }
};
using LcmsPipeline = std::unique_ptr<cmsPipeline, PipelineDeleter>;

struct SequenceDeleter {
    void operator()(cmsSEQ* sequence) const noexcept { cmsFreeProfileSequenceDescription(sequence); }
};

// Takes ownership of the stage. Null is accepted as the sign of a failed allocation, so callers
// can pass the result of a LittleCMS allocation straight in.
void appendStage(cmsPipeline* pipeline, cmsStage* stage)
{
    failUnless(stage != nullptr, KZR_MEM_ALLOC_ERROR);
    if (!cmsPipelineInsertStage(pipeline, cmsAT_END, stage)) {
        cmsStageFree(stage);
        fail(KZR_MEM_ALLOC_ERROR);
    }
}

// Identity curves around a table holding the request's nodes (the ICC table
// types need the curves).
LcmsPipeline tablePipeline(cmsContext context, const DeviceLinkTable& table, cmsUInt32Number inputs,
                           cmsUInt32Number outputs)
{
    // The expected number of values is outputs * gridPoints ^ inputs: 3 inputs, 4 outputs and 33
    // grid points need 4 * 35937 = 143748. The check after the loop matters because LittleCMS gets
    // a bare pointer and would read past a shorter table.
    size_t count = outputs;
    for (cmsUInt32Number c = 0; c < inputs; ++c)
        count *= size_t(table.gridPoints);
    failUnless(table.gridPoints >= 2 && table.nodes.size() == count, KZR_BAD_PARAMETER);
    std::vector<cmsUInt16Number> words(count);
    // Values outside 0-1 are clamped before the conversion, since they would wrap around in 16
    // bits. 0.5 becomes 32768.
    for (size_t i = 0; i < count; ++i)
        words[i] = cmsUInt16Number(std::lround(std::clamp(table.nodes[i], 0.0, 1.0) * 65535.0));
    LcmsPipeline pipeline(cmsPipelineAlloc(context, inputs, outputs));
    failUnless(bool(pipeline), KZR_MEM_ALLOC_ERROR);
    // Null curves make LittleCMS create identity curves. The table stage that follows copies the
    // words, so the local vector may end with this function.
    appendStage(pipeline.get(), cmsStageAllocToneCurves(context, inputs, nullptr));
    appendStage(pipeline.get(), cmsStageAllocCLut16bit(context, cmsUInt32Number(table.gridPoints), inputs, outputs,
                                                       words.data()));
    appendStage(pipeline.get(), cmsStageAllocToneCurves(context, outputs, nullptr));
    return pipeline;
}

// Stores the new object in the sequence entry before anything can throw, so SequenceDeleter frees
// it on failure. A profile with a missing or empty description gets an object without text.
void copyDescription(cmsContext context, cmsHPROFILE from, cmsMLU** into)
{
    *into = cmsMLUalloc(context, 1);
    failUnless(*into != nullptr, KZR_MEM_ALLOC_ERROR);
    const std::optional<std::wstring> description = readProfileDescription(from);
    if (description && !description->empty())
        failUnless(cmsMLUsetWide(*into, "en", "US", description->c_str()), KZR_MEM_ALLOC_ERROR);
}

// Records the two profiles in the order the link applies them, source first.
void writeSequence(cmsContext context, cmsHPROFILE link, cmsHPROFILE source, cmsHPROFILE destination)
{
    std::unique_ptr<cmsSEQ, SequenceDeleter> sequence(cmsAllocProfileSequenceDescription(context, 2));
    failUnless(bool(sequence), KZR_MEM_ALLOC_ERROR);
    const cmsHPROFILE members[] = {source, destination};
    for (int i = 0; i < 2; ++i) {
        cmsPSEQDESC& entry = sequence->seq[i];
        entry.deviceMfg = cmsGetHeaderManufacturer(members[i]);
        entry.deviceModel = cmsGetHeaderModel(members[i]);
        cmsGetHeaderAttributes(members[i], &entry.attributes);
        // Stays in place when the profile has no technology tag or one with a value of 0x80000000
        // or more.
        entry.technology = cmsSigDigitalCamera;
        // Read as a number: the enum cannot carry every value a file may hold.
        const auto* technology = static_cast<const cmsUInt32Number*>(cmsReadTag(members[i], cmsSigTechnologyTag));
        if (technology && *technology < 0x80000000u)
            entry.technology = static_cast<cmsTechnologySignature>(*technology);
        cmsGetHeaderProfileID(members[i], entry.ProfileID.ID8);
        copyDescription(context, members[i], &entry.Description);
        // Left without text, but present, for the manufacturer and model of the entry.
        entry.Manufacturer = cmsMLUalloc(context, 1);
        entry.Model = cmsMLUalloc(context, 1);
    }
    // cmsWriteTag keeps its own copy, so the sequence can be freed on return.
    failUnless(cmsWriteTag(link, cmsSigProfileSequenceDescTag, sequence.get()), KZR_ICC_ERROR);
}

void writeText(cmsContext context, cmsHPROFILE link, cmsTagSignature tag, const std::string& text)
{
    std::unique_ptr<cmsMLU, void (*)(cmsMLU*)> mlu(cmsMLUalloc(context, 1), cmsMLUfree);
    const std::wstring wide = UniString::fromUtf8(text)->wide();
    failUnless(mlu && cmsMLUsetWide(mlu.get(), "en", "US", wide.c_str()), KZR_MEM_ALLOC_ERROR);
    failUnless(cmsWriteTag(link, tag, mlu.get()), KZR_ICC_ERROR);
}

}

// Narrower than engineColorSpace: gray, Lab and XYZ give None here. buildDeviceLink relies on that
// to refuse them, and _QuvLink uses the same mapping for the two sides of a link it opens.
QuvColorSpace deviceSpaceOfSignature(cmsUInt32Number signature)
{
    switch (signature) {
    case cmsSigRgbData:
        return kQuvColorSpace_RGB;
    case cmsSigCmykData:
        return kQuvColorSpace_CMYK;
    case cmsSigMCH5Data:
    case cmsSig5colorData:
        return kQuvColorSpace_CMYKPlus1;
    case cmsSigMCH6Data:
    case cmsSig6colorData:
        return kQuvColorSpace_CMYKPlus2;
    case cmsSigMCH7Data:
    case cmsSig7colorData:
        return kQuvColorSpace_CMYKPlus3;
    case cmsSigMCH8Data:
    case cmsSig8colorData:
        return kQuvColorSpace_CMYKPlus4;
    default:
        return kQuvColorSpace_None;
    }
}

DeviceLinkSpaces deviceLinkSpaces(const DeviceLinkRequest& request)
{
    // Declared before the profiles so that it is destroyed after them; they are opened in this
    // context and must not outlive it.
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    const LcmsProfile source = openProfileFromFile(context->get(), request.sourceProfile);
    const LcmsProfile destination = openProfileFromFile(context->get(), request.destinationProfile);
    return {deviceSpaceOfSignature(cmsGetColorSpace(source.get())),
            deviceSpaceOfSignature(cmsGetColorSpace(destination.get()))};
}

void buildDeviceLink(const DeviceLinkRequest& request, ProgressControl* progress)
{
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    const LcmsProfile source = openProfileFromFile(context->get(), request.sourceProfile);
    const LcmsProfile destination = openProfileFromFile(context->get(), request.destinationProfile);
    const cmsColorSpaceSignature inputSpace = cmsGetColorSpace(source.get());
    const cmsColorSpaceSignature outputSpace = cmsGetColorSpace(destination.get());
    failUnless(deviceSpaceOfSignature(inputSpace) != kQuvColorSpace_None
                   && deviceSpaceOfSignature(outputSpace) != kQuvColorSpace_None,
               KZR_COLORSPACE_NOTSUPPORTED);
    // Channel counts come from the profiles and the grid from the request, so a table made for
    // other colour spaces normally fails the size check in tablePipeline.
    const LcmsPipeline pipeline = tablePipeline(context->get(), request.table, cmsChannelsOf(inputSpace),
                                                cmsChannelsOf(outputSpace));
    const LcmsProfile link(cmsCreateProfilePlaceholder(context->get()));
    failUnless(bool(link), KZR_MEM_ALLOC_ERROR);
    cmsHPROFILE profile = link.get();
    // Has to precede the tags: LittleCMS chooses the type a tag is stored as by the profile
    // version, for example for the table and the texts.
    cmsSetProfileVersion(profile, iccVersionNumber(request.options.profileVersion));
    cmsSetDeviceClass(profile, cmsSigLinkClass);
    cmsSetColorSpace(profile, inputSpace);
    // In a device link, the connection space field holds the output device space.
    cmsSetPCS(profile, outputSpace);
    cmsSetHeaderRenderingIntent(profile, request.options.intent);
    failUnless(cmsWriteTag(profile, cmsSigAToB0Tag, pipeline.get()), KZR_ICC_ERROR);
    writeText(context->get(), profile, cmsSigProfileDescriptionTag, request.description);
    writeText(context->get(), profile, cmsSigCopyrightTag, std::string());
    writeSequence(context->get(), profile, source.get(), destination.get());
    if (request.metaData && request.metaData->size() > 0)
        writeMetaDictionary(profile, *request.metaData);
    // Last chance to stop. Up to here the link exists in memory only, so a cancelled build leaves
    // the output path untouched.
    if (progress)
        progress->stopHereIfRequested();
    writeFileAtomically(request.outputPath, saveProfileToMemory(profile));
    // Reported after the write, so 100 means that the file is in place.
    if (progress)
        progress->setPercent(100);
}

}
