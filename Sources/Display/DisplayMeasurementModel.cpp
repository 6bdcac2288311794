/*
 * Drives a display measurement run and the work around it: settling the DDC and pre-calibration
 * options, saving and loading measurements, and telling what the store holds. onStartMeasure
 * remembers the profile in force and the patch lists, then clears the readings. A run ends in
 * onMeasurementsDone or onMeasurementsCancelled; both put the display back through restoreDisplay
 * and then differ in what they do with the store. Options and measurements are objects passed in
 * from outside, and the user interface is informed through signals.
 */
#include "DisplayMeasurementModel.h"

#include "ColorToolsLogger.h"
#include "Customization.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "DDCBlockedDisplays.h"
#include "DisplayColorSpace.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileUtil.h"
#include "DisplayProfileWrapper.h"
#include "LogStream.h"
#include "Logger.h"
#include "MarendoUtil.h"
#include "PatchVec.h"
#include "ProfilesDirectory.h"
#include "QuitDisplayHandler.h"
#include "WorkflowModel.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace DisplayMeasurementModelDetail {
const int nativeWhitePointType = 4;
const int nativeLuminanceType = 3;
const int colorSpaceWithoutHardwareTarget = 6;
const int profilingSet = 0;
const int optimisationSet = 1;
// Inclusive upper bound: the patch sets run from 0 to 3, of which only 0 and 1 are named above.
const int lastPatchSet = 3;
const int readWithMeasurements = 19;

// Without a Customization instance the display counts as an ordinary one, so the null test comes
// first.
bool isHardwareCalibrationDisplay()
{
    return Customization::getInstance() && Customization::getInstance()->isHardwareCalibrationDisplay();
}

bool forcesHardwareOptions()
{
    return Customization::getInstance() && Customization::getInstance()->forcesHardwareOptions();
}

LogStream* colorToolsLog()
{
    return Quvx::ColorToolsLogger::getStream(1);
}
}

DisplayMeasurementModel::DisplayMeasurementModel(DisplayProfileOptionsInfo* options,
                                                 DisplayMeasurementInfo* measurements, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_measurements(measurements)
{
}

DisplayMeasurementModel::~DisplayMeasurementModel() = default;

int DisplayMeasurementModel::displayIndex() const
{
    return m_options->displayIndex();
}

// Both have to be native: white point type 4 with luminance type 3 gives true, type 4 with another
// luminance type gives false.
bool DisplayMeasurementModel::nativeWhiteAndLuminance() const
{
    return m_options->whitePointType() == DisplayMeasurementModelDetail::nativeWhitePointType
           && m_options->luminanceType() == DisplayMeasurementModelDetail::nativeLuminanceType;
}

// For an Apple display the native luminance alone is enough, whatever the white point.
bool DisplayMeasurementModel::appleNativeLuminance() const
{
    return m_options->appleDisplay() && m_options->luminanceType() == DisplayMeasurementModelDetail::nativeLuminanceType;
}

bool DisplayMeasurementModel::isDisplayBlocked() const
{
    return DDCBlockedDisplays::isDisplayBlocked(m_options->displayName());
}

// Starts from the stored choice, lets a hardware calibration display switch it on, and writes the
// result back to the options. Example for such a display without forced options: colour space 6
// and luminance type 3 leave a stored false as it is, while luminance type 2 turns it into true. A
// null colour space does not count as another target.
bool DisplayMeasurementModel::updatePerformDDC()
{
    bool perform = m_options->performDDC();
    if (DisplayMeasurementModelDetail::isHardwareCalibrationDisplay()) {
        const DisplayColorSpace* colorSpace = m_options->colorSpace();
        const bool otherTarget =
            colorSpace && colorSpace->colorSpaceId() != DisplayMeasurementModelDetail::colorSpaceWithoutHardwareTarget;
        if (DisplayMeasurementModelDetail::forcesHardwareOptions() || otherTarget
            || m_options->luminanceType() != DisplayMeasurementModelDetail::nativeLuminanceType)
            perform = true;
    }
    // The block list comes last, so it wins over the forcing above.
    perform = perform && !isDisplayBlocked();
    m_options->setPerformDDC(perform);
    return perform;
}

// A hardware calibration display never pre-calibrates. On others the stored choice stands unless
// the native settings rule it out. The result overwrites the option, so a choice dropped here does
// not come back by itself when the settings change again.
bool DisplayMeasurementModel::updatePerformPrecal()
{
    bool perform = false;
    if (!DisplayMeasurementModelDetail::isHardwareCalibrationDisplay())
        perform = m_options->performPreCalibration() && !nativeWhiteAndLuminance() && !appleNativeLuminance();
    m_options->setPerformPreCalibration(perform);
    return perform;
}

bool DisplayMeasurementModel::enableDDC() const
{
    return DisplayMeasurementModelDetail::isHardwareCalibrationDisplay() || isDisplayBlocked()
           || appleNativeLuminance() || nativeWhiteAndLuminance();
}

// Leaves out the block list that enableDDC asks, as updatePerformPrecal does not consult it
// either.
bool DisplayMeasurementModel::enablePrecal() const
{
    return DisplayMeasurementModelDetail::isHardwareCalibrationDisplay() || appleNativeLuminance()
           || nativeWhiteAndLuminance();
}

// Each option is settled and stored before its signal goes out, so a receiver that reads the
// options finds the value it was sent.
void DisplayMeasurementModel::onPageShown()
{
    const bool performDDC = updatePerformDDC();
    emit sgDDC(performDDC, enableDDC());
    const bool performPrecal = updatePerformPrecal();
    emit sgPreCal(performPrecal, enablePrecal());
}

// Stores the choice unchecked; the rules of updatePerformDDC are applied again when the page is
// next shown.
void DisplayMeasurementModel::setPerformDDC(bool perform)
{
    m_options->setPerformDDC(perform);
}

void DisplayMeasurementModel::setPerformPrecal(bool perform)
{
    m_options->setPerformPreCalibration(perform);
}

// Prepares display and store for a run. Two copies of the lists serve different ends:
// m_storeBeforeRun keeps them with their readings for a cancelled run, m_listsBeforeRun keeps the
// same patches without readings for a failed one.
void DisplayMeasurementModel::onStartMeasure(bool ambientSupported)
{
    Logger::getInstance(Logger::applicationLogName(QStringLiteral("DisplayLogger.txt")));
    const int index = m_options->displayIndex();
    // A run left before its end may have left the linear profile in force:
    // the display then goes back to what it had before that run (no profile
    // of its own, when the path is empty).
    const QString inForce = ProfilesDirectory::getInstance()->defaultDisplayProfilePath(index);
    if (!DisplayProfileUtil::isMeasuringProfile(inForce))
        m_options->setPreviousProfilePath(inForce);
    // Has to follow the lookup above, so that the profile remembered is the one from before the
    // run.
    DisplayProfileUtil::setLinearLuts(index);
    Logger::displayInfo(QStringLiteral("DisplayMeasurementModel::onStartMeasure ==========="));
    // A run that never reported its end leaves the store as the one before it found it.
    if (!m_storeBeforeRun) {
        StoreBeforeRun before;
        for (int type : m_measurements->types())
            before.sets.insert(type, m_measurements->displayMeasurements(type));
        // Copies the pointers only; the flare values themselves have to outlive the run for a
        // cancel to bring them back.
        before.flare = m_measurements->flareMeasurements();
        m_storeBeforeRun = before;
    }
    // Stands between the two copies on purpose: the first must still see the readings, the second
    // must not.
    m_measurements->clearMeasurements();
    m_listsBeforeRun.clear();
    for (int type : m_measurements->types())
        m_listsBeforeRun.insert(type, m_measurements->displayMeasurements(type));
    // Both options need ambient measurements. They are switched off in the options themselves, and
    // neither way of ending the run switches them on again.
    if (!ambientSupported) {
        m_options->setFlareCorrection(false);
        m_options->setAmbientLightSmartControl(false);
    }
    emit sgMeasurementRunning(true);
}

// Common end of a run, whatever its result. The flag only goes into the log text.
void DisplayMeasurementModel::restoreDisplay(const QString& flag)
{
    const int index = m_options->displayIndex();
    const QString beforeProfile = m_options->previousProfilePath();
    emit sgMeasurementRunning(false);
    Logger::displayInfo(QStringLiteral("DisplayMeasurementModel::onMeasurementsDone(%1) =================").arg(flag));
    // Only logged; the restore below is still tried. An empty path, for a display without a
    // profile of its own, also ends up here.
    if (!QFile::exists(beforeProfile))
        Logger::displayError(LOG_LOCATION, QStringLiteral("Before profile: %1 does not exist").arg(beforeProfile));
    MarendoUtil::getInstance()->saveSettings(index, false);
    QString failure;
    // If the old state cannot be brought back, the display is left with linear tables. The failure
    // is logged and not reported to the caller.
    if (!restoreDisplayLutsAndActivateProfile(beforeProfile, index, true, failure)) {
        Logger::displayError(LOG_LOCATION, failure);
        Logger::displayInfo(QStringLiteral("Setting linear luts..."));
        DisplayProfileUtil::setLinearLuts(index);
    }
}

// Success keeps the new readings and announces them. Failure clears the readings, flare included,
// and puts back the patch lists without readings; the values from before the run are brought back
// only by onMeasurementsCancelled.
void DisplayMeasurementModel::onMeasurementsDone(bool success)
{
    const QString flag = QString::number(success ? 1 : 0);
    restoreDisplay(flag);
    Logger::displayInfo(
        QStringLiteral("DisplayMeasurementModel::onMeasurementsDone(%1): check success =================").arg(flag));
    if (success) {
        Logger::displayInfo(
            QStringLiteral("DisplayMeasurementModel::onMeasurementsDone(%1): sgDisplayMeasurementsUpdated "
                           "=================")
                .arg(flag));
        emit sgDisplayMeasurementsUpdated(tr("Default Measurement"));
    } else {
        Logger::displayInfo(
            QStringLiteral("DisplayMeasurementModel::onMeasurementsDone(%1): clearMeasurements =================")
                .arg(flag));
        m_measurements->clearMeasurements();
        for (auto list = m_listsBeforeRun.cbegin(); list != m_listsBeforeRun.cend(); ++list)
            m_measurements->setMeasurements(list.key(), list.value());
    }
    m_listsBeforeRun.clear();
    // onStartMeasure copies the store only while this is empty. A leftover would make a later
    // cancel return to an outdated state.
    m_storeBeforeRun.reset();
}

// Unlike a failed run, a cancelled one gets back the lists with their readings and the flare
// values from before it. Without a started run there is no copy, and the store stays as it is.
void DisplayMeasurementModel::onMeasurementsCancelled()
{
    restoreDisplay(QStringLiteral("0"));
    Logger::displayInfo(
        QStringLiteral("DisplayMeasurementModel::onMeasurementsCancelled: the measurements before the run are kept"));
    if (m_storeBeforeRun) {
        for (auto set = m_storeBeforeRun->sets.cbegin(); set != m_storeBeforeRun->sets.cend(); ++set)
            m_measurements->setMeasurements(set.key(), set.value());
        m_measurements->setFlareMeasurements(m_storeBeforeRun->flare);
    }
    m_listsBeforeRun.clear();
    m_storeBeforeRun.reset();
    // The run began with a fresh engine object and gave it its own readings:
    // a profile made now must come from the set kept.
    if (hasCompleteMeasurements())
        DisplayProfileWrapper::setProfileObjectMeasurements(m_options, m_measurements,
                                                            WorkflowModel::getWorkflowType());
}

bool DisplayMeasurementModel::saveMeasurements(const QString& path)
{
    Cxf3DisplayMeasurementFile file(DisplayMeasurementModelDetail::colorToolsLog());
    return file.saveFile(*m_options, *m_measurements, path, true);
}

void DisplayMeasurementModel::animateSettingSteps()
{
    for (eWorkflowStep step : {eWorkflowStep::DisplayProfileOptions, eWorkflowStep::DisplayProfileSettings,
                               eWorkflowStep::monitorpatchset, eWorkflowStep::DisplayMeasurement})
        emit sgAnimateUpdate(step);
}

// The steps are animated before the file is read, so this happens even when the load then fails.
// The name, the view and the profile object follow only on success.
bool DisplayMeasurementModel::loadMeasurements(const QString& path)
{
    animateSettingSteps();
    Cxf3DisplayMeasurementFile file(DisplayMeasurementModelDetail::colorToolsLog());
    const bool loaded =
        file.loadFile(path, *m_options, *m_measurements, DisplayMeasurementModelDetail::readWithMeasurements);
    if (loaded)
        measurementsLoaded(path);
    return loaded;
}

bool DisplayMeasurementModel::loadMeasurementsFromProfile(const QString& profilePath)
{
    // Checked before the animation, so a missing profile sends no signal at all.
    if (!QFile::exists(profilePath)) {
        DisplayMeasurementModelDetail::colorToolsLog()->error(LOG_LOCATION,
                                                             QStringLiteral("Profile not found - %1").arg(profilePath));
        return false;
    }
    animateSettingSteps();
    Cxf3DisplayMeasurementFile file(DisplayMeasurementModelDetail::colorToolsLog());
    const bool loaded = file.loadFromProfile(profilePath, *m_options, *m_measurements,
                                             DisplayMeasurementModelDetail::readWithMeasurements);
    if (loaded)
        measurementsLoaded(profilePath);
    return loaded;
}

// Shared end of both loaders. The name is the file name without its folder and last suffix:
// "Studio.left.mxf" gives "Studio.left". It is stored in the options before
// sgDisplayMeasurementsUpdated goes out, so receivers find it there.
void DisplayMeasurementModel::measurementsLoaded(const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    emit sgUpdateIndependentTitleString(name);
    m_options->setMeasurementName(name);
    emit sgDisplayMeasurementsUpdated(name);
    emit sgUpdateView();
    DisplayProfileWrapper::setProfileObjectMeasurements(m_options, m_measurements, WorkflowModel::getWorkflowType());
}

// Spot and image colours are not looked at. An empty set counts as incomplete, so both sets must
// contain patches.
bool DisplayMeasurementModel::hasCompleteMeasurements() const
{
    return m_measurements->hasCompleteMeasurements(DisplayMeasurementModelDetail::profilingSet)
           && m_measurements->hasCompleteMeasurements(DisplayMeasurementModelDetail::optimisationSet);
}

// Joins the sets in the order 0 to 3; types added above 3 are left out. Patches without a reading
// are included too.
QList<Quvx::Patch> DisplayMeasurementModel::measuredPatches() const
{
    QList<Quvx::Patch> patches;
    for (int set = 0; set <= DisplayMeasurementModelDetail::lastPatchSet; ++set)
        patches += m_measurements->displayMeasurements(set);
    return patches;
}

// One patch with a reading at index 0 is enough, in any of the four sets. hasCompleteMeasurements
// is stricter and wants every patch of sets 0 and 1 measured.
bool DisplayMeasurementModel::hasReadings() const
{
    const QList<Quvx::Patch> patches = measuredPatches();
    return std::any_of(patches.cbegin(), patches.cend(), [](const Quvx::Patch& patch) {
        Quvx::MeasuredColorValue* reading = nullptr;
        return patch.measuredColorByIndex(0, reading);
    });
}

// Ask before onStartMeasure(false), which switches off the very options listed here. The text is
// written only when the result is true.
bool DisplayMeasurementModel::ambientWarningText(QString& text) const
{
    QString list;
    if (m_options->flareCorrection())
        list = tr("Flare Correct\n");
    if (m_options->ambientLightSmartControl())
        list += tr("Ambient Light Smart Control\n");
    if (list.isEmpty())
        return false;
    text = tr("The device in use does not support ambient measurements. As a result, the following option(s) will be "
              "disabled: \n%1")
               .arg(list);
    return true;
}

bool DisplayMeasurementModel::isFastModeOn() const
{
    return m_options->fastModeOn();
}

void DisplayMeasurementModel::setFastModeOn(bool on)
{
    m_options->setFastModeOn(on);
}

// The channel ramps measured at the reference cell right before the grid,
// with the monitor in the state the grid is measured in: the reference and
// the cells must share it, or the correction moves the white.
bool DisplayMeasurementModel::primaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measurements)
{
    // The handles belong to the stored patches.
    Quvx::PatchVec patches(m_measurements->uniformityMeasurements());
    // The targets are fetched first, so on false they may already be filled while the measurements
    // are not; use neither list then.
    if (!patches.quvTargets(targets)
        || !patches.quvMeasurements(ILLUMINATION_EMISSIVE, kQuvColorSpace_XYZ, measurements)) {
        Logger::displayError(LOG_LOCATION, tr("Could not get primary measurements for uniformity correction."));
        return false;
    }
    return true;
}
