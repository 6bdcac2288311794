#ifndef QUARTZEL_DIGITAL_CAMERA_H
#define QUARTZEL_DIGITAL_CAMERA_H

/* Target recognition: finds the patch field of a reference chart in a scan.
   The chart is a card whose patch field sits inside a dark frame; the
   recogniser returns the four corners of the field (the frame's inner edge),
   in pixels of the scan. Statuses: 0 found, 14 the file cannot be read,
   79 no chart found, 80 a chart of the wrong shape. */

#include <Quartzel.h>

#if defined(QUARTZEL_DIGITAL_CAMERA_BUILDING)
#define QUV_CAMERA_API __attribute__((visibility("default")))
#else
#define QUV_CAMERA_API
#endif

QUV_EXTERN_C_BEGIN

typedef struct _QuvCoordinates* QuvCoordinatesRef;

/* Four points, each given as the addresses of its x and y. */
QUV_CAMERA_API QuvCoordinatesRef QuvCoordinatesCreate(const double* x0, const double* y0, const double* x1,
                                                      const double* y1, const double* x2, const double* y2,
                                                      const double* x3, const double* y3) QUV_NOEXCEPT;
QUV_CAMERA_API void QuvCoordinatesGetTopLeft(QuvCoordinatesRef coordinates, double* x, double* y,
                                             int* status) QUV_NOEXCEPT;
QUV_CAMERA_API void QuvCoordinatesGetTopRight(QuvCoordinatesRef coordinates, double* x, double* y,
                                              int* status) QUV_NOEXCEPT;
QUV_CAMERA_API void QuvCoordinatesGetBottomRight(QuvCoordinatesRef coordinates, double* x, double* y,
                                                 int* status) QUV_NOEXCEPT;
QUV_CAMERA_API void QuvCoordinatesGetBottomLeft(QuvCoordinatesRef coordinates, double* x, double* y,
                                                int* status) QUV_NOEXCEPT;
QUV_CAMERA_API void QuvCoordinatesRelease(QuvCoordinatesRef coordinates) QUV_NOEXCEPT;

/* The corners of the chart in the scan at path, or null with the status set.
   The reference coordinates describe the whole picture. */
QUV_CAMERA_API QuvCoordinatesRef QuvTargetRecognitionAutoCropping(QuvUniStringRef path, QuvCoordinatesRef reference,
                                                                  int* status) QUV_NOEXCEPT;

QUV_EXTERN_C_END

#endif
