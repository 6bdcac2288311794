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

QuvProfileDisplayParamsRef QuvProfileDisplayParamsCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvProfileDisplayParamsRef>(status);
}

void QuvProfileDisplayParamsRelease(QuvProfileDisplayParamsRef) noexcept
{
}

void QuvProfileDisplayParamsSetContrastRatio(QuvProfileDisplayParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfileDisplayParamsGetContrastRatio(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfileDisplayParamsSetBlackLuminance(QuvProfileDisplayParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfileDisplayParamsGetBlackLuminance(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfileDisplayParamsSetNumIterativeGridPoints(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetNumInitialPatchSet(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetDictTagMap(QuvProfileDisplayParamsRef, QuvNameValueMapRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetWrite_mmod_Tag(QuvProfileDisplayParamsRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSet_mmod_TagInfo(QuvProfileDisplayParamsRef, uint32_t, uint32_t, uint32_t, uint32_t, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetProfileVersion(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetProfileVersion(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfileDisplayParamsSetEmbeddedProfileVersion(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetEmbeddedProfileVersion(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfileDisplayParamsSetChromaticAdaptation(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetChromaticAdaptation(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfileDisplayParamsSetProfileType(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetProfileType(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfileDisplayParamsSetDisplayType(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetCustomAttributes(QuvProfileDisplayParamsRef, QuvNameValueMapRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvNameValueMapRef QuvProfileDisplayParamsGetCustomAttributes(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvNameValueMapRef>(status);
}

void QuvProfileDisplayParamsSetNativeWhitePoint(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetNativeGamma(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetUseCIECAM02(QuvProfileDisplayParamsRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvProfileDisplayParamsGetUseCIECAM02(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvProfileDisplayParamsSetHitTargetLuminosity(QuvProfileDisplayParamsRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetLuminanceType(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetLuminanceType(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfileDisplayParamsSetTargetLuminosity(QuvProfileDisplayParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfileDisplayParamsGetTargetLuminosity(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfileDisplayParamsSetMeasuredLuminance(QuvProfileDisplayParamsRef, QuvUniStringRef, QuvColorRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsGetMeasuredLuminance(QuvProfileDisplayParamsRef, QuvUniStringRef*, QuvColorRef*, double*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetHasInternalLUTs(QuvProfileDisplayParamsRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetApplyLinearVideoLuts(QuvProfileDisplayParamsRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvProfileDisplayParamsGetApplyLinearVideoLuts(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvProfileDisplayParamsSetGamma(QuvProfileDisplayParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfileDisplayParamsGetGamma(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfileDisplayParamsSetCustomGamma(QuvProfileDisplayParamsRef, double, double, double, double, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsGetCustomGamma(QuvProfileDisplayParamsRef, double*, double*, double*, double*, double*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetSRGBGamma(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetGammaType(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfileDisplayParamsSetAmbient(QuvProfileDisplayParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfileDisplayParamsGetAmbient(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfileDisplayParamsSetWhitePointDaylightTemp(QuvProfileDisplayParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfileDisplayParamsGetWhitePointDaylightTemp(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfileDisplayParamsSetWhiteYxy(QuvProfileDisplayParamsRef, double, double, double, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsGetWhiteYxy(QuvProfileDisplayParamsRef, double*, double*, double*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetWhiteYupvp(QuvProfileDisplayParamsRef, double, double, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsSetWhitePointCIEIlluminant(QuvProfileDisplayParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetWhitePointCIEIlluminant(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfileDisplayParamsSetMeasuredWhitePoint(QuvProfileDisplayParamsRef, QuvUniStringRef, QuvColorRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileDisplayParamsGetMeasuredWhitePoint(QuvProfileDisplayParamsRef, QuvUniStringRef*, QuvColorRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfileDisplayParamsGetWhitePointType(QuvProfileDisplayParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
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

QuvDisplayMatchingParamsRef QuvDisplayMatchingParamsCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvDisplayMatchingParamsRef>(status);
}

void QuvDisplayMatchingParamsRelease(QuvDisplayMatchingParamsRef) noexcept
{
}

void QuvDisplayMatchingParamsSetRGBColorSpace(QuvDisplayMatchingParamsRef, QuvStandardRGBColorSpace, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetRedChromaticity(QuvDisplayMatchingParamsRef, QuvColorRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetGreenChromaticity(QuvDisplayMatchingParamsRef, QuvColorRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetBlueChromaticity(QuvDisplayMatchingParamsRef, QuvColorRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvColorRef QuvDisplayMatchingParamsGetRedChromaticity(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

QuvColorRef QuvDisplayMatchingParamsGetGreenChromaticity(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

QuvColorRef QuvDisplayMatchingParamsGetBlueChromaticity(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

void QuvDisplayMatchingParamsSetWhiteChromaticity(QuvDisplayMatchingParamsRef, QuvColorRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvColorRef QuvDisplayMatchingParamsGetWhiteChromaticity(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

void QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(QuvDisplayMatchingParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetWhiteChromaticityToNative(QuvDisplayMatchingParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvDisplayMatchingParamsGetWhiteChromaticityToNative(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvDisplayMatchingParamsSetGamma(QuvDisplayMatchingParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetSRGBGamma(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetLuminosity(QuvDisplayMatchingParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetContrastRatio(QuvDisplayMatchingParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetAdjustBrightnessFlag(QuvDisplayMatchingParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetNumberOfPreLutSteps(QuvDisplayMatchingParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetNumberOfPostLutSteps(QuvDisplayMatchingParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetMinimumMatrixDiagonalValue(QuvDisplayMatchingParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue(QuvDisplayMatchingParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetMinimumMatrixNonDiagonalValue(QuvDisplayMatchingParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvDisplayMatchingParamsSetMaximumMatrixNonDiagonalValue(QuvDisplayMatchingParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvDisplayUnifiedObjectRef QuvDisplayUnifiedObjectRefCreate(QuvDisplayMatchingParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvDisplayUnifiedObjectRef>(status);
}

void QuvDisplayUnifiedObjectRefRelease(QuvDisplayUnifiedObjectRef) noexcept
{
}

QuvColorRef* QuvDisplayUnifiedObjectGetBrightnessTarget(QuvDisplayUnifiedObjectRef, int, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

double* QuvDisplayUnifiedObjectGetBrightnessTargetBrightnessValues(QuvDisplayUnifiedObjectRef, int, int*, KZRStatus* status) noexcept
{
    return notImplemented<double*>(status);
}

KZRStatus QuvDisplayUnifiedObjectSetBrightnessTarget(QuvDisplayUnifiedObjectRef, const QuvColorRef*, const QuvColorRef*, const double*, int) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

double QuvDisplayUnifiedObjectPredictedBrightness(QuvDisplayUnifiedObjectRef, KZRStatus* status, double) noexcept
{
    return notImplemented<double>(status);
}

QuvColorRef* QuvDisplayUnifiedObjectGetNextCalibrationTarget(QuvDisplayUnifiedObjectRef, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

KZRStatus QuvDisplayUnifiedObjectSetCalibrationPatches(QuvDisplayUnifiedObjectRef, const QuvColorRef*, const QuvColorRef*, int, double) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(QuvDisplayUnifiedObjectRef) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayUnifiedObjectBuildInitialCalibrationMatchingTransforms(QuvDisplayUnifiedObjectRef) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayUnifiedGetCalibrationPreLuts(QuvDisplayUnifiedObjectRef, double*, double*, double*, int) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayUnifiedGetCalibrationPostLuts(QuvDisplayUnifiedObjectRef, double*, double*, double*, int) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

KZRStatus QuvDisplayUnifiedGetCalibrationMatrix(QuvDisplayUnifiedObjectRef, double*) noexcept
{
    return KZR_NOT_IMPLEMENTED;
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
