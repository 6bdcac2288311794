// The display model factory's operations for the display QA and uniformity
// steps, built with the steps' models.
#include "DisplayModelFactory.h"

#include "DisplayQAMeasurementModel.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayQATrendsModel.h"
#include "DisplayUniformityResultsModel.h"
#include "DisplayUniformitySelectModel.h"

// None of these five getters caches its model or passes it to keep(): each call builds a new one,
// so a caller that needs the same object again must hold on to the pointer.
DisplayQAReferenceModel* DisplayModelFactory::displayQAReferenceModel()
{
    return new DisplayQAReferenceModel(m_qaReference, m_options);
}

DisplayQAMeasurementModel* DisplayModelFactory::displayQAMeasurementModel()
{
    return new DisplayQAMeasurementModel(m_qaReference, m_options);
}

DisplayQATrendsModel* DisplayModelFactory::displayQATrendsModel()
{
    return new DisplayQATrendsModel(m_qaReference);
}

// Given the same m_uniformity as the results model, so both are built on one shared member.
DisplayUniformitySelectModel* DisplayModelFactory::displayUniformitySelectModel()
{
    return new DisplayUniformitySelectModel(m_uniformity);
}

DisplayUniformityResultsModel* DisplayModelFactory::displayUniformityResultsModel()
{
    return new DisplayUniformityResultsModel(m_uniformity);
}
