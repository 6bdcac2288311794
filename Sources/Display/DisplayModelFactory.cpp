/*
 * Makes the display models on shared records, so separately made models work on the same options,
 * measurements and uniformity data. The constructor stores the record pointers and makes three
 * pre-calibration computations. The model functions then pass on the pointers each kind needs, and
 * the destructor tears down what the factory holds.
 */
#include "DisplayModelFactory.h"

#include "DisplayPatchSetModel.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileSettingsModel.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayWorkflowModel.h"
#include "PreCalBrightnessModel.h"
#include "PreCalContrastModel.h"
#include "PreCalWhitePointModel.h"

DisplayModelFactory::DisplayModelFactory(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements,
                                         DisplayQAReferenceInfo* qaReference, DisplayUniformityInfo* uniformity)
    : QObject(nullptr)
    , m_options(options)
    , m_measurements(measurements)
    , m_qaReference(qaReference)
    , m_uniformity(uniformity)
    , m_contrastComputation(new PreCalContrastModel())
    , m_brightnessComputation(new PreCalBrightnessModel(options))
    , m_whitePointComputation(new PreCalWhitePointModel(options))
{
}

DisplayModelFactory::~DisplayModelFactory()
{
    // The page models kept here are the factory's children; their pages go
    // first, and they go before the computations they use.
    const QObjectList kept = children();
    // Deleting a child takes it out of the factory's own child list, so the loop walks a copy that
    // stays unchanged.
    for (QObject* model : kept)
        delete model;
    // The computations were not given the factory as parent, so the loop above does not reach
    // them.
    delete m_brightnessComputation;
    delete m_whitePointComputation;
    delete m_contrastComputation;
}

DisplayProfileOptionsModel* DisplayModelFactory::displayProfileOptionsModel()
{
    // The result does not go through keep(), so the destructor leaves it alone and two calls give
    // two separate models.
    return new DisplayProfileOptionsModel(m_options, m_measurements);
}

DisplayProfileSettingsModel* DisplayModelFactory::displayProfileSettingsModel()
{
    return new DisplayProfileSettingsModel(m_options);
}

DisplayPatchSetModel* DisplayModelFactory::displayPatchSetModel()
{
    return new DisplayPatchSetModel(m_options, m_measurements);
}

DisplayUniformityMeasurementModel* DisplayModelFactory::displayUniformityMeasurementModel()
{
    return new DisplayUniformityMeasurementModel(m_uniformity);
}

DisplayWorkflowModel* DisplayModelFactory::displayWorkflowModel()
{
    return new DisplayWorkflowModel(m_options, m_measurements);
}
