#ifndef QUORVANE_STANDARD_H
#define QUORVANE_STANDARD_H

/* Conversion of measured spectra between instrument calibration standards. */

#if defined(QUORVANE_STANDARD_BUILDING_LIBRARY)
#define QUV_CAL_API __attribute__((visibility("default")))
#else
#define QUV_CAL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Calibration-standard codes. */
enum QuvCalStandard {
    kQuvCalStandard_VORQ = 0,
    kQuvCalStandard_PELD = 1,
    kQuvCalStandard_KOVA = 2
};

/* Spectra have 36 bands, 380 nm to 730 nm in 10 nm steps. */
enum { kQuvCalBandCount = 36 };

/* Converts count reflectance values from one standard to another into output,
   which may be the input itself. flags must be 0. Answers non-zero on
   success and 0, leaving output untouched, for a null buffer, another band
   count, an unknown standard or other flags. Where no published correction
   between the two standards exists, the values are passed on unchanged and
   the library's log says so. */
QUV_CAL_API int QuvCalTransform(const double* input, int count, int fromStandard, int toStandard, int flags,
                                double* output);

/* Receives each of the library's notes once per process; null restores the
   default, which writes them to the standard error stream. */
typedef void (*QuvCalLogHandler)(const char* message);
QUV_CAL_API void QuvCalSetLogHandler(QuvCalLogHandler handler);

#ifdef __cplusplus
}
#endif

#endif
