// Printer and OBC profile functions not built yet.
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
