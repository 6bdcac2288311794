// The pre-calibration, projector aiming and automatic display control page
// models of the display model factory, built with the pages.
#include "DisplayModelFactory.h"

#include "DisplayContrastClipTestModel.h"
#include "DisplayDDCPageModel.h"
#include "DisplayMaxContrastPageModel.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalContrastModel.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayWhitePointModel.h"

// The cached pointer also tells whether the model exists: the first call builds it, passes it
// through keep() and stores what that returns, and later calls give back the same object. Callers
// that ask twice therefore work on one model and its state, as with the other getters below.
DisplayContrastClipTestModel* DisplayModelFactory::displayContrastClipTestModel()
{
    if (!m_contrastClipModel)
        m_contrastClipModel = keep(new DisplayContrastClipTestModel(m_options, m_contrastComputation));
    return m_contrastClipModel;
}

DisplayMaxContrastPageModel* DisplayModelFactory::displayMaxContrastPageModel()
{
    if (!m_maxContrastModel)
        m_maxContrastModel = keep(new DisplayMaxContrastPageModel(m_options));
    return m_maxContrastModel;
}

// Gets the same m_contrastComputation as the clip test model, so a change to how that member is
// set up concerns both pages.
DisplayMeasurePreCalContrastModel* DisplayModelFactory::displayMeasurePreCalContrastModel()
{
    if (!m_preCalContrastModel)
        m_preCalContrastModel = keep(new DisplayMeasurePreCalContrastModel(m_options, m_contrastComputation));
    return m_preCalContrastModel;
}

DisplayWhitePointModel* DisplayModelFactory::displayWhitePointModel()
{
    if (!m_whitePointModel)
        m_whitePointModel = keep(new DisplayWhitePointModel(m_options, m_whitePointComputation));
    return m_whitePointModel;
}

// Takes m_brightnessComputation where the white point model takes m_whitePointComputation; the
// null test keeps a second call from building a second model.
DisplayMeasurePreCalBrightnessModel* DisplayModelFactory::displayMeasurePreCalBrightnessModel()
{
    if (!m_preCalBrightnessModel)
        m_preCalBrightnessModel = keep(new DisplayMeasurePreCalBrightnessModel(m_options, m_brightnessComputation));
    return m_preCalBrightnessModel;
}

DisplayProjectorAngleFinderPageModel* DisplayModelFactory::displayProjectorAngleFinderPageModel()
{
    if (!m_projectorAimModel)
        m_projectorAimModel = keep(new DisplayProjectorAngleFinderPageModel(m_options));
    return m_projectorAimModel;
}

DisplayDDCPageModel* DisplayModelFactory::displayDDCPageModel()
{
    if (!m_ddcPageModel)
        m_ddcPageModel = keep(new DisplayDDCPageModel(m_options));
    return m_ddcPageModel;
}
