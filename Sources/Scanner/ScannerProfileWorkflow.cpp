/*
 * Carries one scanner profiling run from scan and reference to a finished input profile built by
 * the Quartzel engine. pairReferenceValues joins the reference measurements to the scanned patches
 * by position, and createProfile passes both to the engine as parallel colour arrays.
 * createProfile also stores the engine's quality figures, which checkScanQuality judges, and the
 * profile handle, which the delta E and gamut queries read, so all of these depend on an earlier
 * build. The workflow owns both the target image and the profile handle. Its constructor and
 * destructor inform the pages through the static hook table.
 */
#include "ScannerProfileWorkflow.h"

#include "Customization.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "OptionNames.h"
#include "PalimorSettings.h"
#include "PatchVec.h"
#include "ScannerLog.h"
#include "TargetImage.h"
#include "TextConversions.h"
#include "WorkspaceReferenceFiles.h"
#include "WorkspaceUtilities.h"

#include <Quartzel.h>

#include <QCoreApplication>
#include <QVector>

#include <memory>

namespace {

using ReferenceGetter = QString (PalimorSettings::*)(const QString&);

// The remembered reference file of each target kind.
const ReferenceGetter referenceGetters[16] = {
    &PalimorSettings::swatchel24ReferenceFile,          &PalimorSettings::swatchelSGReferenceFile,
    &PalimorSettings::quorvaneReflectiveReferenceFile,  &PalimorSettings::quorvaneTransmissiveReferenceFile,
    &PalimorSettings::kodakReflectiveReferenceFile,     &PalimorSettings::kodak4x5TransmissiveReferenceFile,
    &PalimorSettings::kodak35mmTransmissiveReferenceFile, &PalimorSettings::sorrelReflectiveReferenceFile,
    &PalimorSettings::sorrel4x5TransmissiveReferenceFile, &PalimorSettings::sorrel35mmTransmissiveReferenceFile,
    &PalimorSettings::laserSoftReflectiveReferenceFile, &PalimorSettings::laserSoft4x5TransmissiveReferenceFile,
    &PalimorSettings::laserSoft35mmTransmissiveReferenceFile, &PalimorSettings::hctReflectiveReferenceFile,
    &PalimorSettings::hctTransmissiveReferenceFile,     &PalimorSettings::hct35mmTransmissiveReferenceFile,
};

// Serves both registered workflow types; the type is passed on, so the object knows which one it
// was made for.
WorkFlow* makeScannerWorkflow(eWorkflowType type)
{
    return new ScannerProfileWorkflow(type);
}

// The English text is itself the key in the "WorkFlow" context, so rewording a rule loses its
// translation. The application name replaces %1 after the lookup.
QString ruleText(const char* text)
{
    return QCoreApplication::translate("WorkFlow", text).arg(QCoreApplication::applicationName());
}

// Returns three values in every case, so callers may index 0 to 2 unchecked; a colour with fewer
// than three coordinates gives zeros.
QVector<double> coordinatesOf(QuvColorRef color)
{
    QVector<double> values(3, 0.0);
    KZRStatus status = KZR_SUCCESS;
    if (QuvColorGetNumberOfCoordinates(color, &status) >= 3)
        QuvColorGetCoordinates(color, values.data(), &status);
    return values;
}

}

// One table for the whole program, made on first use. Pages fill in their hooks and clear them
// again, so each hook has to be tested before it is called.
ScannerProfileWorkflow::PageHooks& ScannerProfileWorkflow::pageHooks()
{
    static PageHooks hooks;
    return hooks;
}

void ScannerProfileWorkflow::registerWorkflowType()
{
    Customization::registerWorkflowMaker(eWorkflowType::ScannerProfile, &makeScannerWorkflow);
    Customization::registerWorkflowMaker(eWorkflowType::ScannerProfileSecondary, &makeScannerWorkflow);
}

// Making a workflow is what empties the pages. The hooks run inside the constructor, so they must
// not count on onCreated having run.
ScannerProfileWorkflow::ScannerProfileWorkflow(eWorkflowType type)
    : WorkFlow(type)
{
    const PageHooks& hooks = pageHooks();
    if (hooks.resetLoadTargetPage)
        hooks.resetLoadTargetPage();
    if (hooks.resetReferenceZoom)
        hooks.resetReferenceZoom();
    // Members are constructed before this body runs, so the address already refers to a complete
    // model.
    if (hooks.setIccModel)
        hooks.setIccModel(&m_iccModel);
}

ScannerProfileWorkflow::~ScannerProfileWorkflow()
{
    // Comes first, so that whoever holds the model's address lets go while the model still exists.
    if (pageHooks().releaseIccModel)
        pageHooks().releaseIccModel(&m_iccModel);
    if (m_inputProfile)
        QuvInputProfileRelease(m_inputProfile);
    delete m_targetImage;
}

void ScannerProfileWorkflow::onCreated()
{
    WorkFlow::onCreated();
    const QString version = PalimorSettings::instance()->value(QStringLiteral("Scanner Icc Version"), QString()).toString();
    // Any 2 in the stored text selects index 0, as in "2.0". A missing setting gives an empty
    // string and so index 1. createProfile turns the index into the engine's version.
    versionIndex = version.contains(QLatin1Char('2')) ? 0 : 1;
}

// Takes ownership: the image held before is deleted, so pointers to it must not be used after this
// call.
void ScannerProfileWorkflow::setTargetImage(TargetImage* image)
{
    // Setting the same image again would otherwise delete it and keep the dangling pointer.
    if (m_targetImage == image)
        return;
    delete m_targetImage;
    m_targetImage = image;
}

// Loads the reference file remembered for this kind. Failure is logged but not shown to the user,
// and leaves an empty reference model.
void ScannerProfileWorkflow::loadStoredReference(int kind)
{
    // The getter table has 16 entries, and the kind is its index.
    if (kind < 0 || kind > 15)
        return;
    WorkspaceReferenceFiles::ensureInstalled();
    // Only kinds 0 and 1 have a fallback file; for the others it stays empty.
    QString fallback;
    if (kind == 0)
        fallback = WorkspaceUtilities::scannerReferenceFolder(0) + QStringLiteral("/Swatchel24.txt");
    else if (kind == 1)
        fallback = WorkspaceUtilities::scannerReferenceFolder(1) + QStringLiteral("/SwatchelSG.txt");
    // Picks the settings getter for the kind from the table and calls it through the member
    // pointer.
    const QString path = (PalimorSettings::instance()->*referenceGetters[kind])(fallback);
    QString error;
    if (!m_referenceModel.load(path, error)) {
        scannerLog()->error(LOG_LOCATION, error);
        // Drops whatever a failed load may have left in the model.
        m_referenceModel.reset();
    }
}

// Patch i of the reference belongs to patch i of the scan, so both lists must have the same order
// as well as the same length. Only the length can be checked here.
bool ScannerProfileWorkflow::pairReferenceValues(const QList<Quvx::Patch>& reference)
{
    const int m = reference.size(), n = m_patches.size();
    if (m != n) {
        showCriticalMessage(QCoreApplication::translate("WorkFlow", "Reference file specifies %1 colors.\nTarget scan "
                                                                    "specifies %2 colors.\n\nSizes must agree.")
                                .arg(m)
                                .arg(n));
        return false;
    }
    // Kinds 13 to 15 may lack reference values for some patches; the same leniency applies when
    // there is no target image.
    const bool hct = !m_targetImage || (m_targetImage->targetType() >= 13 && m_targetImage->targetType() <= 15);
    for (int i = 0; i < n; ++i) {
        Quvx::MeasuredColorValue* value = nullptr;
        if (reference[i].measuredColorByIndex(0, value) && value) {
            // The patch gets a copy of its own, not a pointer into the reference list.
            m_patches[i].setMeasuredColor(new Quvx::MeasuredColorValue(*value));
        } else if (!hct) {
            // Patches before this one already have their values by now: a gap at index 5 returns
            // false with 0 to 4 set.
            showCriticalMessage(QCoreApplication::translate("WorkFlow", "Measured color not found in reference file."));
            return false;
        } else {
            // A Lab value of 0, 0, 0 fills the gap, so that the lists stay parallel and later
            // steps find a measured colour on every patch.
            auto* blank = new Quvx::MeasuredColorValue();
            blank->addColorValue(new Quvx::LabColorValue(0, 0, 0, QuvIlluminantType(1), QuvObserverType(0)));
            m_patches[i].addMeasuredColor(blank);
        }
    }
    return true;
}

// Either kind of measurement will do, spectral or Lab, provided it is the patches' first colour
// space.
bool ScannerProfileWorkflow::hasReferenceValues()
{
    Quvx::PatchVec patches(m_patches);
    return patches.hasMeasuredColor(Quvx::ByFirstColorSpace({kQuvColorSpace_Spectral}))
        || patches.hasMeasuredColor(Quvx::ByFirstColorSpace({kQuvColorSpace_Lab}));
}

// Both sides are needed: measured reference values and the RGB values read from the scan.
bool ScannerProfileWorkflow::canBuildProfile()
{
    return hasReferenceValues() && Quvx::PatchVec(m_patches).hasTargetColor(kQuvColorSpace_RGB);
}

void ScannerProfileWorkflow::clearTargets()
{
    Quvx::PatchVec(m_patches).clearTargets();
}

// Returns true only with a usable profile in m_inputProfile. status carries the engine's code, but
// is not written if the colours cannot be collected, so the caller should set it beforehand.
bool ScannerProfileWorkflow::createProfile(const QString& outputPath, int& status)
{
    Quvx::PatchVec patches(m_patches);
    QVector<_QuvColor*> references, scans;
    if (!patches.quvMeasurements(ILLUMINATION_NONE, QVector<QuvColorSpace>{kQuvColorSpace_Lab}, references)
        || !patches.quvTargets(scans))
        return false;
    status = 0;
    const int n = m_patches.size();
    // Zero-based and interleaved: a patch in row 1, column 3 adds 0 and 2, and patch i is found at
    // 2i and 2i + 1.
    QVector<int> rowColumns;
    for (const Quvx::Patch& patch : qAsConst(m_patches))
        rowColumns << patch.location.row - 1 << patch.location.column - 1;
    Logger* log = scannerLog();
    log->info(QStringLiteral("ID\tR\tG\tB\t\tL\ta\tb\t\tRow\tColumn"));
    for (int i = 0; i < n; ++i) {
        const QVector<double> rgb = coordinatesOf(scans[i]), lab = coordinatesOf(references[i]);
        log->info(QStringLiteral("(%1)\t%2\t%3\t%4\t\t%5\t%6\t%7\t\t%8\t%9")
                      .arg(i)
                      .arg(rgb[0])
                      .arg(rgb[1])
                      .arg(rgb[2])
                      .arg(lab[0])
                      .arg(lab[1])
                      .arg(lab[2])
                      .arg(rowColumns[2 * i])
                      .arg(rowColumns[2 * i + 1]));
    }
    QuvUniStringRef path = toUniString(outputPath);
    // Engine objects are held with their release functions as deleters, so every early return
    // below frees them.
    const std::unique_ptr<_QuvUniString, void (*)(QuvUniStringRef) noexcept> pathOwner(path, QuvUniStringRelease);
    QuvProfileInputParamsRef params = QuvProfileInputParamsCreate(&status);
    if (status != 0) {
        log->error(LOG_LOCATION, QStringLiteral("Error calling QuvProfileInputParamsCreate(): %1").arg(status));
        return false;
    }
    const std::unique_ptr<_QuvProfileInputParams, void (*)(QuvProfileInputParamsRef) noexcept> paramsOwner(
        params, QuvProfileInputParamsRelease);
    QuvProfileInputParamsSetProfileVersion(params, iccVersionFromIndex(versionIndex), &status);
    if (status != 0) {
        log->error(LOG_LOCATION, QStringLiteral("Error calling QuvProfileInputParamsSetProfileVersion(): %1").arg(status));
        return false;
    }
    QuvProfileInputParamsSetEmbeddedProfileVersion(params, embeddedVersionChoice == 2 ? 5 : -1, &status);
    if (status != 0) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Error calling QuvProfileInputParamsSetEmbeddedProfileVersion(): %1").arg(status));
        return false;
    }
    // The patch count helps to pick the engine's target type; without a target image the code is
    // -1.
    const int code = m_targetImage ? m_targetImage->engineTargetType(n) : -1;
    _QuvInputProfile* built = nullptr;
    // Only this type needs the patch positions. The same list is passed twice because reference
    // and scan share one layout.
    if (code == 11)
        built = QuvProfileScannerGenericCreate(references.constData(), scans.constData(), n, n, rowColumns.constData(),
                                               rowColumns.constData(), params, path, &status);
    else
        built = QuvProfileScannerCreate(code, references.constData(), scans.constData(), n, n, params, path, &status);
    if (m_inputProfile)
        QuvInputProfileRelease(m_inputProfile);
    // Replaces the old profile even when the build gave null, so after a failure the queries find
    // no profile rather than an outdated one.
    m_inputProfile = built;
    // A separate status, so that reading the figures cannot overwrite the result of the build.
    // They are read after a failed build too.
    int ignored = 0;
    highlightClipPercent = QuvProfileInputParamsGetHighlightClipPercent(params, &ignored);
    shadowClipPercent = QuvProfileInputParamsGetShadowClipPercent(params, &ignored);
    neutralRampBumps = QuvProfileInputParamsGetNeutralRampBumps(params, &ignored);
    initialDeltaE = QuvProfileInputParamsGetInitialDeltaE(params, &ignored);
    maximumInitialDeltaE = QuvProfileInputParamsGetMaximumInitialDeltaE(params, &ignored);
    averageGamma = QuvProfileInputParamsGetAverageGamma(params, &ignored);
    // Status 79 still counts as success if a profile came back; it only sets the overexposed flag.
    // Status 0 without a profile is a failure.
    if (m_inputProfile && (status == 0 || status == 79)) {
        overexposed = status == 79;
        return true;
    }
    log->error(LOG_LOCATION, QStringLiteral("Failed to create profile. Error = %1").arg(status));
    return false;
}

// Common path of the single-figure queries: get is the engine function to call and name serves
// only the log. value is written only on success, so a caller's default survives a failure.
bool ScannerProfileWorkflow::statistic(double (*get)(_QuvInputProfile*, int*), const char* name, double& value)
{
    if (!m_inputProfile) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("No scanner profile."));
        return false;
    }
    int status = 0;
    const double result = get(m_inputProfile, &status);
    if (status != 0) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("%1() failed. Error = %2.").arg(QLatin1String(name)).arg(status));
        return false;
    }
    value = result;
    return true;
}

bool ScannerProfileWorkflow::averageDeltaEAll(double& value)
{
    return statistic(QuvInputProfileGetAverageDeltaEAll, "QuvInputProfileGetAverageDeltaEAll", value);
}

bool ScannerProfileWorkflow::averageDeltaECMC(double& value)
{
    return statistic(QuvInputProfileGetAverageDeltaECMC, "QuvInputProfileGetAverageDeltaECMC", value);
}

bool ScannerProfileWorkflow::averageDeltaEInGamut(double& value)
{
    return statistic(QuvInputProfileGetAverageDeltaEInGamut, "QuvInputProfileGetAverageDeltaEInGamut", value);
}

bool ScannerProfileWorkflow::averageDeltaECMCInGamut(double& value)
{
    return statistic(QuvInputProfileGetAverageDeltaECMCInGamut, "QuvInputProfileGetAverageDeltaECMCInGamut", value);
}

// Does not go through statistic because the engine call returns two numbers and the result depends
// on the patch count.
bool ScannerProfileWorkflow::percentInGamut(double& value)
{
    if (!m_inputProfile) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("No scanner profile."));
        return false;
    }
    int in = 0, out = 0, status = 0;
    QuvInputProfileGetPercentInAndOutGamut(m_inputProfile, &in, &out, &status);
    if (status != 0) {
        scannerLog()->error(LOG_LOCATION,
                            QStringLiteral("QuvInputProfileGetPercentInAndOutGamut() failed. Error = %1.").arg(status));
        return false;
    }
    // Without patches the division below would be by zero.
    if (m_patches.isEmpty()) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("No target patches."));
        return false;
    }
    // The engine's number is taken as a count of patches: 216 of 288 gives 75.
    value = double(in * 100) / double(m_patches.size());
    return true;
}

// Judges the figures stored by the last createProfile; true means a problem, with its text in
// message. The first rule that applies wins, so clip figures of 12 for highlights and 20 for
// shadows report the highlights only. The limits are strict: exactly 10.0 passes.
bool ScannerProfileWorkflow::checkScanQuality(QString& message)
{
    if (highlightClipPercent > 10.0) {
        message = ruleText("%1 has detected a problem in your scan's highlight areas. Please verify that the scan was "
                           "done with no automatic color or exposure correction and rescan.");
        return true;
    }
    if (shadowClipPercent > 17.0) {
        message = ruleText("%1 has detected a problem in your scan's shadow areas. Please verify that the scan was done "
                           "with no automatic color or exposure correction and rescan.");
        return true;
    }
    if (neutralRampBumps > 6.0) {
        message = ruleText("%1 has detected a problem in your scan. Please check the orientation of your scan and make "
                           "sure the entire IT8 target, including the gray scale at the bottom, is part of your "
                           "scanned image.");
        return true;
    }
    if (initialDeltaE > 6.0) {
        message = ruleText("%1 has detected a problem with your scan's color accuracy. Please verify that the scan was "
                           "with color management and automatic color correction turned off and that you selected "
                           "the correct reference file for your IT8 target.");
        return true;
    }
    if (maximumInitialDeltaE > 45.0) {
        message = ruleText("%1 has detected a color accuracy problem with one or more of your IT8 patches. Please verify "
                           "that the scan was done with color management and automatic color correction turned off.  "
                           "Also, examine your IT8 target for scratches, fingerprints, or damage.");
        return true;
    }
    // Only a warning: it is shown right here and the result stays false, so the caller goes on
    // even though message has been filled.
    if (overexposed) {
        message = ruleText("%1 has detected that the scanned target might be overexposed. To improve results, please "
                           "rescan the target under improved lighting conditions.");
        showWarningMessage(message);
        return false;
    }
    return false;
}
