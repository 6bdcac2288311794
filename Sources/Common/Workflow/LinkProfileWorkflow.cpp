/*
 * Runs the device link workflow, which joins a source profile (index 0) and a destination profile
 * (index 1) into one link profile. activate connects the workflow to the bar and pages of the main
 * window and reads the last settings; deactivate saves them and cuts the connections. loadSide is
 * the way in for both a profile the user picks and one named by a document, and it fills the
 * side's chart and the shared settings. createProfile then builds the link under a progress
 * control that the timer and cancel methods also use. The accessors at the end share a few
 * index-checked helpers.
 */
#include "LinkProfileWorkflow.h"

#include "EditionFacts.h"
#include "Cxf3LinkProfileFile.h"
#include "Cxf3LinkProfileSettingsFile.h"
#include "Cxf3ProfileFile.h"
#include "CxfWrapper.h"
#include "Exception.h"
#include "FileUtilities.h"
#include "GamutDescription.h"
#include "LinkProfileSettingsView.h"
#include "LinkProfileView.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "PatchVec.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "SelectProfilesView.h"
#include "Utilities.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace {

// Link table grid points per destination space and table size 0 to 4.
struct GridRow
{
    // Compared with the destination's colour space code in linkGridPoints().
    int colorSpace;
    // Indexed by the link table size; within a row the points rise with the size.
    int points[5];
};
// Example: code 9 with table size 2 gives 17 points, and code 16 with the same size gives 4. A
// code without a row, such as 10, gives 0 in linkGridPoints().
const GridRow GridPointTable[] = {{5, {3, 17, 33, 37, 45}}, {9, {3, 7, 17, 25, 33}}, {13, {6, 7, 10, 12, 17}},
                                  {14, {4, 5, 7, 8, 11}},   {15, {3, 4, 5, 6, 7}},   {16, {2, 3, 4, 5, 6}}};

// Total ink in percent. Codes up to 9, and 29, give 400; above that each code adds 100, so 13
// gives 13 * 100 - 800 = 500 and 16 gives 800.
int inkLimitOfSpace(int code)
{
    return code == 29 || code <= 9 ? 400 : code * 100 - 800;
}

// Printer profiles only: RGB 4, CMYK 8, CMYK with one to four extra inks 16 to 128.
bool isPrinterProfileKind(int kind)
{
    return kind >= 4 && kind <= 128;
}

// The engine status that createProfile() treats as a cancelled build and not as an error.
constexpr int CancelledStatus = 53;
// In milliseconds, for the single-shot timer in loadWorkflow().
constexpr int MissingProfileDelay = 1000;

}

LinkProfileWorkflow::LinkProfileWorkflow(eWorkflowType type)
    : WorkFlow(type)
{
}

LinkProfileWorkflow::~LinkProfileWorkflow()
{
    // Comes first because the result page may still show m_profileModel, which is destroyed with
    // this object; the page gets its own model back here.
    disconnectMainWindow();
    for (GamutDescription* gamut : m_gamuts)
        delete gamut;
}

QString LinkProfileWorkflow::lastSettingsPath()
{
    // Kept between sessions in the program's own data folder, where no other user can put a file.
    return FileUtilities::instance()->productSupportFolder() + QStringLiteral("lastSettings.lsxf");
}

void LinkProfileWorkflow::activate()
{
    // Connected before anything is emitted, since the signals below would otherwise not reach the
    // bar and the pages.
    connectMainWindow();
    setDataSetLabels(tr("Source"), tr("Destination"));
    std::unique_ptr<Cxf3LinkProfileSettingsFile> lastSettings(
        Cxf3LinkProfileSettingsFile::create(lastSettingsPath(), CxfVersion1_1));
    // The result is not checked: the workflow starts with or without saved settings. The flag is
    // false here and in saveLastSettings(), and true for the documents a user saves and loads.
    lastSettings->loadProfileSettings(*this, false);
    // The settings may name profiles from the last session, but their data is not loaded here, so
    // results, button texts and green marks are all reset.
    emit sgClearLinkProfileResults();
    emit sgUpdateMetaInfoSource(QString());
    emit sgUpdateMetaInfoDestination(QString());
    emit sgWorkflowStepSetGreen(eWorkflowStep::SelectSourceProfile, false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::SelectDestinationProfile, false);
    // No link of this workflow yet: nothing built, nothing in progress.
    emit sgWorkflowStepSetGreen(eWorkflowStep::DeviceLinkProfile, false);
    emit sgUpdateProgressValue(-1);
    emit sgUpdateMetaInfo(QString());
}

void LinkProfileWorkflow::deactivate()
{
    // Saved while the workflow is still fully in place; the base class is deactivated last.
    saveLastSettings();
    disconnectMainWindow();
    WorkFlow::deactivate();
}

// The bar and the pages belong to the main window; without the window there
// is nothing to connect.
void LinkProfileWorkflow::connectMainWindow()
{
    // Makes a repeated call harmless: signals would otherwise arrive twice, and connectPages could
    // take this workflow's own model for the page's original one.
    disconnectMainWindow();
    QWidget* window = Utilities::getInstance()->mainWindow();
    if (!window)
        return;
    connectWorkflowBar(window);
    connectPages(window);
}

void LinkProfileWorkflow::connectWorkflowBar(QWidget* window)
{
    WorkflowView* bar = window->findChild<WorkflowView*>();
    if (!bar)
        return;
    // The handles are collected so that disconnectMainWindow() can cut just these connections.
    // Progress and percentage text go to the link button, while the two profile buttons get only
    // their own meta information.
    m_windowConnections << connect(this, &LinkProfileWorkflow::sgUpdateProgressValue, bar->btnICCLinkProfile(),
                                   &WorkflowButton::onUpdateProgressValue)
                        << connect(this, &LinkProfileWorkflow::sgUpdateMetaInfoSource, bar->btnSourceProfile(),
                                   &WorkflowButton::onUpdateMetaInfo)
                        << connect(this, &LinkProfileWorkflow::sgUpdateMetaInfoDestination,
                                   bar->btnDestinationProfile(), &WorkflowButton::onUpdateMetaInfo)
                        << connect(this, &LinkProfileWorkflow::sgUpdateMetaInfo, bar->btnICCLinkProfile(),
                                   &WorkflowButton::onUpdateMetaInfo)
                        << connect(this, &LinkProfileWorkflow::sgWorkflowStepSetGreen, bar,
                                   &WorkflowView::onWorkflowStepSetGreen);
}

void LinkProfileWorkflow::connectPages(QWidget* window)
{
    // There may be several of these pages, so all are connected; for the settings and result pages
    // the first one found is taken.
    for (SelectProfilesView* page : window->findChildren<SelectProfilesView*>()) {
        m_windowConnections << connect(this, &WorkFlow::sgUpdateIllumination, page,
                                       &SelectProfilesView::onIlluminationChanged)
                            << connect(this, &LinkProfileWorkflow::sgUpdateView, page, &SelectProfilesView::onUpdateView);
        // The pages call their two sides measurement and reference data; in this workflow these
        // are source and destination.
        page->setMeasurementDataName(tr("Source"));
        page->setReferenceDataName(tr("Destination"));
    }
    if (auto* settingsPage = window->findChild<LinkProfileSettingsView*>())
        m_windowConnections << connect(this, &LinkProfileWorkflow::sgUpdateView, settingsPage,
                                       &LinkProfileSettingsView::onUpdateView);
    m_resultPage = window->findChild<LinkProfileView*>();
    if (m_resultPage) {
        m_windowConnections << connect(this, &LinkProfileWorkflow::sgClearLinkProfileResults, m_resultPage,
                                       &LinkProfileView::onClearLinkProfileResults);
        // Remembered before setModel() replaces it, so that disconnectMainWindow() can give it
        // back.
        m_resultPageModel = m_resultPage->linkModel();
        m_resultPage->setModel(&m_profileModel);
        m_windowConnections << connect(&m_profileModel, &IccProfileModel::sgProfileCreationFinish, m_resultPage,
                                       &LinkProfileView::onProfileCreationFinish)
                            << connect(&m_profileModel, &IccProfileModel::sgProfileLoaded, m_resultPage,
                                       &LinkProfileView::onProfileLoaded);
    }
}

// Called from connectMainWindow, deactivate and the destructor. After the first call the list and
// both pointers are empty, so another call does nothing.
void LinkProfileWorkflow::disconnectMainWindow()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_windowConnections))
        disconnect(connection);
    m_windowConnections.clear();
    // The page outlives this workflow and its model.
    if (m_resultPage && m_resultPageModel)
        m_resultPage->setModel(m_resultPageModel);
    m_resultPage.clear();
    m_resultPageModel.clear();
}

void LinkProfileWorkflow::saveLastSettings()
{
    // The folder has to exist before the file in it can be written.
    FileUtilities::instance()->ensureFolder(FileUtilities::instance()->productSupportFolder());
    std::unique_ptr<Cxf3LinkProfileSettingsFile> lastSettings(
        Cxf3LinkProfileSettingsFile::create(lastSettingsPath(), CxfVersion1_1));
    // Written only when the settings went into the document. A failure is passed over in silence,
    // as nobody asked for this save.
    if (lastSettings->saveProfileSettings(*this, false))
        lastSettings->saveFile();
}

Logger* LinkProfileWorkflow::linkLog()
{
    // The link workflow logs to a file of its own; its steps and engine failures are found there
    // and not in the main log.
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("LinkLogger.txt")));
}

void LinkProfileWorkflow::setCurrentStep(eWorkflowStep step)
{
    // Lives in m_settings with the other link settings, not in a member of its own.
    m_settings.workflowStep = step;
}

eWorkflowStep LinkProfileWorkflow::currentStep() const
{
    return m_settings.workflowStep;
}

bool LinkProfileWorkflow::saveWorkflow(const QString& path, AttributeMap& /*attributes*/)
{
    // The settings are taken from this object, so the attributes passed in are not used;
    // loadWorkflow(), by contrast, fills them.
    std::unique_ptr<Cxf3LinkProfileSettingsFile> document(Cxf3LinkProfileSettingsFile::create(path, CxfVersion1_1));
    if (!document || !document->saveProfileSettings(*this, true))
        return false;
    return document->saveFile();
}

bool LinkProfileWorkflow::loadWorkflow(const QString& path, AttributeMap& attributes)
{
    std::unique_ptr<Cxf3LinkProfileSettingsFile> document(Cxf3LinkProfileSettingsFile::create(path, CxfVersion1_1));
    if (!document)
        return false;
    // Fills m_settings, including the two profile names that the loads below need.
    const bool read = document->loadProfileSettings(*this, true);
    // The profiles' loads may ask; this workflow may be replaced meanwhile.
    const QPointer<LinkProfileWorkflow> self(this);
    // The document's own settings stay, its ink limit among them.
    const bool loaded = read && loadSide(0, m_settings.sourceProfileName, false) && self
        && loadSide(1, m_settings.destinationProfileName, false);
    if (!self)
        return false;
    // m_settings holds these values already; going through the setter also writes them to the link
    // log.
    setProfileColorSpace(0, m_settings.sourceColorSpace);
    setProfileColorSpace(1, m_settings.destinationColorSpace);
    // A document that could not be read names no profiles to look for.
    const bool profileMissing = !QFileInfo::exists(m_settings.sourceProfileName)
        || !QFileInfo::exists(m_settings.destinationProfileName);
    // Delayed so that the message comes after the load has returned. With this object as the
    // timer's context, the call is dropped if the workflow is destroyed first.
    if (read && profileMissing)
        QTimer::singleShot(MissingProfileDelay, this, &LinkProfileWorkflow::onProfileMissing);
    // Filled even when a profile failed to load, so the caller gets the settings along with the
    // answer false.
    m_settings.toAttributeMap(attributes);
    return loaded;
}

bool LinkProfileWorkflow::loadProfile(int index, const QString& path)
{
    // True marks a profile the user picked, which may set the link's ink limit; a profile loaded
    // for a document may not.
    return loadSide(index, path, true);
}

// Runs all checks on the profile before it changes the side, so a profile refused by one of them
// leaves the earlier path, chart and settings in place. A wrong index or kind is refused without a
// message; later checks tell the user.
bool LinkProfileWorkflow::loadSide(int index, const QString& path, bool chosen)
{
    if (!side(index) || !isPrinterProfileKind(QuartzelSDKWrapper::instance()->getProfileType(path)))
        return false;
    OverrideCursor wait(Qt::WaitCursor);
    int version = 0;
    std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::openFromProfile(path, version));
    if (!job) {
        showCriticalMessage(tr("Unsupported profile type.\n\n%1").arg(path));
        return false;
    }
    // The load may ask for the measurement condition, and a condition set
    // below may open the mismatch dialog: this workflow may be replaced under
    // either, and then takes nothing more.
    const QPointer<LinkProfileWorkflow> self(this);
    // A local chart takes the data first and is copied to the side only after the checks have
    // passed.
    TestChartInfo chart;
    const bool read = job->load(chart, WorkflowModel::getWorkflowType());
    if (!self)
        return false;
    if (!read) {
        showCriticalMessage(tr("Error loading data from profile.\n\n%1").arg(path));
        return false;
    }
    QuvColorSpace colorSpace = kQuvColorSpace_None;
    if (!job->profileColorSpace(colorSpace)) {
        showCriticalMessage(tr("Error reading colorspace.\n\n%1").arg(path));
        return false;
    }
    Quvx::IlluminationModeList conditions;
    // Without a measurement condition there would be nothing to choose from further down, so the
    // profile is refused.
    if (!Quvx::PatchVec(chart.patchesRef()).getMeasurementConditions(conditions) || conditions.isEmpty()) {
        showCriticalMessage(QStringLiteral("Cannot load this profile. No measurements found."));
        return false;
    }
    // From here on the side changes. The colour space has to be set before maximumTotalInk() is
    // asked below, since that reads it from the settings.
    setProfilePath(index, path);
    setProfileColorSpace(index, colorSpace);
    setProfileChartInfo(index, chart);
    // Has to follow setProfileChartInfo(), which replaces the side's whole chart and would
    // overwrite a calibration set earlier.
    setMeasurementCalibration(index, static_cast<int>(chart.measurementCalibration));
    const int dataSet = dataSetOfProfile(index);
    setIlluminationModes(dataSet, conditions);
    removeIlluminationModes(dataSet);
    // Only a destination profile picked by the user sets the link's total ink, and only when it is
    // not RGB.
    const bool takeInkLimit = chosen && index == 1 && colorSpace != RgbSpace;
    const bool carriesParameters = readProfileParameters(index, path, job->containsProfileParameters(), takeInkLimit);
    if (!self)
        return false;
    // A profile made elsewhere names no ink limit: the link starts at the
    // most ink its tables give, the limit the link keeps to anyway.
    if (takeInkLimit && !carriesParameters) {
        const int reach = QuartzelSDKWrapper::instance()->profileInkReach(path);
        // Example: a reach of 420 with both spaces limited to 400 gives 400, and a reach of 320
        // stays 320. A reach of 0 or less leaves the setting as it was.
        if (reach > 0)
            m_settings.totalInkCoverage = std::min(reach, maximumTotalInk());
    }
    // Done late because it may open a dialog, so everything above is in place by then; the check
    // after it comes before any further use of this object.
    setMeasurementCondition(dataSet, static_cast<eIlluminationMode>(chosenCondition(chart)));
    if (!self)
        return false;
    setProfileParametersPresent(index, carriesParameters);
    // Set only after every check has passed, so a failed first load leaves it false.
    setMeasurementDataLoaded(index, true);
    emit sgUpdateView();
    // A link built earlier no longer matches the newly loaded profile.
    emit sgClearLinkProfileResults();
    return true;
}

// Takes saturation and contrast from this program's own printer profiles,
// and, when asked, the ink limit as the link's total ink coverage; answers
// whether the profile carries its parameters.
bool LinkProfileWorkflow::readProfileParameters(int index, const QString& path, bool carriesParameters,
                                                bool takeInkLimit)
{
    CxfWrapper* cxf = CxfWrapper::getInstance();
    const QString text = cxf->getCxfFromProfile(path);
    // Parameters that are absent or come without text are no error: saturation and contrast stay
    // as they were and no message is shown.
    if (!carriesParameters || text.isEmpty())
        return carriesParameters;
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    QuvProfileParamsRef params = cxf->profileParamsFromCxf(text);
    ProfileSettingsInfo parameters;
    const bool read = params && engine->populatePrinterProfileSettingsWithInkParams(params, parameters, false);
    // -1 means that no limit was asked for or none could be read; the test for more than 0 below
    // then leaves the total ink alone.
    const int inkLimit = read && takeInkLimit ? engine->printerParamsInkLimit(params) : -1;
    // Released only after the last read from it, and before the failure check, so that both ways
    // out are covered.
    if (params)
        QuvProfilePrinterParamsRelease(params);
    if (!read) {
        showCriticalMessage(QStringLiteral("Cannot read printer profile parameters"));
        // Still true at this point: the answer says that the profile carries parameters, not that
        // they could be read. loadSide() therefore does not fall back on the ink reach.
        return carriesParameters;
    }
    setSaturation(index, parameters.saturation());
    setContrast(index, parameters.contrast());
    // The link starts within the destination's own limit.
    if (inkLimit > 0)
        m_settings.totalInkCoverage = inkLimit;
    return carriesParameters;
}

// The last of M0, M1, M2 measured on the first patch, unless the chart's own
// choice is among them.
int LinkProfileWorkflow::chosenCondition(TestChartInfo& chart)
{
    // Collected in the order M0, M1, M2, so last() is the highest one measured.
    QList<int> measured;
    Quvx::Patch first = chart.patchesRef().first();
    for (int condition : {int(ILLUMINATION_M0), int(ILLUMINATION_M1), int(ILLUMINATION_M2)}) {
        Quvx::MeasuredColorValue* value = nullptr;
        // Only the answer counts; the value itself is not used.
        if (first.measuredColor(static_cast<eIlluminationMode>(condition), value))
            measured << condition;
    }
    // Example: with M0 and M2 measured, a chart set to M0 keeps M0, and a chart set to M1 gets M2.
    if (measured.contains(chart.selectedMeasurementCondition()))
        return chart.selectedMeasurementCondition();
    // -1 when none of the three is measured on the first patch.
    return measured.isEmpty() ? -1 : measured.last();
}

bool LinkProfileWorkflow::createProfile(int& status)
{
    linkLog()->info(QStringLiteral("START profile creation in createDeviceLinkProfile()"));
    // Starts as a failure, so an exception thrown before the engine has reported leaves the caller
    // a status other than 0.
    status = 1;
    bool result = false;
    std::unique_ptr<Cxf3LinkProfileFile1_1> job;
    try {
        renewProgressControl();
        job.reset(new Cxf3LinkProfileFile1_1(Cxf3LinkProfileFile::documentLogStream()));
        // Starts from the same failure value, so an engine that never writes it does not look
        // successful.
        KZRStatus engineStatus = status;
        // The condition of data set 0 goes in before that of data set 1. m_progress is what
        // onProfileTimeout() and cancelProfileCreation() work on meanwhile.
        result = job->createLinkProfile(m_profileModel.tempProfilePath(), measurementCondition(0),
                                        measurementCondition(1), engineStatus, m_progress);
        // A build that failed before the engine reported keeps the failure status.
        status = result || engineStatus != 0 ? engineStatus : status;
        // An exception from the build skips this line; the control then stays until
        // renewProgressControl() stops and drops it at the next build.
        releaseProgressControl();
        // The status is left at the cancel value while the result is false, so the caller can tell
        // a cancelled build from a failed one.
        if (status == CancelledStatus) {
            linkLog()->info(QStringLiteral("Device link profile build canceled."));
            result = false;
        } else if (status != 0) {
            // Caught just below, so it ends in the log and in the answer false; the status keeps
            // the engine's code.
            throw Exception(QStringLiteral("%1 -> error creating device link profile. Error Code: %2")
                                .arg(LOG_LOCATION)
                                .arg(status));
        }
    } catch (const std::exception& error) {
        linkLog()->info(QString::fromStdString(error.what()));
        result = false;
    } catch (...) {
        linkLog()->error(LOG_LOCATION, QStringLiteral("Unknown Error createProfile"));
        result = false;
    }
    job.reset();
    linkLog()->info(QStringLiteral("Done with LinkProfileWorkflow::createProfile()"));
    return result;
}

// Stops and drops the control of an earlier build, then makes a fresh one.
void LinkProfileWorkflow::renewProgressControl()
{
    KZRStatus status = KZR_SUCCESS;
    if (m_progress) {
        // Stopped before it is released. If stopping fails, the exception leaves the old control
        // in m_progress and no new one is made.
        QuvProgressControlStopProcess(m_progress, &status);
        if (status != KZR_SUCCESS)
            throw Exception(QStringLiteral("%1 -> Failed calling QuvProgressControlStopProcess()").arg(LOG_LOCATION));
        releaseProgressControl();
    }
    m_progress = QuvProgressControlObjectCreate(100, &status);
    // The new build counts from 0 again and not from where the last one ended.
    m_progressFloor = 0;
    if (!m_progress || status != KZR_SUCCESS)
        throw Exception(QStringLiteral("%1 -> Failed to create progress control. Error Code: %2")
                            .arg(LOG_LOCATION)
                            .arg(status));
}

void LinkProfileWorkflow::releaseProgressControl()
{
    // The member is null before the object is released, so whoever reads m_progress in the
    // meantime does not find a released control. Without a control the call does nothing.
    QuvProgressControlRef control = m_progress;
    m_progress = nullptr;
    if (control)
        QuvProgressControlObjectRelease(control);
}

void LinkProfileWorkflow::cancelProfileCreation()
{
    // Only passes the request on. The build ends in createProfile(), which recognises the cancel
    // status and releases the control.
    QuartzelSDKWrapper::cancelProfileBuild(m_progress);
}

void LinkProfileWorkflow::onProfileTimeout()
{
    const int value = QuartzelSDKWrapper::progressOf(m_progress, m_progressFloor);
    // A negative value means there is no progress to show, so the button keeps its last one. A
    // value of 42 is sent as 42 and as the text "42%".
    if (value < 0)
        return;
    emit sgUpdateProgressValue(value);
    emit sgUpdateMetaInfo(QStringLiteral("%1%").arg(value));
}

void LinkProfileWorkflow::onProfileMissing()
{
    QString message;
    // Looked up again because time has passed since loadWorkflow() checked. If both files are
    // absent, the message names both.
    if (!QFileInfo::exists(m_settings.sourceProfileName))
        message += tr("Source Profile not found: %1\n\n").arg(m_settings.sourceProfileName);
    if (!QFileInfo::exists(m_settings.destinationProfileName))
        message += tr("Destination Profile not found: %1").arg(m_settings.destinationProfileName);
    // A wait cursor still set by the load would otherwise remain over the message box.
    QApplication::restoreOverrideCursor();
    QMessageBox::information(QApplication::activeWindow(), EditionFacts::instance()->applicationName(), message,
                             QMessageBox::Ok);
}

void LinkProfileWorkflow::setMeasurementCondition(int dataSet, eIlluminationMode condition)
{
    // Data set 1 is the destination and any other number counts as the source, so side() cannot
    // return null here. The condition is kept in the side's chart as well as in the base class,
    // and the two have to agree.
    side(dataSet == 1 ? 1 : 0)->chart.setSelectedMeasurementCondition(static_cast<int>(condition));
    WorkFlow::setMeasurementCondition(dataSet, condition);
    linkLog()->info(QStringLiteral("input %1 meas. cond. = %2").arg(dataSet).arg(static_cast<int>(condition)));
}

// Null for any index but 0 and 1. The accessors built on it ignore a wrong index when setting and
// give a default when reading.
LinkProfileWorkflow::ProfileSide* LinkProfileWorkflow::side(int index)
{
    return index == 0 || index == 1 ? &m_sides[index] : nullptr;
}

const LinkProfileWorkflow::ProfileSide* LinkProfileWorkflow::side(int index) const
{
    return index == 0 || index == 1 ? &m_sides[index] : nullptr;
}

const QString& LinkProfileWorkflow::profilePath(int index) const
{
    // The method returns a reference, so the empty answer for a wrong index needs a string that
    // outlives the call.
    static const QString none;
    if (index == 0)
        return m_settings.sourceProfileName;
    return index == 1 ? m_settings.destinationProfileName : none;
}

void LinkProfileWorkflow::setProfilePath(int index, const QString& path)
{
    if (index == 0)
        m_settings.sourceProfileName = path;
    else if (index == 1)
        m_settings.destinationProfileName = path;
}

TestChartInfo* LinkProfileWorkflow::profileChartInfo(int index)
{
    ProfileSide* profile = side(index);
    // Points into this workflow, which keeps ownership; setProfileChartInfo() overwrites the same
    // object in place.
    return profile ? &profile->chart : nullptr;
}

void LinkProfileWorkflow::setProfileChartInfo(int index, const TestChartInfo& chart)
{
    if (ProfileSide* profile = side(index))
        profile->chart = chart;
}

bool LinkProfileWorkflow::profileColorSpace(int index, int& code) const
{
    if (index != 0 && index != 1)
        return false;
    code = index == 0 ? m_settings.sourceColorSpace : m_settings.destinationColorSpace;
    // False also for a valid index whose space is not set yet; the code has been written by then,
    // whereas a wrong index leaves it untouched.
    return code != NoSpace;
}

void LinkProfileWorkflow::setProfileColorSpace(int index, int code)
{
    if (index == 0)
        m_settings.sourceColorSpace = code;
    else if (index == 1)
        m_settings.destinationColorSpace = code;
    linkLog()->info(QStringLiteral("input %1 cs = %2").arg(index).arg(code));
}

int LinkProfileWorkflow::measurementCalibration(int index) const
{
    const ProfileSide* profile = side(index);
    return profile ? static_cast<int>(profile->chart.measurementCalibration) : -1;
}

void LinkProfileWorkflow::setMeasurementCalibration(int index, int standard)
{
    // Goes through the chart's setter with the link workflow type and does not assign the field
    // directly.
    if (ProfileSide* profile = side(index))
        profile->chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard),
                                                 eWorkflowType::DeviceLinkProfile);
    linkLog()->info(QStringLiteral("input %1 calibration = %2").arg(index).arg(standard));
}

template <class T>
T LinkProfileWorkflow::sideValue(int index, T ProfileSide::*field) const
{
    // The member pointer picks the field, so one helper serves several types: saturation(1) reads
    // m_sides[1].saturation. A wrong index gives T(), that is false or 0.
    const ProfileSide* profile = side(index);
    return profile ? profile->*field : T();
}

template <class T>
void LinkProfileWorkflow::setSideValue(int index, T ProfileSide::*field, T value)
{
    if (ProfileSide* profile = side(index))
        profile->*field = value;
}

namespace LinkColorGroups {

using Info = LinkProfileInfo;
// The position in each of these four tables is the colour number: 0 cyan, 1 magenta, 2 yellow, 3
// black, 4 red, 5 green, 6 blue. All four must keep this order.
int Info::*const SolidInkMapping[] = {&Info::solidInkMappingCyan,  &Info::solidInkMappingMagenta,
                                            &Info::solidInkMappingYellow, &Info::solidInkMappingBlack,
                                            &Info::solidInkMappingRed,    &Info::solidInkMappingGreen,
                                            &Info::solidInkMappingBlue};
bool Info::*const Preserve[] = {&Info::preserveCyan, &Info::preserveMagenta, &Info::preserveYellow,
                                      &Info::preserveBlack, &Info::preserveRed,    &Info::preserveGreen,
                                      &Info::preserveBlue};
// Example: toneRange(4) reads toneRangeRed.
int Info::*const ToneRange[] = {&Info::toneRangeCyan, &Info::toneRangeMagenta, &Info::toneRangeYellow,
                                      &Info::toneRangeBlack, &Info::toneRangeRed,    &Info::toneRangeGreen,
                                      &Info::toneRangeBlue};
int Info::*const ColorRange[] = {&Info::colorRangeCyan, &Info::colorRangeMagenta, &Info::colorRangeYellow,
                                       &Info::colorRangeBlack, &Info::colorRangeRed,    &Info::colorRangeGreen,
                                       &Info::colorRangeBlue};

}

template <class T>
T LinkProfileWorkflow::colorValue(int color, const ColorGroup<T>& group) const
{
    // Checked before the table is indexed; a colour out of range reads as false or 0, and setting
    // it does nothing.
    const bool known = color >= 0 && color < ColorCount;
    return known ? m_settings.*group[color] : T();
}

template <class T>
void LinkProfileWorkflow::setColorValue(int color, const ColorGroup<T>& group, T value)
{
    if (color >= 0 && color < ColorCount)
        m_settings.*group[color] = value;
}

bool LinkProfileWorkflow::measurementDataLoaded(int index) const
{
    return sideValue(index, &ProfileSide::measurementsLoaded);
}

void LinkProfileWorkflow::setMeasurementDataLoaded(int index, bool loaded)
{
    setSideValue(index, &ProfileSide::measurementsLoaded, loaded);
}

bool LinkProfileWorkflow::profileParametersPresent(int index) const
{
    return sideValue(index, &ProfileSide::parametersPresent);
}

void LinkProfileWorkflow::setProfileParametersPresent(int index, bool present)
{
    setSideValue(index, &ProfileSide::parametersPresent, present);
}

double LinkProfileWorkflow::saturation(int index) const
{
    return sideValue(index, &ProfileSide::saturation);
}

void LinkProfileWorkflow::setSaturation(int index, double value)
{
    setSideValue(index, &ProfileSide::saturation, value);
}

double LinkProfileWorkflow::contrast(int index) const
{
    return sideValue(index, &ProfileSide::contrast);
}

void LinkProfileWorkflow::setContrast(int index, double value)
{
    setSideValue(index, &ProfileSide::contrast, value);
}

int LinkProfileWorkflow::solidInkMapping(int color) const
{
    return colorValue(color, LinkColorGroups::SolidInkMapping);
}

void LinkProfileWorkflow::setSolidInkMapping(int color, int value)
{
    setColorValue(color, LinkColorGroups::SolidInkMapping, value);
}

bool LinkProfileWorkflow::preserveColor(int color) const
{
    return colorValue(color, LinkColorGroups::Preserve);
}

void LinkProfileWorkflow::setPreserveColor(int color, bool value)
{
    setColorValue(color, LinkColorGroups::Preserve, value);
}

int LinkProfileWorkflow::toneRange(int color) const
{
    return colorValue(color, LinkColorGroups::ToneRange);
}

void LinkProfileWorkflow::setToneRange(int color, int value)
{
    setColorValue(color, LinkColorGroups::ToneRange, value);
}

int LinkProfileWorkflow::colorRange(int color) const
{
    return colorValue(color, LinkColorGroups::ColorRange);
}

void LinkProfileWorkflow::setColorRange(int color, int value)
{
    setColorValue(color, LinkColorGroups::ColorRange, value);
}

double LinkProfileWorkflow::smoothing(int index) const
{
    // Smoothing is kept in m_settings and not with the side, so loading a profile does not change
    // it, unlike saturation and contrast.
    if (index == 0)
        return m_settings.sourceSmoothing;
    return index == 1 ? m_settings.destinationSmoothing : 0.0;
}

void LinkProfileWorkflow::setSmoothing(int index, double value)
{
    if (index == 0)
        m_settings.sourceSmoothing = value;
    else if (index == 1)
        m_settings.destinationSmoothing = value;
}

void LinkProfileWorkflow::setProfileVersion(const QString& text)
{
    int version = -1;
    int variant = -1;
    // The digits are tried in the order 2, 4, 5 and the first one found anywhere in the text
    // decides. "4" gives version 1 and variant -1, "4 MAX" and "5" both give 1 and 2, and "2"
    // gives 0 and -1. A text without these digits leaves both at -1.
    if (text.contains(QLatin1Char('2'))) {
        version = 0;
    } else if (text.contains(QLatin1Char('4'))) {
        version = 1;
        variant = text.contains(QLatin1String("MAX")) ? 2 : -1;
    } else if (text.contains(QLatin1Char('5'))) {
        version = 1;
        variant = 2;
    }
    m_settings.profileVersion = version;
    m_settings.embeddedProfileVersion = variant;
}

int LinkProfileWorkflow::linkGridPoints() const
{
    const int size = m_settings.linkTableSize;
    // Keeps the index inside the five entries of a row; 0 means that no grid is known, as it does
    // for a space without a row.
    if (size < 0 || size > 4)
        return 0;
    for (const GridRow& row : GridPointTable)
        if (row.colorSpace == m_settings.destinationColorSpace)
            return row.points[size];
    return 0;
}

int LinkProfileWorkflow::maximumTotalInk() const
{
    // The larger of the two limits: a source with code 9 (400) and a destination with code 14
    // (600) give 600.
    return std::max(inkLimitOfSpace(m_settings.sourceColorSpace), inkLimitOfSpace(m_settings.destinationColorSpace));
}
