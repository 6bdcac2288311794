#ifndef QUARTZEL_TYPES_H
#define QUARTZEL_TYPES_H

/* Handles, enumerations and conventions shared by every function family of
   the Quartzel colour engine.

   Conventions
   - Every handle is an opaque, reference-counted object made by a Create,
     FromPathCreate or Copy call and given back with its family's Release.
     Every Release accepts null.
   - Most calls end with a KZRStatus* out-parameter (null is allowed); 0 is
     success. A call that returns a handle returns null on failure. Outputs
     of a failed call are left zero or unchanged.
   - Arrays of colours handed out by the engine are given back with
     QuvReleaseChart unless the function says the array stays the engine's.
   - Strings returned as values (map names and values, device classes,
     error texts) belong to the caller; strings read from an object belong to
     the object. Colours read from an object are references the caller
     releases.
   - No C++ exception leaves the engine; every function is safe to call with
     null handles and null pointers. */

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#include "QuartzelStatus.h"

#if defined(QUARTZEL_BUILDING_LIBRARY)
#define QUV_API __attribute__((visibility("default")))
#else
#define QUV_API
#endif

#ifdef __cplusplus
#define QUV_NOEXCEPT noexcept
#define QUV_EXTERN_C_BEGIN extern "C" {
#define QUV_EXTERN_C_END }
#else
#define QUV_NOEXCEPT
#define QUV_EXTERN_C_BEGIN
#define QUV_EXTERN_C_END
#endif

/* Opaque handles. */
typedef struct _QuvUniString* QuvUniStringRef;
typedef struct _QuvNameValueMap* QuvNameValueMapRef;
typedef struct _QuvColor* QuvColorRef;
typedef struct _QuvColorSpaceDefinition* QuvColorSpaceDefinitionRef;
typedef struct _QuvIlluminant* QuvIlluminantRef;
typedef struct _QuvViewingEnvironment* QuvViewingEnvironmentRef;
typedef struct _QuvProfile* QuvProfileRef;
typedef struct _QuvEditableICCProfile* QuvEditableICCProfileRef;
typedef struct _QuvTransform* QuvTransformRef;
typedef struct _QuvDisplayInfo* QuvDisplayInfoRef;
typedef struct _QuvDisplayProfileMatchDisplays* QuvDisplayProfileMatchDisplaysRef;
/* Display, printer and device-link parameters share one handle type: the
   CxF3 calls take either kind, and the object knows which it is. */
typedef struct _QuvProfileParams* QuvProfileParamsRef;
typedef QuvProfileParamsRef QuvProfileDisplayParamsRef;
typedef QuvProfileParamsRef QuvProfilePrinterParamsRef;
typedef QuvProfileParamsRef QuvLinkProfileParamsRef;
typedef struct _QuvDisplayProfileObject* QuvDisplayProfileObjectRef;
typedef struct _QuvDisplayMatchingParams* QuvDisplayMatchingParamsRef;
typedef struct _QuvDisplayUnifiedObject* QuvDisplayUnifiedObjectRef;
typedef struct _QuvDisplayUniformObject* QuvDisplayUniformObjectRef;
typedef struct _QuvInkLimit* QuvInkLimitRef;
typedef struct _QuvBlackGeneration* QuvBlackGenerationRef;
typedef struct _QuvInkGeneration* QuvInkGenerationRef;
typedef struct _QuvProgressControl* QuvProgressControlRef;
typedef struct _QuvDeviceProfile* QuvDeviceProfileRef;
typedef struct _QuvProfileOBCParams* QuvProfileOBCParamsRef;
typedef struct _QuvLinkProfile* QuvLinkProfileRef;
typedef struct _QuvLink* QuvLinkRef;
typedef struct _QuvProfileInputParams* QuvProfileInputParamsRef;
typedef struct _QuvInputProfile* QuvInputProfileRef;
typedef struct _QuvTestChartGenerator* QuvTestChartGeneratorRef;
typedef struct _QuvCxf3ProcessFileParams* QuvCxf3ProcessFileParamsRef;
typedef struct _QuvQuartzelImage* QuvQuartzelImageRef;
typedef struct _QuvPrintPreviewTransform* QuvPrintPreviewTransformRef;
typedef struct _QuvGamutBoundary* QuvGamutBoundaryRef;
typedef struct _QuvPrinterFinder* QuvPrinterFinderRef;

/* A CxF3 stream is an id, not a pointer; 0 is no stream. */
typedef uint32_t QuvStreamHandle;

/* One rendered chart page: 8-bit RGBA rows of stride bytes. */
typedef struct QuvBitmap {
    int width;
    int height;
    int stride;
    uint8_t* rgba;
} QuvBitmap;
typedef QuvBitmap* QuvBitmapRef;

/* Colour spaces. Passed as plain ints by the program. */
typedef int QuvColorSpace;
enum {
    kQuvColorSpace_XYZ = 0,
    kQuvColorSpace_Lab = 1,
    kQuvColorSpace_Luv = 2,
    kQuvColorSpace_Ycb = 3,
    kQuvColorSpace_Yxy = 4,
    kQuvColorSpace_RGB = 5,     /* 0-255 */
    kQuvColorSpace_Gray = 6,
    kQuvColorSpace_HSV = 7,
    kQuvColorSpace_HLS = 8,
    kQuvColorSpace_CMYK = 9,    /* 0-100 */
    kQuvColorSpace_CMY = 10,
    kQuvColorSpace_Spectral = 12, /* factors 0-1; 380-730 nm in 10 nm steps unless set otherwise */
    kQuvColorSpace_CMYKPlus1 = 13,
    kQuvColorSpace_CMYKPlus2 = 14,
    kQuvColorSpace_CMYKPlus3 = 15,
    kQuvColorSpace_CMYKPlus4 = 16,
    kQuvColorSpace_LCh = 17,
    kQuvColorSpace_xy = 18,
    kQuvColorSpace_upvp = 19,
    kQuvColorSpace_DensityISOVisual = 21,
    kQuvColorSpace_DensityISOType1 = 22,
    kQuvColorSpace_DensityISOType2 = 23,
    kQuvColorSpace_DensityStatusA = 24,
    kQuvColorSpace_DensityStatusM = 25,
    kQuvColorSpace_DensityStatusT = 26,
    kQuvColorSpace_DensityStatusE = 27,
    kQuvColorSpace_DensityStatusI = 28,
    kQuvColorSpace_None = 29
};

typedef int QuvIlluminantType;
enum {
    kQuvIlluminant_Custom = 0,
    kQuvIlluminant_D50 = 1,
    kQuvIlluminant_D55 = 2,
    kQuvIlluminant_D65 = 3,
    kQuvIlluminant_D75 = 4,
    kQuvIlluminant_Daylight = 5,
    kQuvIlluminant_Tungsten = 6,
    kQuvIlluminant_A = 7,
    kQuvIlluminant_Unnamed = 8,
    kQuvIlluminant_E = 9,
    kQuvIlluminant_F1 = 10,
    kQuvIlluminant_F2 = 11,
    kQuvIlluminant_F3 = 12,
    kQuvIlluminant_F7 = 13,
    kQuvIlluminant_F8 = 14,
    kQuvIlluminant_F9 = 15,
    kQuvIlluminant_F10 = 16,
    kQuvIlluminant_F11 = 17,
    kQuvIlluminant_F12 = 18
};

typedef int QuvObserverType;
enum {
    kQuvObserver_CIE1931_2deg = 0,
    kQuvObserver_CIE1964_10deg = 1
};

typedef int QuvMeasurementType;
enum {
    kQuvMeasurement_Reflective = 0,
    kQuvMeasurement_Emissive = 1
};

/* Chromatic adaptation codes. */
enum {
    kQuvChromaticAdaptation_Invalid = -1,
    kQuvChromaticAdaptation_Bradford = 2,
    kQuvChromaticAdaptation_Sharp = 3,
    kQuvChromaticAdaptation_CMCCAT2000 = 4,
    kQuvChromaticAdaptation_CAT02 = 5
};

typedef int QuvStandardRGBColorSpace;
enum {
    kQuvStandardRGB_sRGB = 0,
    kQuvStandardRGB_AdobeRGB = 1,
    kQuvStandardRGB_Rec709 = 2,
    kQuvStandardRGB_Rec601 = 3,
    kQuvStandardRGB_SMPTEC = 4,
    kQuvStandardRGB_DCIP3 = 5,
    kQuvStandardRGB_Native = 6
};

/* Device-link kinds and preserved components. */
enum {
    kQuvLinkType_BlackGenParameters = 0,
    kQuvLinkType_PreserveBlackChannel = 1,
    kQuvLinkType_SpectralMatch = 2
};
enum {
    COMPONENT_CYAN = 0,
    COMPONENT_YELLOW = 1,
    COMPONENT_MAGENTA = 2,
    COMPONENT_BLACK = 3,
    COMPONENT_RED = 4,
    COMPONENT_GREEN = 5,
    COMPONENT_BLUE = 6
};

#ifdef __cplusplus
#include <vector>
/* Colours handed over by a colour drop. */
typedef std::vector<QuvColorRef> QuvColorVec_t;
#endif

#endif
