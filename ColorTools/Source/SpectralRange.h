#pragma once

namespace Quvx {

// Count, start, interval and end of a spectrum in nm. The standard range is
// 36 bands from 380 nm to 730 nm in 10 nm steps.
struct SpectralRange
{
    SpectralRange(int count = 36, double start = 380.0, double interval = 10.0)
        : count(count)
        , start(start)
        , interval(interval)
        , end(start + (count - 1) * interval)
    {
    }

    double count;
    double start;
    double interval;
    double end;
};

}
