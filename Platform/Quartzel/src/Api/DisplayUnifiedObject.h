#pragma once

#include "CalibrationSession.h"
#include "../Objects/RefCounted.h"

#include <vector>

// The engine's hardware-calibration object behind QuvDisplayUnifiedObjectRef:
// a calibration session made from a copy of the matching parameters, and the
// level array it hands out (valid until the next request or the release).
struct _QuvDisplayUnifiedObject final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::DisplayUnifiedObject;

    explicit _QuvDisplayUnifiedObject(Quartzel::DisplayCalibration::Target target)
        : RefCounted(Kind), session(std::move(target))
    {
    }

    Quartzel::DisplayCalibration::CalibrationSession session;
    std::vector<double> brightnessLevels;
    size_t notesReported = 0;

private:
    ~_QuvDisplayUnifiedObject() override = default;
};
