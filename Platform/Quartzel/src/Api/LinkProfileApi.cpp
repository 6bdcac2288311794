// Device-link profiles through the C interface: building a link between the
// two printers its parameters and meta data describe, and reading a link back.

#include "ApiCall.h"
#include "../Icc/DeviceLinkBuilder.h"
#include "../Icc/DeviceLinkReader.h"
#include "../Objects/LinkProfileParams.h"
#include "../Icc/ColorEncoding.h"
#include "../Objects/UniString.h"
#include "BlackGenerationCurves.h"
#include "DeviceLinkRenderer.h"
#include "PrinterBuildInputs.h"
#include "PrinterReferenceData.h"
#include "Quartzel.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Quartzel;

// What a device-link build gives back: the file it wrote.
struct _QuvLinkProfile final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::LinkProfile;
    explicit _QuvLinkProfile(std::string path) : RefCounted(Kind), path(std::move(path)) {}
    const std::string path;
};

namespace LinkProfileCreation {

const wchar_t SourceProfileKey[] = L"DeviceLinkSourceProfileName";
const wchar_t DestinationProfileKey[] = L"DeviceLinkDestinationProfileName";

std::string requiredEntry(const NameValueMap* map, const wchar_t* key)
{
    failUnless(map != nullptr, KZR_NOT_PRESENT);
    const UniStringPtr value = map->value(key);
    failUnless(value && !value->utf8().empty(), KZR_NOT_PRESENT);
    return value->utf8();
}

std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Gamut-mapping codes: 0 absolute, 1 relative colorimetric, 2 relative
// colorimetric with black-point compensation, 3 perceptual.
cmsUInt32Number headerIntent(int mapping)
{
    static const cmsUInt32Number intents[] = {INTENT_ABSOLUTE_COLORIMETRIC, INTENT_RELATIVE_COLORIMETRIC,
                                              INTENT_RELATIVE_COLORIMETRIC, INTENT_PERCEPTUAL};
    return intents[std::clamp(mapping, 0, 3)];
}

// Tables larger than this many nodes are refused (a CMYK table of 65 points
// per channel is 17.9 million).
constexpr double MostLinkNodes = 1 << 25;
constexpr int SpectrumBands = 36;
constexpr double SpectrumStart = 380.0;
constexpr double SpectrumStep = 10.0;

// A measured spectrum at 380-730 nm in 10 nm steps, empty when the colour is
// no spectrum or does not cover that range.
std::vector<double> bandsOf(const Color& measured)
{
    const std::vector<double>& values = measured.coordinates();
    if (!measured.isSpectral() || values.size() < 2)
        return {};
    const SpectralRange& range = measured.spectralRange();
    if (range.interval <= 0 || range.start > SpectrumStart + 1e-6
        || range.end(values.size()) < SpectrumStart + SpectrumStep * (SpectrumBands - 1) - 1e-6)
        return {};
    std::vector<double> bands(SpectrumBands);
    for (int b = 0; b < SpectrumBands; ++b) {
        const double x = (SpectrumStart + SpectrumStep * b - range.start) / range.interval;
        const size_t i = std::min(size_t(x), values.size() - 2);
        const double t = std::clamp(x - double(i), 0.0, 1.0);
        bands[size_t(b)] = values[i] * (1 - t) + values[i + 1] * t;
    }
    return bands;
}

// One side of the link from its chart data. A side without any, or whose
// chart is only its profile's own colours (a profile made elsewhere, read
// through its A2B table), is known by its profile alone: it is sampled at
// every node of a fine lattice, which the link follows far more closely than
// a fit to a sparse chart.
PrinterProfile::LinkSide linkSideOf(const LinkChartData& data, const Profile& profile, QuvColorSpace space,
                                    double smoothing, double saturation, double contrast)
{
    PrinterProfile::LinkSide side;
    side.space = deviceSpaceOf(space);
    side.smoothing = smoothing;
    side.saturation = saturation;
    side.contrast = contrast;
    if (data.targets.count() > 0) {
        failUnless(data.targets.count() == data.measured.count(), KZR_BAD_PARAMETER);
        std::vector<Color*> targets;
        std::vector<Color*> measured;
        for (const ColorPtr& color : data.targets.colors())
            targets.push_back(color.get());
        for (const ColorPtr& color : data.measured.colors())
            measured.push_back(color.get());
        const RefPtr<PrinterProfileParams> viewing = PrinterProfileParams::create();
        side.patches = patchesOf(targets, measured, space, *viewing);
        if (!patchesAreAToBColours(profile, side.patches)) {
            for (Color* color : measured)
                side.spectra.push_back(bandsOf(*color));
            return side;
        }
    }
    side.latticePoints = PrinterProfile::profileLatticePoints(PrinterProfile::channelCount(side.space));
    side.patches = aToBLattice(profile, side.latticePoints);
    side.spectra.assign(side.patches.size(), {});
    return side;
}

// The most ink and the most black (percent) an ink printer's profile gives
// through its PCS-to-device tables; none for a profile without such tables.
struct InkReach {
    double total = 0;
    double black = 0;
};

namespace {

struct NodeInks {
    cmsPipeline* after = nullptr;
    int channels = 0;
    InkReach reach;
};

void addNodeInks(NodeInks& nodes, const float* values)
{
    float inks[cmsMAXCHANNELS] = {0};
    cmsPipelineEvalFloat(values, inks, nodes.after);
    double total = 0;
    for (int c = 0; c < nodes.channels; ++c)
        total += 100.0 * std::clamp(double(inks[c]), 0.0, 1.0);
    nodes.reach.total = std::max(nodes.reach.total, total);
    nodes.reach.black = std::max(nodes.reach.black, 100.0 * std::clamp(double(inks[3]), 0.0, 1.0));
}

cmsInt32Number inspect16(const cmsUInt16Number*, cmsUInt16Number out[], void* cargo)
{
    NodeInks& nodes = *static_cast<NodeInks*>(cargo);
    float values[cmsMAXCHANNELS] = {0};
    for (cmsUInt32Number c = 0; c < cmsPipelineInputChannels(nodes.after); ++c)
        values[c] = float(out[c] / 65535.0);
    addNodeInks(nodes, values);
    return TRUE;
}

cmsInt32Number inspectFloat(const cmsFloat32Number*, cmsFloat32Number out[], void* cargo)
{
    addNodeInks(*static_cast<NodeInks*>(cargo), out);
    return TRUE;
}

// The reach of one table at its last grid's nodes, through the stages after
// it: what the profile's maker let it reach.
std::optional<InkReach> tableReachOf(cmsContext context, const cmsPipeline* table)
{
    const cmsStage* grid = nullptr;
    for (const cmsStage* stage = cmsPipelineGetPtrToFirstStage(table); stage; stage = cmsStageNext(stage))
        if (cmsStageType(stage) == cmsSigCLutElemType)
            grid = stage;
    const int channels = int(cmsPipelineOutputChannels(table));
    if (!grid || channels < 4)
        return std::nullopt;
    NodeInks nodes;
    nodes.channels = channels;
    nodes.after = cmsPipelineAlloc(context, cmsStageOutputChannels(grid), cmsUInt32Number(channels));
    bool built = nodes.after != nullptr;
    for (const cmsStage* stage = cmsStageNext(grid); built && stage; stage = cmsStageNext(stage))
        built = cmsPipelineInsertStage(nodes.after, cmsAT_END, cmsStageDup(const_cast<cmsStage*>(stage)));
    cmsStage* nodesOf = const_cast<cmsStage*>(grid);
    const bool sampled = built
        && (cmsStageSampleCLut16bit(nodesOf, inspect16, &nodes, SAMPLER_INSPECT)
            || cmsStageSampleCLutFloat(nodesOf, inspectFloat, &nodes, SAMPLER_INSPECT));
    if (nodes.after)
        cmsPipelineFree(nodes.after);
    return sampled ? std::optional<InkReach>(nodes.reach) : std::nullopt;
}

// The most ink and black of the tables over a lattice of L*a*b* colours.
std::optional<InkReach> latticeReachOf(const Profile& profile)
{
    constexpr int lightnessPoints = 17;
    constexpr int chromaPoints = 33;
    const ColorEncoding encoding = ColorEncoding::forSignature(colorSpaceOf(profile.handle()));
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(profile.context(), cmsD50_xyY());
    std::vector<double> labs;
    const double step = 256.0 / (chromaPoints - 1);
    for (int l = 0; l < lightnessPoints; ++l)
        for (int a = 0; a < chromaPoints; ++a)
            for (int b = 0; b < chromaPoints; ++b)
                labs.insert(labs.end(), {100.0 * l / (lightnessPoints - 1), -128 + step * a, -128 + step * b});
    const size_t count = labs.size() / 3;
    std::vector<double> device(count * size_t(encoding.channels));
    std::optional<InkReach> reach;
    for (cmsUInt32Number intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION}) {
        cmsHTRANSFORM transform = cmsCreateTransformTHR(profile.context(), lab, TYPE_Lab_DBL, profile.handle(),
            encoding.format, intent, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
        if (!transform)
            continue;
        cmsDoTransform(transform, labs.data(), device.data(), cmsUInt32Number(count));
        cmsDeleteTransform(transform);
        if (!reach)
            reach = InkReach();
        for (size_t i = 0; i < count; ++i) {
            const double* values = &device[i * size_t(encoding.channels)];
            double total = 0;
            for (int c = 0; c < encoding.channels; ++c)
                total += values[c] * encoding.scale;
            reach->total = std::max(reach->total, total);
            reach->black = std::max(reach->black, values[3] * encoding.scale);
        }
    }
    cmsCloseProfile(lab);
    return reach;
}

}

// The lesser of the tables' nodes and of the colours through them: curves
// bent after the grid carry the colours between the nodes past the maker's
// limit; nodes outside the colours reached hold more than is ever printed.
std::optional<InkReach> inkReachOf(const Profile& profile)
{
    std::optional<InkReach> reach;
    for (cmsTagSignature tag : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag, cmsSigBToD0Tag, cmsSigBToD1Tag,
                                cmsSigBToD2Tag}) {
        const auto* table = static_cast<const cmsPipeline*>(cmsReadTag(profile.handle(), tag));
        const std::optional<InkReach> own = table ? tableReachOf(profile.context(), table) : std::nullopt;
        if (!own)
            continue;
        if (!reach)
            reach = InkReach();
        reach->total = std::max(reach->total, own->total);
        reach->black = std::max(reach->black, own->black);
    }
    const std::optional<InkReach> colours = latticeReachOf(profile);
    if (!reach || !colours)
        return colours;
    reach->total = std::min(reach->total, colours->total);
    reach->black = std::min(reach->black, colours->black);
    return reach;
}

// A printer's own separation and limits as its profile gives them: its
// black generation and ink limit from the job embedded in it (else the
// default preset), within its total ink and the most black of its black
// curve (for a profile without a job, what its tables reach).
PrinterProfile::BuildParameters ownParametersOf(const Profile& profile, QuvColorSpace space, const std::string& path)
{
    PrinterReferenceData embedded = referenceDataOf(profile, nullptr);
    PrinterProfile::BuildParameters own;
    if (embedded.attributes) {
        own = buildParametersOf(*embedded.params, space, path);
    } else {
        own.space = deviceSpaceOf(space);
        own.totalInkLimit = 100.0 * PrinterProfile::channelCount(own.space);
        own.black.strength = 3;
    }
    if (space != kQuvColorSpace_RGB) {
        const bool ownLimit = embedded.attributes && embedded.params->inkLimit;
        const bool ownBlack = embedded.attributes && embedded.params->blackGeneration;
        const std::optional<InkReach> reach = ownLimit && ownBlack ? std::nullopt : inkReachOf(profile);
        if (!ownLimit && reach)
            own.totalInkLimit = std::min(own.totalInkLimit, reach->total);
        if (ownBlack)
            own.blackInkLimit = std::min(own.blackInkLimit, PrinterProfile::largestBlack(own.black));
        else if (reach)
            own.blackInkLimit = std::min(own.blackInkLimit, reach->black);
    }
    return own;
}

// The output printer's separation: its own, with the link's black generation
// where it sets one. The link keeps within the output profile's limits; its
// ink limit may lower the total, not raise it.
PrinterProfile::BuildParameters outputParametersOf(const LinkProfileParams& link, const Profile& profile,
                                                   QuvColorSpace space, const std::string& path)
{
    PrinterProfile::BuildParameters output = ownParametersOf(profile, space, path);
    if (link.blackGeneration)
        output.black = blackGenerationOf(*link.blackGeneration);
    if (link.inkLimit)
        output.totalInkLimit = std::min(output.totalInkLimit, *link.inkLimit);
    output.profileVersion = link.profileVersion;
    output.saturation = link.sourcePerceptualSaturation;
    output.contrast = link.sourcePerceptualContrast;
    output.neutralizeGray = 0;
    output.perceptualMapping = PrinterProfile::PerceptualMapping::Compress;
    return output;
}

// The input printer prints within its own profile's limits.
void keepOwnLimits(PrinterProfile::LinkSide& side, const Profile& profile, QuvColorSpace space,
                   const std::string& path)
{
    if (space == kQuvColorSpace_RGB)
        return;
    const PrinterProfile::BuildParameters own = ownParametersOf(profile, space, path);
    side.totalInkLimit = own.totalInkLimit;
    side.blackInkLimit = own.blackInkLimit;
}

PrinterProfile::LinkSettings linkSettingsOf(const LinkProfileParams& link, PrinterProfile::BuildParameters output)
{
    PrinterProfile::LinkSettings settings;
    settings.mapping = PrinterProfile::LinkMapping(std::clamp(link.gamutMapping, 0, 3));
    settings.separation = PrinterProfile::LinkSeparation(link.linkType);
    settings.output = std::move(output);
    settings.gridPoints = link.tableDimensions;
    for (int component = 0; component < LinkProfileParams::ComponentCount; ++component) {
        const std::optional<PreservedColor>& preserved = link.preservedColors[size_t(component)];
        if (!preserved)
            continue;
        PrinterProfile::PreservedComponent kept;
        kept.component = component;
        kept.toneRange = preserved->toneRange;
        kept.colorRange = preserved->colorRange;
        kept.solid = PrinterProfile::SolidMapping(std::clamp(preserved->solidMapping, 1, 3));
        settings.preserved.push_back(kept);
    }
    return settings;
}

}

// The link's input side is the workflow's source profile: its chart data,
// smoothing and perceptual settings come through the "Target" setters; the
// output side's through the "Source" setters.
QuvLinkProfileRef QuvLinkProfileCreateAdv(QuvLinkProfileParamsRef params, QuvUniStringRef path,
    QuvNameValueMapRef metaData, QuvProgressControlRef progress, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const LinkProfileParams& link = *checkedParams<LinkProfileParams>(params);
        const NameValueMap* map = metaData ? checkedHandle(metaData) : nullptr;
        ProgressControl* control = progress ? checkedHandle(progress) : nullptr;
        DeviceLinkRequest request;
        request.outputPath = checkedHandle(path)->utf8();
        failUnless(!request.outputPath.empty(), KZR_FILE_NAME_ERROR);
        request.sourceProfile = LinkProfileCreation::requiredEntry(map, LinkProfileCreation::SourceProfileKey);
        request.destinationProfile = LinkProfileCreation::requiredEntry(map, LinkProfileCreation::DestinationProfileKey);
        request.description = LinkProfileCreation::baseNameOf(request.outputPath);
        request.metaData = map;
        request.options.intent = LinkProfileCreation::headerIntent(link.gamutMapping);
        request.options.profileVersion = link.profileVersion;
        const DeviceLinkSpaces spaces = deviceLinkSpaces(request);
        failUnless(spaces.source == link.sourceColorSpace && spaces.destination == link.destinationColorSpace,
                   KZR_COLORSPACE_MISMATCH);
        failUnless(std::pow(double(link.tableDimensions), PrinterProfile::channelCount(deviceSpaceOf(spaces.source)))
                       <= LinkProfileCreation::MostLinkNodes,
                   KZR_OUT_OF_RANGE);
        const ProfilePtr input = Profile::open(request.sourceProfile);
        const ProfilePtr output = Profile::open(request.destinationProfile);
        PrinterProfile::LinkSide inputSide =
            LinkProfileCreation::linkSideOf(link.targetData, *input, spaces.source, link.targetSmoothing,
                       link.targetPerceptualSaturation, link.targetPerceptualContrast);
        LinkProfileCreation::keepOwnLimits(inputSide, *input, spaces.source, request.outputPath);
        const PrinterProfile::LinkSide outputSide =
            LinkProfileCreation::linkSideOf(link.sourceData, *output, spaces.destination, link.sourceSmoothing,
                       link.sourcePerceptualSaturation, link.sourcePerceptualContrast);
        const PrinterProfile::LinkSettings settings =
            LinkProfileCreation::linkSettingsOf(link, LinkProfileCreation::outputParametersOf(link, *output, spaces.destination, request.outputPath));
        ProgressMonitor monitor(control);
        PrinterProfile::LinkTable table;
        std::string message;
        const int rendered = PrinterProfile::renderDeviceLink(inputSide, outputSide, settings, &monitor, table,
                                                              message);
        failUnless(rendered == PrinterProfile::StatusSuccess, rendered);
        request.table.gridPoints = table.gridPoints;
        request.table.nodes = std::move(table.nodes);
        buildDeviceLink(request, control);
        return makeRef<_QuvLinkProfile>(request.outputPath).leak();
    });
}

bool QuvProfileGetInkReach(QuvUniStringRef path, double* totalInk, double* blackInk, KZRStatus* status) noexcept
{
    return apiCall(status, false, [&] {
        requiredPointer(totalInk);
        const std::string file = checkedHandle(path)->utf8();
        failUnless(!file.empty(), KZR_FILE_NAME_ERROR);
        const ProfilePtr profile = Profile::open(file);
        const std::optional<LinkProfileCreation::InkReach> reach = LinkProfileCreation::inkReachOf(*profile);
        if (!reach)
            return false;
        *totalInk = reach->total;
        if (blackInk)
            *blackInk = reach->black;
        return true;
    });
}

void QuvLinkProfileRelease(QuvLinkProfileRef link) noexcept
{
    if (link && link->objectKind() == _QuvLinkProfile::Kind)
        link->release();
}

QuvLinkRef QuvLinkOpen(QuvUniStringRef path, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string file = checkedHandle(path)->utf8();
        failUnless(!file.empty(), KZR_FILE_NAME_ERROR);
        return _QuvLink::open(file).leak();
    });
}

void QuvLinkClose(QuvLinkRef link, KZRStatus* status) noexcept
{
    apiCall(status, [&] { checkedHandle(link)->release(); });
}

QuvColorSpace QuvGetLinkInputColorSpace(QuvLinkRef link, KZRStatus* status) noexcept
{
    return apiCall(status, QuvColorSpace(kQuvColorSpace_None), [&] { return checkedHandle(link)->inputSpace(); });
}

QuvColorSpace QuvGetLinkOutputColorSpace(QuvLinkRef link, KZRStatus* status) noexcept
{
    return apiCall(status, QuvColorSpace(kQuvColorSpace_None), [&] { return checkedHandle(link)->outputSpace(); });
}

bool QuvGetLinkInputCurve(QuvLinkRef link, const double** values, int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(values);
        requiredPointer(count);
        const std::vector<double>& curves = checkedHandle(link)->inputCurves();
        *values = curves.data();
        *count = int(curves.size());
        return true;
    });
}

bool QuvGetLinkRenderedData(QuvLinkRef link, const double** values, int* count, int* gridPoints,
    KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(values);
        requiredPointer(count);
        requiredPointer(gridPoints);
        _QuvLink* open = checkedHandle(link);
        const std::vector<double>& table = open->renderedTable();
        *values = table.data();
        *count = int(table.size());
        *gridPoints = open->gridPoints();
        return true;
    });
}
