#pragma once

#include <cstdint>
#include <vector>

namespace Quartzel::PrinterProfile {

// A monotone per-channel curve from device value (0-1) to lattice coordinate
// (0-1), kept as a 16-bit table and evaluated the way LittleCMS evaluates a
// tabulated tone curve, so the profile's input curves reproduce it exactly.
// It spreads the lattice nodes where the printer's colour changes fastest.
class ChannelShaping {
public:
    static constexpr int tableSize = 4096;

    ChannelShaping(); // identity

    // A curve whose slope follows the given density (samples at equal steps
    // over 0-1), blended with the identity by mix (0 = identity, 1 = density).
    static ChannelShaping fromDensity(const std::vector<double>& density, double mix);

    double apply(double x) const;
    double slope(double x) const; // derivative of apply (piecewise constant)
    const std::vector<uint16_t>& table() const { return m_table; }

private:
    std::vector<uint16_t> m_table;
};

}
