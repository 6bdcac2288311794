#pragma once

#include "NativePanelModel.h"

#include <vector>

// The colours a calibration measures, in two iterations. The first gives the
// panel model what it needs: black, white, red, green and blue ramps at 32,
// 64, ..., 224, 255 and greys at 16, 32, 48, 64, 96, ..., 224. The second adds
// darker greys (4, 8, 12, 24), cyan, magenta and yellow, and six
// mid-saturation checks where the first model fits its own ramps worst.
namespace Quartzel::DisplayCalibration {

std::vector<Triple> firstIterationTargets();

// measured: the averaged patches of the first iteration; model: fitted from them.
std::vector<Triple> secondIterationTargets(const NativePanelModel& model, const std::vector<Patch>& measured);

}
