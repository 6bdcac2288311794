#pragma once

// A Tarnel scaler that takes its uniformity values from the interpolated
// grid and in reverse order, last point first; everything else as Tarnel.

#include "CalibrationExport.h"
#include "TarnelDisplayController.h"

class CALIBRATION_EXPORT TablowTarnelController : public TarnelDisplayController
{
public:
    TablowTarnelController();
    ~TablowTarnelController() override;

    bool uniformityScaleValues(std::vector<unsigned short>& values) override;
};
