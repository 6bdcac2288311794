// Colour arrays for drag and drop between applications, not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

void QuvColorArrayEncode(const QuvColorRef*, int, char**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvColorRef* QuvColorArrayDecode(const char*, int, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}
