// Profile, transform, image, gamut and spot-colour functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

QuvProfileRef QuvProfileFromPathCreate(QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvProfileRef>(status);
}

void QuvProfileRelease(QuvProfileRef) noexcept
{
}

QuvColorSpace QuvProfileGetColorSpace(QuvProfileRef, KZRStatus* status) noexcept
{
    notImplemented(status);
    return kQuvColorSpace_None;
}

QuvUniStringRef QuvProfileGetDeviceClass(QuvProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

uint32_t QuvProfileGetVersion(QuvProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<uint32_t>(status);
}

void QuvProfileGetCreationTime(int*, int*, int*, int*, int*, int*, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvUniStringRef QuvProfileGetDescription(QuvProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

QuvNameValueMapRef QuvProfileGetMetaDataMap(QuvProfileRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvNameValueMapRef>(status);
}

void QuvProfileGetWhiteXYZ(QuvUniStringRef, double*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileGetChromaticAdaptation(QuvProfileRef, double*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvProfileGetContrastRatio(QuvUniStringRef, double*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvProfileGetExtraColorData(QuvProfileRef, int*, QuvColorRef**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

int QuvIsTagInProfile(QuvUniStringRef, uint32_t, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

QuvUniStringRef QuvProfileGetCxfDataBuffer(QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

void QuvProfileGetColorDataFromAtoB(QuvUniStringRef, QuvColorRef**, QuvColorRef**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileExtractLutData(QuvUniStringRef, uint16_t*, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileExtractDisplayLutData(QuvUniStringRef, uint16_t*, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvPixelMapExtractProfileFromImage(QuvUniStringRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvEditableICCProfileRef QuvEditableICCProfileFromPathCreate(QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvEditableICCProfileRef>(status);
}

QuvColorRef* QuvEditableICCProfileGetXYZTagValues(QuvEditableICCProfileRef, uint32_t, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

void QuvEditableICCProfileSetXYZTagValues(QuvEditableICCProfileRef, uint32_t, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvEditableICCProfileSaveToPath(QuvEditableICCProfileRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvEditableICCProfileRelease(QuvEditableICCProfileRef) noexcept
{
}

QuvTransformRef QuvTransformCreateHandleFromTwoProfiles(const char*, const char*, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvTransformRef>(status);
}

QuvTransformRef QuvTransformCreate(const QuvProfileRef*, int, const int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvTransformRef>(status);
}

QuvColorRef QuvTransformDoTransform(QuvTransformRef, QuvColorRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef>(status);
}

void QuvTransformRelease(QuvTransformRef) noexcept
{
}

void QuvImageTransform(QuvUniStringRef, QuvUniStringRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvImageEmbedProfile(QuvUniStringRef, QuvUniStringRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvQuartzelImageRef QuvQuartzelImageCreateFromFile(QuvUniStringRef, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvQuartzelImageRef>(status);
}

size_t QuvQuartzelImageGetICCProfileSize(QuvQuartzelImageRef) noexcept
{
    return {};
}

void QuvQuartzelImageResize(QuvQuartzelImageRef, int, int, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvQuartzelImageRef QuvQuartzelImageCreateAndSetup(int, int, int, QuvColorSpace, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvQuartzelImageRef>(status);
}

void QuvQuartzelImageSaveAsTiff(QuvQuartzelImageRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvQuartzelImageClear(QuvQuartzelImageRef) noexcept
{
}

int QuvQuartzelImageGetWidth(QuvQuartzelImageRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvQuartzelImageGetHeight(QuvQuartzelImageRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvQuartzelImageGetSamplesPerPixel(QuvQuartzelImageRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

QuvColorSpace QuvQuartzelImageGetColorSpace(QuvQuartzelImageRef, KZRStatus* status) noexcept
{
    notImplemented(status);
    return kQuvColorSpace_None;
}

uint8_t* QuvQuartzelImageGetData(QuvQuartzelImageRef, KZRStatus* status) noexcept
{
    return notImplemented<uint8_t*>(status);
}

void QuvQuartzelImageRelease(QuvQuartzelImageRef) noexcept
{
}

QuvPrintPreviewTransformRef QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(QuvUniStringRef, QuvUniStringRef, QuvQuartzelImageRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvPrintPreviewTransformRef>(status);
}

QuvPrintPreviewTransformRef QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(QuvUniStringRef, QuvQuartzelImageRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvPrintPreviewTransformRef>(status);
}

void QuvApplyPrintPreviewWithQuartzelImage(QuvPrintPreviewTransformRef, QuvQuartzelImageRef, QuvQuartzelImageRef, int, int, int, int, const double*, const double*, KZRStatus* status, int, double, double, double, double) noexcept
{
    notImplemented(status);
}

void QuvPrintPreviewTransformRelease(QuvPrintPreviewTransformRef) noexcept
{
}

void QuvSetMaximumColorCountForImageExtraction(int) noexcept
{
}

void QuvExtractColorsFromImage(QuvUniStringRef, double*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvGamutBoundaryRef QuvExtractGamutBoundary3DFromProfile(QuvUniStringRef, int, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvGamutBoundaryRef>(status);
}

int QuvGetNumberOfGamutBoundaryVertices(QuvGamutBoundaryRef) noexcept
{
    return {};
}

int QuvGetNumberOfGamutBoundaryFaces(QuvGamutBoundaryRef) noexcept
{
    return {};
}

bool QuvGetGamutBoundaryVertex(QuvGamutBoundaryRef, int, QuvColorRef*) noexcept
{
    return {};
}

bool QuvGetGamutBoundaryFaceIDs(QuvGamutBoundaryRef, int, int*) noexcept
{
    return {};
}

void QuvGamutBoundary3DRelease(QuvGamutBoundaryRef) noexcept
{
}

bool QuvColorInGamut(QuvGamutBoundaryRef, QuvColorRef) noexcept
{
    return {};
}

QuvColorRef* QuvSpotClusterCreateSpecifiedCount(QuvUniStringRef, QuvUniStringRef, const QuvColorRef*, int, int*, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}
