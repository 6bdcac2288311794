#pragma once

#include "IProfileBuildEngine.h"

#include <functional>

// The program's profile engine: the profile thread's builds run on the
// colour engine facade. One object lives until the process ends, so a
// build abandoned at exit never calls into a destroyed engine.
class FacadeProfileBuildEngine : public IProfileBuildEngine
{
public:
    static FacadeProfileBuildEngine* instance();

    using BuildDisplayObject = std::function<bool(QuvDisplayProfileObjectRef)>;
    using SaveDisplayObject = std::function<bool(QuvDisplayProfileObjectRef, const QString& profileName,
                                                 const QString& outputPath)>;
    // The display records register how display-profile objects are built and
    // saved; until they do, both are refused.
    static void setDisplayObjectOperations(BuildDisplayObject build, SaveDisplayObject save);

    bool createPrinterProfile(const QString& outputPath, ProfileSettingsInfo* settings, LightingInfo* lighting,
                              TestChartInfo* chart, QList<Quvx::Patch> patches, int& status) override;
    // The text is where the optimisation starts its message for the user.
    bool optimizePrinterProfile(const QString& outputPath, const QString& profileToOptimize,
                                ProfileSettingsInfo* settings, TestChartInfo* chart, QList<Quvx::Patch> patches,
                                const QString& text, int condition, eWorkflowType type, int& status) override;
    bool createOBCPrinterProfile(const QString& outputPath, TestChartInfo* chart, ProfileSettingsInfo* settings,
                                 LightingInfo* lighting, OBCInfo* obc, int& status) override;
    bool buildDisplayProfileObject(QuvDisplayProfileObjectRef object) override;
    bool saveDisplayProfileObject(QuvDisplayProfileObjectRef object, const QString& profileName,
                                  const QString& outputPath) override;
    void cancelProfileBuild() override;
    void cancelProfileOptimization() override;
    // The optimisation's message for the user when it gave one, else the
    // name of the failed build's engine status; empty after a success.
    QString lastErrorText() override;
    QString profileDescription(const QString& path) override;

private:
    FacadeProfileBuildEngine() = default;
};
