// Uniformity correction through the C interface: a uniformity run measured
// through a calibration's unified object (reference cell, cells, the
// positions the factors are wanted at, the factors), and the uniformity
// object with the white the corrected panel is to show, answering the
// factors at a panel position from the latest run.

#include "ApiCall.h"
#include "DisplayUnifiedObject.h"
#include "DisplayUniformObject.h"
#include "../Objects/ColorArrays.h"
#include "Quartzel.h"

#include <cmath>
#include <mutex>

using namespace Quartzel;
namespace DU = Quartzel::DisplayUniformity;

namespace displayuniformityapi {

// The mutex is a function-local static, so it is built on first use and does not depend on the
// order in which files initialize. Both users of latest() hold it for as long as they touch the
// pointer.
std::mutex& latestMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the one slot of the process, not a copy, so a caller must hold
// latestMutex() while using it. The slot is empty until the first run is published.
std::shared_ptr<const DU::UniformityMeasurements>& latest()
{
    static std::shared_ptr<const DU::UniformityMeasurements> measurements;
    return measurements;
}

// The chromaticity of an xy, Yxy or XYZ colour.
DU::Pair chromaticityOf(const Color& color)
{
    const std::vector<double>& v = color.coordinates();
    DU::Pair xy{};
    switch (color.colorSpace()) {
    case kQuvColorSpace_xy: xy = {v[0], v[1]}; break;
    case kQuvColorSpace_Yxy: xy = {v[1], v[2]}; break;
    // Dividing X and Y by the sum drops the luminance: XYZ 95, 100, 105 sums to 300 and gives x =
    // 0.3167, y = 0.3333.
    case kQuvColorSpace_XYZ: {
        const double sum = v[0] + v[1] + v[2];
        // The sum is the divisor below, so a black reading of 0, 0, 0 is refused here. A NaN sum
        // fails the comparison too.
        failUnless(sum > 0.0, KZR_BAD_VALUE);
        xy = {v[0] / sum, v[1] / sum};
        break;
    }
    default: fail(KZR_COLORSPACE_MISMATCH);
    }
    // Applies to all three colour spaces. For example x = 0.7, y = 0.4 is refused, because the sum
    // of 1.1 would leave a negative z.
    failUnless(xy[0] > 0.0 && xy[1] > 0.0 && xy[0] + xy[1] < 1.0, KZR_BAD_VALUE);
    return xy;
}

// The patches of a caller's arrays for the uniformity model.
std::vector<DU::Patch> uniformityPatches(const QuvColorRef* targets, const QuvColorRef* measured, int count)
{
    std::vector<DU::Patch> patches;
    for (const DisplayCalibration::Patch& patch : DisplayCalibration::patchesOf(targets, measured, count))
        patches.push_back({patch.rgb, patch.xyz});
    return patches;
}

// Runs a step of the uniformity model; a refusal becomes the engine's failure.
template <class Step>
auto modelStep(Step&& step)
{
    // Only a Refusal is translated; other exceptions pass on to the API wrapper. failWith does not
    // return, so the catch branch needs no value and the return type comes from the step alone.
    try {
        return step();
    } catch (const DU::Refusal& refusal) {
        DU::failWith(refusal);
    }
}

// The backlight level that gives back the luminance the correction takes: Y(b') * scale = Y(b).
double restoredBrightness(const _QuvDisplayUnifiedObject& unified, double scale)
{
    // With a white of 200 at the measured level and a scale of 0.8, the wanted white is 200 / 0.8
    // = 250, and the search below finds the level that shows it.
    const double level = unified.uniformityBrightness;
    const DisplayCalibration::BrightnessModel* white = unified.session.brightnessModel();
    // Without a brightness model there is no curve to search, and a scale of 1 or more takes no
    // luminance away. Zero, negative and NaN scales also end here, which keeps the division below
    // valid.
    if (!white || !(scale > 0.0) || scale >= 1.0)
        return level;
    const double wanted = white->whiteLuminance(level) / scale;
    // Full backlight cannot exceed the wanted luminance, so the answer stops at 100. Past this
    // point 100 is a true upper bound for the search.
    if (white->whiteLuminance(100.0) <= wanted)
        return 100.0;
    // Bisection between the measured level, which is too dark because the scale is below 1, and
    // full backlight. It relies on white luminance rising with the level. Fifty halvings shrink a
    // range of 100 to about 1e-13.
    double low = level;
    double high = 100.0;
    for (int step = 0; step < 50; ++step) {
        // The conditional below yields a variable, not a value: the midpoint replaces low while it
        // is still too dark, and high otherwise.
        const double middle = (low + high) / 2.0;
        (white->whiteLuminance(middle) < wanted ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

}

namespace Quartzel::DisplayUniformity {

// The last publisher wins, whichever unified object it worked for. Readers that already hold the
// previous measurements keep them alive through their own shared pointer.
void publishMeasurements(std::shared_ptr<const UniformityMeasurements> measurements)
{
    std::lock_guard<std::mutex> lock(displayuniformityapi::latestMutex());
    displayuniformityapi::latest() = std::move(measurements);
}

// The pointer is copied under the lock, so the caller can go on using an unchanging snapshot after
// the lock is gone.
std::shared_ptr<const UniformityMeasurements> latestMeasurements()
{
    std::lock_guard<std::mutex> lock(displayuniformityapi::latestMutex());
    return displayuniformityapi::latest();
}

void failWith(const Refusal& refusal)
{
    // The refusal's number is passed on unchanged, so the model's status values have to be the
    // engine's own.
    fail(KZRStatus(refusal.status));
}

}

QuvDisplayUniformObjectRef QuvDisplayUniformObjectRefCreate(KZRStatus* status) noexcept
{
    // leak() hands the reference to the caller, who gives it back through
    // QuvDisplayUniformObjectRefRelease.
    return apiCall(status, [] { return makeRef<_QuvDisplayUniformObject>().leak(); });
}

void QuvDisplayUniformObjectRefRelease(QuvDisplayUniformObjectRef object) noexcept
{
    releaseHandle(object);
}

void QuvDisplayUniformityObjectSetWhiteChromaticity(QuvDisplayUniformObjectRef object, QuvColorRef xy,
                                                    KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        _QuvDisplayUniformObject& uniform = *checkedHandle(object);
        // The conversion can fail before anything is assigned, in which case the earlier white and
        // its flag stay as they were.
        uniform.white = displayuniformityapi::chromaticityOf(*checkedHandle(xy));
        uniform.whiteSet = true;
    });
}

void QuvDisplayUniformityObjectSetWhiteChromaticityToStandard(QuvDisplayUniformObjectRef object, int illuminant,
                                                              KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        _QuvDisplayUniformObject& uniform = *checkedHandle(object);
        failUnless(illuminant >= 1 && illuminant <= 4, KZR_BAD_PARAMETER);
        try {
            uniform.white = DU::standardWhite(illuminant);
        } catch (const DU::Refusal& refusal) {
            DU::failWith(refusal);
        }
        // Reached only when the model accepted the illuminant, so a refusal does not mark an unset
        // white as set.
        uniform.whiteSet = true;
    });
}

void QuvDisplayUniformityObjectSetWhitePointType(QuvDisplayUniformObjectRef object, int type, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        _QuvDisplayUniformObject& uniform = *checkedHandle(object);
        failUnless(type == 0 || type == 1, KZR_BAD_PARAMETER);
        // Type 1 moves the white to the one set, which must exist.
        failUnless(type == 0 || uniform.whiteSet, KZR_WHITEPOINT_ERROR);
        // The type is only stored here and is read when factors are requested. A white set later
        // is therefore used by the next request without setting the type again.
        uniform.whitePointType = type;
    });
}

QuvColorRef QuvDisplayUniformityObjectGetScalingValues(QuvDisplayUniformObjectRef object, KZRStatus* status, double x,
                                                       double y) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef {
        const _QuvDisplayUniformObject& uniform = *checkedHandle(object);
        // Written as conditions that must hold, so a NaN position is refused along with those
        // outside the panel.
        failUnless(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0, KZR_OUT_OF_RANGE);
        // The run comes from the process-wide slot, not from this object. The local pointer keeps
        // it alive through the build even if another thread publishes a new one meanwhile.
        const std::shared_ptr<const DU::UniformityMeasurements> measurements = DU::latestMeasurements();
        failUnless(measurements != nullptr, KZR_OBJECT_NOT_INITIALIZED);
        DU::WhiteTarget white;
        // Type 0 keeps the reference white of the run; type 1 asks for the chromaticity set on
        // this object.
        white.keepReference = uniform.whitePointType == 0;
        white.chromaticity = uniform.white;
        try {
            // factorsAt takes the row first, hence y before x. The model is built anew on every
            // call, so a changed white or a newer run takes effect at once, at the cost of a full
            // build per position.
            const DU::Triple factors = DU::UniformityModel::build(*measurements, white).factorsAt(y, x);
            return Color::create(kQuvColorSpace_RGB, {factors[0], factors[1], factors[2]}).leak();
        } catch (const DU::Refusal& refusal) {
            DU::failWith(refusal);
        }
    });
}

// The reference white is the patches' own or, when they hold none (the
// channel ramps of a uniformity run), the grid's middle cell's. The reference
// cell's index is not needed: callers give it before the grid's size.
KZRStatus QuvDisplayUnifiedObjectSetPrimaryTarget(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                  const QuvColorRef* measured, int count, double, double,
                                                  double brightness) noexcept
{
    return apiStatus([&] {
        _QuvDisplayUnifiedObject& unified = *checkedHandle(object);
        const std::vector<DU::Patch> patches = displayuniformityapi::uniformityPatches(targets, measured, count);
        failUnless(std::isfinite(brightness), KZR_BAD_VALUE);
        // A new reference starts a new run: the measurements are built from these patches alone,
        // so cells added earlier are gone. If the model refuses, the assignment does not happen
        // and the previous run stays.
        unified.uniformity = displayuniformityapi::modelStep([&] {
            DU::UniformityMeasurements measurements = DU::UniformityMeasurements::fromReference(patches, true);
            // A whole reference is measured on the calibrated monitor: the factors act behind its matrix.
            // Ramps without white come with the cells, shown through the identity matrix.
            if (unified.session.isBuilt() && measurements.hasOwnWhite())
                measurements = measurements.withPipelineMatrix(unified.session.matrix());
            return std::make_shared<const DU::UniformityMeasurements>(std::move(measurements));
        });
        // Stored only after the reference was accepted, so the brightness and the measurements
        // belong to the same run.
        unified.uniformityBrightness = brightness;
        DU::publishMeasurements(unified.uniformity);
    });
}

KZRStatus QuvDisplayUnifiedObjectSetSecondaryPatches(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                     const QuvColorRef* measured, int count, double row,
                                                     double column) noexcept
{
    return apiStatus([&] {
        _QuvDisplayUnifiedObject& unified = *checkedHandle(object);
        const std::vector<DU::Patch> patches = displayuniformityapi::uniformityPatches(targets, measured, count);
        // A cell extends an existing run, so the primary target has to be set first.
        failUnless(unified.uniformity != nullptr, KZR_OBJECT_NOT_INITIALIZED);
        // The held measurements are const: withCell gives a new set that replaces them, and
        // snapshots already handed to readers do not change under them.
        unified.uniformity = displayuniformityapi::modelStep([&] {
            return std::make_shared<const DU::UniformityMeasurements>(unified.uniformity->withCell(patches, row, column));
        });
        // Published after each cell, so a uniformity object may be asked for factors while the
        // grid is still incomplete.
        DU::publishMeasurements(unified.uniformity);
    });
}

KZRStatus QuvDisplayUnifiedObjectSetScalingValueLocations(QuvDisplayUnifiedObjectRef object, const double* rows,
                                                          const double* columns, int count) noexcept
{
    return apiStatus([&] {
        _QuvDisplayUnifiedObject& unified = *checkedHandle(object);
        failUnless(count > 0, KZR_BAD_PARAMETER);
        requiredPointer(rows);
        requiredPointer(columns);
        std::vector<DU::Pair> locations;
        for (int i = 0; i < count; ++i) {
            // Positions are fractions of the panel, 0 to 1 on both axes. The list is gathered
            // locally, so one bad entry fails the call and leaves the earlier locations in place.
            failUnless(rows[i] >= 0.0 && rows[i] <= 1.0 && columns[i] >= 0.0 && columns[i] <= 1.0, KZR_OUT_OF_RANGE);
            locations.push_back({rows[i], columns[i]});
        }
        unified.scalingLocations = std::move(locations);
    });
}

QuvColorRef* QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(QuvDisplayUnifiedObjectRef object,
                                                                                      int* count, int64_t* brightness,
                                                                                      KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const _QuvDisplayUnifiedObject& unified = *checkedHandle(object);
        requiredPointer(count);
        // Needs both a reference and at least one location; the two may be set in either order.
        failUnless(unified.uniformity != nullptr && !unified.scalingLocations.empty(), KZR_OBJECT_NOT_INITIALIZED);
        // The headroom the calibration left in the backlight is spent here: the reference keeps the target luminance.
        const DU::UniformityModel model = displayuniformityapi::modelStep(
            [&] { return DU::UniformityModel::build(*unified.uniformity, DU::WhiteTarget(), unified.brightnessFactor); });
        std::vector<ColorPtr> factors;
        // Factors come out in the order the locations were given, which is how the caller matches
        // them up.
        for (const DU::Pair& location : unified.scalingLocations) {
            const DU::Triple f = model.factorsAt(location[0], location[1]);
            factors.push_back(Color::create(kQuvColorSpace_RGB, {f[0], f[1], f[2]}));
        }
        // The brightness output is optional, unlike count. The level is rounded to a whole number,
        // so the restored luminance is approximate.
        if (brightness)
            *brightness = std::llround(displayuniformityapi::restoredBrightness(unified, model.luminanceScale()));
        *count = int(factors.size());
        // The count is taken before this move empties the vector.
        return handOutColorsOwnedByFirst(std::move(factors));
    });
}
