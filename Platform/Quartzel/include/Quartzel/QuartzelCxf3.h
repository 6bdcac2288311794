#ifndef QUARTZEL_CXF3_H
#define QUARTZEL_CXF3_H

#include "QuartzelTypes.h"

QUV_EXTERN_C_BEGIN

/* CxF3 documents held in streams. Colours, names and arrays read from a
   stream stay the stream's until it is closed; error texts (err) are strings
   the caller releases and may be null. */
QUV_API QuvStreamHandle QuvCxf3OpenStream(KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3CloseStream(QuvStreamHandle stream, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3ReadStream(QuvStreamHandle stream, const char* utf8, KZRStatus* status) QUV_NOEXCEPT;
/* The document as UTF-8 (given back with QuvUniCStringRelease); on failure
   the text is the error message. */
QUV_API void QuvCxf3WriteStream(QuvStreamHandle stream, char** text, int* length, KZRStatus* status) QUV_NOEXCEPT;
/* Reads the version stamp of a document without a stream; the strings are the caller's. */
QUV_API bool QuvCxf3GetFileVersionOnly(const char* utf8, QuvUniStringRef* creator, QuvUniStringRef* application,
                                       QuvUniStringRef* version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3SetAppVersion(QuvStreamHandle stream, QuvUniStringRef application, QuvUniStringRef version,
                                  KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3GetQuartzelColorGroupNames(QuvStreamHandle stream, QuvUniStringRef** names, int* count,
                                               KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3GetColorSpacesForGroupID(QuvStreamHandle stream, QuvUniStringRef group, int** colorSpaces,
                                             int* count, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3GetColors(QuvStreamHandle stream, QuvUniStringRef group, QuvColorRef** colors, int* count,
                              KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3GetColorsByColorSpace(QuvStreamHandle stream, QuvUniStringRef group, QuvColorSpace colorSpace,
                                          QuvColorRef** colors, int* count, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3GetColorsByMeasurementID(QuvStreamHandle stream, QuvUniStringRef measurementId, QuvColorRef** colors,
                                             int* count, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3GetColorGroupForMeasurement(QuvStreamHandle stream, QuvUniStringRef measurementId,
                                                QuvUniStringRef* group, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3GetMeasurementID(QuvStreamHandle stream, QuvUniStringRef group, QuvUniStringRef* measurementId,
                                     KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3GetMeasurementIllumination(QuvStreamHandle stream, QuvUniStringRef measurementId, int* condition,
                                               KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3GetMeasurementFilterType(QuvStreamHandle stream, QuvUniStringRef measurementId, int* filter,
                                             KZRStatus* status) QUV_NOEXCEPT;
/* Measurement records: a record is the CxF3 ColorSpecification whose id is
   the measurement id. Illumination 0 M0, 1 M1, 2 M2, 3 M3, 4 flash, 5 LED,
   6 ambient, 7 custom; filter 1 none (M0), 2 UV excluded (M2), 3 partial,
   4 custom, 5 UV D65 (M1); measurement type 1 reflective, 2 transmittance,
   3 total transmittance, 4 emissive, 5 custom (0: from the colours); device
   class 0 other, 1 spot, 2 scanning. A record the document does not give
   answers KZR_NOT_PRESENT. */
QUV_API void QuvCxf3AddMeasurementCondition(QuvStreamHandle stream, QuvUniStringRef measurementId, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3SetMeasurementIllumination(QuvStreamHandle stream, QuvUniStringRef measurementId, int condition,
                                               KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3SetMeasurementType(QuvStreamHandle stream, QuvUniStringRef measurementId, int type, int deviceClass,
                                       KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3SetMeasurementFilterType(QuvStreamHandle stream, QuvUniStringRef measurementId, int filter,
                                             KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3GetCalibrationStandard(QuvStreamHandle stream, QuvUniStringRef object, QuvUniStringRef* text,
                                           KZRStatus* status) QUV_NOEXCEPT;
/* Kind 0 unknown, 1 KOVA, 2 named. The tag is the calibration standard of
   the group's ColorSpecification; it reads back as "" (kind 0), "KOVA" or
   the name. A name that differs from a group's only by a plural "s" names
   that group. */
QUV_API void QuvCxf3SetCalibrationStandard(QuvStreamHandle stream, QuvUniStringRef object, int kind,
                                           QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
/* Adds the document's attributes to the map. */
QUV_API void QuvCxf3GetCustomAttributes(QuvStreamHandle stream, QuvNameValueMapRef map, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3AddCustomAttributes(QuvStreamHandle stream, QuvNameValueMapRef map, KZRStatus* status) QUV_NOEXCEPT;
/* Adds the colours as one group. params is accepted and not stored: a
   document carries one set of profile parameters, which goes in through
   QuvCxf3AddProfileParams (callers that want their parameters in the
   document add them there); colours are stored without them. */
QUV_API void QuvCxf3AddColors(QuvStreamHandle stream, QuvUniStringRef group, const QuvColorRef* colors, int count,
                              QuvProfileParamsRef params, QuvUniStringRef* message, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3AddMeasuredColors(QuvStreamHandle stream, QuvUniStringRef group, QuvUniStringRef measurementId,
                                      const QuvColorRef* colors, int count, QuvUniStringRef* message,
                                      KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3AddProfileParams(QuvStreamHandle stream, QuvProfileParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Reads display or printer parameters from the document into params. */
QUV_API void QuvCxf3GetDisplayProfileParams(QuvStreamHandle stream, QuvProfileParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3AddSpotColorNames(QuvStreamHandle stream, QuvUniStringRef group, QuvProfilePrinterParamsRef params,
                                      KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3AddData(QuvStreamHandle stream, int count, const QuvColorRef* m2, const QuvColorRef* targets,
                            QuvProfilePrinterParamsRef params, QuvUniStringRef* error, void* reserved,
                            KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3AddUvInclUvExclData(QuvStreamHandle stream, int count, const QuvColorRef* targets,
                                        const QuvColorRef* m0, const QuvColorRef* m2, QuvProfilePrinterParamsRef params,
                                        QuvNameValueMapRef attributes, QuvUniStringRef* error,
                                        KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3AddMeasurementDataWithCustomAttributes(QuvStreamHandle stream, int count, const QuvColorRef* m2,
                                                           const QuvColorRef* targets, QuvProfilePrinterParamsRef params,
                                                           QuvNameValueMapRef attributes, QuvUniStringRef* error,
                                                           KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3AddOBCData(QuvStreamHandle stream, int count, const QuvColorRef* targets, const QuvColorRef* m0,
                               const QuvColorRef* m2, int grayCount, const QuvColorRef* grayTargets,
                               const QuvColorRef* grayM0, const QuvColorRef* grayM2, QuvProfilePrinterParamsRef params,
                               QuvNameValueMapRef attributes, QuvUniStringRef* error, KZRStatus* status) QUV_NOEXCEPT;
/* A stream over the CxF3 document embedded in a profile. */
QUV_API QuvStreamHandle QuvCxf3ProfileOpenStream(QuvUniStringRef profilePath, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3ProfileGetVersionInfo(QuvStreamHandle stream, QuvUniStringRef* creator, QuvUniStringRef* application,
                                          QuvUniStringRef* version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvCxf3ProfileGetCxfData(QuvStreamHandle stream, QuvUniStringRef* text, KZRStatus* status) QUV_NOEXCEPT;

/* Which colour groups a process file uses. */
QUV_API QuvCxf3ProcessFileParamsRef QuvCxf3ProcessFileParamsCreate(KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3ProcessFileParamsRelease(QuvCxf3ProcessFileParamsRef params) QUV_NOEXCEPT;
QUV_API void QuvCxf3ProcessFileParamsSetColorGroupNames(QuvCxf3ProcessFileParamsRef params, QuvNameValueMapRef names,
                                                        KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3ProcessFileParamsSetSelectedColorGroupName(QuvCxf3ProcessFileParamsRef params, QuvUniStringRef name,
                                                               KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvCxf3ProcessFileParamsSetSelectedColorSpecName(QuvCxf3ProcessFileParamsRef params, QuvUniStringRef name,
                                                              KZRStatus* status) QUV_NOEXCEPT;

/* Whole documents of parameters and measurement data. Arrays handed out by
   the unmarshal calls stay the stream's. */
QUV_API QuvUniStringRef QuvMarshalProfileParamsToCxf3(QuvProfileParamsRef params, QuvUniStringRef* error,
                                                      KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvProfileParamsRef QuvUnmarshalProfileParamsFromCxf3(QuvStreamHandle stream, QuvUniStringRef text,
                                                              QuvUniStringRef* error, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDataUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, QuvColorRef** measured,
                                      QuvColorRef** targets, int* count, QuvProfilePrinterParamsRef* params,
                                      QuvUniStringRef* error, void* reserved, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvMeasurementDataWithCustomAttributesUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text,
                                                                     QuvColorRef** measured, QuvColorRef** targets,
                                                                     int* count, int reserved,
                                                                     QuvNameValueMapRef attributes,
                                                                     QuvUniStringRef* error, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvPatchDataWithCustomAttributesUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text,
                                                               QuvColorRef** colors, int* count, QuvColorRef** further,
                                                               QuvNameValueMapRef attributes, QuvUniStringRef* error,
                                                               KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvOBCDataUnMarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, int* count, QuvColorRef** targets,
                                         QuvColorRef** m0, QuvColorRef** m2, int* grayCount, QuvColorRef** grayTargets,
                                         QuvColorRef** grayM0, QuvColorRef** grayM2, QuvNameValueMapRef attributes,
                                         QuvUniStringRef* error, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvUniStringRef QuvPrinterQAWorkflowMarshalToCxf3(int wedgeCount, const QuvColorRef* wedgeTargets,
                                                          const QuvColorRef* wedgeM2, int referenceCount,
                                                          const QuvColorRef* referenceTargets,
                                                          const QuvColorRef* referenceM2, QuvNameValueMapRef attributes,
                                                          QuvUniStringRef* error, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvPrinterQAWorkflowUnMarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, int* wedgeCount,
                                                   QuvColorRef** wedgeTargets, QuvColorRef** wedgeM2,
                                                   int* referenceCount, QuvColorRef** referenceTargets,
                                                   QuvColorRef** referenceM2, QuvNameValueMapRef attributes,
                                                   QuvUniStringRef* error, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvUniStringRef QuvDisplayDataMarshalToCxf3(int firstCount, const QuvColorRef* firstValues,
                                                    const QuvColorRef* firstTargets, int secondCount,
                                                    const QuvColorRef* secondValues, const QuvColorRef* secondTargets,
                                                    QuvProfileParamsRef params, QuvUniStringRef* error,
                                                    KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvUniStringRef QuvAmbientDataMarshalToCxf3(int count, const QuvColorRef* colors, QuvProfileParamsRef params,
                                                    QuvUniStringRef* error, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvAmbientDataUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, QuvColorRef** colors,
                                             int* count, QuvProfileParamsRef* params, QuvUniStringRef* error,
                                             KZRStatus* status) QUV_NOEXCEPT;

QUV_EXTERN_C_END

#endif
