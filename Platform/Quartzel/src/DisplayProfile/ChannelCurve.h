#pragma once

#include "MonotoneCurve.h"

#include <utility>
#include <vector>

// The light of one display channel against its drive, both 0-1, with
// f(0) = 0 and f(1) = 1: a shape-preserving cubic through the measured
// points, kept monotone (pool-adjacent-violators) and interpolated in the
// domain (drive, light^(1/2.2)) where a display's response is nearly straight.
// Below the first point, where nothing was measured, a power law through
// the origin continues the slope of the first two points (in log-log).
namespace Quartzel::DisplayProfile {

class ChannelCurve {
public:
    // A pure gamma of 2.2.
    ChannelCurve();
    // Points (drive, light) with drives inside (0, 1); noise is evened out.
    static ChannelCurve fromPoints(std::vector<std::pair<double, double>> points);

    double value(double drive) const;
    // The drive that gives the light (0 below, 1 above the curve's range).
    double inverse(double light) const;

private:
    explicit ChannelCurve(PrinterProfile::MonotoneCurve curve);

    PrinterProfile::MonotoneCurve m_encoded;
    // The shadows: light = m_toeLight (drive / m_toeDrive)^m_toeExponent.
    double m_toeDrive = 0;
    double m_toeLight = 0;
    double m_toeExponent = 1;
};

}
