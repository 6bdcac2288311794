/*
 * Evaluates the target's tone response and samples it into the input table, compressed upwards by
 * the black lift that blackLift derives from luminances.
 */
#include "ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayCalibration {

double targetTone(const Target& target, double x)
{
    x = std::clamp(x, 0.0, 1.0);
    if (target.srgbCurve)
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    return std::pow(x, target.gamma);
}

double blackLift(const Target& target, double whiteLuminance, double blackLuminance)
{
    if (target.contrastRatio <= 0.0 || whiteLuminance <= blackLuminance)
        return 0.0;
    // A white of 100, a black of 0.1 and a ratio of 200 give a target black of 0.5 and a lift of
    // 0.4 / 99.9, about 0.004.
    const double targetBlack = std::max(blackLuminance, whiteLuminance / target.contrastRatio);
    return std::clamp((targetBlack - blackLuminance) / (whiteLuminance - blackLuminance), 0.0, 1.0);
}

std::vector<double> inputTable(const Target& target, double lift, int count)
{
    std::vector<double> table(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // A single entry would otherwise divide zero by zero.
        const double x = count > 1 ? double(i) / double(count - 1) : 0.0;
        table[size_t(i)] = std::clamp(lift + (1.0 - lift) * targetTone(target, x), 0.0, 1.0);
    }
    return table;
}

}
