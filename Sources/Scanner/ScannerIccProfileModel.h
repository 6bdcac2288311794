#pragma once

#include "IccProfileModel.h"

#include <QStringList>

// The model of the scanner's ICC profile page: the common profile step over
// the current scanner workflow, whose profile name, version choice and
// patches it uses, with the hot folders of the workflow settings.
class ScannerIccProfileModel : public IccProfileModel
{
    Q_OBJECT
public:
    ScannerIccProfileModel();
    ~ScannerIccProfileModel() override;

    void clearProfileName() override;
    void setProfileName(const QString& name) override;
    // The workflow's name, "Scanner_<date>.icc" when it has none yet.
    QString profileName() override;
    bool isDataComplete() override;
    void startProfileCreation(const QString& profileName) override;
    QString hotFolder() override;
    bool isHotFolderUsed() override;
    int measuredPatchCount() override;
    bool hasMeasuredData() override;
    QList<Quvx::Patch> measuredPatches() override;
    bool offersAmbientMonitoring() override { return false; }

    virtual QStringList hotFolders();
    virtual void selectHotFolder(const QString& folder);
    virtual void addHotFolder(const QString& folder);
    virtual void removeHotFolder(const QString& folder);
    virtual void onProfileFinished();

    // Stores the chosen version name and sets the workflow's version choice.
    void onVersionSelected(const QString& text);
    // The translated "None", the hot folder that means none.
    static QString noHotFolder();

signals:
    void sgWorkflowButtonPressed(eWorkflowStep step);
    void sgUpdateView();
};
