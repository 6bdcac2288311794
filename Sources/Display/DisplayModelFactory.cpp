#include "DisplayModelFactory.h"

#include "DisplayUniformityMeasurementModel.h"
#include "DisplayWorkflowModel.h"

DisplayModelFactory::DisplayModelFactory(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements,
                                         DisplayQAReferenceInfo* qaReference, DisplayUniformityInfo* uniformity)
    : QObject(nullptr)
    , m_options(options)
    , m_measurements(measurements)
    , m_qaReference(qaReference)
    , m_uniformity(uniformity)
{
}

DisplayUniformityMeasurementModel* DisplayModelFactory::displayUniformityMeasurementModel()
{
    return new DisplayUniformityMeasurementModel(m_uniformity);
}

DisplayWorkflowModel* DisplayModelFactory::displayWorkflowModel()
{
    return new DisplayWorkflowModel(m_options, m_measurements);
}
