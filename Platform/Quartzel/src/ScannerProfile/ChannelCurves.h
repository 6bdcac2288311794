#pragma once

#include "MonotoneCurve.h"
#include "ScannerProfileTypes.h"

#include <array>
#include <vector>

namespace Quartzel::ScannerProfile {

// The scanner's tone response: for each channel a monotone curve from the
// scanned value (0-1) to linear light, fitted to the neutral patches (scanned
// channel against reference luminance Y). The profile's input curves carry
// the same curves re-encoded as lightness, so that the lattice behind them
// spends its nodes evenly from black to white.
class ChannelCurves {
public:
    // Neutral samples: scanned RGB 0-255 and reference Y (white 1). Fewer than
    // three samples give straight lines.
    explicit ChannelCurves(const std::vector<std::pair<Vec3, double>>& neutrals);

    double linear(int channel, double scanned) const; // scanned 0-1
    // Lattice coordinate 0-1 of a scanned value: L* of linear / scale, over 100.
    double encode(int channel, double scanned) const;
    // Linear light of a lattice coordinate (the inverse of encode's outer step).
    double decode(double coordinate) const;
    // Log-log slope of a channel between 10 % and 90 % of its range.
    double gamma(int channel) const;

private:
    std::array<std::vector<double>, 3> m_x;
    std::array<std::vector<double>, 3> m_y;
    std::vector<PrinterProfile::MonotoneCurve> m_curves;
    double m_scale = 1;
};

}
