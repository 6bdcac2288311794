// Printer, OBC and scanner profile functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

// Takes the parameters unnamed because none of them is read; the null reference and the status are
// the whole answer.
QuvInputProfileRef QuvProfileScannerCreate(int, const QuvColorRef*, const QuvColorRef*, int, int, QuvProfileInputParamsRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvInputProfileRef>(status);
}

QuvInputProfileRef QuvProfileScannerGenericCreate(const QuvColorRef*, const QuvColorRef*, int, int, const int*, const int*, QuvProfileInputParamsRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvInputProfileRef>(status);
}

// The zero returned here looks like a perfect match between chart and profile, so a caller has to
// look at the status before using the number. The three functions after this one answer the same
// way.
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

// Neither int output is written, so both keep whatever the caller had stored in them.
void QuvInputProfileGetPercentInAndOutGamut(QuvInputProfileRef, int*, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// Empty because both create functions above return null, which leaves nothing to free.
void QuvInputProfileRelease(QuvInputProfileRef) noexcept
{
}
