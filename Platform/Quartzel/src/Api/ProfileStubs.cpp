// Profile, transform, image, gamut and spot-colour functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

void QuvProfileExtractLutData(QuvUniStringRef, uint16_t*, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvProfileExtractDisplayLutData(QuvUniStringRef, uint16_t*, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}
