#pragma once

#include "UniformityCorrectionHooks.h"

// The test-patch page's view of the edition monitor's uniformity correction,
// over the calibration library. The main window registers both at start-up.
namespace UniformityCorrectionAdapters {

// The calibration library's steps that prepare fast uniformity measuring;
// one object for the program's life.
UniformityCalibrationSteps* calibratorSteps();

// A new source over the monitor's uniformity scaling, owned by the caller.
PatchUniformitySource* newPatchSource();

}
