/*
 * Narrows a bracket around the minimum of a function until it is no wider than the tolerance.
 */
#include "GoldenSection.h"

#include <cmath>

namespace Colorimetry {

double goldenSectionMinimum(const std::function<double(double)>& function, double low, double high, double tolerance)
{
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = low + (1.0 - ratio) * (high - low), b = low + ratio * (high - low);
    double fa = function(a), fb = function(b);
    while (high - low > tolerance) {
        // With r as the ratio, r * r = 1 - r, so the surviving inner point already sits where the
        // smaller bracket needs one. Each step thus costs only one new evaluation.
        if (fa < fb) {
            high = b;
            b = a;
            fb = fa;
            a = low + (1.0 - ratio) * (high - low);
            fa = function(a);
        } else {
            low = a;
            a = b;
            fa = fb;
            b = low + ratio * (high - low);
            fb = function(b);
        }
    }
    return (low + high) / 2.0;
}

}
