#pragma once

#include "DisplayCalibrationTypes.h"

#include <array>
#include <random>
#include <vector>

// A monitor for the calibration tests: a scaler that applies an input table
// (sampled at link codes 0, 8, ..., 1016, 1023, linear between), a clipped
// matrix and output tables (linear between 1024 knots) with a contrast gain,
// in front of a panel with per-channel power responses, crosstalk, black
// leakage and a backlight that dims and tints the white.
namespace CalibrationTesting {

using Quartzel::DisplayCalibration::Matrix3;
using Quartzel::DisplayCalibration::Pair;
using Quartzel::DisplayCalibration::Patch;
using Quartzel::DisplayCalibration::Triple;

struct PanelDescription {
    std::array<Pair, 3> primaries{{{0.680, 0.310}, {0.200, 0.720}, {0.150, 0.050}}};
    Pair white{0.3050, 0.3260};
    double whiteLuminance = 350.0; // at backlight 100 and full drive
    double blackLuminance = 0.30;
    std::array<double, 3> gammas{{2.3, 2.2, 2.1}};
    double crosstalk = 0.02;
    double gain = 0.99;            // what a contrast setting below clipping leaves
    double backlightExponent = 1.15;
    double tint = 0.012;           // white drift from full to no backlight
    double noise = 0.0;            // relative noise of a reading
    double noiseFloor = 0.0;       // cd/m²
};

class SyntheticPanel {
public:
    explicit SyntheticPanel(PanelDescription description = PanelDescription(), unsigned seed = 7);

    void setBacklight(double level) { m_level = level; }
    double backlight() const { return m_level; }
    void resetTables();
    void setTables(const std::vector<double>& input, const Matrix3& matrix, const std::array<std::vector<double>, 3>& output);

    // Noise-free XYZ (cd/m²) of an 8-bit colour, and a reading with noise.
    Triple emitted(const Triple& rgb) const;
    Triple read(const Triple& rgb);
    std::vector<Patch> measure(const std::vector<Triple>& colors);

    // Full-drive primaries above black (columns) at the current backlight.
    Matrix3 nativePrimaries() const;
    Triple black() const { return emitted({0, 0, 0}); }

private:
    double inputAt(int code) const;
    double outputAt(int channel, double light) const;

    PanelDescription m_panel;
    Matrix3 m_channels;            // XYZ of each channel's light, white at full
    double m_level = 100.0;
    std::array<double, 129> m_inputKnots{};
    Matrix3 m_matrix;
    std::array<std::vector<double>, 3> m_output;
    std::mt19937 m_random;
};

// Target XYZ of an 8-bit colour for a calibrated white and black: black +
// (white - black luminance) T E(rgb), with T the unit-white target matrix.
Triple targetXyz(const Quartzel::DisplayCalibration::Target& target, const Matrix3& unitTarget, const Triple& rgb,
                 double whiteLuminance, const Triple& black);

}
