// Display matching, unified calibration and uniformity functions not built yet.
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
