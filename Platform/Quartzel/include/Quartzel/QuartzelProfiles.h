#ifndef QUARTZEL_PROFILES_H
#define QUARTZEL_PROFILES_H

#include "QuartzelTypes.h"

QUV_EXTERN_C_BEGIN

/* ICC profiles: reading and queries. */
QUV_API QuvProfileRef QuvProfileFromPathCreate(QuvUniStringRef path, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileRelease(QuvProfileRef profile) QUV_NOEXCEPT;
/* The data colour space: RGB 5, CMYK 9, 5-8 colours 13-16, gray 6, Lab 1,
   XYZ 0, anything else 29. */
QUV_API QuvColorSpace QuvProfileGetColorSpace(QuvProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* The four-letter device class ("mntr", "prtr", ...); the caller releases it. */
QUV_API QuvUniStringRef QuvProfileGetDeviceClass(QuvProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* The encoded ICC version of the header (0x04300000 for 4.3). */
QUV_API uint32_t QuvProfileGetVersion(QuvProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* The header's creation date and time; all zero on failure. */
QUV_API void QuvProfileGetCreationTime(int* year, int* month, int* day, int* hour, int* minute, int* second,
                                       QuvUniStringRef path, KZRStatus* status) QUV_NOEXCEPT;
/* The description text; it stays the profile's. */
QUV_API QuvUniStringRef QuvProfileGetDescription(QuvProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* The 'meta' dictionary as a map that stays the profile's (empty when the
   profile has none). */
QUV_API QuvNameValueMapRef QuvProfileGetMetaDataMap(QuvProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* The absolute white in cd/m2: the device's own white (the media white
   before the profile's chromatic adaptation) at the luminance of 'lumi'. */
QUV_API void QuvProfileGetWhiteXYZ(QuvUniStringRef path, double* whiteXYZ, KZRStatus* status) QUV_NOEXCEPT;
/* The 'chad' matrix, row by row, into nine doubles. */
QUV_API void QuvProfileGetChromaticAdaptation(QuvProfileRef profile, double* matrix, KZRStatus* status) QUV_NOEXCEPT;
/* White to black luminance ratio of a display profile; true on success. */
QUV_API bool QuvProfileGetContrastRatio(QuvUniStringRef path, double* ratio, KZRStatus* status) QUV_NOEXCEPT;
/* Lab colours of the extra inks of a CMYK+N profile in stored order
   (colorant table after the first four); channelCount receives the profile's
   channel count. The array is given back with QuvReleaseChart. */
QUV_API void QuvProfileGetExtraColorData(QuvProfileRef profile, int* channelCount, QuvColorRef** labs, int* count,
                                         KZRStatus* status) QUV_NOEXCEPT;
/* Non-zero when the profile has the tag. */
QUV_API int QuvIsTagInProfile(QuvUniStringRef path, uint32_t signature, KZRStatus* status) QUV_NOEXCEPT;
/* The CxF3 document embedded in the profile; null when there is none. */
QUV_API QuvUniStringRef QuvProfileGetCxfDataBuffer(QuvUniStringRef path, KZRStatus* status) QUV_NOEXCEPT;
/* A chart sampled from the A2B table: device targets and their Lab. */
QUV_API void QuvProfileGetColorDataFromAtoB(QuvUniStringRef path, QuvColorRef** targets, QuvColorRef** measured,
                                            int* count, KZRStatus* status) QUV_NOEXCEPT;
/* The 'vcgt' video LUT as 768 values (R, then G, then B). */
QUV_API void QuvProfileExtractLutData(QuvUniStringRef path, uint16_t* values, int* count, KZRStatus* status) QUV_NOEXCEPT;
/* As above; a null buffer asks for the count only. */
QUV_API void QuvProfileExtractDisplayLutData(QuvUniStringRef path, uint16_t* values, int* count,
                                             KZRStatus* status) QUV_NOEXCEPT;
/* Writes the ICC profile embedded in a TIFF, PNG or JPEG picture to a file;
   KZR_STATUS_NO_EMBEDDED_PROFILE when there is none. */
QUV_API void QuvPixelMapExtractProfileFromImage(QuvUniStringRef picture, QuvUniStringRef profilePath,
                                                KZRStatus* status) QUV_NOEXCEPT;

/* Profiles loaded whole for editing tags. */
QUV_API QuvEditableICCProfileRef QuvEditableICCProfileFromPathCreate(QuvUniStringRef path, KZRStatus* status) QUV_NOEXCEPT;
/* The XYZ values of an XYZ tag. Releasing the first colour releases the
   whole list. */
QUV_API QuvColorRef* QuvEditableICCProfileGetXYZTagValues(QuvEditableICCProfileRef profile, uint32_t signature,
                                                          int* count, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvEditableICCProfileSetXYZTagValues(QuvEditableICCProfileRef profile, uint32_t signature,
                                                  const QuvColorRef* xyz, int count, KZRStatus* status) QUV_NOEXCEPT;
/* Writes the whole profile; the file is replaced only once written. */
QUV_API void QuvEditableICCProfileSaveToPath(QuvEditableICCProfileRef profile, QuvUniStringRef path,
                                             KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvEditableICCProfileRelease(QuvEditableICCProfileRef profile) QUV_NOEXCEPT;

/* Transforms. Intent 3 is ICC absolute colorimetric. */
QUV_API QuvTransformRef QuvTransformCreateHandleFromTwoProfiles(const char* sourcePathUtf8,
                                                                const char* destinationPathUtf8, int intent,
                                                                KZRStatus* status) QUV_NOEXCEPT;
/* A transform through count profiles; intents[0] applies to every step. */
QUV_API QuvTransformRef QuvTransformCreate(const QuvProfileRef* profiles, int count, const int* intents,
                                           KZRStatus* status) QUV_NOEXCEPT;
/* One colour through the transform; RGB in 0-255, CMYK in 0-100, Lab, XYZ
   (Y = 100), and Yxy, LCh converted on the way. */
QUV_API QuvColorRef QuvTransformDoTransform(QuvTransformRef transform, QuvColorRef color, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTransformRelease(QuvTransformRef transform) QUV_NOEXCEPT;
/* Converts a picture from its embedded profile to the profile (perceptual)
   and writes it with that profile embedded, as PNG or JPEG when the output
   name ends so, else as TIFF: KZR_STATUS_NO_EMBEDDED_PROFILE,
   KZR_STATUS_16BIT_IMAGE. */
QUV_API void QuvImageTransform(QuvUniStringRef picture, QuvUniStringRef profilePath, QuvUniStringRef outputPicture,
                               KZRStatus* status) QUV_NOEXCEPT;
/* Writes the picture again with the profile embedded (output may be the
   picture itself; the file is replaced only once written). PNG and JPEG keep
   their picture data byte for byte; a TIFF keeps its first picture.
   KZR_COLORSPACE_MISMATCH for a profile of other colours than the picture. */
QUV_API void QuvImageEmbedProfile(QuvUniStringRef image, QuvUniStringRef profilePath, QuvUniStringRef outputImage,
                                  KZRStatus* status) QUV_NOEXCEPT;

/* Images and print preview. An image holds 8-bit gray, RGB or CMYK samples
   (alpha is dropped, 16-bit pictures are reduced) and the ICC profile it came
   with. Flags arguments are reserved and must be 0. */
QUV_API QuvQuartzelImageRef QuvQuartzelImageCreateFromFile(QuvUniStringRef path, int flags, KZRStatus* status) QUV_NOEXCEPT;
/* Size of the embedded profile, 0 when there is none. */
QUV_API size_t QuvQuartzelImageGetICCProfileSize(QuvQuartzelImageRef image) QUV_NOEXCEPT;
QUV_API void QuvQuartzelImageResize(QuvQuartzelImageRef image, int flags, int height, int width,
                                    KZRStatus* status) QUV_NOEXCEPT;
/* A blank 8-bit image (white; no ink for CMYK): gray 1, RGB 3 or CMYK 4
   samples per pixel. */
QUV_API QuvQuartzelImageRef QuvQuartzelImageCreateAndSetup(int width, int height, int samplesPerPixel,
                                                           QuvColorSpace colorSpace, int flags,
                                                           KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvQuartzelImageSaveAsTiff(QuvQuartzelImageRef image, QuvUniStringRef path, KZRStatus* status) QUV_NOEXCEPT;
/* Frees the pixels and the profile; the image stays. */
QUV_API void QuvQuartzelImageClear(QuvQuartzelImageRef image) QUV_NOEXCEPT;
QUV_API int QuvQuartzelImageGetWidth(QuvQuartzelImageRef image, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvQuartzelImageGetHeight(QuvQuartzelImageRef image, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvQuartzelImageGetSamplesPerPixel(QuvQuartzelImageRef image, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorSpace QuvQuartzelImageGetColorSpace(QuvQuartzelImageRef image, KZRStatus* status) QUV_NOEXCEPT;
/* The pixel rows, width * samplesPerPixel bytes each; they stay the image's. */
QUV_API uint8_t* QuvQuartzelImageGetData(QuvQuartzelImageRef image, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvQuartzelImageRelease(QuvQuartzelImageRef image) QUV_NOEXCEPT;
/* Print preview of images with an embedded profile, through the L*a*b*
   preview profile: the CMYK transform gives separations in the printer
   profile; the L*a*b* transform gives the printed colours in the picture's
   own colour space (printed with the engine's ISO 12647-2 ink model). */
QUV_API QuvPrintPreviewTransformRef QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(
    QuvUniStringRef labPreviewProfile, QuvUniStringRef cmykPreviewProfile, QuvQuartzelImageRef image,
    KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvPrintPreviewTransformRef QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(
    QuvUniStringRef labPreviewProfile, QuvQuartzelImageRef image, KZRStatus* status) QUV_NOEXCEPT;
/* Simulates the printer settings on the source image into the destination,
   which takes the source's size and the transform's result (CMYK, or the
   source's colour space). blackType: 0 UCR/GCR, 1 automatic, 2 iterative;
   the black curve is the K/L points (position 0 paper to 100 darkest), or
   the preset of strength 0-8 when there are fewer than two; channels must be
   4; ink limit in percent (up to 400); saturation and contrast 0-100 with 50
   unchanged; neutral grey and black width 0-100. */
QUV_API void QuvApplyPrintPreviewWithQuartzelImage(QuvPrintPreviewTransformRef transform, QuvQuartzelImageRef source,
                                                   QuvQuartzelImageRef destination, int blackType, int strength,
                                                   int channels, int pointCount, const double* blackPoints,
                                                   const double* lightnessPoints, KZRStatus* status, int inkLimit,
                                                   double saturation, double contrast, double neutralGray,
                                                   double blackWidth) QUV_NOEXCEPT;
QUV_API void QuvPrintPreviewTransformRelease(QuvPrintPreviewTransformRef transform) QUV_NOEXCEPT;
/* How many colours QuvExtractColorsFromImage finds (1-1024); one setting for
   the whole program, safe from any thread. */
QUV_API void QuvSetMaximumColorCountForImageExtraction(int count) QUV_NOEXCEPT;
/* Representative Lab colours of a picture into lab (3 doubles each, as many
   as the count set), largest area first. */
QUV_API void QuvExtractColorsFromImage(QuvUniStringRef path, double* lab, KZRStatus* status) QUV_NOEXCEPT;

/* Gamut boundary of a profile and gamut checks. The boundary is a closed
   L*a*b* triangle mesh of the profile's device colours (ICC absolute
   colorimetric); dimensions must be 3; mode 0 gives a mesh for gamut
   checks, mode 1 a finer one for drawing. Profiles without a device space of
   three channels or more (gray, L*a*b*) answer KZR_COLORSPACE_NOTSUPPORTED. */
QUV_API QuvGamutBoundaryRef QuvExtractGamutBoundary3DFromProfile(QuvUniStringRef path, int dimensions, int mode,
                                                                 KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvGetNumberOfGamutBoundaryVertices(QuvGamutBoundaryRef boundary) QUV_NOEXCEPT;
QUV_API int QuvGetNumberOfGamutBoundaryFaces(QuvGamutBoundaryRef boundary) QUV_NOEXCEPT;
/* A Lab vertex the caller releases. */
QUV_API bool QuvGetGamutBoundaryVertex(QuvGamutBoundaryRef boundary, int index, QuvColorRef* vertex) QUV_NOEXCEPT;
QUV_API bool QuvGetGamutBoundaryFaceIDs(QuvGamutBoundaryRef boundary, int index, int* vertexIds) QUV_NOEXCEPT;
QUV_API void QuvGamutBoundary3DRelease(QuvGamutBoundaryRef boundary) QUV_NOEXCEPT;
/* Whether an L*a*b* colour (LCh, XYZ and Yxy are taken too) lies inside;
   false for anything that cannot be checked. */
QUV_API bool QuvColorInGamut(QuvGamutBoundaryRef boundary, QuvColorRef lab) QUV_NOEXCEPT;

/* Correction patches around L*a*b* spot colours: the spot colour alone, 5,
   17 or 25 patches per colour for option 0-3, as device colours of the
   device profile (RGB, CMYK or CMYK+1-4) carrying their "Location" map. The
   array stays the engine's until the next call on the same thread; the
   caller releases the colours one by one. */
QUV_API QuvColorRef* QuvSpotClusterCreateSpecifiedCount(QuvUniStringRef deviceProfile, QuvUniStringRef labProfile,
                                                        const QuvColorRef* labs, int count, int* resultCount,
                                                        int option, KZRStatus* status) QUV_NOEXCEPT;

QUV_EXTERN_C_END

#endif
