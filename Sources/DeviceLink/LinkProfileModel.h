#pragma once

#include "IccProfileModel.h"

// The model of the device-link result page. A build writes the link to the
// temporary profile path on the profile thread, through the current
// device-link workflow.
class LinkProfileModel : public IccProfileModel
{
    Q_OBJECT
public:
    LinkProfileModel() = default;

    void clearProfileName() override { m_profileName.clear(); }
    void setProfileName(const QString& name) override { m_profileName = name; }
    QString profileName() override { return m_profileName; }
    // Both profiles of the current device-link workflow are loaded.
    bool isDataComplete() override;
    // Without a current device-link workflow the build ends at once as cancelled.
    void startProfileCreation(const QString& profileName) override;
    QString hotFolder() override;
    bool isHotFolderUsed() override;
    // A link is made from profiles, not from measured patches.
    int measuredPatchCount() override { return 0; }
    bool hasMeasuredData() override { return false; }
    QList<Quvx::Patch> measuredPatches() override { return {}; }
    bool offersAmbientMonitoring() override { return false; }

private:
    QString m_profileName;
};
