#pragma once

#include "UniformityModel.h"
#include "../Objects/RefCounted.h"

#include <memory>

// The engine's uniformity object behind QuvDisplayUniformObjectRef: the white
// the corrected panel is to show. It answers the factors of the latest
// uniformity run measured through a calibration's unified object.
struct _QuvDisplayUniformObject final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::DisplayUniformObject;

    _QuvDisplayUniformObject() : RefCounted(Kind) {}

    bool whiteSet = false;
    Quartzel::DisplayUniformity::Pair white{};
    int whitePointType = 0;

private:
    ~_QuvDisplayUniformObject() override = default;
};

namespace Quartzel::DisplayUniformity {

// The measurements of the process's latest uniformity run.
void publishMeasurements(std::shared_ptr<const UniformityMeasurements> measurements);
std::shared_ptr<const UniformityMeasurements> latestMeasurements();

// A refusal of the correction as the engine's failure.
[[noreturn]] void failWith(const Refusal& refusal);

}
