#pragma once

#include "NativePanelModel.h"

#include <vector>

// A channel's output table: at knots u = j / (count - 1) of linear light the
// drive that makes the panel give u, the inverse of its response; monotone,
// 0 at 0 and 1 at 1. The scaler interpolates linearly between knots, so the
// first knots decide the shadows: they are fitted, in relative least squares, to
// the lights that 8-bit colours actually ask for instead of being point-sampled.
namespace Quartzel::DisplayCalibration {

std::vector<double> outputTable(const ChannelResponse& response, int count, const std::vector<double>& shadowLights);

}
