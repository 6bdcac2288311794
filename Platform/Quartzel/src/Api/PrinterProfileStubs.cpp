// Printer, OBC, device-link and scanner profile functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

QuvProfilePrinterParamsRef QuvProfilePrinterParamsCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvProfilePrinterParamsRef>(status);
}

void QuvProfilePrinterParamsRelease(QuvProfilePrinterParamsRef) noexcept
{
}

void QuvProfilePrinterParamsSetProfileVersion(QuvProfilePrinterParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfilePrinterParamsGetProfileVersion(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfilePrinterParamsSetEmbeddedProfileVersion(QuvProfilePrinterParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfilePrinterParamsGetEmbeddedProfileVersion(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfilePrinterParamsSetInkLimit(QuvProfilePrinterParamsRef, QuvInkLimitRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvProfilePrinterParamsHasInkLimit(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

QuvInkLimitRef QuvProfilePrinterParamsInkLimitCopy(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvInkLimitRef>(status);
}

void QuvProfilePrinterParamsSetBlackGeneration(QuvProfilePrinterParamsRef, QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvProfilePrinterParamsHasBlackGeneration(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

QuvBlackGenerationRef QuvProfilePrinterParamsBlackGenerationCopy(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvBlackGenerationRef>(status);
}

void QuvProfilePrinterParamsSetExtraColorInkGeneration(QuvProfilePrinterParamsRef, QuvInkGenerationRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvProfilePrinterParamsHasExtraColorInkGeneration(QuvProfilePrinterParamsRef, int, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

QuvInkGenerationRef QuvProfilePrinterParamsExtraColorInkGenerationCopy(QuvProfilePrinterParamsRef, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvInkGenerationRef>(status);
}

void QuvProfilePrinterParamsSetExtraColorNames(QuvProfilePrinterParamsRef, const QuvUniStringRef*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfilePrinterParamsSetSaturation(QuvProfilePrinterParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfilePrinterParamsGetSaturation(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfilePrinterParamsSetSmoothness(QuvProfilePrinterParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfilePrinterParamsGetSmoothness(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfilePrinterParamsSetContrast(QuvProfilePrinterParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfilePrinterParamsGetContrast(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfilePrinterParamsSetNeutralizeGray(QuvProfilePrinterParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfilePrinterParamsGetNeutralizeGray(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfilePrinterParamsSetTableBitDepth(QuvProfilePrinterParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfilePrinterParamsGetTableBitDepth(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfilePrinterParamsSetTableSizeAToBWithEnum(QuvProfilePrinterParamsRef, int, QuvColorSpace, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfilePrinterParamsGetTableSizeAToBEnum(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfilePrinterParamsSetTableSizeBToAWithEnum(QuvProfilePrinterParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfilePrinterParamsGetTableSizeBToAEnum(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvProfilePrinterParamsSetColorSpace(QuvProfilePrinterParamsRef, QuvColorSpace, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvColorSpace QuvProfilePrinterParamsGetColorSpace(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
    return kQuvColorSpace_None;
}

void QuvProfilePrinterParamsSetChromaticAdaptation(QuvProfilePrinterParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvProfilePrinterParamsGetChromaticAdaptation(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

double QuvProfilePrinterParamsGetGeometry(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfilePrinterParamsSetCustomAttributes(QuvProfilePrinterParamsRef, QuvNameValueMapRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvNameValueMapRef QuvProfilePrinterParamsGetCustomAttributes(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvNameValueMapRef>(status);
}

void QuvProfilePrinterParamsSetEnableCxfData(QuvProfilePrinterParamsRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfilePrinterParamsSetViewIlluminant(QuvProfilePrinterParamsRef, QuvViewingEnvironmentRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvProfilePrinterParamsHasViewIlluminant(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

QuvViewingEnvironmentRef QuvProfilePrinterParamsViewIlluminantCopy(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvViewingEnvironmentRef>(status);
}

void QuvProfilePrinterParamsSetOBCParams(QuvProfilePrinterParamsRef, QuvProfileOBCParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvProfileOBCParamsRef QuvProfilePrinterParamsGetOBCParams(QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvProfileOBCParamsRef>(status);
}

QuvInkLimitRef QuvInkLimitCreate(QuvColorSpace, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvInkLimitRef>(status);
}

int QuvInkLimitGetInkValue(QuvInkLimitRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvInkLimitRelease(QuvInkLimitRef) noexcept
{
}

QuvBlackGenerationRef QuvBlackGenerationCreate(bool, bool, const double*, const double*, int, int, double, KZRStatus* status) noexcept
{
    return notImplemented<QuvBlackGenerationRef>(status);
}

int QuvBlackGenerationGetBlackType(QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

bool QuvBlackGenerationGetUseMaximumBlack(QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

bool QuvBlackGenerationGetIsIntelligentBlackEnabled(QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

double QuvBlackGenerationGetBlackWidth(QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

int QuvBlackGenerationGetCurveType(QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvBlackGenerationGetCurveNumberOfPoints(QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvBlackGenerationGetCurvePoints(QuvBlackGenerationRef, double*, double*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvBlackGenerationGetPresetBlackCurve(int, double**, double**, int*, double, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

KZRStatus QuvBlackGenerationGetCurveInterpolation(const double*, const double*, int, const double*, double*, int) noexcept
{
    return KZR_NOT_IMPLEMENTED;
}

void QuvBlackGenerationRelease(QuvBlackGenerationRef) noexcept
{
}

QuvInkGenerationRef QuvInkGenerationCreate(bool, const double*, const double*, int, KZRStatus* status, double, double) noexcept
{
    return notImplemented<QuvInkGenerationRef>(status);
}

double QuvInkGenerationGetNeutralAmount(QuvInkGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvInkGenerationGetHueLikeness(QuvInkGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

bool QuvInkGenerationGetPreserveGamut(QuvInkGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

int QuvInkGenerationGetCurveNumberOfPoints(QuvInkGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

void QuvInkGenerationGetCurvePoints(QuvInkGenerationRef, double*, double*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvInkGenerationRelease(QuvInkGenerationRef) noexcept
{
}

QuvDeviceProfileRef QuvCxf3CreateProfileAdv(QuvStreamHandle, const QuvColorRef*, const QuvColorRef*, QuvUniStringRef, int, QuvProfilePrinterParamsRef, QuvNameValueMapRef, QuvProgressControlRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvDeviceProfileRef>(status);
}

QuvDeviceProfileRef QuvProfileCreateOptimizedAdv(QuvUniStringRef, const QuvColorRef*, const QuvColorRef*, QuvUniStringRef, int, QuvProfilePrinterParamsRef, QuvProgressControlRef, QuvNameValueMapRef, QuvCxf3ProcessFileParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvDeviceProfileRef>(status);
}

void QuvDeviceProfileRelease(QuvDeviceProfileRef) noexcept
{
}

QuvColorRef* QuvOptimizedTargetCreateFromProfile(QuvUniStringRef, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvOptimizedTargetCreate(int, const QuvColorRef*, int, const QuvColorRef*, const QuvColorRef*, int, int*, QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvColorCorrectionValuesLabCreate(int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvProfileOBCParamsRef QuvProfileOBCParamsCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvProfileOBCParamsRef>(status);
}

void QuvProfileOBCParamsRelease(QuvProfileOBCParamsRef) noexcept
{
}

void QuvProfileOBCParamsSetGrayPatches(QuvProfileOBCParamsRef, const QuvColorRef*, const QuvColorRef*, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileOBCParamsGetGrayPatches(QuvProfileOBCParamsRef, QuvColorRef**, QuvColorRef**, QuvColorRef**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileOBCParamsSetMeasuredUVSpectrals(QuvProfileOBCParamsRef, const QuvColorRef*, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileOBCParamsGetMeasuredUVSpectrals(QuvProfileOBCParamsRef, QuvColorRef**, QuvColorRef**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileOBCParamsSetOBCCustomAttributes(QuvProfileOBCParamsRef, QuvNameValueMapRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvColorRef* QuvOpticalBrightenerValuesCreate(const QuvColorRef*, const QuvColorRef*, int, const QuvColorRef*, int, const QuvColorRef*, int*, QuvColorRef**, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvOpticalBrightenerSpectralValuesCreate(const QuvColorRef*, const QuvColorRef*, int, int, const QuvColorRef*, int*, const int*, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvLinkProfileParamsRef QuvLinkProfileParamsCreate(QuvColorSpace, QuvColorSpace, KZRStatus* status) noexcept
{
    return notImplemented<QuvLinkProfileParamsRef>(status);
}

void QuvLinkProfileParamsRelease(QuvLinkProfileParamsRef) noexcept
{
}

void QuvLinkProfileParamsSetProfileVersion(QuvLinkProfileParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetEmbeddedProfileVersion(QuvLinkProfileParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetGamutMapping(QuvLinkProfileParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetTargetPerceptualSaturation(QuvLinkProfileParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetTargetPerceptualContrast(QuvLinkProfileParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetSourcePerceptualSaturation(QuvLinkProfileParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetSourcePerceptualContrast(QuvLinkProfileParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetInkLimit(QuvLinkProfileParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(QuvLinkProfileParamsRef, int, double, double, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetSourceSmoothing(QuvLinkProfileParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetTargetSmoothing(QuvLinkProfileParamsRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetTableDimensions(QuvLinkProfileParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetLinkType(QuvLinkProfileParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetBlackGeneration(QuvLinkProfileParamsRef, QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetSourceData(QuvLinkProfileParamsRef, const QuvColorRef*, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvLinkProfileParamsSetTargetData(QuvLinkProfileParamsRef, const QuvColorRef*, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvLinkProfileRef QuvLinkProfileCreateAdv(QuvLinkProfileParamsRef, QuvUniStringRef, QuvNameValueMapRef, QuvProgressControlRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvLinkProfileRef>(status);
}

void QuvLinkProfileRelease(QuvLinkProfileRef) noexcept
{
}

QuvLinkRef QuvLinkOpen(QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvLinkRef>(status);
}

void QuvLinkClose(QuvLinkRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvColorSpace QuvGetLinkInputColorSpace(QuvLinkRef, KZRStatus* status) noexcept
{
    notImplemented(status);
    return kQuvColorSpace_None;
}

QuvColorSpace QuvGetLinkOutputColorSpace(QuvLinkRef, KZRStatus* status) noexcept
{
    notImplemented(status);
    return kQuvColorSpace_None;
}

bool QuvGetLinkInputCurve(QuvLinkRef, const double**, int*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

bool QuvGetLinkRenderedData(QuvLinkRef, const double**, int*, int*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

QuvProfileInputParamsRef QuvProfileInputParamsCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvProfileInputParamsRef>(status);
}

void QuvProfileInputParamsSetProfileVersion(QuvProfileInputParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileInputParamsSetEmbeddedProfileVersion(QuvProfileInputParamsRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

double QuvProfileInputParamsGetHighlightClipPercent(QuvProfileInputParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvProfileInputParamsGetShadowClipPercent(QuvProfileInputParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvProfileInputParamsGetNeutralRampBumps(QuvProfileInputParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvProfileInputParamsGetInitialDeltaE(QuvProfileInputParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvProfileInputParamsGetMaximumInitialDeltaE(QuvProfileInputParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvProfileInputParamsGetAverageGamma(QuvProfileInputParamsRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvProfileInputParamsRelease(QuvProfileInputParamsRef) noexcept
{
}

QuvInputProfileRef QuvProfileScannerCreate(int, const QuvColorRef*, const QuvColorRef*, int, int, QuvProfileInputParamsRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvInputProfileRef>(status);
}

QuvInputProfileRef QuvProfileScannerGenericCreate(const QuvColorRef*, const QuvColorRef*, int, int, const int*, const int*, QuvProfileInputParamsRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvInputProfileRef>(status);
}

double QuvInputProfileGetAverageDeltaEAll(QuvInputProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvInputProfileGetAverageDeltaECMC(QuvInputProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvInputProfileGetAverageDeltaEInGamut(QuvInputProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvInputProfileGetAverageDeltaECMCInGamut(QuvInputProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

void QuvInputProfileGetPercentInAndOutGamut(QuvInputProfileRef, int*, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvInputProfileRelease(QuvInputProfileRef) noexcept
{
}
