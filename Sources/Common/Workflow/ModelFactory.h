#pragma once

#include "LightingInfo.h"
#include "LinkProfileInfo.h"
#include "OBCInfo.h"
#include "PlusNColor.h"
#include "PrinterQAInfo.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"

#include <QObject>

class AssetsModel;
class CreateProfileWorkflowModel;
class CxfWrapper;
class LightingParametersModel;
class MeasurementModel;
class NuboPatchSetModel;
class OBCParametersModel;
class PatchSetModel;
class PrinterIccProfileModel;
class PrinterProfileSettingsModel;
class ReferenceQASettingsModel;
class TestChartModel;
class TestChartWrapper;

// Owns the printer-side records for the whole run and builds every
// printer-side step model over them, so that all steps share the same
// objects. The models its create operations make belong to the caller;
// the shared measurement model is the factory's and goes with it.
class ModelFactory : public QObject
{
public:
    ModelFactory(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper);
    ~ModelFactory() override;

    AssetsModel* createAssetsModel();
    TestChartModel* createTestChartModel();
    PatchSetModel* createPatchSetModel();
    NuboPatchSetModel* createNuboPatchSetModel();
    OBCParametersModel* createOBCParametersModel();
    LightingParametersModel* createLightingParametersModel();
    PrinterProfileSettingsModel* createPrinterProfileSettingsModel();
    PrinterIccProfileModel* createPrinterIccProfileModel();
    ReferenceQASettingsModel* createReferenceQASettingsModel();
    CreateProfileWorkflowModel* createProfileWorkflowModel();

    // The shared measurement model, made on the first call: the all-in-one
    // device's in the printer maker's edition, the standard one otherwise.
    // The factory's: callers never delete it, and it goes with the factory.
    MeasurementModel* measurementModel();

    void deleteModel(AssetsModel* model);
    void deleteModel(TestChartModel* model);
    void deleteModel(PatchSetModel* model);
    void deleteModel(OBCParametersModel* model);
    void deleteModel(LightingParametersModel* model);
    void deleteModel(PrinterProfileSettingsModel* model);
    void deleteModel(PrinterIccProfileModel* model);
    void deleteModel(ReferenceQASettingsModel* model);
    void deleteModel(CreateProfileWorkflowModel* model);
    void deleteModel(MeasurementModel* model);

    TestChartInfo* testChartInfo() { return &m_testChartInfo; }
    ProfileSettingsInfo* profileSettingsInfo() { return &m_profileSettingsInfo; }
    PlusNColorInfo* plusNColorInfo() { return &m_plusNColorInfo; }
    OBCInfo* obcInfo() { return &m_obcInfo; }
    PrinterQAInfo* printerQAInfo() { return &m_printerQAInfo; }
    LightingInfo* lightingInfo() { return &m_lightingInfo; }
    LinkProfileInfo* linkProfileSettings() { return &m_linkProfileSettings; }

private:
    TestChartWrapper* m_chartWrapper;
    CxfWrapper* m_cxfWrapper;
    MeasurementModel* m_measurementModel;
    PlusNColorInfo m_plusNColorInfo;
    ProfileSettingsInfo m_profileSettingsInfo;
    TestChartInfo m_testChartInfo;
    LinkProfileInfo m_linkProfileSettings;
    PrinterQAInfo m_printerQAInfo;
    OBCInfo m_obcInfo;
    LightingInfo m_lightingInfo;
};
