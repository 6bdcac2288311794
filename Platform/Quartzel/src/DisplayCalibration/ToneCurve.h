#pragma once

#include "DisplayCalibrationTypes.h"

#include <vector>

// The target's tone response E(x) on drive 0-1 (the IEC 61966-2-1 sRGB curve or
// a power law) and the input table that puts it in front of the matrix. A
// contrast-ratio black lifts the curve: pre = beta + (1 - beta) E, so that drive
// 0 gives the target black on top of the panel's own.
namespace Quartzel::DisplayCalibration {

double targetTone(const Target& target, double x);

// The lift beta for a white and black luminance of the calibrated panel
// (cd/m²); 0 when the target keeps the panel's black or asks for less than it.
double blackLift(const Target& target, double whiteLuminance, double blackLuminance);

// count values of the input table at x = i / (count - 1), monotone, in [0, 1].
std::vector<double> inputTable(const Target& target, double lift, int count);

}
