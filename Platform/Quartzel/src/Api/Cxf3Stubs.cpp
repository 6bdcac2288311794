// CxF3 stream and marshalling functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

QuvStreamHandle QuvCxf3OpenStream(KZRStatus* status) noexcept
{
    return notImplemented<QuvStreamHandle>(status);
}

void QuvCxf3CloseStream(QuvStreamHandle, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvCxf3ReadStream(QuvStreamHandle, const char*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvCxf3WriteStream(QuvStreamHandle, char**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvCxf3GetFileVersionOnly(const char*, QuvUniStringRef*, QuvUniStringRef*, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvCxf3SetAppVersion(QuvStreamHandle, QuvUniStringRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvCxf3GetQuartzelColorGroupNames(QuvStreamHandle, QuvUniStringRef**, int*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvCxf3GetColorSpacesForGroupID(QuvStreamHandle, QuvUniStringRef, int**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3GetColors(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3GetColorsByColorSpace(QuvStreamHandle, QuvUniStringRef, QuvColorSpace, QuvColorRef**, int*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvCxf3GetColorsByMeasurementID(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, int*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

bool QuvCxf3GetColorGroupForMeasurement(QuvStreamHandle, QuvUniStringRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvCxf3GetMeasurementID(QuvStreamHandle, QuvUniStringRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvCxf3GetMeasurementIllumination(QuvStreamHandle, QuvUniStringRef, int*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

bool QuvCxf3GetMeasurementFilterType(QuvStreamHandle, QuvUniStringRef, int*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

void QuvCxf3AddMeasurementCondition(QuvStreamHandle, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3SetMeasurementIllumination(QuvStreamHandle, QuvUniStringRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3SetMeasurementType(QuvStreamHandle, QuvUniStringRef, int, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3SetMeasurementFilterType(QuvStreamHandle, QuvUniStringRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3GetCalibrationStandard(QuvStreamHandle, QuvUniStringRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3SetCalibrationStandard(QuvStreamHandle, QuvUniStringRef, int, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3GetCustomAttributes(QuvStreamHandle, QuvNameValueMapRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3AddCustomAttributes(QuvStreamHandle, QuvNameValueMapRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3AddColors(QuvStreamHandle, QuvUniStringRef, const QuvColorRef*, int, QuvProfileParamsRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

bool QuvCxf3AddMeasuredColors(QuvStreamHandle, QuvUniStringRef, QuvUniStringRef, const QuvColorRef*, int, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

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

QuvStreamHandle QuvCxf3ProfileOpenStream(QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvStreamHandle>(status);
}

bool QuvCxf3ProfileGetVersionInfo(QuvStreamHandle, QuvUniStringRef*, QuvUniStringRef*, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

bool QuvCxf3ProfileGetCxfData(QuvStreamHandle, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

QuvCxf3ProcessFileParamsRef QuvCxf3ProcessFileParamsCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvCxf3ProcessFileParamsRef>(status);
}

void QuvCxf3ProcessFileParamsRelease(QuvCxf3ProcessFileParamsRef) noexcept
{
}

void QuvCxf3ProcessFileParamsSetColorGroupNames(QuvCxf3ProcessFileParamsRef, QuvNameValueMapRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3ProcessFileParamsSetSelectedColorGroupName(QuvCxf3ProcessFileParamsRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvCxf3ProcessFileParamsSetSelectedColorSpecName(QuvCxf3ProcessFileParamsRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvUniStringRef QuvMarshalProfileParamsToCxf3(QuvProfileParamsRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

QuvProfileParamsRef QuvUnmarshalProfileParamsFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvProfileParamsRef>(status);
}

void QuvDataUnmarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, QuvColorRef**, int*, QuvProfilePrinterParamsRef*, QuvUniStringRef*, void*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvMeasurementDataWithCustomAttributesUnmarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, QuvColorRef**, int*, int, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvPatchDataWithCustomAttributesUnmarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, int*, QuvColorRef**, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvOBCDataUnMarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, int*, QuvColorRef**, QuvColorRef**, QuvColorRef**, int*, QuvColorRef**, QuvColorRef**, QuvColorRef**, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvUniStringRef QuvPrinterQAWorkflowMarshalToCxf3(int, const QuvColorRef*, const QuvColorRef*, int, const QuvColorRef*, const QuvColorRef*, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

void QuvPrinterQAWorkflowUnMarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, int*, QuvColorRef**, QuvColorRef**, int*, QuvColorRef**, QuvColorRef**, QuvNameValueMapRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

QuvUniStringRef QuvDisplayDataMarshalToCxf3(int, const QuvColorRef*, const QuvColorRef*, int, const QuvColorRef*, const QuvColorRef*, QuvProfileParamsRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

QuvUniStringRef QuvAmbientDataMarshalToCxf3(int, const QuvColorRef*, QuvProfileParamsRef, QuvUniStringRef*, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

void QuvAmbientDataUnmarshalFromCxf3(QuvStreamHandle, QuvUniStringRef, QuvColorRef**, int*, QuvProfileParamsRef*, QuvUniStringRef*, KZRStatus* status) noexcept
{
    notImplemented(status);
}
