#pragma once

// A table value of the colour engine (nominally 0 to 1) as the monitor's
// 16-bit entry: value x 65535 truncated toward zero, with exactly 1.0 taken as
// 0.9999 so that full scale goes out as 65528. Nothing else is clamped.
inline unsigned short encodeLutValue(double value)
{
    if (value == 1.0)
        value = 0.9999;
    return (unsigned short)(long long)(value * 65535.0);
}
