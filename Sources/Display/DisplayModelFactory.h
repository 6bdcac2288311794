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
class DisplayQAMeasurementModel;
class DisplayQAReferenceModel;
class DisplayQATrendsModel;
class DisplayUniformityInfo;
class DisplayUniformityMeasurementModel;
class DisplayUniformityResultsModel;
class DisplayUniformitySelectModel;
class DisplayWorkflowModel;

class PreCalBrightnessModel;
class PreCalContrastModel;
class PreCalWhitePointModel;

class DisplayAmbientPageModel;
class DisplayContrastClipTestModel;
class DisplayDDCPageModel;
class DisplayFlarePageModel;
class DisplayInstructionPageModel;
class DisplayMaxContrastPageModel;
class DisplayMeasurePreCalBrightnessModel;
class DisplayMeasurePreCalContrastModel;
class DisplayMeasureQAPatchesModel;
class DisplayMeasureTestPatchesModel;
class DisplayProjectorAngleFinderPageModel;
class DisplayUniformityPageModel;
class DisplayWhitePointModel;

// Holds the four display records that every display model shares (none
// owned) and makes the display models on request. The models made on each
// call belong to the caller; each kind of model has one operation here.
class DisplayModelFactory : public QObject
{
    Q_OBJECT
public:
    DisplayModelFactory(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements,
                        DisplayQAReferenceInfo* qaReference, DisplayUniformityInfo* uniformity);
    ~DisplayModelFactory() override;

    DisplayProfileOptionsInfo* optionsRecord() const { return m_options; }
    DisplayMeasurementInfo* measurementStore() const { return m_measurements; }
    DisplayQAReferenceInfo* qaReferenceRecord() const { return m_qaReference; }
    DisplayUniformityInfo* uniformityRecord() const { return m_uniformity; }

    // The pre-calibration computations, made with the factory and shared by
    // the page models (the contrast one by the clip test and contrast pages).
    PreCalBrightnessModel* preCalBrightnessModel() const { return m_brightnessComputation; }
    PreCalWhitePointModel* preCalWhitePointModel() const { return m_whitePointComputation; }
    PreCalContrastModel* preCalContrastModel() const { return m_contrastComputation; }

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

    // New models of the display QA reference, measurement and trends steps
    // on the QA reference record (the first two also on the options record), and
    // of the uniformity grid selection step on the uniformity record; each
    // owned by the caller.
    DisplayQAReferenceModel* displayQAReferenceModel();
    DisplayQAMeasurementModel* displayQAMeasurementModel();
    DisplayQATrendsModel* displayQATrendsModel();
    DisplayUniformitySelectModel* displayUniformitySelectModel();
    // A new model of the uniformity results step on the uniformity record.
    DisplayUniformityResultsModel* displayUniformityResultsModel();

    // The models of the full-screen measuring pages: each made on the first
    // request and the factory's, deleted with it (after their pages); callers
    // never delete them.
    DisplayInstructionPageModel* displayInstructionPageModel();
    DisplayMeasureTestPatchesModel* displayMeasureTestPatchesModel();
    // The QA page's model on the QA reference record.
    DisplayMeasureQAPatchesModel* displayMeasureQAPatchesModel();
    DisplayFlarePageModel* displayFlarePageModel();
    DisplayAmbientPageModel* displayAmbientPageModel();
    DisplayContrastClipTestModel* displayContrastClipTestModel();
    DisplayMaxContrastPageModel* displayMaxContrastPageModel();
    DisplayMeasurePreCalContrastModel* displayMeasurePreCalContrastModel();
    DisplayWhitePointModel* displayWhitePointModel();
    DisplayMeasurePreCalBrightnessModel* displayMeasurePreCalBrightnessModel();
    DisplayProjectorAngleFinderPageModel* displayProjectorAngleFinderPageModel();
    DisplayDDCPageModel* displayDDCPageModel();
    DisplayUniformityPageModel* displayUniformityPageModel();

private:
    // A page model made here becomes the factory's, deleted with it.
    template <typename Model> Model* keep(Model* model)
    {
        model->setParent(this);
        return model;
    }

    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    DisplayQAReferenceInfo* m_qaReference;
    DisplayUniformityInfo* m_uniformity;
    PreCalContrastModel* m_contrastComputation;
    PreCalBrightnessModel* m_brightnessComputation;
    PreCalWhitePointModel* m_whitePointComputation;

    DisplayInstructionPageModel* m_instructionPageModel = nullptr;
    DisplayMeasureTestPatchesModel* m_testPatchesModel = nullptr;
    DisplayMeasureQAPatchesModel* m_qaPatchesModel = nullptr;
    DisplayFlarePageModel* m_flarePageModel = nullptr;
    DisplayAmbientPageModel* m_ambientPageModel = nullptr;
    DisplayContrastClipTestModel* m_contrastClipModel = nullptr;
    DisplayMaxContrastPageModel* m_maxContrastModel = nullptr;
    DisplayMeasurePreCalContrastModel* m_preCalContrastModel = nullptr;
    DisplayWhitePointModel* m_whitePointModel = nullptr;
    DisplayMeasurePreCalBrightnessModel* m_preCalBrightnessModel = nullptr;
    DisplayProjectorAngleFinderPageModel* m_projectorAimModel = nullptr;
    DisplayDDCPageModel* m_ddcPageModel = nullptr;
    DisplayUniformityPageModel* m_uniformityPageModel = nullptr;
};
