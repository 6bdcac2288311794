#pragma once

#include "IProfileBuildEngine.h"
#include "Patch.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QThread>

#include <memory>

class LightingInfo;
class LinkProfileInfo;
class OBCInfo;
class ProfileSettingsInfo;
class TestChartInfo;

// Runs one profile build on a worker thread and reports its end once, as a
// queued signal to receivers on the GUI thread. The records it points to
// belong to others and must stay unchanged until the end signal arrives.
class CreateProfileThread : public QThread
{
    Q_OBJECT
public:
    // The type is fixed for the object's life.
    explicit CreateProfileThread(eWorkflowType type);
    ~CreateProfileThread() override;

    // The engine the builds run on; set once at start-up.
    static void setEngine(IProfileBuildEngine* engine);
    static IProfileBuildEngine* engine();

    void startPrinterProfile(TestChartInfo* chart, ProfileSettingsInfo* settings, LightingInfo* lighting,
                             const QString& outputPath);
    void startOBCProfile(TestChartInfo* chart, ProfileSettingsInfo* settings, LightingInfo* lighting, OBCInfo* obc,
                         const QString& outputPath);
    void startDisplayProfile(QuvDisplayProfileObjectRef object, const QString& profileName,
                             const QString& outputPath, bool alreadyBuilt);
    void startScannerProfile(const QString& outputPath);
    void startLinkProfile(const LinkProfileInfo* settings, const QString& outputPath);

    // The engine's text of the failure of the last build; empty after success.
    QString lastError() const { return m_lastError; }

signals:
    void sgProfilingThreadFinished(bool result, int status);

protected:
    void run() override;

private:
    bool buildDisplayProfile();
    void useCopyOf(const TestChartInfo* chart);

    QList<Quvx::Patch> m_patches;
    std::unique_ptr<TestChartInfo> m_chart;
    LightingInfo* m_lighting = nullptr;
    ProfileSettingsInfo* m_settings = nullptr;
    std::unique_ptr<OBCInfo> m_obc;
    QString m_outputPath;
    QString m_profileToOptimize;
    eWorkflowType m_type;
    bool m_buildBeforeSave = true;
    const LinkProfileInfo* m_linkSettings = nullptr;
    QuvDisplayProfileObjectRef m_displayObject = nullptr;
    QString m_profileName;
    QString m_optimizationText;
    QString m_lastError;
};
