// Display list, video LUT, display profiling and calibration functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

QuvDisplayProfileMatchDisplaysRef QuvDisplayProfileMatchDisplaysCreate(QuvUniStringRef, const QuvUniStringRef*, int, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvDisplayProfileMatchDisplaysRef>(status);
}

void QuvDisplayProfileMatchDisplaysRelease(QuvDisplayProfileMatchDisplaysRef) noexcept
{
}

QuvDisplayProfileObjectRef QuvDisplayProfileObjectRefCreate(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvDisplayProfileObjectRef>(status);
}

KZRStatus QuvDisplayProfileObjectModifyParameters(QuvDisplayProfileObjectRef, QuvProfileDisplayParamsRef) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

void QuvDisplayProfileObjectRefRelease(QuvDisplayProfileObjectRef) noexcept
{
}

QuvColorRef* QuvDisplayProfileObjectGetTargetPreview(QuvDisplayProfileObjectRef, int*, bool, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvDisplayProfileObjectGetNextTarget(QuvDisplayProfileObjectRef, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvDisplayProfileObjectGetTargetForColors(QuvDisplayProfileObjectRef, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

KZRStatus QuvDiplayProfileObjectSetPatches(QuvDisplayProfileObjectRef, const QuvColorRef*, const QuvColorRef*, int) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDiplayProfileObjectAddFlareMeasurements(QuvDisplayProfileObjectRef, const QuvColorRef*, int, double) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDiplayProfileObjectBuildProfile(QuvDisplayProfileObjectRef) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayProfileObjectSaveProfile(QuvDisplayProfileObjectRef, QuvUniStringRef, QuvUniStringRef) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayProfileObjectGetTargetLuminance(QuvDisplayProfileObjectRef, double*, double) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

QuvColorRef* QuvDisplayUniformityGetPrimaryTarget(int, int, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

KZRStatus QuvDisplayUnifiedObjectSetPrimaryTarget(QuvDisplayUnifiedObjectRef, const QuvColorRef*, const QuvColorRef*, int, double, double, double) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayUnifiedObjectSetSecondaryPatches(QuvDisplayUnifiedObjectRef, const QuvColorRef*, const QuvColorRef*, int, double, double) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayUnifiedObjectSetScalingValueLocations(QuvDisplayUnifiedObjectRef, const double*, const double*, int) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

QuvColorRef* QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(QuvDisplayUnifiedObjectRef, int*, int64_t*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvDisplayUniformObjectRef QuvDisplayUniformObjectRefCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvDisplayUniformObjectRef>(status);
}

void QuvDisplayUniformObjectRefRelease(QuvDisplayUniformObjectRef) noexcept
{
}

void QuvDisplayUniformityObjectSetWhiteChromaticity(QuvDisplayUniformObjectRef, QuvColorRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayUniformityObjectSetWhiteChromaticityToStandard(QuvDisplayUniformObjectRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayUniformityObjectSetWhitePointType(QuvDisplayUniformObjectRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvColorRef QuvDisplayUniformityObjectGetScalingValues(QuvDisplayUniformObjectRef, KZRStatus* status, double, double) noexcept
{
    return notImplemented<QuvColorRef>(status);
}
