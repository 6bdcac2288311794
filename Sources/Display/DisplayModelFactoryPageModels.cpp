// The full-screen page models of the display model factory, built with the
// pages in the display measuring library.
#include "DisplayModelFactory.h"

#include "DisplayAmbientPageModel.h"
#include "DisplayContrastClipTestModel.h"
#include "DisplayDDCPageModel.h"
#include "DisplayMaxContrastPageModel.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalContrastModel.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayWhitePointModel.h"
#include "DisplayFlarePageModel.h"
#include "DisplayInstructionPageModel.h"
#include "DisplayMeasureTestPatchesModel.h"

DisplayInstructionPageModel* DisplayModelFactory::displayInstructionPageModel()
{
    if (!m_instructionPageModel)
        m_instructionPageModel = new DisplayInstructionPageModel(m_options, m_qaReference);
    return m_instructionPageModel;
}

DisplayMeasureTestPatchesModel* DisplayModelFactory::displayMeasureTestPatchesModel()
{
    if (!m_testPatchesModel)
        m_testPatchesModel = new DisplayMeasureTestPatchesModel(m_options, m_measurements);
    return m_testPatchesModel;
}

DisplayFlarePageModel* DisplayModelFactory::displayFlarePageModel()
{
    if (!m_flarePageModel)
        m_flarePageModel = new DisplayFlarePageModel(m_options, m_measurements);
    return m_flarePageModel;
}

DisplayAmbientPageModel* DisplayModelFactory::displayAmbientPageModel()
{
    if (!m_ambientPageModel)
        m_ambientPageModel = new DisplayAmbientPageModel(m_options);
    return m_ambientPageModel;
}

DisplayContrastClipTestModel* DisplayModelFactory::displayContrastClipTestModel()
{
    if (!m_contrastClipModel)
        m_contrastClipModel = new DisplayContrastClipTestModel(m_options, m_contrastComputation);
    return m_contrastClipModel;
}

DisplayMaxContrastPageModel* DisplayModelFactory::displayMaxContrastPageModel()
{
    if (!m_maxContrastModel)
        m_maxContrastModel = new DisplayMaxContrastPageModel(m_options);
    return m_maxContrastModel;
}

DisplayMeasurePreCalContrastModel* DisplayModelFactory::displayMeasurePreCalContrastModel()
{
    if (!m_preCalContrastModel)
        m_preCalContrastModel = new DisplayMeasurePreCalContrastModel(m_options, m_contrastComputation);
    return m_preCalContrastModel;
}

DisplayWhitePointModel* DisplayModelFactory::displayWhitePointModel()
{
    if (!m_whitePointModel)
        m_whitePointModel = new DisplayWhitePointModel(m_options, m_whitePointComputation);
    return m_whitePointModel;
}

DisplayMeasurePreCalBrightnessModel* DisplayModelFactory::displayMeasurePreCalBrightnessModel()
{
    if (!m_preCalBrightnessModel)
        m_preCalBrightnessModel = new DisplayMeasurePreCalBrightnessModel(m_options, m_brightnessComputation);
    return m_preCalBrightnessModel;
}

DisplayProjectorAngleFinderPageModel* DisplayModelFactory::displayProjectorAngleFinderPageModel()
{
    if (!m_projectorAimModel)
        m_projectorAimModel = new DisplayProjectorAngleFinderPageModel(m_options);
    return m_projectorAimModel;
}

DisplayDDCPageModel* DisplayModelFactory::displayDDCPageModel()
{
    if (!m_ddcPageModel)
        m_ddcPageModel = new DisplayDDCPageModel(m_options);
    return m_ddcPageModel;
}
