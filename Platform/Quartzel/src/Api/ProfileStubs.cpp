// Profile, transform, image, gamut and spot-colour functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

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
