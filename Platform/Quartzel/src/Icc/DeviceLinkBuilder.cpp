#include "DeviceLinkBuilder.h"

#include "IccFile.h"
#include "LcmsContext.h"
#include "MetaDictionary.h"
#include "RawTags.h"

#include <algorithm>
#include <vector>

namespace Quartzel {
namespace {

constexpr size_t NodesPerStep = 4096;
constexpr double FullInk = 65535.0;

struct TransformDeleter {
    void operator()(void* transform) const noexcept { cmsDeleteTransform(transform); }
};
using LcmsTransform = std::unique_ptr<void, TransformDeleter>;

struct PipelineDeleter {
    void operator()(cmsPipeline* pipeline) const noexcept { cmsPipelineFree(pipeline); }
};
using LcmsPipeline = std::unique_ptr<cmsPipeline, PipelineDeleter>;

struct SequenceDeleter {
    void operator()(cmsSEQ* sequence) const noexcept { cmsFreeProfileSequenceDescription(sequence); }
};

bool isInkSpace(cmsUInt32Number signature)
{
    return signature != cmsSigRgbData;
}

cmsUInt32Number wordFormat(cmsHPROFILE profile)
{
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile, 2, FALSE);
    failUnless(format != 0, KZR_COLORSPACE_NOTSUPPORTED);
    return format;
}

cmsUInt32Number renderingIntent(const DeviceLinkOptions& options, bool cmykToCmyk)
{
    if (!options.preserveBlack || !cmykToCmyk)
        return options.intent;
    switch (options.intent) {
    case INTENT_PERCEPTUAL:
        return INTENT_PRESERVE_K_ONLY_PERCEPTUAL;
    case INTENT_SATURATION:
        return INTENT_PRESERVE_K_ONLY_SATURATION;
    default:
        return INTENT_PRESERVE_K_ONLY_RELATIVE_COLORIMETRIC;
    }
}

double iccVersion(int code)
{
    return code == 2 ? 2.4 : 4.3;
}

// Every node's input of a CLUT stage, in the order the stage stores them.
struct NodeInputs {
    std::vector<cmsUInt16Number> values;
    cmsUInt32Number channels;
};

cmsInt32Number collectInput(const cmsUInt16Number in[], cmsUInt16Number[], void* cargo)
{
    auto* nodes = static_cast<NodeInputs*>(cargo);
    nodes->values.insert(nodes->values.end(), in, in + nodes->channels);
    return TRUE;
}

struct NodeOutputs {
    const std::vector<cmsUInt16Number>* values;
    cmsUInt32Number channels;
    size_t next = 0;
};

cmsInt32Number storeOutput(const cmsUInt16Number[], cmsUInt16Number out[], void* cargo)
{
    auto* nodes = static_cast<NodeOutputs*>(cargo);
    std::copy_n(nodes->values->begin() + std::ptrdiff_t(nodes->next), nodes->channels, out);
    nodes->next += nodes->channels;
    return TRUE;
}

// Lowers C, M and Y together (then K when it alone is too much) so the
// node's total ink stays within the limit.
void limitInk(cmsUInt16Number* node, cmsUInt32Number channels, double limitPercent)
{
    const double limit = limitPercent / 100.0 * FullInk;
    double total = 0;
    for (cmsUInt32Number c = 0; c < channels; ++c)
        total += node[c];
    if (total <= limit)
        return;
    const double black = std::min<double>(node[3], limit);
    const double colour = total - node[3];
    const double scale = colour > 0 ? std::max(0.0, limit - black) / colour : 0.0;
    for (cmsUInt32Number c = 0; c < channels; ++c)
        node[c] = c == 3 ? cmsUInt16Number(black) : cmsUInt16Number(node[c] * scale);
}

void appendStage(cmsPipeline* pipeline, cmsStage* stage)
{
    failUnless(stage != nullptr, KZR_MEM_ALLOC_ERROR);
    if (!cmsPipelineInsertStage(pipeline, cmsAT_END, stage)) {
        cmsStageFree(stage);
        fail(KZR_MEM_ALLOC_ERROR);
    }
}

class LinkSampler {
public:
    LinkSampler(cmsContext context, const DeviceLinkRequest& request)
        : context_(context), request_(request),
          source_(openProfileFromFile(context, request.sourceProfile)),
          destination_(openProfileFromFile(context, request.destinationProfile))
    {
        failUnless(deviceSpaceOfSignature(cmsGetColorSpace(source_.get())) != kQuvColorSpace_None
                       && deviceSpaceOfSignature(cmsGetColorSpace(destination_.get())) != kQuvColorSpace_None,
                   KZR_COLORSPACE_NOTSUPPORTED);
        failUnless(request.options.gridPoints >= 2 && request.options.gridPoints <= 255, KZR_OUT_OF_RANGE);
    }

    LcmsPipeline sample(ProgressControl* progress)
    {
        const cmsUInt32Number inputs = cmsChannelsOf(cmsGetColorSpace(source_.get()));
        const cmsUInt32Number outputs = cmsChannelsOf(cmsGetColorSpace(destination_.get()));
        LcmsTransform transform = createTransform();
        LcmsPipeline pipeline(cmsPipelineAlloc(context_, inputs, outputs));
        failUnless(bool(pipeline), KZR_MEM_ALLOC_ERROR);
        // Identity curves around the table: the ICC table types need them.
        appendStage(pipeline.get(), cmsStageAllocToneCurves(context_, inputs, nullptr));
        cmsStage* table = cmsStageAllocCLut16bit(context_, cmsUInt32Number(request_.options.gridPoints), inputs,
                                                 outputs, nullptr);
        appendStage(pipeline.get(), table);
        appendStage(pipeline.get(), cmsStageAllocToneCurves(context_, outputs, nullptr));
        NodeInputs nodes{{}, inputs};
        failUnless(cmsStageSampleCLut16bit(table, collectInput, &nodes, SAMPLER_INSPECT), KZR_ICC_ERROR);
        const std::vector<cmsUInt16Number> rendered = render(transform.get(), nodes, outputs, progress);
        NodeOutputs results{&rendered, outputs};
        failUnless(cmsStageSampleCLut16bit(table, storeOutput, &results, 0), KZR_ICC_ERROR);
        return pipeline;
    }

    cmsHPROFILE source() const { return source_.get(); }
    cmsHPROFILE destination() const { return destination_.get(); }

private:
    LcmsTransform createTransform() const
    {
        const bool cmykToCmyk = cmsGetColorSpace(source_.get()) == cmsSigCmykData
                                && cmsGetColorSpace(destination_.get()) == cmsSigCmykData;
        cmsHPROFILE profiles[] = {source_.get(), destination_.get()};
        cmsUInt32Number flags = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE;
        if (request_.options.blackPointCompensation)
            flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
        LcmsTransform transform(cmsCreateMultiprofileTransformTHR(context_, profiles, 2, wordFormat(source_.get()),
            wordFormat(destination_.get()), renderingIntent(request_.options, cmykToCmyk), flags));
        failUnless(bool(transform), KZR_ICC_ERROR);
        return transform;
    }

    std::vector<cmsUInt16Number> render(cmsHTRANSFORM transform, const NodeInputs& nodes, cmsUInt32Number outputs,
                                        ProgressControl* progress) const
    {
        const size_t count = nodes.values.size() / nodes.channels;
        std::vector<cmsUInt16Number> rendered(count * outputs);
        const bool limited = request_.options.inkLimit && isInkSpace(cmsGetColorSpace(destination_.get()))
                             && outputs >= 4;
        for (size_t first = 0; first < count; first += NodesPerStep) {
            if (progress) {
                progress->stopHereIfRequested();
                progress->setPercent(int(90 * first / count));
            }
            const size_t n = std::min(NodesPerStep, count - first);
            cmsDoTransform(transform, nodes.values.data() + first * nodes.channels,
                           rendered.data() + first * outputs, cmsUInt32Number(n));
            for (size_t i = first; limited && i < first + n; ++i)
                limitInk(rendered.data() + i * outputs, outputs, *request_.options.inkLimit);
        }
        return rendered;
    }

    cmsContext context_;
    const DeviceLinkRequest& request_;
    LcmsProfile source_;
    LcmsProfile destination_;
};

void copyDescription(cmsContext context, cmsHPROFILE from, cmsMLU** into)
{
    *into = cmsMLUalloc(context, 1);
    failUnless(*into != nullptr, KZR_MEM_ALLOC_ERROR);
    const std::optional<std::wstring> description = readProfileDescription(from);
    if (description && !description->empty())
        failUnless(cmsMLUsetWide(*into, "en", "US", description->c_str()), KZR_MEM_ALLOC_ERROR);
}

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
        entry.technology = cmsSigDigitalCamera;
        // Read as a number: the enum cannot carry every value a file may hold.
        const auto* technology = static_cast<const cmsUInt32Number*>(cmsReadTag(members[i], cmsSigTechnologyTag));
        if (technology && *technology < 0x80000000u)
            entry.technology = static_cast<cmsTechnologySignature>(*technology);
        cmsGetHeaderProfileID(members[i], entry.ProfileID.ID8);
        copyDescription(context, members[i], &entry.Description);
        entry.Manufacturer = cmsMLUalloc(context, 1);
        entry.Model = cmsMLUalloc(context, 1);
    }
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
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    const LcmsProfile source = openProfileFromFile(context->get(), request.sourceProfile);
    const LcmsProfile destination = openProfileFromFile(context->get(), request.destinationProfile);
    return {deviceSpaceOfSignature(cmsGetColorSpace(source.get())),
            deviceSpaceOfSignature(cmsGetColorSpace(destination.get()))};
}

void buildDeviceLink(const DeviceLinkRequest& request, ProgressControl* progress)
{
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    LinkSampler sampler(context->get(), request);
    const LcmsPipeline pipeline = sampler.sample(progress);
    const LcmsProfile link(cmsCreateProfilePlaceholder(context->get()));
    failUnless(bool(link), KZR_MEM_ALLOC_ERROR);
    cmsHPROFILE profile = link.get();
    cmsSetProfileVersion(profile, iccVersion(request.options.profileVersion));
    cmsSetDeviceClass(profile, cmsSigLinkClass);
    cmsSetColorSpace(profile, cmsGetColorSpace(sampler.source()));
    cmsSetPCS(profile, cmsGetColorSpace(sampler.destination()));
    cmsSetHeaderRenderingIntent(profile, request.options.intent);
    failUnless(cmsWriteTag(profile, cmsSigAToB0Tag, pipeline.get()), KZR_ICC_ERROR);
    writeText(context->get(), profile, cmsSigProfileDescriptionTag, request.description);
    writeText(context->get(), profile, cmsSigCopyrightTag, std::string());
    writeSequence(context->get(), profile, sampler.source(), sampler.destination());
    if (request.metaData && request.metaData->size() > 0)
        writeMetaDictionary(profile, *request.metaData);
    if (progress)
        progress->stopHereIfRequested();
    writeFileAtomically(request.outputPath, saveProfileToMemory(profile));
    if (progress)
        progress->setPercent(100);
}

}
