#pragma once

#include "IccProfileModel.h"
#include "WorkflowTypes.h"

#include <QStringList>

class LightingInfo;
class OBCInfo;
class PlusNColorInfo;
class ProfileSettingsInfo;
class TestChartInfo;

// The printer workflows' profile step model over the shared records: the
// default profile name, whether the chart data suffice for a profile, the
// check before an optimisation, the hot folders and the hand-over of the
// records to the profile thread. The records belong to the model factory.
class PrinterIccProfileModel : public IccProfileModel
{
    Q_OBJECT
public:
    PrinterIccProfileModel(TestChartInfo* chart, ProfileSettingsInfo* settings, LightingInfo* lighting, OBCInfo* obc,
                           PlusNColorInfo* inks, QObject* parent = nullptr);
    ~PrinterIccProfileModel() override;

    // The application's model while a printer workflow runs (set by the main
    // window as each workflow starts); null otherwise and once it is gone.
    static PrinterIccProfileModel* applicationModel() { return s_applicationModel; }
    static void setApplicationModel(PrinterIccProfileModel* model) { s_applicationModel = model; }

    // The name lives in the profile settings, shared with the settings step.
    void clearProfileName() override;
    void setProfileName(const QString& name) override;
    // The stored name; when there is none, the chart title (in Japanese and
    // Chinese locales "Chart <n> Patches") made into a file name and stored.
    QString profileName() override;
    bool isDataComplete() override;
    // Why the chart data do not suffice for a profile, and which step gives
    // what is missing; empty when they do.
    QString missingDataText();
    // In the optimisation workflow the profile to optimise must exist.
    bool checkBeforeProfileCreation(QString& errorText) override;
    void startProfileCreation(const QString& profileName) override;
    QString hotFolder() override;
    // The selected hot folder is not the translated "None".
    bool isHotFolderUsed() override;
    int measuredPatchCount() override;
    bool hasMeasuredData() override;
    QList<Quvx::Patch> measuredPatches() override;
    bool offersAmbientMonitoring() override { return false; }
    bool includeCxfData() override;
    void setIncludeCxfData(bool include) override;

    virtual QString chartTitle();
    virtual void setChartTitle(const QString& title);
    // Forgets the last profile, clears the name unless the workflow keeps its
    // data, and in basic printer profiling resets the settings for the chart
    // colour space (0 RGB, 1 CMYK, 2 to 5 CMYK with extra inks).
    virtual void workflowTypeChanged(eWorkflowType type, int chartColorSpace);
    virtual QStringList hotFolders();
    virtual void setHotFolder(const QString& folder);
    // Selects the folder and appends it to the list, duplicates included.
    virtual void addHotFolder(const QString& folder);
    // Removes the first equal entry and selects the first one left.
    virtual void removeHotFolder(const QString& folder);

    TestChartInfo* testChartInfo() const { return m_chart; }
    ProfileSettingsInfo* profileSettingsInfo() const { return m_settings; }
    LightingInfo* lightingInfo() const { return m_lighting; }
    OBCInfo* obcInfo() const { return m_obc; }
    PlusNColorInfo* plusNColorInfo() const { return m_inks; }

    // The translated "None", the hot folder that means none.
    static QString noHotFolder();

public slots:
    void onInitializeData(bool initialize);
    // The chart changed: its title becomes the profile name.
    void onTestChartInfoUpdated() override;

signals:
    void sgUpdateView();

private:
    static PrinterIccProfileModel* s_applicationModel;

    TestChartInfo* m_chart;
    ProfileSettingsInfo* m_settings;
    LightingInfo* m_lighting;
    OBCInfo* m_obc;
    PlusNColorInfo* m_inks;
    bool m_initializeData = true;
};
