#pragma once

#include "Patch.h"
#include "Quartzel/QuartzelTypes.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QString>

class LightingInfo;
class OBCInfo;
class ProfileSettingsInfo;
class TestChartInfo;

// The engine builds that the profile thread runs. Each returns true on
// success and writes the engine's status.
class IProfileBuildEngine
{
public:
    virtual ~IProfileBuildEngine() = default;

    virtual bool createPrinterProfile(const QString& outputPath, ProfileSettingsInfo* settings, LightingInfo* lighting,
                                      TestChartInfo* chart, QList<Quvx::Patch> patches, int& status) = 0;
    virtual bool optimizePrinterProfile(const QString& outputPath, const QString& profileToOptimize,
                                        ProfileSettingsInfo* settings, TestChartInfo* chart,
                                        QList<Quvx::Patch> patches, const QString& text, int condition,
                                        eWorkflowType type, int& status) = 0;
    virtual bool createOBCPrinterProfile(const QString& outputPath, TestChartInfo* chart,
                                         ProfileSettingsInfo* settings, LightingInfo* lighting, OBCInfo* obc,
                                         int& status) = 0;
    virtual bool buildDisplayProfileObject(QuvDisplayProfileObjectRef object) = 0;
    virtual bool saveDisplayProfileObject(QuvDisplayProfileObjectRef object, const QString& profileName,
                                          const QString& outputPath) = 0;
    // Stop the running printer build or optimisation through its progress control.
    virtual void cancelProfileBuild() = 0;
    virtual void cancelProfileOptimization() = 0;
    // The engine's text of the last failure on the calling thread.
    virtual QString lastErrorText() = 0;
    // The description of a profile; empty when it cannot be read.
    virtual QString profileDescription(const QString& path) = 0;
};
