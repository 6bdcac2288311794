/*
 * Builds a device-link profile from the charts of a link workflow's two profiles and its link
 * settings. createLinkProfile() first has the engine parameters made from the settings, then
 * attaches metadata, then adds the measured data of both charts, and at last calls the engine. The
 * engine's source and target are swapped against the workflow's: profile 0, the workflow's source,
 * supplies the engine's target data, and profile 1, the destination, its source data. Engine
 * objects are held in owning handles or released by hand, so early returns don't leak them.
 * Building an ordinary printer profile is passed on to the printer-profile job.
 */
#include "Cxf3LinkProfileFile.h"

#include "BlackCoordinate.h"
#include "ColorValue.h"
#include "Cxf3ProfileFile.h"
#include "CxfVersionedDocument.h"
#include "EngineString.h"
#include "LinkProfileWorkflow.h"
#include "LogStream.h"
#include "Logger.h"
#include "OptionNames.h"
#include "PatchVec.h"
#include "ProfileJobBuild.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"

#include <memory>

namespace {

constexpr KZRStatus CancelledStatus = 53;
constexpr int RgbSpace = kQuvColorSpace_RGB;

// Lets a unique_ptr give the parameters back to the engine, so the many early returns below need
// no cleanup of their own. A null pointer is not passed to the deleter.
struct LinkParamsRelease {
    void operator()(_QuvProfileParams* params) const { QuvLinkProfileParamsRelease(params); }
};
using LinkParamsHandle = std::unique_ptr<_QuvProfileParams, LinkParamsRelease>;

// The same for black generations, which the engine creates or copies for the caller to release.
struct BlackGenerationRelease {
    void operator()(_QuvBlackGeneration* blackGeneration) const { QuvBlackGenerationRelease(blackGeneration); }
};
using BlackGenerationHandle = std::unique_ptr<_QuvBlackGeneration, BlackGenerationRelease>;

// Logs the failed engine call to the main log; true when status is 0.
bool succeeded(KZRStatus status, const QString& message)
{
    // The message must still hold a %1, which takes the status only when the call has failed.
    if (status == KZR_SUCCESS)
        return true;
    Logger::mainLog()->error(LOG_LOCATION, message.arg(status));
    return false;
}

// The same for a call that also answers an object.
bool made(const void* object, KZRStatus status, const QString& message)
{
    // Both conditions count: a null object with a success status is a failure too, and is then
    // logged with the success code.
    if (object && status == KZR_SUCCESS)
        return true;
    Logger::mainLog()->error(LOG_LOCATION, message.arg(status));
    return false;
}

QString failedCall(const QString& call)
{
    // Fills in the call's name and puts a new %1 where the code belongs, for succeeded() or made()
    // to replace. The two-argument arg() replaces both places in one pass; chained calls would put
    // the second value into the wrong place. For a call X the result is "Failed calling X()
    // returned error code: %1".
    return QStringLiteral("Failed calling %1() returned error code: %2").arg(call, QStringLiteral("%1"));
}

QString failedCallWithCode(const QString& call)
{
    // Works like failedCall() and differs only in the wording of the logged text.
    return QStringLiteral("Failed calling %1() with returned error code: %2").arg(call, QStringLiteral("%1"));
}

// The engine's gamut-mapping code of the "ColorMapping" setting.
int gamutMappingOf(int colorMapping)
{
    // Indexed by the setting: 0 gives 2, 1 gives 3, 2 gives 0 and 3 gives 1. Other values give -1,
    // which is handed to the engine as it is.
    static const int codes[] = {2, 3, 0, 1};
    return colorMapping >= 0 && colorMapping < 4 ? codes[colorMapping] : -1;
}

// The strength of the "BlackCurve" setting's preset.
int blackStrengthOf(int blackCurve)
{
    // The setting is first turned into a strength index, then into the strength itself: 0 uses
    // index 3, 1 uses index 1 and 2 uses index 5. A setting outside 0 to 2 gives -1 without a
    // lookup.
    static const int indices[] = {3, 1, 5};
    return blackCurve >= 0 && blackCurve < 3 ? ucrGcrStrengthFromIndex(indices[blackCurve]) : -1;
}

// The preserved colours in the order they are handed over, with the
// workflow's colour index and the engine's component code.
struct PreservedColor
{
    int colorIndex;
    int component;
    const char* name;
};
// The component code is neither the row number nor in print order: magenta has 2 and yellow 1. A
// row that is moved or added must keep its own code.
const PreservedColor PreservedColors[] = {
    {LinkProfileWorkflow::Black, 3, "COMPONENT_BLACK"},   {LinkProfileWorkflow::Cyan, 0, "COMPONENT_CYAN"},
    {LinkProfileWorkflow::Magenta, 2, "COMPONENT_MAGENTA"}, {LinkProfileWorkflow::Yellow, 1, "COMPONENT_YELLOW"},
    {LinkProfileWorkflow::Red, 4, "COMPONENT_RED"},       {LinkProfileWorkflow::Green, 5, "COMPONENT_GREEN"},
    {LinkProfileWorkflow::Blue, 6, "COMPONENT_BLUE"}};

LinkProfileWorkflow* currentLinkWorkflow()
{
    // Null when there is no current workflow or when it is of another kind, so callers must test
    // the result.
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

}

Cxf3LinkProfileFile::Cxf3LinkProfileFile(LogStream* log)
    : Cxf3MeasurementFile1_1(log)
{
}

Cxf3LinkProfileFile1_1::Cxf3LinkProfileFile1_1(LogStream* log)
    : Cxf3LinkProfileFile(log)
{
}

Cxf3LinkProfileFile* Cxf3LinkProfileFile::create(const QString& path, int version)
{
    return CxfVersionedDocument<Cxf3LinkProfileFile, Cxf3LinkProfileFile1_1>::create(path, version);
}

// Only logs and refuses; status is left as the caller set it, so the return value alone shows the
// failure.
bool Cxf3LinkProfileFile::saveProfile(TestChartInfo&, ProfileSettingsInfo&, LightingInfo&, QuvProgressControlRef,
                                      KZRStatus&)
{
    logStream()->error(LOG_LOCATION,
                       QStringLiteral("Cxf3LinkProfileFile::saveProfile(%1): creating v1.0 profiles is not supported.")
                           .arg(filePath()));
    return false;
}

bool Cxf3LinkProfileFile1_1::saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                                         QuvProgressControlRef progress, KZRStatus& status)
{
    // The job is a separate object on the same file path. It does all the work and sets status,
    // and it is destroyed when this method returns.
    std::unique_ptr<Cxf3ProfileFile> printerJob(Cxf3ProfileFile::create(filePath(), CxfVersion1_1));
    return printerJob->saveProfile(chart, settings, lighting, progress, status);
}

bool Cxf3LinkProfileFile1_1::setLinkData(QuvLinkProfileParamsRef params, Quvx::PatchList_t& patches,
                                         bool engineSource, int condition, int colorSpace)
{
    if (patches.isEmpty())
        return false;
    Quvx::PatchVec chart(patches);
    QVector<_QuvColor*> targets;
    // A failure here doesn't return at once: the measurements are tried as well, so that one run
    // logs both problems before the method gives up.
    const bool targetsAdded = chart.quvTargets(static_cast<QuvColorSpace>(colorSpace), targets);
    if (!targetsAdded)
        logStream()->error(LOG_LOCATION, QStringLiteral("Failed to add targets"));
    QVector<_QuvColor*> measured;
    if (!chart.quvMeasurements(static_cast<eIlluminationMode>(condition),
                               Quvx::ColorValue::printMeasurementColorSpaces(), measured)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Failed to add measurements"));
        return false;
    }
    if (!targetsAdded)
        return false;
    KZRStatus status = KZR_SUCCESS;
    // The engine gets one count for both arrays, taken from the targets. Entry i of measured must
    // therefore belong to entry i of targets, and measured must not be the shorter one.
    if (engineSource)
        QuvLinkProfileParamsSetSourceData(params, targets.constData(), measured.constData(), targets.size(), &status);
    else
        QuvLinkProfileParamsSetTargetData(params, targets.constData(), measured.constData(), targets.size(), &status);
    // An engine failure isn't logged here; setChartData() does that, as it knows which profile the
    // chart came from.
    return status == KZR_SUCCESS;
}

bool Cxf3LinkProfileFile1_1::createLinkProfile(const QString& outputPath, int sourceCondition,
                                               int destinationCondition, KZRStatus& status,
                                               QuvProgressControlRef progress)
{
    // Reset at the start and otherwise written only by the engine's build call. When an earlier
    // step fails, the method returns false while status still says success, so callers have to
    // look at the return value first.
    status = KZR_SUCCESS;
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Can't build profile; not on a link profile workflow."));
        return false;
    }
    EngineString enginePath(outputPath);
    QuvLinkProfileParamsRef rawParams = nullptr;
    if (!getLinkProfileParamsRefCopy(rawParams)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("getLinkProfileParamsRefCopy() failed."));
        return false;
    }
    // Takes over the parameters at once, so each return below releases them.
    LinkParamsHandle params(rawParams);
    KZRStatus mapStatus = KZR_SUCCESS;
    NameValueMapHandle map(QuvNameValueMapCreate(&mapStatus));
    if (mapStatus != KZR_SUCCESS || !map) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error calling QuvNameValueMapCreate()"));
        return false;
    }
    if (!addMetaData(map.get(), *workflow))
        return false;
    // Both charts have to be in the parameters before the build. If the first fails, the second
    // isn't tried.
    if (!setChartData(params.get(), *workflow, 0, sourceCondition)
        || !setChartData(params.get(), *workflow, 1, destinationCondition))
        return false;
    // The path string, the map and the parameters are only lent to the engine and must live until
    // this call returns.
    QuvLinkProfileRef link =
        QuvLinkProfileCreateAdv(params.get(), enginePath.uniString(), map.get(), progress, &status);
    // A cancelled build counts as done even without a link object, whereas a success status
    // without one is a failure. Callers who need to tell a cancel from a finished link must look
    // at status, which stays 53.
    const bool result = status == CancelledStatus || (status == KZR_SUCCESS && link);
    if (link)
        QuvLinkProfileRelease(link);
    return result;
}

bool Cxf3LinkProfileFile1_1::addMetaData(QuvNameValueMapRef map, LinkProfileWorkflow& workflow)
{
    QMap<QString, QString> settings;
    // The workflow's settings travel with the link as name and value pairs, next to the creator
    // and the names of the two profiles added below.
    workflow.writeSettingsAttributes(settings);
    QuartzelUtilities::qMapToNameValueMap(map, settings);
    QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
    KZRStatus status = KZR_SUCCESS;
    facade->addCreatorAppAttribute(map, status);
    // The profile names are added only if the creator entry went in, so the single check below
    // covers both calls.
    if (status == KZR_SUCCESS)
        facade->addDeviceLinkProfileNames(map, workflow.profilePath(0), workflow.profilePath(1), status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error attaching meta data"));
        return false;
    }
    return true;
}

// The source chart (index 0) is the engine's target data, the destination
// chart its source data.
bool Cxf3LinkProfileFile1_1::setChartData(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow, int index,
                                          int condition)
{
    int colorSpace = kQuvColorSpace_None;
    // The answer isn't checked here. In createLinkProfile() the parameters are made first, and
    // that step already fails when the colour space of either profile can't be read.
    workflow.profileColorSpace(index, colorSpace);
    Quvx::PatchList_t patches = workflow.profileChartInfo(index)->patchesRef();
    // Index 0 passes false and so becomes target data, index 1 passes true and becomes source
    // data. The messages below keep the workflow's words, so "source data" in the log means index
    // 0.
    if (setLinkData(params, patches, index == 1, condition, colorSpace))
        return true;
    const QString text = index == 0 ? QStringLiteral("Failed to set source data from %1 into link params.")
                                    : QStringLiteral("Failed to set destination data from %1 into link params.");
    logStream()->error(LOG_LOCATION, text.arg(workflow.profilePath(index)));
    return false;
}

// On failure params keeps the caller's value. On success the caller must release the parameters,
// as createLinkProfile() does through its handle.
bool Cxf3LinkProfileFile1_1::getLinkProfileParamsRefCopy(QuvLinkProfileParamsRef& params)
{
    LinkProfileWorkflow* workflow = currentLinkWorkflow();
    if (!workflow)
        return false;
    int destinationSpace = kQuvColorSpace_None;
    int sourceSpace = kQuvColorSpace_None;
    if (!workflow->profileColorSpace(1, destinationSpace) || !workflow->profileColorSpace(0, sourceSpace)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error getting colorspace."));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    // The destination space goes first because the workflow's destination is the engine's source.
    // The smoothing values below are crossed over in the same way, and all of these must stay in
    // step with setChartData().
    LinkParamsHandle created(QuvLinkProfileParamsCreate(static_cast<QuvColorSpace>(destinationSpace),
                                                        static_cast<QuvColorSpace>(sourceSpace), &status));
    if (!made(created.get(), status, QStringLiteral("Failed to create a reference to the profile params. "
                                                    "QuvLinkProfileParamsCreate() returned error code: %1")))
        return false;
    if (!setSideParameters(created.get(), *workflow, sourceSpace) || !setPreservedColors(created.get(), *workflow))
        return false;
    const LinkProfileInfo& settings = workflow->linkSettings();
    QuvLinkProfileParamsSetSourceSmoothing(created.get(), settings.destinationSmoothing, &status);
    if (!succeeded(status, QStringLiteral("Failed calling QuvLinkProfileParamsSetTargetSmoothing() with INPUT_DST "
                                          "returned error code: %1")))
        return false;
    QuvLinkProfileParamsSetTargetSmoothing(created.get(), settings.sourceSmoothing, &status);
    if (!succeeded(status, QStringLiteral("Failed calling QuvLinkProfileParamsSetTargetSmoothing() with INPUT_SRC "
                                          "returned error code: %1")))
        return false;
    QuvLinkProfileParamsSetTableDimensions(created.get(), workflow->linkGridPoints(), &status);
    if (!succeeded(status, failedCall(QStringLiteral("QuvLinkProfileParamsSetTableDimensions"))))
        return false;
    // Comes last and gets only whether profile 0 is RGB, since that decides which link types
    // apply.
    if (!setLinkTypeStep(created.get(), *workflow, sourceSpace == RgbSpace))
        return false;
    // Gives up ownership only after each step has succeeded; before this line a return frees the
    // half-filled parameters.
    params = created.release();
    return true;
}

// Versions, gamut mapping, the perceptual choices of both sides and the ink limit.
bool Cxf3LinkProfileFile1_1::setSideParameters(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow,
                                               int sourceSpace)
{
    const LinkProfileInfo& settings = workflow.linkSettings();
    KZRStatus status = KZR_SUCCESS;
    QuvLinkProfileParamsSetProfileVersion(params, iccVersionFromIndex(settings.profileVersion), &status);
    if (!succeeded(status, failedCall(QStringLiteral("QuvLinkProfileParamsSetProfileVersion"))))
        return false;
    QuvLinkProfileParamsSetEmbeddedProfileVersion(params, iccVersionFromIndex(settings.embeddedProfileVersion),
                                                  &status);
    if (!succeeded(status, failedCall(QStringLiteral("QuvLinkProfileParamsSetEmbeddedProfileVersion"))))
        return false;
    QuvLinkProfileParamsSetGamutMapping(params, gamutMappingOf(settings.colorMapping), &status);
    if (!succeeded(status, failedCall(QStringLiteral("QuvLinkProfileParamsSetGamutMapping"))))
        return false;
    using Setter = void (*)(QuvLinkProfileParamsRef, double, KZRStatus*);
    // The four setters share one signature, so they run from a table with one error check. Index 0
    // of the workflow feeds the target setters and index 1 the source setters, the same crossing
    // as for the chart data.
    const struct {
        Setter set;
        double value;
        const char* name;
    } perceptual[] = {
        {QuvLinkProfileParamsSetTargetPerceptualSaturation, workflow.saturation(0),
         "QuvLinkProfileParamsSetTargetPerceptualSaturation"},
        {QuvLinkProfileParamsSetTargetPerceptualContrast, workflow.contrast(0),
         "QuvLinkProfileParamsSetTargetPerceptualContrast"},
        {QuvLinkProfileParamsSetSourcePerceptualSaturation, workflow.saturation(1),
         "QuvLinkProfileParamsSetSourcePerceptualSaturation"},
        {QuvLinkProfileParamsSetSourcePerceptualContrast, workflow.contrast(1),
         "QuvLinkProfileParamsSetSourcePerceptualContrast"}};
    for (const auto& step : perceptual) {
        step.set(params, step.value, &status);
        if (!succeeded(status, failedCall(QLatin1String(step.name))))
            return false;
    }
    // With RGB as profile 0 there is no ink limit to set, and the method ends successfully without
    // that call.
    if (sourceSpace == RgbSpace)
        return true;
    QuvLinkProfileParamsSetInkLimit(params, settings.totalInkCoverage, &status);
    return succeeded(status, failedCall(QStringLiteral("QuvLinkProfileParamsSetInkLimit")));
}

bool Cxf3LinkProfileFile1_1::setPreservedColors(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow)
{
    // Only colours the workflow marks as preserved are handed over, so with none marked the engine
    // gets no call and the result is true. The first failure ends the loop, but colours set before
    // it stay in the parameters.
    for (const PreservedColor& color : PreservedColors) {
        if (!workflow.preserveColor(color.colorIndex))
            continue;
        KZRStatus status = KZR_SUCCESS;
        // The workflow is asked by its own colour index, the engine is told its component code.
        // The ink mapping counts from 0 in the workflow and from 1 in the engine, so a setting of
        // 0 is passed as 1.
        QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(
            params, color.component, workflow.toneRange(color.colorIndex), workflow.colorRange(color.colorIndex),
            workflow.solidInkMapping(color.colorIndex) + 1, &status);
        const QString message = QStringLiteral("Failed calling "
                                               "QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings() "
                                               "with %1 returned error code: %2")
                                    .arg(QLatin1String(color.name), QStringLiteral("%1"));
        if (!succeeded(status, message))
            return false;
    }
    return true;
}

bool Cxf3LinkProfileFile1_1::setLinkTypeStep(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow,
                                             bool rgbSource)
{
    // Types 0 and 5 are handled first because they apply to RGB sources too. Types 1 to 4 are left
    // out for RGB: type 3 with a CMYK source sets the fixed black generation, while with an RGB
    // source it returns true without an engine call. An unknown type is no error either and leaves
    // the link type as the parameters were created.
    const int type = workflow.linkType();
    if (type == 0)
        return setBlackGenerationLinkType(params);
    if (type == 5)
        return setSpectralMatchLinkType(params);
    if (rgbSource)
        return true;
    switch (type) {
    case 1:
        return copyDestinationBlackGeneration(params, workflow);
    case 2:
        return setPreserveBlackLinkType(params);
    case 3:
        return setFixedBlackGeneration(params);
    case 4:
        return setSettingsBlackGeneration(params, workflow);
    default:
        return true;
    }
}

// The type's name serves only the log text. It is put into the call's name before
// failedCallWithCode() adds the place for the error code.
bool Cxf3LinkProfileFile1_1::setLinkType(QuvLinkProfileParamsRef params, int type, const char* typeName)
{
    KZRStatus status = KZR_SUCCESS;
    QuvLinkProfileParamsSetLinkType(params, type, &status);
    return succeeded(status, failedCallWithCode(QStringLiteral("QuvLinkProfileParamsSetLinkType(%1)")
                                                    .arg(QLatin1String(typeName))));
}

bool Cxf3LinkProfileFile1_1::setBlackGenerationLinkType(QuvLinkProfileParamsRef params)
{
    return setLinkType(params, kQuvLinkType_BlackGenParameters, "kQuvLinkType_BlackGenParameters");
}

bool Cxf3LinkProfileFile1_1::setPreserveBlackLinkType(QuvLinkProfileParamsRef params)
{
    return setLinkType(params, kQuvLinkType_PreserveBlackChannel, "kQuvLinkType_PreserveBlackChannel");
}

bool Cxf3LinkProfileFile1_1::setSpectralMatchLinkType(QuvLinkProfileParamsRef params)
{
    return setLinkType(params, kQuvLinkType_SpectralMatch, "kQuvLinkType_SpectralMatch");
}

// Link type 0 with the black generation; the caller keeps it.
bool Cxf3LinkProfileFile1_1::setBlackGeneration(QuvLinkProfileParamsRef params, QuvBlackGenerationRef blackGeneration)
{
    // The black generation belongs to this link type, so the type is set first and a failure there
    // ends the step. Each caller holds the object in a handle that releases it soon after this
    // returns.
    if (!setBlackGenerationLinkType(params))
        return false;
    KZRStatus status = KZR_SUCCESS;
    QuvLinkProfileParamsSetBlackGeneration(params, blackGeneration, &status);
    return succeeded(status, failedCallWithCode(QStringLiteral("QuvLinkProfileParamsSetBlackGeneration")));
}

bool Cxf3LinkProfileFile1_1::setFixedBlackGeneration(QuvLinkProfileParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    // Reads against the call in setSettingsBlackGeneration(): maximum and intelligent black on, no
    // curve and therefore 0 points, strength 7 and a black width of 100. No workflow setting has a
    // part in it.
    BlackGenerationHandle blackGeneration(QuvBlackGenerationCreate(true, true, nullptr, nullptr, 0, 7, 100.0, &status));
    if (!made(blackGeneration.get(), status, failedCallWithCode(QStringLiteral("QuvBlackGenerationCreate"))))
        return false;
    return setBlackGeneration(params, blackGeneration.get());
}

bool Cxf3LinkProfileFile1_1::setSettingsBlackGeneration(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow)
{
    const LinkProfileInfo& settings = workflow.linkSettings();
    const int strength = blackStrengthOf(settings.blackCurve);
    double* black = nullptr;
    double* lightness = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    // The preset supplies the curve as two arrays with a common count, shaped by the strength and
    // the black start and maximum of the settings. The same strength is passed on again when the
    // black generation is created from that curve.
    QuvBlackGenerationGetPresetBlackCurve(strength, &black, &lightness, &count, settings.blackStart,
                                          settings.maxBlack, &status);
    status = KZR_SUCCESS;
    BlackGenerationHandle blackGeneration(QuvBlackGenerationCreate(settings.maximumBlack,
                                                                   settings.intelligentBlack, black, lightness, count,
                                                                   strength, settings.blackWidth, &status));
    if (!made(blackGeneration.get(), status, failedCallWithCode(QStringLiteral("QuvBlackGenerationCreate"))))
        return false;
    return setBlackGeneration(params, blackGeneration.get());
}

// Takes the black generation from the job stored inside the destination profile: the embedded CxF
// text is read, turned into printer parameters, and their black generation is copied into the
// link. Without a destination path it returns false and logs nothing.
bool Cxf3LinkProfileFile1_1::copyDestinationBlackGeneration(QuvLinkProfileParamsRef params,
                                                            LinkProfileWorkflow& workflow)
{
    const QString path = workflow.profilePath(1);
    if (path.isEmpty())
        return false;
    EngineString enginePath(path);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef data = QuvProfileGetCxfDataBuffer(enginePath.uniString(), &status);
    // A profile of another maker carries no job: the engine then separates
    // as the destination does, within what its tables reach.
    if (!data && status == KZR_SUCCESS)
        return setBlackGenerationLinkType(params);
    if (!made(data, status, failedCallWithCode(QStringLiteral("QuvProfileGetCxfDataBuffer")))) {
        // The engine may answer a buffer together with an error, so it is released here; the
        // normal cleanup at the end isn't reached.
        if (data)
            QuvUniStringRelease(data);
        return false;
    }
    QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    QuvUniStringRef error = nullptr;
    QuvProfilePrinterParamsRef printerParams = QuvUnmarshalProfileParamsFromCxf3(stream, data, &error, &status);
    bool result = made(printerParams, status, failedCallWithCode(QStringLiteral("QuvUnmarshalProfileParamsFromCxf3")));
    if (result) {
        // This is a copy with an owner of its own. The handle ends with this block, so the copy is
        // released before the printer parameters it came from.
        BlackGenerationHandle blackGeneration(QuvProfilePrinterParamsBlackGenerationCopy(printerParams, &status));
        result = made(blackGeneration.get(), status,
                      failedCallWithCode(QStringLiteral("QuvProfilePrinterParamsBlackGenerationCopy")))
            && setBlackGeneration(params, blackGeneration.get());
    }
    // From here on the cleanup runs for success and failure alike, which is why the block above
    // sets result instead of returning. An early return added there would leak the stream and the
    // buffer.
    if (printerParams)
        QuvProfilePrinterParamsRelease(printerParams);
    if (error)
        QuvUniStringRelease(error);
    // Closing reports into a status of its own, and result is already fixed, so a failed close
    // doesn't turn a finished step into a failure.
    KZRStatus closeStatus = KZR_SUCCESS;
    QuvCxf3CloseStream(stream, &closeStatus);
    QuvUniStringRelease(data);
    return result;
}
