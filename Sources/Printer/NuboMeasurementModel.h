#pragma once

#include "MeasurementModel.h"

// The measurement model of the all-in-one device.
class NuboMeasurementModel : public MeasurementModel
{
    Q_OBJECT
public:
    using MeasurementModel::MeasurementModel;
};
