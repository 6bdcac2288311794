/*
 * Runs a calibration as a sequence of calls that share the session's state. Brightness
 * measurements yield a model for predicting the backlight level; separately, patches gather in
 * m_patches over two iterations, the second chosen from a panel model fitted to the first. build()
 * then averages the patches and derives the panel model, target space, matrix and black lift, from
 * which the table getters compute on demand. New patches discard a built result, so build() must
 * run again before the tables are read.
 */
#include "CalibrationSession.h"

#include "CalibrationMath.h"
#include "OutputTable.h"
#include "PatchPlanner.h"
#include "TargetSpace.h"
#include "ToneCurve.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace Quartzel::DisplayCalibration {

namespace SessionSteps {

// Callers run this before they change any state, so a refused list leaves the session as it was. X
// and Z may be slightly negative from measuring noise; only a negative Y is refused.
void checkMeasurements(const std::vector<Patch>& patches)
{
    if (patches.empty())
        throw Refusal{StatusBadParameter, "No patches."};
    for (const Patch& patch : patches) {
        for (double value : patch.rgb)
            if (!std::isfinite(value) || value < 0.0 || value > 255.0)
                throw Refusal{StatusOutOfRange, "Patch colours are 0 to 255."};
        for (double value : patch.xyz)
            if (!std::isfinite(value))
                throw Refusal{StatusBadValue, "A measurement is not a number."};
        if (patch.xyz[1] < 0.0)
            throw Refusal{StatusBadValue, "A measurement has a negative luminance."};
    }
}

// Linear target colours the matrix fit weighs: the patches and a regular grid.
std::vector<Triple> matrixSamples(const Target& target, const std::vector<Patch>& patches)
{
    std::vector<Triple> samples;
    for (const Patch& patch : patches)
        samples.push_back({targetTone(target, patch.rgb[0] / 255.0), targetTone(target, patch.rgb[1] / 255.0),
                           targetTone(target, patch.rgb[2] / 255.0)});
    // Five steps per channel add 125 colours, so the fit covers the whole cube even when the
    // patches are few or clustered.
    for (int r = 0; r <= 4; ++r)
        for (int g = 0; g <= 4; ++g)
            for (int b = 0; b <= 4; ++b)
                samples.push_back({targetTone(target, r / 4.0), targetTone(target, g / 4.0), targetTone(target, b / 4.0)});
    return samples;
}

}

CalibrationSession::CalibrationSession(Target target) : m_target(std::move(target))
{
    checkTarget(m_target);
}

void CalibrationSession::setBrightnessMeasurements(const std::vector<Patch>& patches, const std::vector<double>& levels)
{
    SessionSteps::checkMeasurements(patches);
    // Assigned only once the fit succeeds; a refusal keeps the earlier model.
    m_brightness = BrightnessModel::fit(patches, levels);
}

double CalibrationSession::predictedBrightness(double factor)
{
    if (!m_brightness)
        throw Refusal{StatusNotReady, "No brightness measurements."};
    return m_brightness->predictLevel(m_target, factor, m_notes);
}

std::vector<Triple> CalibrationSession::nextTargets()
{
    if (m_iterationsGiven == 0) {
        ++m_iterationsGiven;
        return firstIterationTargets();
    }
    if (m_iterationsGiven == 1) {
        if (m_measurementsAdded == 0)
            throw Refusal{StatusNotReady, "The first iteration was not measured."};
        const std::vector<Patch> measured = m_patches.averaged();
        // This fit only serves to choose patches. Its notes are dropped, since build() fits again
        // and reports them then.
        Notes unused;
        const NativePanelModel model = NativePanelModel::fit(measured, unused);
        // Counted after the fit, so that a refusal, such as a missing white, lets the caller add
        // patches and ask again.
        ++m_iterationsGiven;
        return secondIterationTargets(model, measured);
    }
    throw Refusal{StatusNoMoreTargets, "Both iterations were given."};
}

void CalibrationSession::addMeasurements(const std::vector<Patch>& patches, double level)
{
    SessionSteps::checkMeasurements(patches);
    // Compares with the latest list only, and merely adds a note: the patches are still taken.
    if (m_measurementsAdded > 0 && std::fabs(level - m_measuredAt) > 1e-9) {
        char line[120];
        std::snprintf(line, sizeof line, "Patches measured at %g, the earlier ones at %g.", level, m_measuredAt);
        m_notes.push_back(line);
    }
    m_patches.add(patches, m_notes);
    m_measuredAt = level;
    ++m_measurementsAdded;
    // The old result no longer matches the patches.
    m_result.reset();
}

void CalibrationSession::build()
{
    if (m_patches.empty())
        throw Refusal{StatusNotReady, "No patches were measured."};
    const std::vector<Patch> patches = m_patches.averaged();
    // Filled locally and stored at the end, so a step that refuses does not leave a half-built
    // result. The matrix needs the panel's primaries, and the lift needs the matrix's scale.
    Result result{NativePanelModel::fit(patches, m_notes), {}, 0.0};
    const TargetSpace space = targetSpace(m_target, result.panel.primaries());
    result.matrix = fitMatrix(result.panel.primaries(), space.rgbToXyz, m_target,
                              SessionSteps::matrixSamples(m_target, patches), m_notes);
    const double black = result.panel.black()[1];
    // The scale is the white's luminance above black, so black is added back to get the luminance
    // a meter would read: 0.2 + 100 gives 100.2.
    result.lift = blackLift(m_target, black + result.matrix.scale, black);
    m_result = std::move(result);
}

const CalibrationSession::Result& CalibrationSession::result() const
{
    if (!m_result)
        throw Refusal{StatusNotReady, "The transforms were not built."};
    return *m_result;
}

std::vector<double> CalibrationSession::inputTable(int count) const
{
    if (count < 2)
        throw Refusal{StatusBadParameter, "A table needs two entries at least."};
    return DisplayCalibration::inputTable(m_target, result().lift, count);
}

std::vector<double> CalibrationSession::outputTable(int channel, int count) const
{
    if (count < 2)
        throw Refusal{StatusBadParameter, "A table needs two entries at least."};
    const Result& built = result();
    // The lights 8-bit greys ask of this channel: its row of the matrix on the input table.
    const double rowSum = built.matrix.matrix.apply({1, 1, 1})[size_t(channel)];
    std::vector<double> shadowLights;
    // Starts at 1 because the table fit divides by the light. The expression has to follow the
    // input table's lift and tone, or the shadow entries would be tuned for lights that greys do
    // not produce.
    for (int level = 1; level < 256; ++level)
        shadowLights.push_back(rowSum * (built.lift + (1.0 - built.lift) * targetTone(m_target, level / 255.0)));
    return DisplayCalibration::outputTable(built.panel.response(channel), count, shadowLights);
}

Matrix3 CalibrationSession::matrix() const
{
    return result().matrix.matrix;
}

}
