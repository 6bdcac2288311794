#pragma once

#include "BrightnessModel.h"
#include "CalibrationMatrix.h"
#include "NativePanelModel.h"
#include "PatchStore.h"

#include <memory>
#include <optional>
#include <vector>

// One hardware calibration from target to scaler tables, in the order a run
// asks: whites at a few backlight levels and the level to set; two iterations
// of patches measured through an identity pipeline; then the native panel
// model, the target space, the matrix, the input table (the target's tone
// curve, identical for the three channels) and the output tables (the inverse
// of each channel's response). Every step refuses with a Refusal.
namespace Quartzel::DisplayCalibration {

class CalibrationSession {
public:
    // Refuses a target no display can show (see checkTarget).
    explicit CalibrationSession(Target target);

    const Target& target() const { return m_target; }

    std::vector<Triple> brightnessTargets(int steps) const { return BrightnessModel::targetColors(steps); }
    std::vector<double> brightnessLevels(int steps) const { return BrightnessModel::targetLevels(steps); }
    void setBrightnessMeasurements(const std::vector<Patch>& patches, const std::vector<double>& levels);
    // The backlight level 0-100 for the target luminance / factor.
    double predictedBrightness(double factor);
    // The white against the backlight level; null before the brightness measurements.
    const BrightnessModel* brightnessModel() const { return m_brightness ? &*m_brightness : nullptr; }

    // The next iteration's new colours: the first, then the second (after the
    // first was measured); StatusNoMoreTargets after that.
    std::vector<Triple> nextTargets();
    // Measured patches of an iteration (or a list measured elsewhere); the
    // level is the backlight level or luminance they were measured at.
    void addMeasurements(const std::vector<Patch>& patches, double level);

    void build();
    bool isBuilt() const { return m_result.has_value(); }

    // Results of build(), at any number of entries (StatusNotReady before it).
    std::vector<double> inputTable(int count) const;
    std::vector<double> outputTable(int channel, int count) const;
    Matrix3 matrix() const;

    const Notes& notes() const { return m_notes; }

private:
    struct Result {
        NativePanelModel panel;
        MatrixFit matrix;
        double lift = 0.0;
    };
    const Result& result() const;

    Target m_target;
    std::optional<BrightnessModel> m_brightness;
    PatchStore m_patches;
    int m_iterationsGiven = 0;
    int m_measurementsAdded = 0;
    double m_measuredAt = 0.0;
    std::optional<Result> m_result;
    Notes m_notes;
};

}
