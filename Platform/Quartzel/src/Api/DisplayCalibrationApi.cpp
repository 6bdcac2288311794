// Hardware display calibration through the C interface: the unified object
// made from display-matching parameters, its brightness targets and prediction,
// the patches of two iterations, and the tables for the monitor's scaler.

#include "ApiCall.h"
#include "DisplayUnifiedObject.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/DisplayMatchingParams.h"
#include "Quartzel.h"

#include <algorithm>
#include <cstdio>

using namespace Quartzel;
namespace DC = Quartzel::DisplayCalibration;

namespace {

// Takes a display through calibration on one handle: the parameters become a target, the target
// makes a unified object, and that object's session holds the state between calls. Nearly all
// entry points on the object go through sessionStep, which checks the handle, runs the step,
// prints new notes and turns a refusal into an engine status. Measured colours come in as handle
// arrays and are converted to plain triples before the session sees them; patches to show go out
// as new colour handles. Measurements, build and table reads for one display must therefore use
// the same object.
DC::Target targetOf(const DisplayMatchingParams& params)
{
    DC::Target target;
    target.nativePrimaries = params.standardSpace == kQuvStandardRGB_Native;
    target.primaries = {{{params.red.x, params.red.y}, {params.green.x, params.green.y}, {params.blue.x, params.blue.y}}};
    target.nativeWhite = params.whiteNative;
    target.white = {params.white.x, params.white.y};
    target.srgbCurve = params.sRGBGamma;
    target.gamma = params.gamma;
    target.luminance = params.luminosity;
    // With the black point at the minimum neutral the ratio is passed as 0.0 whatever the
    // parameters hold: a contrastRatio of 1000 is then dropped.
    target.contrastRatio = params.blackPointToMinimumNeutral ? 0.0 : params.contrastRatio;
    target.minimumDiagonal = params.minimumMatrixDiagonal;
    target.maximumDiagonal = params.maximumMatrixDiagonal;
    target.minimumOffDiagonal = params.minimumMatrixNonDiagonal;
    target.maximumOffDiagonal = params.maximumMatrixNonDiagonal;
    return target;
}

// What the calibration clamped or doubted goes to the standard error, once.
void reportNotes(_QuvDisplayUnifiedObject& object)
{
    const DC::Notes& notes = object.session.notes();
    // The position is kept in the object, so each call goes on where the last one stopped: with 3
    // notes reported and 5 present, it prints entries 3 and 4. This relies on the list only
    // growing.
    for (; object.notesReported < notes.size(); ++object.notesReported)
        std::fprintf(stderr, "Quartzel display calibration: %s\n", notes[object.notesReported].c_str());
}

// Runs a step of the object's session; a refusal becomes the engine's failure.
template <class Step>
auto sessionStep(QuvDisplayUnifiedObjectRef handle, Step&& step)
{
    // Checked outside the try block, because without an object there are no notes to report.
    _QuvDisplayUnifiedObject& object = *checkedHandle(handle);
    try {
        // The result is stored so that notes can be printed before returning. A step must
        // therefore return a value, which is why those with nothing to give return 0.
        auto result = step(object);
        reportNotes(object);
        return result;
    } catch (const DC::Refusal& refusal) {
        // Notes come first because fail leaves the function. Exceptions other than Refusal pass
        // through to the surrounding API wrapper.
        reportNotes(object);
        fail(KZRStatus(refusal.status));
    }
}

QuvColorRef* handOutRgb(const std::vector<DC::Triple>& colors, int* count)
{
    requiredPointer(count);
    std::vector<ColorPtr> handles;
    for (const DC::Triple& rgb : colors)
        handles.push_back(Color::create(kQuvColorSpace_RGB, {rgb[0], rgb[1], rgb[2]}));
    *count = int(handles.size());
    // The vector is moved from here, so the count has to be taken before this line.
    return handOutColors(std::move(handles));
}

KZRStatus fillTables(QuvDisplayUnifiedObjectRef handle, double* red, double* green, double* blue, int count, bool input)
{
    return apiStatus([&] {
        return sessionStep(handle, [&](_QuvDisplayUnifiedObject& object) {
            // All three pointers are checked before the first table is written, so a null one
            // leaves the others untouched.
            double* tables[3] = {requiredPointer(red), requiredPointer(green), requiredPointer(blue)};
            for (int c = 0; c < 3; ++c) {
                const std::vector<double> values =
                    input ? object.session.inputTable(count) : object.session.outputTable(c, count);
                // Copies as many values as the session returned, so each buffer must have room for
                // them. The input table takes no channel, so red, green and blue get the same
                // request.
                std::copy(values.begin(), values.end(), tables[c]);
            }
            return 0;
        });
    });
}

}

namespace Quartzel::DisplayCalibration {

namespace patchconversion {

Triple rgbOf(const Color& color)
{
    // The size is tested along with the space, because the three coordinates are read by index
    // just below.
    failUnless(color.colorSpace() == kQuvColorSpace_RGB && color.coordinates().size() == 3, KZR_COLORSPACE_MISMATCH);
    const std::vector<double>& v = color.coordinates();
    return {v[0], v[1], v[2]};
}

// Accepts XYZ as it is and converts Yxy, whose coordinates are stored as Y, x, y. Any other space
// is a mismatch.
Triple xyzOf(const Color& color)
{
    const std::vector<double>& v = color.coordinates();
    if (color.colorSpace() == kQuvColorSpace_XYZ)
        return {v[0], v[1], v[2]};
    failUnless(color.colorSpace() == kQuvColorSpace_Yxy, KZR_COLORSPACE_MISMATCH);
    // Black has no meaningful chromaticity. Returning early keeps a reading with y = 0 from being
    // refused by the next check.
    if (v[0] == 0.0)
        return {0.0, 0.0, 0.0};
    // A colour without Z (a saturated red) has x + y = 1, which the division
    // that made the chromaticity may round just above 1.
    constexpr double roundOff = 1e-9;
    // Guarantees a positive divisor below. A NaN chromaticity is refused too, since its
    // comparisons are false.
    failUnless(v[2] > 0.0 && v[1] >= 0.0 && v[1] + v[2] <= 1.0 + roundOff, KZR_BAD_VALUE);
    // X = x / y * Y and Z = (1 - x - y) / y * Y: Y = 50, x = 0.25, y = 0.5 gives 25, 50, 25. The
    // max turns the slightly negative Z of a sum just above 1 into 0.
    return {v[1] / v[2] * v[0], v[0], std::max(0.0, 1.0 - v[1] - v[2]) / v[2] * v[0]};
}

}

// Pairs the arrays by index, so both must hold count colours in the same order. One colour in a
// wrong space fails the whole set before the session gets any of it.
std::vector<Patch> patchesOf(const QuvColorRef* targets, const QuvColorRef* measured, int count)
{
    const std::vector<Color*> shown = colorsFromArray(targets, count);
    const std::vector<Color*> readings = colorsFromArray(measured, count);
    std::vector<Patch> patches;
    for (size_t i = 0; i < shown.size(); ++i)
        patches.push_back({patchconversion::rgbOf(*shown[i]), patchconversion::xyzOf(*readings[i])});
    return patches;
}

}

QuvDisplayUnifiedObjectRef QuvDisplayUnifiedObjectRefCreate(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&]() -> QuvDisplayUnifiedObjectRef {
        const DC::Target target = targetOf(*checkedHandle(params));
        // sessionStep cannot be used here: when the constructor refuses, there is no object to
        // hold notes, so the reason is printed directly.
        try {
            return makeRef<_QuvDisplayUnifiedObject>(target).leak();
        } catch (const DC::Refusal& refusal) {
            std::fprintf(stderr, "Quartzel display calibration: %s\n", refusal.reason.c_str());
            fail(KZRStatus(refusal.status));
        }
    });
}

void QuvDisplayUnifiedObjectRefRelease(QuvDisplayUnifiedObjectRef object) noexcept
{
    releaseHandle(object);
}

QuvColorRef* QuvDisplayUnifiedObjectGetBrightnessTarget(QuvDisplayUnifiedObjectRef object, int steps, int* count,
                                                        KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        return sessionStep(object, [&](_QuvDisplayUnifiedObject& unified) {
            return handOutRgb(unified.session.brightnessTargets(steps), count);
        });
    });
}

// The pointer leads into the object's own vector. The caller must not free it, and it is valid
// only until the next call of this function on the object or the object's release.
double* QuvDisplayUnifiedObjectGetBrightnessTargetBrightnessValues(QuvDisplayUnifiedObjectRef object, int steps,
                                                                   int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        return sessionStep(object, [&](_QuvDisplayUnifiedObject& unified) {
            requiredPointer(count);
            unified.brightnessLevels = unified.session.brightnessLevels(steps);
            *count = int(unified.brightnessLevels.size());
            return unified.brightnessLevels.data();
        });
    });
}

KZRStatus QuvDisplayUnifiedObjectSetBrightnessTarget(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                     const QuvColorRef* measured, const double* levels, int count) noexcept
{
    return apiStatus([&] {
        return sessionStep(object, [&](_QuvDisplayUnifiedObject& unified) {
            const std::vector<DC::Patch> patches = DC::patchesOf(targets, measured, count);
            // Checked before the vector is built, which reads count values from it.
            requiredPointer(levels);
            unified.session.setBrightnessMeasurements(patches, std::vector<double>(levels, levels + count));
            return 0;
        });
    });
}

double QuvDisplayUnifiedObjectPredictedBrightness(QuvDisplayUnifiedObjectRef object, KZRStatus* status,
                                                  double factor) noexcept
{
    return apiCall(status, 0.0, [&] {
        return sessionStep(object, [&](_QuvDisplayUnifiedObject& unified) {
            const double level = unified.session.predictedBrightness(factor);
            // Stored only after the prediction succeeded, so a refused factor leaves the earlier
            // one in place.
            unified.brightnessFactor = factor;
            return level;
        });
    });
}

QuvColorRef* QuvDisplayUnifiedObjectGetNextCalibrationTarget(QuvDisplayUnifiedObjectRef object, int* count,
                                                             KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        return sessionStep(object, [&](_QuvDisplayUnifiedObject& unified) {
            // Refuses a null count before the session is asked for targets; handOutRgb would
            // notice it only afterwards.
            requiredPointer(count);
            return handOutRgb(unified.session.nextTargets(), count);
        });
    });
}

KZRStatus QuvDisplayUnifiedObjectSetCalibrationPatches(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                       const QuvColorRef* measuredYxy, int count,
                                                       double luminance) noexcept
{
    return apiStatus([&] {
        return sessionStep(object, [&](_QuvDisplayUnifiedObject& unified) {
            // The readings may be XYZ as well as Yxy, despite the parameter's name, because
            // patchesOf accepts both.
            unified.session.addMeasurements(DC::patchesOf(targets, measuredYxy, count), luminance);
            return 0;
        });
    });
}

KZRStatus QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(QuvDisplayUnifiedObjectRef object) noexcept
{
    return apiStatus([&] {
        return sessionStep(object, [](_QuvDisplayUnifiedObject& unified) {
            unified.session.build();
            return 0;
        });
    });
}

// With uniformity the headroom is already in the predicted brightness: the same build.
KZRStatus QuvDisplayUnifiedObjectBuildInitialCalibrationMatchingTransforms(QuvDisplayUnifiedObjectRef object) noexcept
{
    return QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(object);
}

KZRStatus QuvDisplayUnifiedGetCalibrationPreLuts(QuvDisplayUnifiedObjectRef object, double* red, double* green,
                                                 double* blue, int count) noexcept
{
    return fillTables(object, red, green, blue, count, true);
}

KZRStatus QuvDisplayUnifiedGetCalibrationPostLuts(QuvDisplayUnifiedObjectRef object, double* red, double* green,
                                                  double* blue, int count) noexcept
{
    return fillTables(object, red, green, blue, count, false);
}

KZRStatus QuvDisplayUnifiedGetCalibrationMatrix(QuvDisplayUnifiedObjectRef object, double* matrix) noexcept
{
    return apiStatus([&] {
        return sessionStep(object, [&](_QuvDisplayUnifiedObject& unified) {
            const DC::Matrix3 values = unified.session.matrix();
            // Copies all elements in the order Matrix3 stores them; the caller's array must have
            // room for them.
            std::copy(values.m.begin(), values.m.end(), requiredPointer(matrix));
            return 0;
        });
    });
}
