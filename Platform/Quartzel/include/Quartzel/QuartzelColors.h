#ifndef QUARTZEL_COLORS_H
#define QUARTZEL_COLORS_H

#include "QuartzelTypes.h"

QUV_EXTERN_C_BEGIN

/* A colour: coordinates in one colour space. The count must match the space
   (any count above 0 for spectral colours, which start at 380 nm in 10 nm
   steps). The definition is optional (null): the illuminant and observer the
   coordinates refer to. */
QUV_API QuvColorRef QuvColorCreate(const double* coordinates, int count, QuvColorSpace colorSpace,
                                   QuvColorSpaceDefinitionRef definition, KZRStatus* status) QUV_NOEXCEPT;
/* A deep copy: coordinates, spectral range, emissive flag, white and user maps. */
QUV_API QuvColorRef QuvColorCopy(QuvColorRef color, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvColorRelease(QuvColorRef color) QUV_NOEXCEPT;
QUV_API QuvColorSpace QuvColorGetColorSpace(QuvColorRef color, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvColorGetNumberOfCoordinates(QuvColorRef color, KZRStatus* status) QUV_NOEXCEPT;
/* Copies the coordinates into the caller's buffer. */
QUV_API void QuvColorGetCoordinates(QuvColorRef color, double* buffer, KZRStatus* status) QUV_NOEXCEPT;
/* Replaces the coordinates in place; the count stays. */
QUV_API void QuvColorSetCoordinates(QuvColorRef color, const double* values, KZRStatus* status) QUV_NOEXCEPT;
/* Range of a spectral colour in nm; KZR_COLORSPACE_MISMATCH for other colours. */
QUV_API void QuvColorGetSpectralParams(QuvColorRef color, double* start, double* end, double* interval,
                                       KZRStatus* status) QUV_NOEXCEPT;
/* Marks an absolute (emissive) measurement. */
QUV_API void QuvColorSetEmmisive(QuvColorRef color, int emissive, KZRStatus* status) QUV_NOEXCEPT;
/* The white the colour is relative to, as XYZ. */
QUV_API void QuvColorSetWhitePoint(QuvColorRef color, const double* whiteXYZ, KZRStatus* status) QUV_NOEXCEPT;
/* Attaches a copy of the map under the name, replacing one of that name. */
QUV_API void QuvColorAddUserMap(QuvColorRef color, QuvUniStringRef name, QuvNameValueMapRef map,
                                KZRStatus* status) QUV_NOEXCEPT;
/* The named map as a reference the caller releases; KZR_NOT_PRESENT when absent. */
QUV_API QuvNameValueMapRef QuvColorGetUserMap(QuvColorRef color, QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
/* Coordinate count of a colour space; false for a space the engine does not know. */
QUV_API bool QuvColorSpaceCoordinateCount(QuvColorSpace colorSpace, int* count) QUV_NOEXCEPT;
/* Releases count colours and the array the engine handed out. */
QUV_API void QuvReleaseChart(QuvColorRef* colors, int count) QUV_NOEXCEPT;

/* Colours dropped from or dragged to another application, as bytes (the
   program carries them under the MIME type
   "com.quorvane.quartzel.quvcolor.array"). Everything of a colour travels:
   coordinates, spectral range, emissive flag, white point, definition and
   user maps. The data is given back with QuvUniCStringRelease, the decoded
   array with QuvReleaseChart; bytes that are no colour array give
   KZR_ERROR_MARSHALLING_DATA. */
QUV_API void QuvColorArrayEncode(const QuvColorRef* colors, int count, char** data, int* length,
                                 KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorRef* QuvColorArrayDecode(const char* data, int length, int* count, KZRStatus* status) QUV_NOEXCEPT;

QUV_EXTERN_C_END

#endif
