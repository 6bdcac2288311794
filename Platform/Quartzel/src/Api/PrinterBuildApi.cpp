// Printer-profile building through the C interface: new profiles from a
// measured chart, optimised profiles from an existing one and new
// measurements, the black-generation presets, and the chart of a profile's
// A2B table.

#include "ApiCall.h"
#include "PrinterBuildInputs.h"
#include "PrinterReferenceData.h"
#include "../Cxf3/CxfDataLayouts.h"
#include "../Cxf3/CxfProfileParams.h"
#include "../Cxf3/CxfProfileTag.h"
#include "../Cxf3/CxfStreams.h"
#include "../Cxf3/CxfWriter.h"
#include "../Objects/ColorArrays.h"
#include "BlackGenerationCurves.h"
#include "Quartzel.h"

using namespace Quartzel;
namespace PP = Quartzel::PrinterProfile;

namespace {

// Refuses an empty path before a profile is opened or written. The text is returned as a copy, so
// it does not depend on the caller's string.
std::string pathOf(QuvUniStringRef path)
{
    std::string text = checkedHandle(path)->utf8();
    failUnless(!text.empty(), KZR_FILE_NAME_ERROR);
    return text;
}

// Runs a build body that reports through `built`: 0, or 79 for a profile
// written from doubtful data, which the caller still gets.
template <class Body>
QuvDeviceProfileRef runBuild(KZRStatus* status, Body&& body) noexcept
{
    // The builder's result is kept aside and reported only after apiCall has returned, and only
    // when a profile came out. When the body fails, the error that apiCall reported stands.
    KZRStatus built = KZR_SUCCESS;
    QuvDeviceProfileRef profile = apiCall(status, [&] { return body(built); });
    if (profile && built != KZR_SUCCESS)
        reportStatus(status, built);
    return profile;
}

// Runs the builder and sorts its result: success and questionable data both give a device profile,
// anything else fails with the builder's code. The codes are cast straight to KZRStatus, so the
// two numberings have to agree.
QuvDeviceProfileRef buildAndReport(const std::vector<PP::Patch>& patches, const PP::BuildParameters& parameters,
    const std::string& path, QuvProgressControlRef progress, KZRStatus& built)
{
    // Without a progress control the monitor drops the percentages and reports no stop request.
    ProgressMonitor monitor(progress ? checkedHandle(progress) : nullptr);
    PP::BuildReport report;
    const int result = PP::buildPrinterProfile(patches, parameters, path, &monitor, &report);
    if (result != PP::StatusSuccess && result != PP::StatusQuestionableData)
        fail(KZRStatus(result));
    built = KZRStatus(result);
    // Reached only after an accepted result, so a failed build is not shown as complete here.
    if (progress)
        checkedHandle(progress)->setPercent(100);
    return makeRef<_QuvDeviceProfile>(path, report).leak();
}

// Adds the encoded document to the extra tags. It has to run before the parameters go to the
// builder.
void embedDocument(PP::BuildParameters& parameters, const std::string& text)
{
    parameters.extraTags.push_back({std::uint32_t(Cxf3::CxfProfileTagSignature), Cxf3::encodeCxfProfileTag(text)});
}

// Borrowed pointers in the order of the given colours. The result owns nothing and holds only as
// long as those colours live.
std::vector<Color*> rawColors(const std::vector<ColorPtr>& colors)
{
    std::vector<Color*> raw;
    for (const ColorPtr& color : colors)
        raw.push_back(color.get());
    return raw;
}

// Reads the measurement condition from the start of the group's name: M0_ gives 0, M1_ gives 1,
// and any other name, an empty one included, counts as M2.
int conditionOfGroup(const std::string& group)
{
    if (group.rfind("M0_", 0) == 0)
        return 0;
    if (group.rfind("M1_", 0) == 0)
        return 1;
    return Cxf3::Layout::ConditionM2;
}

// The document an optimised profile carries: the merged chart (device
// targets and their L*a*b*) with the reference document's stamp,
// attributes and parameters.
std::string optimisedDocument(const PrinterReferenceData& reference, const std::vector<PP::Patch>& patches,
    QuvColorSpace space, const PrinterProfileParams& params)
{
    Cxf3::Document document;
    if (reference.info)
        document.info = *reference.info;
    if (reference.attributes)
        document.attributes = reference.attributes->copy();
    std::vector<ColorPtr> targets;
    std::vector<ColorPtr> labs;
    // Both lists are filled in one pass, so entry i of the targets and entry i of the L*a*b*
    // values describe the same patch.
    for (const PP::Patch& patch : patches) {
        targets.push_back(Color::create(space, patch.device));
        labs.push_back(Color::create(kQuvColorSpace_Lab, {patch.lab[0], patch.lab[1], patch.lab[2]}));
    }
    Cxf3::Layout::addTargets(document, Cxf3::Layout::Target, rawColors(targets));
    Cxf3::Layout::addMeasurements(document, reference.measuredGroup, rawColors(labs),
        conditionOfGroup(reference.measuredGroup));
    document.profileParams = Cxf3::storeProfileParams(params);
    return Cxf3::writeDocument(document);
}

}

void QuvBlackGenerationGetPresetBlackCurve(int strength, double** black, double** lightness, int* count,
    double blackStart, double maximumBlack, KZRStatus* status) noexcept
{
    // The arrays stay the calling thread's until it asks again.
    thread_local PP::BlackCurvePoints curve;
    apiCall(status, [&] {
        requiredPointer(black);
        requiredPointer(lightness);
        requiredPointer(count);
        // The preset is made in a local first, so a failure leaves the thread's earlier arrays,
        // and the pointers handed out to them, as they were.
        PP::BlackCurvePoints made;
        if (const int result = PP::presetBlackCurve(strength, blackStart, maximumBlack, made))
            fail(KZRStatus(result));
        // The pointers below are taken from curve, which outlives the call, and not from the
        // local. The arrays of the thread's previous call end here.
        curve = std::move(made);
        *black = curve.amounts.data();
        *lightness = curve.positions.data();
        *count = int(curve.amounts.size());
    });
}

KZRStatus QuvBlackGenerationGetCurveInterpolation(const double* x, const double* y, int count,
    const double* xEvaluate, double* yResult, int resultCount) noexcept
{
    return apiStatus([&] {
        if (const int result = PP::interpolateBlackCurve(x, y, count, xEvaluate, yResult, resultCount))
            fail(KZRStatus(result));
    });
}

QuvDeviceProfileRef QuvCxf3CreateProfileAdv(QuvStreamHandle stream, const QuvColorRef* targets,
    const QuvColorRef* measured, QuvUniStringRef path, int count, QuvProfilePrinterParamsRef params,
    QuvNameValueMapRef metaData, QuvProgressControlRef progress, KZRStatus* status) noexcept
{
    return runBuild(status, [&](KZRStatus& built) {
        const std::string output = pathOf(path);
        const PrinterProfileParams& parameters = *checkedParams<PrinterProfileParams>(params);
        const std::vector<Color*> targetList = colorsFromArray(targets, count);
        const std::vector<Color*> measuredList = colorsFromArray(measured, count);
        // The first target supplies the space when the parameters name none. patchesOf then
        // refuses a later target of another space.
        const QuvColorSpace space = printerSpaceOf(parameters, targetList.front()->colorSpace());
        PP::BuildParameters build = buildParametersOf(parameters, space, output);
        build.metadata = metadataOf(metaData ? checkedHandle(metaData) : nullptr);
        // A stream of 0 means that there is no document; the profile is then built without one,
        // even with embedding switched on.
        if (parameters.enableCxfData && stream != 0)
            embedDocument(build, Cxf3::documentTextOfStream(stream));
        return buildAndReport(patchesOf(targetList, measuredList, space, parameters), build, output, progress, built);
    });
}

// The reference profile supplies an earlier chart and the build choices, the caller supplies new
// pairs of targets and measurements, and optimisedPatches merges the two before the ordinary build
// runs on the result.
QuvDeviceProfileRef QuvProfileCreateOptimizedAdv(QuvUniStringRef referenceProfile, const QuvColorRef* targets,
    const QuvColorRef* measured, QuvUniStringRef outputPath, int count, QuvProfilePrinterParamsRef params,
    QuvProgressControlRef progress, QuvNameValueMapRef metaData, QuvCxf3ProcessFileParamsRef processFileParams,
    KZRStatus* status) noexcept
{
    return runBuild(status, [&](KZRStatus& built) {
        const std::string output = pathOf(outputPath);
        const PrinterProfileParams& given = *checkedParams<PrinterProfileParams>(params);
        const Cxf3ProcessFileParams* selection = processFileParams ? checkedHandle(processFileParams) : nullptr;
        const std::vector<Color*> targetList = colorsFromArray(targets, count);
        const std::vector<Color*> measuredList = colorsFromArray(measured, count);
        const ProfilePtr profile = Profile::open(pathOf(referenceProfile));
        PrinterReferenceData reference = referenceDataOf(*profile, selection);
        // The reference's own choices, with the caller's say on embedding.
        PrinterProfileParams& stored = *reference.params;
        stored.enableCxfData = given.enableCxfData;
        // The caller's viewing illuminant replaces the stored one; without it the reference's
        // stays. This has to be settled before the patches are made, since spectra are turned into
        // L*a*b* under it.
        if (given.viewIlluminant)
            stored.viewIlluminant = given.viewIlluminant;
        // The space follows the reference's targets, not the new ones. New targets of another
        // space fail in patchesOf.
        const QuvColorSpace space = printerSpaceOf(stored, reference.targets.front()->colorSpace());
        // Both charts are converted with the same stored parameters, so their L*a*b* values can be
        // compared and merged.
        const std::vector<PP::Patch> patches = optimisedPatches(*profile,
            patchesOf(rawColors(reference.targets), rawColors(reference.measured), space, stored),
            patchesOf(targetList, measuredList, space, stored));
        PP::BuildParameters build = buildParametersOf(stored, space, output);
        build.metadata = metadataOf(metaData ? checkedHandle(metaData) : nullptr);
        // The document describes the merged patches, so it can be written only after the merge.
        if (stored.enableCxfData)
            embedDocument(build, optimisedDocument(reference, patches, space, stored));
        return buildAndReport(patches, build, output, progress, built);
    });
}

void QuvDeviceProfileRelease(QuvDeviceProfileRef profile) noexcept
{
    releaseHandle(profile);
}

// Samples the A2B table into pairs of device and L*a*b* colours. The outputs are written only
// after the sampling, so a profile that cannot be opened leaves them untouched. The count is read
// before the device list is moved away and serves for both arrays.
void QuvProfileGetColorDataFromAtoB(QuvUniStringRef path, QuvColorRef** targets, QuvColorRef** measured, int* count,
    KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        requiredPointer(targets);
        requiredPointer(measured);
        requiredPointer(count);
        const ProfilePtr profile = Profile::open(pathOf(path));
        std::vector<ColorPtr> devices;
        std::vector<ColorPtr> labs;
        sampleAToB(*profile, devices, labs);
        *count = int(devices.size());
        *targets = handOutColors(std::move(devices));
        *measured = handOutColors(std::move(labs));
    });
}
