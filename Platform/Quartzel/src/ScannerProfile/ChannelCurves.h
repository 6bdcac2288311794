#pragma once

#include "ScannerProfileTypes.h"

#include <array>
#include <utility>
#include <vector>

namespace Quartzel::ScannerProfile {

// The scanner's tone response: for each channel a curve from the scanned
// value (0-1) to linear light, first fitted as gain * value^exponent + offset
// to the neutral patches (scanned channel against reference luminance Y) on
// the scale of lightness; the model fitter refines it over all patches. The
// offset lets the scan's black sit above the zero point, so that values
// darker than the darkest patch follow the data's own shape. The profile's
// input curves carry the same curves re-encoded as lightness, so that the
// lattice behind them spends its nodes evenly from black to white.
class ChannelCurves {
public:
    static constexpr double lowestExponent = 0.3;
    static constexpr double highestExponent = 6.0;

    // Neutral samples: scanned RGB 0-255 and reference Y (white 1). Channels
    // with fewer than three usable samples get straight lines.
    explicit ChannelCurves(const std::vector<std::pair<Vec3, double>>& neutrals);

    // Linear light of a scanned value (0-1); below the scan's black it is
    // zero or less.
    double linear(int channel, double scanned) const;
    // Lattice coordinate 0-1 of a scanned value: L* of linear / scale, over 100.
    double encode(int channel, double scanned) const;
    // Linear light of a lattice coordinate (the inverse of encode's outer step).
    double decode(double coordinate) const;
    // Log-log slope of a channel's linear light between 10 % and 90 % of the
    // scanned range its neutrals cover.
    double gamma(int channel) const;

    // gain * ((value + shift) / (1 + shift))^exponent + offset: a power law
    // with an offset for the scan's black and a shift for the toe of an
    // encoding like sRGB's.
    struct Shape {
        double gain = 1;
        double exponent = 1;
        double offset = 0;
        double shift = 0;

        double operator()(double scanned) const;
    };
    const Shape& shape(int channel) const { return m_shape[size_t(channel)]; }
    // Replaces a channel's curve (after a fit over all patches).
    void setShape(int channel, const Shape& shape);

private:
    void updateScale();

    std::array<Shape, 3> m_shape;
    std::array<std::pair<double, double>, 3> m_range; // scanned values of the darkest and lightest neutral
    double m_scale = 1;
};

}
