/*
 * Simulates a monitor from 8-bit colour to XYZ. A colour is widened to a 10-bit link code and
 * passes the input knots, the matrix, the output tables and the gain; the panel's power laws,
 * crosstalk, tint, black and backlight then turn the drive into light. The emitted function
 * computes this without noise, and read adds noise from a seeded generator, so the order of
 * readings affects their values. Tables and backlight are state that persists until set again.
 */
#include "SyntheticPanel.h"

#include "CalibrationMath.h"
#include "ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace CalibrationTesting {

using namespace Quartzel::DisplayCalibration;

SyntheticPanel::SyntheticPanel(PanelDescription description, unsigned seed) : m_panel(description), m_random(seed)
{
    const Matrix3 primaries = fromColumns(unitXyz(m_panel.primaries[0]), unitXyz(m_panel.primaries[1]),
                                          unitXyz(m_panel.primaries[2]));
    // Channel amplitudes that make the full white of the description through the crosstalk.
    const double x = m_panel.crosstalk;
    // Green shares light with both neighbours, while red and blue do not mix directly.
    const Matrix3 mixing{{1, x, 0, x / 2, 1, x / 2, 0, x, 1}};
    Matrix3 inverse;
    (primaries * mixing).inverse(inverse);
    // The black is taken off here because emitted adds it back; together they give whiteLuminance
    // at full light.
    const Triple white = scaled(unitXyz(m_panel.white), m_panel.whiteLuminance - m_panel.blackLuminance);
    m_channels = primaries * mixing * Matrix3::diagonal(inverse.apply(white));
    // The knots start at zero and the output tables empty, so identity tables must be loaded
    // before anything is emitted.
    resetTables();
}

void SyntheticPanel::resetTables()
{
    std::vector<double> identity(1024);
    for (int i = 0; i < 1024; ++i)
        identity[size_t(i)] = i / 1023.0;
    setTables(identity, Matrix3::identity(), {identity, identity, identity});
}

void SyntheticPanel::setTables(const std::vector<double>& input, const Matrix3& matrix,
                               const std::array<std::vector<double>, 3>& output)
{
    for (int knot = 0; knot < 129; ++knot) {
        const int code = knot < 128 ? 8 * knot : 1023;
        const double position = code / 1023.0 * double(input.size() - 1);
        // Keeps i + 1 inside the table at the last code. The table needs at least two entries.
        const size_t i = std::min(size_t(position), input.size() - 2);
        m_inputKnots[size_t(knot)] = input[i] + (input[i + 1] - input[i]) * (position - double(i));
    }
    m_matrix = matrix;
    m_output = output;
}

double SyntheticPanel::inputAt(int code) const
{
    // The last segment spans 7 codes, from 1016 to 1023, instead of 8.
    if (code >= 1016)
        return m_inputKnots[127] + (m_inputKnots[128] - m_inputKnots[127]) * (code - 1016) / 7.0;
    const int knot = code / 8;
    return m_inputKnots[size_t(knot)] + (m_inputKnots[size_t(knot) + 1] - m_inputKnots[size_t(knot)]) * (code - 8 * knot) / 8.0;
}

double SyntheticPanel::outputAt(int channel, double light) const
{
    const std::vector<double>& table = m_output[size_t(channel)];
    const double position = std::clamp(light, 0.0, 1.0) * double(table.size() - 1);
    const size_t k = std::min(size_t(position), table.size() - 2);
    return table[k] + (table[k + 1] - table[k]) * (position - double(k));
}

Triple SyntheticPanel::emitted(const Triple& rgb) const
{
    Triple input;
    // Multiplying by 257 widens 8 bits to 16, and the shift keeps the top 10: 255 becomes 1023 and
    // 128 becomes 514.
    for (int c = 0; c < 3; ++c)
        input[size_t(c)] = inputAt((int(rgb[size_t(c)]) * 257) >> 6);
    const Triple linear = m_matrix.apply(input);
    Triple light;
    for (int c = 0; c < 3; ++c) {
        const double drive = std::min(1.0, outputAt(c, std::clamp(linear[size_t(c)], 0.0, 1.0)) * m_panel.gain);
        light[size_t(c)] = std::pow(drive, m_panel.gammas[size_t(c)]);
    }
    // At backlight 20 with the default tint, dim is 0.8, so red is scaled by 1.0096 and blue by
    // 0.9904.
    const double dim = 1.0 - m_level / 100.0;
    const Triple tint{1.0 + m_panel.tint * dim, 1.0, 1.0 - m_panel.tint * dim};
    for (int c = 0; c < 3; ++c)
        light[size_t(c)] *= tint[size_t(c)];
    // The factor runs from 0.08 at level 0 to 1 at level 100 and dims the black along with the
    // light.
    const double backlight = 0.08 + 0.92 * std::pow(m_level / 100.0, m_panel.backlightExponent);
    const Triple blackXyz = scaled(unitXyz(m_panel.white), m_panel.blackLuminance);
    return scaled(m_channels.apply(light) + blackXyz, backlight);
}

Triple SyntheticPanel::read(const Triple& rgb)
{
    Triple xyz = emitted(rgb);
    // Without noise the generator is left untouched and a reading equals emitted.
    if (m_panel.noise > 0.0 || m_panel.noiseFloor > 0.0) {
        std::normal_distribution<double> normal(0.0, 1.0);
        for (double& value : xyz)
            value += normal(m_random) * (m_panel.noise * value + m_panel.noiseFloor);
    }
    return xyz;
}

std::vector<Patch> SyntheticPanel::measure(const std::vector<Triple>& colors)
{
    std::vector<Patch> patches;
    for (const Triple& rgb : colors)
        patches.push_back({rgb, read(rgb)});
    return patches;
}

Matrix3 SyntheticPanel::nativePrimaries() const
{
    // These colours pass through the tables currently loaded, so after a calibration the result
    // describes the calibrated display.
    const Triple k = black();
    return fromColumns(emitted({255, 0, 0}) - k, emitted({0, 255, 0}) - k, emitted({0, 0, 255}) - k);
}

Triple targetXyz(const Target& target, const Matrix3& unitTarget, const Triple& rgb, double whiteLuminance, const Triple& black)
{
    const Triple linear{targetTone(target, rgb[0] / 255.0), targetTone(target, rgb[1] / 255.0),
                        targetTone(target, rgb[2] / 255.0)};
    // At full drive the unit matrix gives Y = 1, so the luminance comes out as whiteLuminance,
    // black included.
    return black + scaled(unitTarget.apply(linear), whiteLuminance - black[1]);
}

}
