#pragma once

#include <functional>

namespace Colorimetry {

// Golden-section search: where a function with one minimum on [low, high]
// is least, to within the tolerance.
double goldenSectionMinimum(const std::function<double(double)>& function, double low, double high, double tolerance);

}
