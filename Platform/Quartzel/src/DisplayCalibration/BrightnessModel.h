#pragma once

#include "DisplayCalibrationTypes.h"
#include "MonotoneCurve.h"

#include <vector>

// The panel's white against its backlight level: luminance Y_W(b) (monotone,
// shape-preserving through the measured levels, straight beyond them) and
// chromaticity xy_W(b), with the full-drive primaries at the top level. From
// them, the level at which the calibrated white reaches the target luminance:
// the brightest target white inside the primaries at level b, solved for b.
namespace Quartzel::DisplayCalibration {

class BrightnessModel {
public:
    // What to measure for `steps` white levels: red, green and blue at 100,
    // then white at 100, 100 (steps - 1) / steps, ..., 100 / steps.
    static std::vector<Triple> targetColors(int steps);
    static std::vector<double> targetLevels(int steps);

    // Refuses (StatusMissingWhite, StatusInvalidData, StatusSingular) when the
    // patches hold no whites at two levels or no primaries at the top level.
    static BrightnessModel fit(const std::vector<Patch>& patches, const std::vector<double>& levels);

    double whiteLuminance(double level) const;
    Pair whiteChromaticity(double level) const;
    // Luminance of the target white at its brightest inside the primaries (cd/m²).
    double brightestTargetWhite(const Target& target, double level) const;
    // The level 0-100 for the target luminance divided by factor; clamped with a note.
    double predictLevel(const Target& target, double factor, Notes& notes) const;

private:
    BrightnessModel();

    std::vector<double> m_levels;
    std::vector<double> m_luminances;
    std::vector<Pair> m_chromaticities;
    PrinterProfile::MonotoneCurve m_luminanceCurve;
    double m_lowSlope = 0.0;
    double m_highSlope = 0.0;
    Matrix3 m_primaries;
};

}
