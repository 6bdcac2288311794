/*
 * Passes the values to packUniformityValues with its flag set and this method's own source
 * location.
 */
#include "TablowTarnelController.h"

#include "SourceLocation.h"

TablowTarnelController::TablowTarnelController() = default;

TablowTarnelController::~TablowTarnelController() = default;

bool TablowTarnelController::uniformityScaleValues(std::vector<unsigned short>& values)
{
    return packUniformityValues(values, true, CAL_LOCATION);
}
