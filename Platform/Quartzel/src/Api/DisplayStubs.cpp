// Display functions not built yet.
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
