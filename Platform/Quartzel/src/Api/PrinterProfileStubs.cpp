// Printer, OBC, device-link and scanner profile functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

QuvColorRef* QuvOptimizedTargetCreate(int, const QuvColorRef*, int, const QuvColorRef*, const QuvColorRef*, int, int*, QuvBlackGenerationRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

QuvColorRef* QuvColorCorrectionValuesLabCreate(int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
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
