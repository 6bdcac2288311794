#pragma once

#include "CalibrationSession.h"
#include "UniformityModel.h"
#include "../Objects/RefCounted.h"
#include "Quartzel/QuartzelTypes.h"

#include <memory>
#include <vector>

// The engine's hardware-calibration object behind QuvDisplayUnifiedObjectRef:
// a calibration session made from a copy of the matching parameters, the
// level array it hands out (valid until the next request or the release), and
// a uniformity run (reference and cells measured in one monitor state).
struct _QuvDisplayUnifiedObject final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::DisplayUnifiedObject;

    explicit _QuvDisplayUnifiedObject(Quartzel::DisplayCalibration::Target target)
        : RefCounted(Kind), session(std::move(target))
    {
    }

    Quartzel::DisplayCalibration::CalibrationSession session;
    std::vector<double> brightnessLevels;
    size_t notesReported = 0;
    std::shared_ptr<const Quartzel::DisplayUniformity::UniformityMeasurements> uniformity;
    double uniformityBrightness = 0.0;
    // The factor of the last brightness prediction: the share of the white a
    // uniformity correction may keep (the headroom was left for it).
    double brightnessFactor = 1.0;
    // Where the factors are wanted: (row, column), 0-1.
    std::vector<Quartzel::DisplayUniformity::Pair> scalingLocations;

private:
    ~_QuvDisplayUnifiedObject() override = default;
};

namespace Quartzel::DisplayCalibration {

// The patches of two caller arrays: 8-bit RGB shown, XYZ or Yxy measured.
std::vector<Patch> patchesOf(const QuvColorRef* targets, const QuvColorRef* measured, int count);

}
