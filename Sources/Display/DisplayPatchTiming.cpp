/*
 * Holds one factor for the whole process, atomic so that threads can share it, and scales waits by
 * it.
 */
#include "DisplayPatchTiming.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace DisplayPatchTiming {

namespace {
std::atomic<double> g_scale{1.0};
}

void setScale(double factor)
{
    // NaN would pass through std::clamp, so non-finite input becomes 1.0; 0 becomes 0.01.
    g_scale = std::clamp(std::isfinite(factor) ? factor : 1.0, 0.01, 1.0);
}

double scale()
{
    return g_scale;
}

int scaled(int ms)
{
    // At a factor of 0.01, 300 ms become 3, while 20 ms round to 0 and are raised to 1.
    return std::max(1, int(std::lround(ms * g_scale.load())));
}

}
