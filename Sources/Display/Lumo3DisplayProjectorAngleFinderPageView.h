#pragma once

#include "DisplayProjectorAngleFinderPageView.h"

// The projector aiming page with the colorimeter: it measures with the
// colorimeter's projector calibration, switching to it first when needed.
class Lumo3DisplayProjectorAngleFinderPageView : public DisplayProjectorAngleFinderPageView
{
public:
    Lumo3DisplayProjectorAngleFinderPageView(DisplayProjectorAngleFinderPageModel* model,
                                             const std::string& deviceIdentifier);

    void requestMeasurement() override;

    // The colorimeter calibration that projector measurements need.
    static const char* projectorCalibrationKey() { return "Generic Type 22"; }
};
