#pragma once

#include "IccProfileModel.h"

#include <QStringList>

// The model of the device-link result page. The link's name lives in the
// current device-link workflow's settings record; a build writes the link to
// the temporary profile path on the profile thread, through that workflow.
// Without a current device-link workflow the name is empty and nothing is
// built.
class LinkProfileModel : public IccProfileModel
{
    Q_OBJECT
public:
    LinkProfileModel();

    // Sets the link name to the translated "Default".
    void clearProfileName() override;
    void setProfileName(const QString& name) override;
    QString profileName() override;
    // Both the source and the destination profile file exist.
    bool isDataComplete() override;
    // Does nothing without a current device-link workflow.
    void startProfileCreation(const QString& profileName) override;
    // The selected hot folder; the translated "None" means none.
    QString hotFolder() override;
    bool isHotFolderUsed() override;
    // A link is made from profiles, not from measured patches.
    int measuredPatchCount() override { return 0; }
    bool hasMeasuredData() override { return false; }
    QList<Quvx::Patch> measuredPatches() override { return {}; }
    bool offersAmbientMonitoring() override { return false; }
    bool includeCxfData() override { return false; }
    void setIncludeCxfData(bool) override {}

    QStringList hotFolders();
    void setHotFolder(const QString& folder);
    // Selects the folder and appends it to the list, duplicates included.
    void addHotFolder(const QString& folder);
    // Removes the first equal entry and selects the first one left.
    void removeHotFolder(const QString& folder);

    // The link's ICC version key (0 version 2, 1 version 4); -1 without a
    // device-link workflow.
    int profileVersion() const;
    void setProfileVersion(int version);
    // A version text of the version list ("...2...", "...4...", "...5...").
    void setProfileVersion(const QString& text);

    bool isDataReady() const { return m_dataReady; }

public slots:
    void onInitializeData(bool ok);

signals:
    void sgWorkflowButtonPressed(eWorkflowStep step);
    void sgUpdateView();
    void sgEnableIterativeWorkflow(bool clicked);

private:
    bool m_dataReady = true;
};
