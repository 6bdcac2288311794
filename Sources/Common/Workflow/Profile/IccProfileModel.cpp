/*
 * Runs the profile step: it turns a typed name into a file name, decides whether a build may
 * start, prepares the worker thread and delivers the result. A build writes to a temporary path;
 * when the thread reports back, the file is copied to the chosen folders, calibration data is
 * saved and the outcome goes out as signals. m_creating covers the time from preparation to that
 * report, and m_profilePath names the current profile or is empty. The display, the folder
 * overrides and the alert sound are file-level variables, so all models share them.
 */
#include "IccProfileModel.h"

#include "CreateProfileThread.h"
#include "Exception.h"
#include "GamutBoundary.h"
#include "IDisplayCalibrationState.h"
#include "LabColorValue.h"
#include "LinkProfileWorkflow.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "Utilities.h"
#include "WholeFile.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <Quartzel.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <vector>

namespace {

// Not owned: nothing here deletes it, so whoever sets it must keep it alive or set null again.
// With null, saveCalibrationData has nothing to do and reports success.
IDisplayCalibrationState* s_display = nullptr;
QString s_systemFolder;
QString s_userFolder;

void playAlertSound(int times)
{
    if (times == 1)
        Utilities::getInstance()->beep();
    else
        Utilities::getInstance()->tripleBeep();
}

IccProfileModel::AlertSound s_alertSound = &playAlertSound;

// Statuses of the engine that the step reports.
const int StatusCopyFailed = 1;
const int StatusCancelled = 53;
// Counts as a finished build: the profile is still copied and saved. The status stays 79 if all
// goes well, so sgProfileLoaded is not sent for it.
const int StatusTargetInvalidData = 79;

// An empty folder would become "/", the root, so setProfileFolders tests for empty before calling
// this.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int currentType()
{
    return WorkflowModel::getWorkflowType();
}

}

IccProfileModel::IccProfileModel() = default;

IccProfileModel::~IccProfileModel()
{
    deleteThread();
}

void IccProfileModel::setAlertSound(AlertSound sound)
{
    // Null brings back the default beeps, so s_alertSound can be called without a test.
    s_alertSound = sound ? sound : AlertSound(&playAlertSound);
}

void IccProfileModel::setDisplayCalibrationState(IDisplayCalibrationState* display)
{
    s_display = display;
}

QString IccProfileModel::systemProfileFolder()
{
    return s_systemFolder.isEmpty() ? QStringLiteral("/usr/share/color/icc/") : s_systemFolder;
}

QString IccProfileModel::userProfileFolder()
{
    if (!s_userFolder.isEmpty())
        return s_userFolder;
    // On a typical Linux desktop this gives ~/.local/share/icc/. The folder need not exist yet;
    // onProfilingThreadFinished creates it before copying.
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icc"));
}

void IccProfileModel::setProfileFolders(const QString& systemFolder, const QString& userFolder)
{
    // Empty means "use the default folder" to the two getters, so it is stored as empty and not
    // given a slash.
    s_systemFolder = systemFolder.isEmpty() ? QString() : withSlash(systemFolder);
    s_userFolder = userFolder.isEmpty() ? QString() : withSlash(userFolder);
}

QString IccProfileModel::withIccSuffix(const QString& name)
{
    if (name.endsWith(QLatin1String(".icc"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".icm"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".icc");
}

void IccProfileModel::resetForWorkflowType()
{
    // Cleared before the signals, so that a slot asking for profilePath no longer gets the old
    // profile.
    m_profilePath.clear();
    emit sgWorkFlowTypeChanged();
    emit sgUpdateGamutView();
}

QString IccProfileModel::defaultProfileName(const QString& baseName)
{
    QString name = baseName.isEmpty() ? tr("Default Profile Name") : baseName;
    if (currentType() == static_cast<int>(eWorkflowType::PrinterProfileOptimization) && !name.endsWith(QLatin1String("_opt")))
        name += QStringLiteral("_opt");
    name += QLatin1Char('_') + QDate::currentDate().toString(QStringLiteral("dd-MM-yy"));
    // "Office" in a printer optimization becomes "Office_opt_dd-MM-yy.icc", with the day's date
    // filled in. A base name with a dot, such as "Paper 1.2", gets no suffix here; profileFileName
    // adds it on saving.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QStringLiteral(".icc");
    return name;
}

QString IccProfileModel::profilePath()
{
    return m_profilePath;
}

QString IccProfileModel::profileFileName(const QString& name)
{
    // A profile name is a file name: a name from a document never carries a path out of the profile folders.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "../x/Office" and "x\Office" both come out as "Office.icc". An empty name, or one made only
    // of slashes, gives ".icc".
    const QString last = parts.isEmpty() ? QString() : parts.last();
    // Both values go into one arg call, so a "%2" inside the user's name is not taken for a
    // placeholder.
    if (last != name)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Profile name '%1' holds a folder; saved as '%2'").arg(name, withIccSuffix(last)));
    return withIccSuffix(last);
}

bool IccProfileModel::profileExists(const QString& name)
{
    // Uses the same file name that startProfileCreation will save under, so the answer fits the
    // later copy. One match in a selected folder is enough.
    const QString fileName = profileFileName(name);
    if ((saveToSystemFolder() && QFileInfo::exists(systemProfileFolder() + fileName))
        || (saveToUserFolder() && QFileInfo::exists(userProfileFolder() + fileName)))
        return true;
    if (isHotFolderUsed())
        return QFileInfo::exists(hotFolder() + QLatin1Char('/') + fileName);
    return false;
}

void IccProfileModel::setSaveToSystemFolder(int checkState)
{
    // The value is a Qt::CheckState, where Checked is 2; a partially checked box, 1, counts as
    // off.
    WorkflowSettings::instance()->setSaveToSystemFolder(checkState == Qt::Checked);
    updateReadyToMakeProfile();
}

void IccProfileModel::setSaveToUserFolder(int checkState)
{
    WorkflowSettings::instance()->setSaveToUserFolder(checkState == Qt::Checked);
    updateReadyToMakeProfile();
}

bool IccProfileModel::saveToSystemFolder()
{
    return WorkflowSettings::instance()->saveToSystemFolder();
}

bool IccProfileModel::saveToUserFolder()
{
    return WorkflowSettings::instance()->saveToUserFolder();
}

bool IccProfileModel::offersUserLevel()
{
    return true;
}

void IccProfileModel::updateReadyToMakeProfile()
{
    emit sgReadyToMakeProfile(isAllowedToMakeProfile());
}

void IccProfileModel::deleteCreationThread()
{
    deleteThread();
}

void IccProfileModel::deleteThread()
{
    // Blocks the caller until the thread has ended, because deleting a running QThread is fatal.
    // For a thread that was never started, wait returns at once.
    if (!m_thread)
        return;
    // A finished build's thread may still be winding down after its signal.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

bool IccProfileModel::isThreadRunning() const
{
    // Not the same as m_creating: the thread can still run briefly after its finish signal has
    // cleared that flag.
    return m_thread && m_thread->isRunning();
}

bool IccProfileModel::isCreatingProfile()
{
    return m_creating;
}

bool IccProfileModel::isAllowedToMakeProfile()
{
    // One destination is enough. The data must also be complete and no build under way, so a
    // second build cannot start on top of the first.
    const bool destination = saveToSystemFolder() || saveToUserFolder() || isHotFolderUsed();
    const bool allowed = destination && isDataComplete() && !m_creating;
    Logger::displayInfo(QStringLiteral("IccProfileModel::isAllowedToMakeProfile() = %1.").arg(allowed ? 1 : 0));
    return allowed;
}

bool IccProfileModel::checkBeforeProfileCreation(QString&)
{
    return true;
}

void IccProfileModel::startProfileCreation(const QString& profileName)
{
    // The file name comes first because the temporary path is made from it. The old thread is
    // waited for and deleted before m_thread is overwritten. The new thread is only prepared:
    // start() is not called here.
    m_profileFileName = profileFileName(profileName);
    m_tempProfilePath = WholeFile::privateTempPath(m_profileFileName);
    deleteCreationThread();
    m_thread = new CreateProfileThread(static_cast<eWorkflowType>(currentType()));
    connect(m_thread, &CreateProfileThread::sgProfilingThreadFinished, this, &IccProfileModel::onProfilingThreadFinished);
    m_creating = true;
    m_profilePath.clear();
}

bool IccProfileModel::copyTo(const QString& folder, QString& errorText)
{
    const QString destination = withSlash(folder) + m_profileFileName;
    // With several destinations the last one tried stays as the current profile, in the order hot
    // folder, system folder, user folder.
    m_profilePath = destination;
    // Copied beside the old profile and renamed over it: a failed copy keeps the old one.
    QString error;
    if (WholeFile::copy(m_tempProfilePath, destination, WholeFile::MaxProfileBytes, &error))
        return true;
    Logger::mainLog()->error(LOG_LOCATION, error);
    // One line per failed destination, so the user sees a single message that lists them together.
    errorText += destination + QLatin1Char('\n');
    return false;
}

void IccProfileModel::onProfilingThreadFinished(bool profileCreationResult, int xrStatus)
{
    // A workflow's own model goes with its workflow, which may be replaced
    // under the message below or the pages' messages about the outcome.
    const QPointer<IccProfileModel> self(this);
    int status = xrStatus;
    m_creating = false;
    QString errorText;
    const bool built = profileCreationResult && (xrStatus == 0 || xrStatus == StatusTargetInvalidData);
    if (!built) {
        s_alertSound(3);
    } else {
        bool copied = true;
        if (isHotFolderUsed() && QFileInfo(hotFolder()).isDir())
            copied = copyTo(hotFolder(), errorText);
        if (saveToSystemFolder()) {
            copied = copyTo(systemProfileFolder(), errorText);
            if (!copied)
                status = StatusCopyFailed;
        }
        if (saveToUserFolder()) {
            // Does no harm when the folder already exists. If it cannot be created, the copy below
            // fails and reports it.
            QDir().mkpath(userProfileFolder());
            copied = copyTo(userProfileFolder(), errorText);
            if (!copied)
                status = StatusCopyFailed;
        }
        // Only now, since each copy above reads from this file.
        QFile::remove(m_tempProfilePath);
        if (copied)
            copied = saveCalibrationData();
        if (copied) {
            s_alertSound(1);
        } else {
            // This value lasts only if the copies succeeded and saving the calibration failed.
            // After a failed copy errorText is not empty, and the block below sets the status back
            // to 1.
            status = StatusCancelled;
            s_alertSound(3);
        }
        if (!errorText.isEmpty()) {
            WorkFlow::showCriticalMessage(tr("Error saving the profile to:\n%1").arg(errorText));
            status = StatusCopyFailed;
            if (!self)
                return;
        }
    }
    // The thread is tested for null because deleteCreationThread may have run while the message
    // was open.
    emit sgProfileCreationFinish(profileCreationResult, m_thread ? m_thread->lastError() : QString(), status);
    if (!self)
        return;
    const int type = currentType();
    // Scanner workflows get the finish signal but not sgProfileLoaded.
    const bool scanner = type == static_cast<int>(eWorkflowType::ScannerProfile)
        || type == static_cast<int>(eWorkflowType::ScannerProfileSecondary);
    if (!scanner && status == 0 && profileCreationResult)
        emit sgProfileLoaded();
}

bool IccProfileModel::saveCalibrationData()
{
    // True also means that there was nothing to save: no display, native calibration or no support
    // for saving. Only a failed path or a failed save gives false.
    if (!s_display)
        return true;
    if (s_display->isNativeCalibration()) {
        Logger::displayInfo("Calibration is NATIVE; no calibration data to save.");
        return true;
    }
    if (!s_display->isSaveCalibrationSupported())
        return true;
    const QString folder = WorkspaceUtilities::calibrationsFolder();
    if (!s_display->setCalibrationPath(folder)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set calibration directory path '%1'.").arg(folder));
        return false;
    }
    if (!s_display->saveCalibrationState(m_profilePath)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to save calibration data for '%1'.").arg(m_profilePath));
        return false;
    }
    return true;
}

void IccProfileModel::profileGamutBoundary(float*& vertices, int*& faces, int& vertexCount, int& faceCount)
{
    // Null pointers with counts of -1 tell the caller that there is no boundary, and they are set
    // before the first return. The model keeps no pointer to the arrays it hands out.
    vertices = nullptr;
    faces = nullptr;
    vertexCount = -1;
    faceCount = -1;
    if (measuredPatchCount() <= 0 || m_profilePath.isEmpty() || !hasMeasuredData())
        return;
    GamutBoundary::extractFromProfile(m_profilePath, vertices, faces, vertexCount, faceCount);
}

void IccProfileModel::measuredGamutPoints(float*& points, int& pointCount)
{
    points = nullptr;
    pointCount = -1;
    const QList<Quvx::Patch> patches = measuredPatches();
    if (patches.isEmpty() || !hasMeasuredData())
        return;
    // The count is set only when an array came back, so a null result keeps -1.
    points = GamutBoundary::measuredPoints(patches);
    if (points)
        pointCount = patches.size();
}

void IccProfileModel::loadProfile(const QString& path)
{
    // A running build will set m_profilePath itself, so loading is ignored until its thread has
    // ended.
    if (isThreadRunning())
        return;
    const int type = currentType();
    QList<int> steps;
    if (type == 1 || type == 2)
        steps = {16, 17, 18, 19, 20};
    else if (type == 6 || type == 8)
        steps = {6, 7, 8, 11, 14};
    for (int step : steps)
        emit sgAnimateUpdate(static_cast<eWorkflowStep>(step));
    IProfileBuildEngine* engine = CreateProfileThread::engine();
    // Without an engine the profile name becomes empty, yet the path is still taken over.
    setProfileName(engine ? engine->profileDescription(path) : QString());
    m_profilePath = path;
    emit sgUpdateIndependentTitleString(QFileInfo(path).completeBaseName());
    // Sent last, when the name and the path already belong to the loaded profile.
    emit sgProfileLoaded();
}

void IccProfileModel::cancelProfileCreation()
{
    // Only passes the request on. m_creating stays as it is here and is cleared when the finish
    // signal arrives. Types other than those named below are ignored.
    const int type = currentType();
    if (type == static_cast<int>(eWorkflowType::DeviceLinkProfile)) {
        if (auto* link = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance()))
            link->cancelProfileCreation();
        return;
    }
    IProfileBuildEngine* engine = CreateProfileThread::engine();
    if (!engine)
        return;
    if (type == 5 || type == 6 || type == 8)
        engine->cancelProfileBuild();
    else if (type == 7)
        engine->cancelProfileOptimization();
}

bool IccProfileModel::includeCxfData()
{
    return false;
}

// The choice is dropped, which matches includeCxfData answering false.
void IccProfileModel::setIncludeCxfData(bool)
{
}

const QString& IccProfileModel::tempProfilePath()
{
    // A reference to the member: the next startProfileCreation changes it, so copy the string to
    // keep it. After a successful build the file itself has been removed.
    return m_tempProfilePath;
}

void IccProfileModel::onTestChartInfoUpdated()
{
    if (isThreadRunning())
        return;
    // The old profile was made from the previous chart data, so it no longer counts as the current
    // one.
    m_profilePath.clear();
    emit sgResetView();
    // The reset disables the page's Save button: readiness follows the new data.
    updateReadyToMakeProfile();
}
