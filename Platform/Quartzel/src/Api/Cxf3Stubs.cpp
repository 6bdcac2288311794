// CxF3 stream and marshalling functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

// Fills the CxF3 part of the C interface with functions that do no work. In each, only the status
// parameter has a name, so the other arguments are never read and a bad handle is not noticed. The
// functions without a result answer through status alone, and the others add the empty value that
// notImplemented builds for their return type. Nothing is kept between calls, so their order does
// not matter.
void QuvCxf3AddProfileParams(QuvStreamHandle, QuvProfileParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3GetDisplayProfileParams(QuvStreamHandle, QuvProfileParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3AddSpotColorNames(QuvStreamHandle, QuvUniStringRef, QuvProfilePrinterParamsRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// False comes with the status set, so a caller must read status to tell this answer from data that
// was looked at and refused.
bool QuvCxf3AddData(QuvStreamHandle, int, const QuvColorRef*, const QuvColorRef*, QuvProfilePrinterParamsRef, QuvUniStringRef*, void*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

bool QuvCxf3AddUvInclUvExclData(QuvStreamHandle, int, const QuvColorRef*, const QuvColorRef*, const QuvColorRef*, QuvProfilePrinterParamsRef, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvCxf3AddMeasurementDataWithCustomAttributes(QuvStreamHandle, int, const QuvColorRef*, const QuvColorRef*, QuvProfilePrinterParamsRef, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvCxf3AddOBCData(QuvStreamHandle, int, const QuvColorRef*, const QuvColorRef*, const QuvColorRef*, int, const QuvColorRef*, const QuvColorRef*, const QuvColorRef*, QuvProfilePrinterParamsRef, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

// The null result is no string object, so there is nothing for the caller to release.
QuvUniStringRef QuvMarshalProfileParamsToCxf3(QuvProfileParamsRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

QuvProfileParamsRef QuvUnmarshalProfileParamsFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvProfileParamsRef>(status);
}

// The output arrays, their count and the other output pointers are not written. A caller that
// reads them afterwards finds whatever it had put there before the call.
void QuvDataUnmarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, QuvColorRef**, int*, QuvProfilePrinterParamsRef*, QuvUniStringRef*, void*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvUniStringRef QuvAmbientDataMarshalToCxf3(int, const QuvColorRef*, QuvProfileParamsRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

void QuvAmbientDataUnmarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, int*, QuvProfileParamsRef*, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}
