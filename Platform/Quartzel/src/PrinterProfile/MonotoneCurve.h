#pragma once

#include <vector>

namespace Quartzel::PrinterProfile {

// Shape-preserving piecewise cubic through given points (monotone where the
// points are, no overshoot). Positions must be strictly increasing; outside
// them the curve keeps its end values.
class MonotoneCurve {
public:
    MonotoneCurve(std::vector<double> positions, std::vector<double> values);

    double operator()(double position) const;

private:
    void computeSlopes();

    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_slope;
};

}
