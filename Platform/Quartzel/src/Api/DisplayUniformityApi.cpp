// Uniformity correction through the C interface: the uniformity object with
// the white the corrected panel is to show, answering the scaling factors at
// a panel position from the latest uniformity run.

#include "ApiCall.h"
#include "DisplayUniformObject.h"
#include "../Objects/Color.h"
#include "Quartzel.h"

#include <mutex>

using namespace Quartzel;
namespace DU = Quartzel::DisplayUniformity;

namespace displayuniformityapi {

std::mutex& latestMutex()
{
    static std::mutex mutex;
    return mutex;
}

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
    case kQuvColorSpace_XYZ: {
        const double sum = v[0] + v[1] + v[2];
        failUnless(sum > 0.0, KZR_BAD_VALUE);
        xy = {v[0] / sum, v[1] / sum};
        break;
    }
    default: fail(KZR_COLORSPACE_MISMATCH);
    }
    failUnless(xy[0] > 0.0 && xy[1] > 0.0 && xy[0] + xy[1] < 1.0, KZR_BAD_VALUE);
    return xy;
}

}

namespace Quartzel::DisplayUniformity {

void publishMeasurements(std::shared_ptr<const UniformityMeasurements> measurements)
{
    std::lock_guard<std::mutex> lock(displayuniformityapi::latestMutex());
    displayuniformityapi::latest() = std::move(measurements);
}

std::shared_ptr<const UniformityMeasurements> latestMeasurements()
{
    std::lock_guard<std::mutex> lock(displayuniformityapi::latestMutex());
    return displayuniformityapi::latest();
}

void failWith(const Refusal& refusal)
{
    fail(KZRStatus(refusal.status));
}

}

QuvDisplayUniformObjectRef QuvDisplayUniformObjectRefCreate(KZRStatus* status) noexcept
{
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
        uniform.whitePointType = type;
    });
}

QuvColorRef QuvDisplayUniformityObjectGetScalingValues(QuvDisplayUniformObjectRef object, KZRStatus* status, double x,
                                                       double y) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef {
        const _QuvDisplayUniformObject& uniform = *checkedHandle(object);
        failUnless(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0, KZR_OUT_OF_RANGE);
        const std::shared_ptr<const DU::UniformityMeasurements> measurements = DU::latestMeasurements();
        failUnless(measurements != nullptr, KZR_OBJECT_NOT_INITIALIZED);
        DU::WhiteTarget white;
        white.keepReference = uniform.whitePointType == 0;
        white.chromaticity = uniform.white;
        try {
            const DU::Triple factors = DU::UniformityModel::build(*measurements, white).factorsAt(y, x);
            return Color::create(kQuvColorSpace_RGB, {factors[0], factors[1], factors[2]}).leak();
        } catch (const DU::Refusal& refusal) {
            DU::failWith(refusal);
        }
    });
}
