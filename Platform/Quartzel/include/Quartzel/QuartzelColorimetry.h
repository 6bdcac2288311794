/*
 * Converts colours between colour spaces, models the light they are seen under and measures
 * differences between them, all through opaque handles and plain C arrays. Data usually runs from
 * an illuminant into a colour-space definition, from there into a conversion, and the resulting
 * Lab colours into a difference formula. Definitions, illuminants and viewing environments each
 * have their own release call; single colours go back through QuvColorRelease. Failures are
 * reported through the trailing status argument, which only the fixed definition creators and the
 * release calls lack.
 */
#ifndef QUARTZEL_COLORIMETRY_H
#define QUARTZEL_COLORIMETRY_H

#include "QuartzelTypes.h"

QUV_EXTERN_C_BEGIN

/* Colour-space definitions: a target space with its illuminant and observer. */
QUV_API QuvColorSpaceDefinitionRef QuvCreate_sRGB_ColorSpaceDefinition(void) QUV_NOEXCEPT;
/* With no status argument, the returned handle is all a caller of these fixed creators has to go
   by. */
QUV_API QuvColorSpaceDefinitionRef QuvCreateD502degLabColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreateD502degXYZColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Visual_ColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Type1_ColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Type2_ColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_A_ColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_M_ColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_T_ColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_E_ColorSpaceDefinition(void) QUV_NOEXCEPT;
QUV_API QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_I_ColorSpaceDefinition(void) QUV_NOEXCEPT;
/* For combinations the fixed creators don't offer: the caller picks space, illuminant and
   observer, and gets a status back. */
QUV_API QuvColorSpaceDefinitionRef QuvCreateColorSpaceWithSpaceIllumAndObserver(QuvColorSpace colorSpace,
                                                                               QuvIlluminantRef illuminant,
                                                                               QuvObserverType observer,
                                                                               KZRStatus* status) QUV_NOEXCEPT;
/* No new handle comes back: the change goes into the definition passed in. Set it before handing
   the definition to a conversion, and mind other code holding the same handle. */
QUV_API void QuvSetColorSpaceDefinitionIlluminant(QuvColorSpaceDefinitionRef definition, QuvIlluminantRef illuminant,
                                                  KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvSetColorSpaceDefinitionObserverCurve(QuvColorSpaceDefinitionRef definition, QuvObserverType observer,
                                                     KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvColorSpaceDefinitionRelease(QuvColorSpaceDefinitionRef definition) QUV_NOEXCEPT;

/* Conversions give new colours (arrays are given back with QuvReleaseChart). */
QUV_API QuvColorRef QuvConvertColor(QuvColorRef color, QuvColorSpace colorSpace, KZRStatus* status) QUV_NOEXCEPT;
/* Differs from QuvConvertColor in that the target's illuminant and observer come from the
   definition, not just its space. */
QUV_API QuvColorRef QuvConvertColorWithColorSpaceDefinition(QuvColorRef color, QuvColorSpaceDefinitionRef definition,
                                                            KZRStatus* status) QUV_NOEXCEPT;
/* The result's length isn't handed out, so keep count: QuvReleaseChart needs it. After converting
   24 colours, release the array with 24. */
QUV_API QuvColorRef* QuvConvertColorsWithColorSpaceDefinition(const QuvColorRef* colors, int count,
                                                              QuvColorSpaceDefinitionRef definition,
                                                              KZRStatus* status) QUV_NOEXCEPT;
/* Colours seen under the source illuminant, adapted with a chromatic
   adaptation code (2 Bradford, 3 Sharp, 4 CMCCAT2000, 5 CAT02). */
QUV_API QuvColorRef* QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(
    const QuvColorRef* colors, int count, QuvIlluminantRef sourceIlluminant, QuvColorSpaceDefinitionRef definition,
    int chromaticAdaptation, KZRStatus* status) QUV_NOEXCEPT;
/* Emissive XYZ or spectral measurements relative to the measured white, to
   D50 Lab; the 3x3 adaptation matrix (row by row) is optional. */
QUV_API QuvColorRef* QuvConvertDisplayMeasurmentsToD50Lab(const QuvColorRef* colors, int count, QuvColorRef white,
                                                         const double* adaptationMatrix, KZRStatus* status) QUV_NOEXCEPT;
/* Reflective spectra to relative XYZ, emissive ones to absolute XYZ. */
QUV_API QuvColorRef QuvConvertSpectralToXyz(const double* values, int reserved, QuvMeasurementType measurementType,
                                            int count, KZRStatus* status) QUV_NOEXCEPT;

/* Illuminants and viewing environments. */
QUV_API QuvIlluminantRef QuvIlluminantCreateForStandard(QuvIlluminantType type, KZRStatus* status) QUV_NOEXCEPT;
/* The temperature is in kelvin, so pass 6500.0 and not the 65 of a label such as D65. */
QUV_API QuvIlluminantRef QuvIlluminantCreateForDaylight(double kelvin, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvIlluminantRef QuvIlluminantCreateForTungsten(double kelvin, KZRStatus* status) QUV_NOEXCEPT;
/* The spectrum is a colour handle, so it brings its own range. One made by QuvColorCreate starts
   at 380 nm in 10 nm steps: 36 coordinates end at 380 + 35 * 10 = 730 nm. */
QUV_API QuvIlluminantRef QuvIlluminantCreateForCustom(QuvColorRef spectrum, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvIlluminantSetName(QuvIlluminantRef illuminant, QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
/* The name stays the illuminant's. */
QUV_API QuvUniStringRef QuvIlluminantGetName(QuvIlluminantRef illuminant, KZRStatus* status) QUV_NOEXCEPT;
/* The illuminant type, -1 on failure. */
QUV_API QuvIlluminantType QuvIlluminantGetType(QuvIlluminantRef illuminant, KZRStatus* status) QUV_NOEXCEPT;
/* Unlike the type getter, no failure value is documented here, so check the status before using
   the number. */
QUV_API double QuvIlluminantGetCCT(QuvIlluminantRef illuminant, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorRef QuvIlluminantGetIlluminantCurve(QuvIlluminantRef illuminant, KZRStatus* status) QUV_NOEXCEPT;
/* The caller chooses the sampling grid in nm. From 380 to 730 at 10, both ends counted, is (730 -
   380) / 10 + 1 = 36 values. */
QUV_API QuvColorRef QuvComputeIlluminantCurve(QuvIlluminantRef illuminant, double start, double end, double interval,
                                              KZRStatus* status) QUV_NOEXCEPT;
/* Gives a colour handle, while QuvGetColorTempFromXYZ wants a bare array; copy the values out with
   QuvColorGetCoordinates in between. */
QUV_API QuvColorRef QuvComputeIlluminantXYZ(QuvIlluminantRef illuminant, KZRStatus* status) QUV_NOEXCEPT;
/* Chromaticity is each value's share of the sum: for XYZ 96.42, 100, 82.49, x is 96.42 / 278.91,
   about 0.346. */
QUV_API QuvColorRef QuvComputeIlluminantYxy(QuvIlluminantRef illuminant, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvIlluminantRelease(QuvIlluminantRef illuminant) QUV_NOEXCEPT;
QUV_API QuvViewingEnvironmentRef QuvViewingEnvironmentCreateWithIlluminant(QuvIlluminantRef illuminant,
                                                                           KZRStatus* status) QUV_NOEXCEPT;
/* The result is an illuminant handle and goes back through QuvIlluminantRelease, separately from
   the environment. */
QUV_API QuvIlluminantRef QuvViewingEnvironmentCreateIlluminantCopy(QuvViewingEnvironmentRef environment,
                                                                   KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvViewingEnvironmentRelease(QuvViewingEnvironmentRef environment) QUV_NOEXCEPT;

/* Colour differences of two Lab colours. */
QUV_API double QuvCalculateDeltaE(QuvColorRef lab1, QuvColorRef lab2, KZRStatus* status) QUV_NOEXCEPT;
/* The k factors divide their terms: a pure lightness difference of 4 with kL = 2 counts as 2. They
   must not be zero. CIE94 takes its weights from the reference colour's chroma, so swapping the
   colours can change the result. */
QUV_API double QuvCalculateDeltaE94WithLch(QuvColorRef lab1, QuvColorRef lab2, double kL, double kC, double kH,
                                           KZRStatus* status) QUV_NOEXCEPT;
/* The two factors are the l:c ratio of CMC, commonly 2:1 or 1:1. Its tolerances also derive from
   the reference colour, so argument order matters. */
QUV_API double QuvCalculateDeltaECMC(QuvColorRef lab1, QuvColorRef lab2, double lightness, double chroma,
                                     KZRStatus* status) QUV_NOEXCEPT;
/* Factors of 1, 1, 1 are the CIEDE2000 reference conditions; as divisors they must not be zero. */
QUV_API double QuvCalculateDeltaE2000(QuvColorRef lab1, QuvColorRef lab2, double kL, double kC, double kH,
                                      KZRStatus* status) QUV_NOEXCEPT;

/* Colour temperature, colour rendering and illuminance. Spectra without a
   count hold 36 values, 380-730 nm in 10 nm steps. */
QUV_API double QuvGetColorTempFromXYZ(const double* xyz, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvGetColorTempFromSpectralEmissive(QuvColorRef spectrum, KZRStatus* status) QUV_NOEXCEPT;
/* The array's length can't be checked from here: fewer than 36 values would be read past the end. */
QUV_API double QuvGetColorTempFromSpectralReflectance(const double* values, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvGetCRIFromSpectral(const double* values, int count, int reserved, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvGetLUXFromSpectral(const double* values, KZRStatus* status) QUV_NOEXCEPT;
/* Here reserved comes before count, the reverse of QuvGetCRIFromSpectral. Both are int, so
   swapping them compiles without complaint. */
QUV_API double QuvGetLUXFromEmissiveSpectral31Or36(const double* values, int reserved, int count,
                                                   KZRStatus* status) QUV_NOEXCEPT;

QUV_EXTERN_C_END

#endif
