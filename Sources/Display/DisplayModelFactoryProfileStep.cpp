// The display model factory's operation for the ICC-profile step, built with
// the step's model.
#include "DisplayModelFactory.h"

#include "DisplayIccProfileModel.h"

DisplayIccProfileModel* DisplayModelFactory::displayIccProfileModel()
{
    return new DisplayIccProfileModel(m_options, m_measurements);
}
