#pragma once

#include <QObject>

class DisplayIccProfileModel;
class DisplayMeasurementInfo;
class DisplayMeasurementModel;
class DisplayPatchSetModel;
class DisplayProfileOptionsInfo;
class DisplayProfileOptionsModel;
class DisplayProfileSettingsModel;
class DisplayQAReferenceInfo;
class DisplayUniformityInfo;
class DisplayUniformityMeasurementModel;
class DisplayWorkflowModel;

class DisplayAmbientPageModel;
class DisplayFlarePageModel;
class DisplayInstructionPageModel;
class DisplayMeasureTestPatchesModel;

// Holds the four display records that every display model shares (none
// owned) and makes the display models on request. The models made on each
// call belong to the caller; each kind of model has one operation here.
class DisplayModelFactory : public QObject
{
    Q_OBJECT
public:
    DisplayModelFactory(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements,
                        DisplayQAReferenceInfo* qaReference, DisplayUniformityInfo* uniformity);

    DisplayProfileOptionsInfo* optionsRecord() const { return m_options; }
    DisplayMeasurementInfo* measurementStore() const { return m_measurements; }
    DisplayQAReferenceInfo* qaReferenceRecord() const { return m_qaReference; }
    DisplayUniformityInfo* uniformityRecord() const { return m_uniformity; }

    // The setting steps' models: display settings, profile settings, patch set.
    DisplayProfileOptionsModel* displayProfileOptionsModel();
    DisplayProfileSettingsModel* displayProfileSettingsModel();
    DisplayPatchSetModel* displayPatchSetModel();
    // A new model on the uniformity record, owned by the caller.
    DisplayUniformityMeasurementModel* displayUniformityMeasurementModel();
    // A new workflow document model on the options record and the
    // measurement store, owned by the caller.
    DisplayWorkflowModel* displayWorkflowModel();
    // A new model of the measurement step on the options record and the
    // measurement store, owned by the caller.
    DisplayMeasurementModel* displayMeasurementModel();

    // A new model of the ICC-profile step on the options record and the
    // measurement store, owned by the caller.
    DisplayIccProfileModel* displayIccProfileModel();

    // The models of the full-screen measuring pages: each made on the first
    // request and kept for the factory's life (never deleted).
    DisplayInstructionPageModel* displayInstructionPageModel();
    DisplayMeasureTestPatchesModel* displayMeasureTestPatchesModel();
    DisplayFlarePageModel* displayFlarePageModel();
    DisplayAmbientPageModel* displayAmbientPageModel();

private:
    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    DisplayQAReferenceInfo* m_qaReference;
    DisplayUniformityInfo* m_uniformity;

    DisplayInstructionPageModel* m_instructionPageModel = nullptr;
    DisplayMeasureTestPatchesModel* m_testPatchesModel = nullptr;
    DisplayFlarePageModel* m_flarePageModel = nullptr;
    DisplayAmbientPageModel* m_ambientPageModel = nullptr;
};
