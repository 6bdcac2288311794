#pragma once

#include "../Objects/Color.h"

#include <vector>

namespace Quartzel::Charts {

// Colours of one space from plain values, each with its "Location" map
// ("SampleID" and "SampleName": its number from 1).
std::vector<ColorPtr> numberedColors(const std::vector<std::vector<double>>& values, QuvColorSpace space);
// The same handed out as an array for QuvReleaseChart, its size in count.
QuvColorRef* handOutNumberedColors(const std::vector<std::vector<double>>& values, QuvColorSpace space, int* count);

// A number as short decimal text (C locale, at most `decimals` decimals,
// trailing zeros dropped).
std::string decimalText(double value, int decimals);

}
