/*
 * Writes display targets, measurements and profile parameters to a CxF3 document and reads them
 * back. Saving gathers the patches of four kinds and the flare readings into named colour groups,
 * then adds groups, custom attributes and parameters to the stream before the text or file is
 * made. Loading parses first, reads the colours into a temporary store and the parameters into the
 * options, and only then replaces the caller's store. Both directions share the group names and
 * kind numbers, so these have to change together.
 */
#include "Cxf3DisplayMeasurementFile.h"

#include "CurrentWorkflowType.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "EngineAttributeMap.h"
#include "LogStream.h"
#include "Logger.h"
#include "PatchVec.h"
#include "QuartzelUtilities.h"

namespace {

// Appended to a target group's name when the same patches are also stored in a second colour
// space, as in "SpotColorTargetLab".
const QString LabSuffix = QStringLiteral("Lab");
const QString SpectralSuffix = QStringLiteral("Spectral");
// Only at these two steps does a load take measurements and flare; at other steps it reads targets
// and parameters alone.
const int MeasurementStep = 19;
const int WorkflowStep = 39;

// Indexed by kind, 0 to 3, in the same order as measurementGroups(): kind 2 is "SpotColorTarget"
// here and "SpotColorMeasurement" there.
const QStringList& targetGroups()
{
    static const QStringList names = {QStringLiteral("Target"), QStringLiteral("OptTarget"),
                                      QStringLiteral("SpotColorTarget"), QStringLiteral("ImageExtractedTarget")};
    return names;
}

const QStringList& measurementGroups()
{
    static const QStringList names = {QStringLiteral("Measurement"), QStringLiteral("OptMeasurement"),
                                      QStringLiteral("SpotColorMeasurement"),
                                      QStringLiteral("ImageExtractedMeasurement")};
    return names;
}

const QuvColorRef* arrayOrNull(const QVector<_QuvColor*>& colors)
{
    // An empty group goes to the engine as a null pointer with a count of 0.
    return colors.isEmpty() ? nullptr : colors.constData();
}

}

const QString Cxf3DisplayMeasurementFile::FlareGroup = QStringLiteral("FlareMeasurement");

Cxf3DisplayMeasurementFile::Cxf3DisplayMeasurementFile(LogStream* log)
    : Cxf3MeasurementFile(log)
{
}

Cxf3DisplayMeasurementFile::~Cxf3DisplayMeasurementFile() = default;

QString Cxf3DisplayMeasurementFile::targetGroup(int kind)
{
    // value() gives an empty string for a kind outside 0 to 3, where at() would be out of range.
    return targetGroups().value(kind);
}

QString Cxf3DisplayMeasurementFile::measurementGroup(int kind)
{
    return measurementGroups().value(kind);
}

bool Cxf3DisplayMeasurementFile::saveFile(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                                          const QString& path, bool withMeasurements)
{
    return saveFile(options, store, QMap<QString, QString>(), path, withMeasurements);
}

// A workflow is opened to be run again: its document carries the user's
// targets, not the native white and gamma that a display calibrated in its
// own tables is profiled with.
bool Cxf3DisplayMeasurementFile::saveWorkflowFile(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                                                  const QMap<QString, QString>& attributes, const QString& path,
                                                  bool withMeasurements)
{
    // The flag is lowered only while the document is made and put back whether or not the save
    // worked. A return added in between would leave the caller's options changed.
    const bool hardwareCalibrated = options.hardwareCalibrated();
    options.setHardwareCalibrated(false);
    const bool saved = saveFile(options, store, attributes, path, withMeasurements);
    options.setHardwareCalibrated(hardwareCalibrated);
    return saved;
}

bool Cxf3DisplayMeasurementFile::saveFile(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                                          const QMap<QString, QString>& attributes, const QString& path,
                                          bool withMeasurements)
{
    // This method has to release the parameters, so each path after the null check must reach the
    // release at the end.
    QuvProfileDisplayParamsRef params = options.createDocumentDisplayParams(CurrentWorkflowType::type());
    if (!params) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Failed to build QuvProfileParamsRef from "
                                                        "DisplayProfileOptionsInfo"));
        return false;
    }
    if (!attributes.isEmpty()) {
        KZRStatus status = KZR_SUCCESS;
        // New attributes are merged into the map the parameters already have. Only when there is
        // none is a map created, and only that one is released here, after it has been set on the
        // parameters.
        QuvNameValueMapRef map = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
        const bool madeHere = !map;
        if (madeHere)
            map = QuvNameValueMapCreate(&status);
        QuartzelUtilities::qMapToNameValueMap(map, attributes);
        QuvProfileDisplayParamsSetCustomAttributes(params, map, &status);
        if (madeHere && map)
            QuvNameValueMapRelease(map);
    }
    const bool saved = saveFileWithParams(store, params, path, withMeasurements);
    QuvProfileDisplayParamsRelease(params);
    return saved;
}

bool Cxf3DisplayMeasurementFile::saveFileWithParams(DisplayMeasurementInfo& store, QuvProfileDisplayParamsRef params,
                                                    const QString& path, bool withMeasurements)
{
    // A document that could not be built is not written, so a file already at the path is left
    // alone.
    return buildDocument(store, params, withMeasurements) && writeFile(path);
}

bool Cxf3DisplayMeasurementFile::toCxfString(DisplayMeasurementInfo& store, QuvProfileDisplayParamsRef params,
                                             QString& text, bool withMeasurements)
{
    if (!buildDocument(store, params, withMeasurements))
        return false;
    // An empty text counts as failure. When building fails, the caller's text keeps its old value.
    text = writeToString();
    return !text.isEmpty();
}

bool Cxf3DisplayMeasurementFile::buildDocument(DisplayMeasurementInfo& store, QuvProfileDisplayParamsRef params,
                                               bool withMeasurements)
{
    QVector<DisplayColorGroup> groups;
    for (int kind = 0; kind <= 3; ++kind)
        collectKind(store, kind, withMeasurements, groups);
    if (withMeasurements && store.hasFlareMeasurements()) {
        DisplayColorGroup flare{EngineString(FlareGroup), {}};
        // One flare reading without an XYZ value fails the whole document, whereas a patch kind
        // that cannot be converted is only logged and left out.
        for (Quvx::MeasuredColorValue* measured : store.flareMeasurements()) {
            Quvx::ColorValue* xyz = nullptr;
            if (!measured || !measured->color().colorValue(kQuvColorSpace_XYZ, xyz) || !xyz)
                return false;
            flare.colors.append(Quvx::PatchVec::quvMeasured(*xyz, ILLUMINATION_EMISSIVE));
        }
        groups.append(flare);
    }
    return saveDisplayDataToCxf3(groups, params);
}

void Cxf3DisplayMeasurementFile::collectKind(DisplayMeasurementInfo& store, int kind, bool withMeasurements,
                                             QVector<DisplayColorGroup>& groups)
{
    Quvx::PatchList_t& patches = store.displayMeasurements(kind);
    // A kind without patches adds no group, and the reader takes the missing group as an empty
    // kind.
    if (patches.isEmpty())
        return;
    DisplayColorGroup targets{EngineString(targetGroup(kind)), {}};
    if (!Quvx::PatchVec(patches).quvTargets(kQuvColorSpace_RGB, targets.colors)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Missing target colors from patch list"));
        return;
    }
    // Appended before the measurements are tried, so a failure further down still leaves the
    // targets in the document.
    groups.append(targets);
    // A partly measured kind is saved as targets only.
    if (withMeasurements && store.hasCompleteMeasurements(kind)) {
        DisplayColorGroup measured{EngineString(measurementGroup(kind)), {}};
        if (!Quvx::PatchVec(patches).quvMeasurements(ILLUMINATION_EMISSIVE, kQuvColorSpace_XYZ, measured.colors)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Missing Measurement colors from patch list"));
            return;
        }
        groups.append(measured);
    }
    // Kind 2 gets Lab and spectral targets, kind 3 only Lab. A fully measured kind 2 thus gives
    // four groups: SpotColorTarget, SpotColorMeasurement, SpotColorTargetLab and
    // SpotColorTargetSpectral.
    if (kind == 2 || kind == 3)
        collectExtraGroup(patches, targetGroup(kind) + LabSuffix, kQuvColorSpace_Lab, groups);
    if (kind == 2)
        collectExtraGroup(patches, targetGroup(kind) + SpectralSuffix, kQuvColorSpace_Spectral, groups);
}

void Cxf3DisplayMeasurementFile::collectExtraGroup(Quvx::PatchList_t& patches, const QString& name,
                                                   QuvColorSpace colorSpace, QVector<DisplayColorGroup>& groups)
{
    DisplayColorGroup extra{EngineString(name), {}};
    // The extra colours are optional: on failure the group is left out and the save goes on.
    if (!Quvx::PatchVec(patches).quvTargets(colorSpace, extra.colors)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to add extra patches into display patches"));
        return;
    }
    groups.append(extra);
}

bool Cxf3DisplayMeasurementFile::saveDisplayDataToCxf3(QVector<DisplayColorGroup>& groups,
                                                       QuvProfileDisplayParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    // The display getter: the printer one does not answer for display parameters.
    QuvNameValueMapRef attributes = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
    for (DisplayColorGroup& group : groups) {
        QuvUniStringRef message = nullptr;
        // Reset for each group, so a status left by the attribute getter above is not taken for a
        // failure to add colours.
        status = KZR_SUCCESS;
        QuvCxf3AddColors(streamHandle(), group.name.uniString(), arrayOrNull(group.colors), group.colors.size(),
                         params, &message, &status);
        // The text is taken out before the message is released, because the log entry below still
        // needs it.
        const QString messageText = EngineString(message).text();
        if (message)
            QuvUniStringRelease(message);
        if (status != KZR_SUCCESS) {
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("Cxf3DisplayMeasurementFile::saveDisplayDataToCxf3() failed: Error %1 = %2")
                                     .arg(static_cast<int>(status))
                                     .arg(messageText));
            return false;
        }
    }
    // Stored as an entry of their own beside the parameters; on loading, readParams() fetches them
    // separately and sets them on the parameters again.
    if (attributes) {
        QuvCxf3AddCustomAttributes(streamHandle(), attributes, &status);
        if (status != KZR_SUCCESS) {
            logStream()->error(LOG_LOCATION,
                               QStringLiteral("QuvCxf3AddCustomAttributes() failed: Error %1").arg(static_cast<int>(status)));
            return false;
        }
    }
    // A failure here, as in the steps before, makes buildDocument() fail, so a half-filled stream
    // is not written out.
    QuvCxf3AddProfileParams(streamHandle(), params, &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("QuvCxf3AddProfileParams() failed: Error %1").arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

bool Cxf3DisplayMeasurementFile::loadFile(const QString& path, DisplayProfileOptionsInfo& options,
                                          DisplayMeasurementInfo& store, int step)
{
    // The null map tells readDisplayData() that this caller does not want the custom attributes;
    // loadWorkflowFile() passes one.
    return parseFile(path) && readDisplayData(options, store, nullptr, step);
}

bool Cxf3DisplayMeasurementFile::loadWorkflowFile(const QString& path, DisplayProfileOptionsInfo& options,
                                                  DisplayMeasurementInfo& store, QMap<QString, QString>& attributes,
                                                  int step)
{
    return parseFile(path) && readDisplayData(options, store, &attributes, step);
}

bool Cxf3DisplayMeasurementFile::loadFromProfile(const QString& profilePath, DisplayProfileOptionsInfo& options,
                                                 DisplayMeasurementInfo& store, int step)
{
    EngineString path(profilePath);
    KZRStatus status = KZR_SUCCESS;
    // The profile carries the document as embedded text, which then takes the same path as any
    // other text.
    QuvUniStringRef embedded = QuvProfileGetCxfDataBuffer(path.uniString(), &status);
    const QString text = EngineString(embedded).text();
    if (embedded)
        QuvUniStringRelease(embedded);
    // A profile without an embedded document is a failed load, with options and store untouched.
    if (status != KZR_SUCCESS || text.isEmpty())
        return false;
    return loadFromText(text, options, store, step);
}

bool Cxf3DisplayMeasurementFile::loadFromText(const QString& text, DisplayProfileOptionsInfo& options,
                                              DisplayMeasurementInfo& store, int step)
{
    return parseText(text) && readDisplayData(options, store, nullptr, step);
}

bool Cxf3DisplayMeasurementFile::readDisplayData(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                                                 QMap<QString, QString>* attributes, int step)
{
    // Read aside first, so a document that fails half-way leaves the store.
    DisplayMeasurementInfo read;
    const bool withMeasurements = step == MeasurementStep || step == WorkflowStep;
    // A kind that cannot be read is left empty and does not fail the load; only the flare and the
    // parameters can do that.
    for (int kind = 0; kind <= 3; ++kind)
        readKind(read, kind, withMeasurements);
    if (withMeasurements && !readFlare(read))
        return false;
    // Comes after the colours but before the store is replaced, because it can still fail.
    if (!readParams(options, attributes, step)) {
        // The readings are raw pointers made by readFlare(). On this path no store takes them
        // over, so they are deleted here.
        qDeleteAll(read.flareMeasurements());
        return false;
    }
    // Nothing below reports failure. Clearing first removes old content of kinds the document does
    // not have; the flare pointers themselves are then handed to the caller's store.
    store.clearAll();
    for (int kind = 0; kind <= 3; ++kind)
        store.setMeasurements(kind, read.displayMeasurements(kind));
    store.setFlareMeasurements(read.flareMeasurements());
    return true;
}

void Cxf3DisplayMeasurementFile::readKind(DisplayMeasurementInfo& store, int kind, bool withMeasurements)
{
    QuvColorRef* targets = nullptr;
    int targetCount = 0;
    getColors(targetGroup(kind), kQuvColorSpace_RGB, targets, targetCount, true);
    // A document without this kind is normal, so nothing is logged.
    if (!targets || targetCount == 0)
        return;
    QuvColorRef* measured = nullptr;
    int measuredCount = 0;
    // At other steps the pointer stays null, and the measurement block below is passed over.
    if (withMeasurements)
        getColors(measurementGroup(kind), kQuvColorSpace_XYZ, measured, measuredCount, false);
    Quvx::PatchList_t patches;
    // The vec works on the list itself: adding targets creates the patches, and the measurements
    // are then set on those same patches.
    Quvx::PatchVec vec(patches);
    if (!vec.quvAddTargets(targets, static_cast<unsigned long>(targetCount))) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not add target colors into display patches vec"));
        return;
    }
    if (measured && measuredCount > 0
        && !vec.quvSetMeasurements(ILLUMINATION_EMISSIVE, measured, static_cast<unsigned long>(measuredCount))) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not add Measure colors into display patches vec"));
        return;
    }
    // The extra targets below are matched to the patches by count, so a list that does not have
    // one patch per target is dropped.
    if (patches.size() != targetCount)
        return;
    // Tried for each kind, although saving writes Lab only for kinds 2 and 3; a missing group
    // passes as success.
    if (!readExtraTargets(patches, targetGroup(kind) + LabSuffix, kQuvColorSpace_Lab)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not add target colors (With lab color space) "
                                                              "into display patches vec"));
        return;
    }
    if (!readExtraTargets(patches, targetGroup(kind) + SpectralSuffix, kQuvColorSpace_Spectral)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not add target colors (With Specral color space) "
                                                              "into display patches vec"));
        return;
    }
    store.setMeasurements(kind, patches);
}

bool Cxf3DisplayMeasurementFile::readExtraTargets(Quvx::PatchList_t& patches, const QString& name,
                                                  QuvColorSpace colorSpace)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    getColors(name, colorSpace, colors, count, true);
    // A group that is absent or of another size is ignored: 10 Lab colours for 12 patches leave
    // the patches with their RGB targets alone. False is returned only when a set of the right
    // size cannot be applied.
    if (!colors || count != patches.size())
        return true;
    return Quvx::PatchVec(patches).quvSetTargets(colors, static_cast<unsigned long>(count));
}

bool Cxf3DisplayMeasurementFile::readFlare(DisplayMeasurementInfo& store)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    getColors(FlareGroup, kQuvColorSpace_XYZ, colors, count, true);
    QVector<Quvx::MeasuredColorValue*> flare;
    // The null test is part of the condition, so a document without flare gives an empty list and
    // success.
    for (int i = 0; colors && i < count; ++i) {
        auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr);
        auto* xyz = new Quvx::XYZColorValue();
        *xyz = colors[i];
        if (!measured->addColorValue(xyz)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not add flare emissive measurement into "
                                                                  "measure color class"));
            // The current reading is not in the list yet, so it is deleted apart from the earlier
            // ones.
            delete measured;
            qDeleteAll(flare);
            return false;
        }
        flare.append(measured);
    }
    store.setFlareMeasurements(flare);
    return true;
}

bool Cxf3DisplayMeasurementFile::readParams(DisplayProfileOptionsInfo& options, QMap<QString, QString>* attributes,
                                            int step)
{
    KZRStatus status = KZR_SUCCESS;
    QuvProfileDisplayParamsRef params = QuvProfileDisplayParamsCreate(&status);
    // Without parameters the call is skipped, and the status of the creation decides which of the
    // two errors below is logged.
    if (params)
        QuvCxf3GetDisplayProfileParams(streamHandle(), params, &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("CxF3 error calling QuvCxf3GetDisplayProfileParams. Error: %1")
                                             .arg(static_cast<int>(status)));
        if (params)
            QuvProfileDisplayParamsRelease(params);
        return false;
    }
    // Reached only when the creation reported success but gave no object, so there is nothing to
    // release.
    if (!params) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error unmarshaling display profile params from CxF. "
                                                        "Error code: %1")
                                             .arg(static_cast<int>(status)));
        return false;
    }
    EngineAttributeMap map;
    // The attributes are set on the parameters before the options load from them, so that
    // loadFromDisplayParams() sees the complete set. A failure from here on only clears the flag,
    // because the parameters still have to be released.
    bool read = readCustomAttributes(map.handle());
    if (read) {
        QuvProfileDisplayParamsSetCustomAttributes(params, map.handle(), &status);
        if (status != KZR_SUCCESS) {
            logStream()->error(LOG_LOCATION,
                               QStringLiteral("CxF3 error calling QuvProfileDisplayParamsSetCustomAttributes. Error: %1")
                                   .arg(static_cast<int>(status)));
            read = false;
        }
    }
    // The options are not touched when the attributes could not be read or set.
    read = read && options.loadFromDisplayParams(params, step);
    // Copied out while the parameters still exist, and only after the options have loaded. On
    // failure, or when there is no stored map, the caller's map keeps its content.
    if (read && attributes) {
        QuvNameValueMapRef stored = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
        if (stored)
            *attributes = QuartzelUtilities::nameValueMapToQMap(stored);
    }
    QuvProfileDisplayParamsRelease(params);
    return read;
}
