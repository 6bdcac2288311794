#pragma once

#include "Patch.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CreateProfileThread;
class IDisplayCalibrationState;

// The base of the model behind every profile step: it hands the build to a
// CreateProfileThread, distributes the finished profile (hot folder, system
// and user profile folders), saves the display's calibration state, sounds
// the alert and reports the outcome to the page.
class IccProfileModel : public QObject
{
    Q_OBJECT
public:
    IccProfileModel();
    ~IccProfileModel() override;

    // The display whose calibration state is saved after the copies; none
    // means there is nothing to save.
    static void setDisplayCalibrationState(IDisplayCalibrationState* display);
    // The system and user profile folders (each ends with a slash).
    static QString systemProfileFolder();
    static QString userProfileFolder();
    static void setProfileFolders(const QString& systemFolder, const QString& userFolder);
    // Plays the user's alert sound the given number of times (1 or 3);
    // replaceable, for tests.
    using AlertSound = std::function<void(int times)>;
    static void setAlertSound(AlertSound sound);
    // The name with ".icc" appended unless it ends with ".icc" or ".icm".
    static QString withIccSuffix(const QString& name);
    // The file name a profile of that name is saved under: its last path component, with the ICC suffix.
    static QString profileFileName(const QString& name);

    virtual void resetForWorkflowType();
    virtual QString defaultProfileName(const QString& baseName);
    virtual void clearProfileName() = 0;
    virtual void setProfileName(const QString& name) = 0;
    virtual QString profileName() = 0;
    virtual QString profilePath();
    virtual bool profileExists(const QString& name);
    virtual void setSaveToSystemFolder(int checkState);
    virtual void setSaveToUserFolder(int checkState);
    virtual bool saveToSystemFolder();
    virtual bool saveToUserFolder();
    virtual bool offersUserLevel();
    virtual void updateReadyToMakeProfile();
    virtual void deleteCreationThread();
    virtual bool isCreatingProfile();
    virtual bool isDataComplete() = 0;
    virtual bool isAllowedToMakeProfile();
    virtual bool checkBeforeProfileCreation(QString& errorText);
    virtual void startProfileCreation(const QString& profileName);
    virtual void profileGamutBoundary(float*& vertices, int*& faces, int& vertexCount, int& faceCount);
    virtual void measuredGamutPoints(float*& points, int& pointCount);
    virtual void loadProfile(const QString& path);
    virtual QString hotFolder() = 0;
    virtual bool isHotFolderUsed() = 0;
    virtual int measuredPatchCount() = 0;
    virtual bool hasMeasuredData() = 0;
    virtual QList<Quvx::Patch> measuredPatches() = 0;
    virtual bool offersAmbientMonitoring() = 0;
    virtual void cancelProfileCreation();
    virtual bool includeCxfData();
    virtual void setIncludeCxfData(bool include);
    virtual const QString& tempProfilePath();
    virtual bool saveCalibrationData();

    CreateProfileThread* creationThread() const { return m_thread; }

public slots:
    void onProfilingThreadFinished(bool profileCreationResult, int xrStatus);

protected slots:
    virtual void onTestChartInfoUpdated();

signals:
    void sgProfileCreationFinish(bool result, QString lastError, int xrStatus);
    void sgReadyToMakeProfile(bool ready);
    void sgWorkFlowTypeChanged();
    void sgUpdateGamutView();
    void sgResetView();
    void sgProfileLoaded();
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateIndependentTitleString(QString titleString);

private:
    void deleteThread();
    bool isThreadRunning() const;
    // Copies the temporary profile to the folder; false on failure, with the
    // destination added to the error text.
    bool copyTo(const QString& folder, QString& errorText);

    QString m_profilePath;
    QString m_tempProfilePath;
    QString m_profileFileName;
    bool m_creating = false;
    CreateProfileThread* m_thread = nullptr;
};
