/*
 * Gives callers a C interface for building and reading printer, device-link and scanner profiles.
 * Small objects such as an ink limit or a black generation are made first and copied into a
 * parameter object, which then goes to a build call together with parallel arrays of target and
 * measured colours. A long build can carry a progress control, which another thread uses to follow
 * or stop it. Many arguments share a type while their order varies between similar calls, so
 * compare a call with its own declaration rather than with its neighbour.
 */
#ifndef QUARTZEL_PRINTER_PROFILES_H
#define QUARTZEL_PRINTER_PROFILES_H

#include "QuartzelTypes.h"

/* As in the display interface, the bare names are the exported ones, so a changed parameter list
   is not noticed when linking. */
QUV_EXTERN_C_BEGIN

/* Printer-profile parameters. Setters copy sub-objects; ...Copy calls give
   new objects the caller releases. */
QUV_API QuvProfilePrinterParamsRef QuvProfilePrinterParamsCreate(KZRStatus* status) QUV_NOEXCEPT;
/* Sub-objects were copied in, so the caller's own ink limit, black generation and the like still
   need their own releases. What a plain Get call lent out, the attribute map and the OBC
   parameters, must not be used after this. */
QUV_API void QuvProfilePrinterParamsRelease(QuvProfilePrinterParamsRef params) QUV_NOEXCEPT;
QUV_API void QuvProfilePrinterParamsSetProfileVersion(QuvProfilePrinterParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfilePrinterParamsGetProfileVersion(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* A second version setting with its own getter, beside the profile version above. */
QUV_API void QuvProfilePrinterParamsSetEmbeddedProfileVersion(QuvProfilePrinterParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfilePrinterParamsGetEmbeddedProfileVersion(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Keeps a copy, so the caller may release its ink limit straight afterwards, and a different limit
   takes another call here. */
QUV_API void QuvProfilePrinterParamsSetInkLimit(QuvProfilePrinterParamsRef params, QuvInkLimitRef inkLimit, KZRStatus* status) QUV_NOEXCEPT;
/* Tells whether there is a limit to copy; ask it before QuvProfilePrinterParamsInkLimitCopy. */
QUV_API bool QuvProfilePrinterParamsHasInkLimit(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Gives a new object at each call, to be released with QuvInkLimitRelease even though the
   parameters have a limit of their own. */
QUV_API QuvInkLimitRef QuvProfilePrinterParamsInkLimitCopy(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfilePrinterParamsSetBlackGeneration(QuvProfilePrinterParamsRef params, QuvBlackGenerationRef blackGeneration, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvProfilePrinterParamsHasBlackGeneration(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* The caller's to release with QuvBlackGenerationRelease. Changing what the parameters hold means
   handing a black generation back in with the setter. */
QUV_API QuvBlackGenerationRef QuvProfilePrinterParamsBlackGenerationCopy(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Extra inks are numbered 1-4. */
QUV_API void QuvProfilePrinterParamsSetExtraColorInkGeneration(QuvProfilePrinterParamsRef params, QuvInkGenerationRef inkGeneration,
                                                               int ink, KZRStatus* status) QUV_NOEXCEPT;
/* Numbered from 1, so a loop over the extra inks runs from 1 to 4 and not from 0 to 3. A
   six-colour printer with CMYK and two more inks has numbers 1 and 2. */
QUV_API bool QuvProfilePrinterParamsHasExtraColorInkGeneration(QuvProfilePrinterParamsRef params, int ink, KZRStatus* status) QUV_NOEXCEPT;
/* Has the same one-based numbering; the result is released with QuvInkGenerationRelease. */
QUV_API QuvInkGenerationRef QuvProfilePrinterParamsExtraColorInkGenerationCopy(QuvProfilePrinterParamsRef params, int ink,
                                                                               KZRStatus* status) QUV_NOEXCEPT;
/* The count is the number of names. The array starts at index 0 as C arrays do, although the inks
   themselves are numbered from 1. */
QUV_API void QuvProfilePrinterParamsSetExtraColorNames(QuvProfilePrinterParamsRef params, const QuvUniStringRef* names,
                                                       int count, KZRStatus* status) QUV_NOEXCEPT;
/* Saturation, smoothness, contrast and grey neutralisation have identical signatures, so calling
   the wrong one compiles. Each has a getter with which a caller can check what was stored. */
QUV_API void QuvProfilePrinterParamsSetSaturation(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfilePrinterParamsGetSaturation(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfilePrinterParamsSetSmoothness(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfilePrinterParamsGetSmoothness(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfilePrinterParamsSetContrast(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfilePrinterParamsGetContrast(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfilePrinterParamsSetNeutralizeGray(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfilePrinterParamsGetNeutralizeGray(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Bears directly on file size: the same table takes twice the room at 16 bits as at 8. */
QUV_API void QuvProfilePrinterParamsSetTableBitDepth(QuvProfilePrinterParamsRef params, int bits, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfilePrinterParamsGetTableBitDepth(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Table size 1 None, 2 Small, 3 Medium, 4 Large, 5 other. */
QUV_API void QuvProfilePrinterParamsSetTableSizeAToBWithEnum(QuvProfilePrinterParamsRef params, int size,
                                                             QuvColorSpace colorSpace, KZRStatus* status) QUV_NOEXCEPT;
/* Can answer 5 as well as the named sizes, so a caller that turns the answer into a label needs a
   case for it. */
QUV_API int QuvProfilePrinterParamsGetTableSizeAToBEnum(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Needs no colour space, unlike the A-to-B setter. The A-to-B grid has one axis per device
   channel, so its size depends on the printer: 17 points an axis give 17^4 = 83521 nodes for CMYK
   but 17^3 = 4913 for RGB. The B-to-A grid runs over the three axes of the connection space
   whatever the printer is. */
QUV_API void QuvProfilePrinterParamsSetTableSizeBToAWithEnum(QuvProfilePrinterParamsRef params, int size, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfilePrinterParamsGetTableSizeBToAEnum(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Set apart from the colour space passed with the A-to-B table size; give both the same one. */
QUV_API void QuvProfilePrinterParamsSetColorSpace(QuvProfilePrinterParamsRef params, QuvColorSpace colorSpace, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorSpace QuvProfilePrinterParamsGetColorSpace(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfilePrinterParamsSetChromaticAdaptation(QuvProfilePrinterParamsRef params, int adaptation, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfilePrinterParamsGetChromaticAdaptation(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Can be read but has no setter beside it, unlike the other numbers of the printer parameters. */
QUV_API double QuvProfilePrinterParamsGetGeometry(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Fill the map before passing it, since setters in this group copy. The display parameters differ
   here: QuvProfileDisplayParamsSetCustomAttributes keeps the caller's map, so later additions show
   there. */
QUV_API void QuvProfilePrinterParamsSetCustomAttributes(QuvProfilePrinterParamsRef params, QuvNameValueMapRef map, KZRStatus* status) QUV_NOEXCEPT;
/* The map stays the parameters'; null (and success) when none was set. */
QUV_API QuvNameValueMapRef QuvProfilePrinterParamsGetCustomAttributes(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Has no getter, so the caller must remember the choice. */
QUV_API void QuvProfilePrinterParamsSetEnableCxfData(QuvProfilePrinterParamsRef params, bool enable, KZRStatus* status) QUV_NOEXCEPT;
/* Copied like the ink limit, and read back in the same two steps: ask whether there is one, then
   take a copy to release. */
QUV_API void QuvProfilePrinterParamsSetViewIlluminant(QuvProfilePrinterParamsRef params, QuvViewingEnvironmentRef environment,
                                                      KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvProfilePrinterParamsHasViewIlluminant(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvViewingEnvironmentRef QuvProfilePrinterParamsViewIlluminantCopy(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Fill the OBC parameters, grey patches and UV readings included, before this call, because a copy
   is stored. The getter that follows lends the stored object, where the other sub-objects come
   back as copies. */
QUV_API void QuvProfilePrinterParamsSetOBCParams(QuvProfilePrinterParamsRef params, QuvProfileOBCParamsRef obcParams, KZRStatus* status) QUV_NOEXCEPT;
/* The OBC parameters stay the printer parameters'; null (and success) when
   none were set. */
QUV_API QuvProfileOBCParamsRef QuvProfilePrinterParamsGetOBCParams(QuvProfilePrinterParamsRef params, KZRStatus* status) QUV_NOEXCEPT;

/* Ink limit, black generation, extra-ink generation. */
QUV_API QuvInkLimitRef QuvInkLimitCreate(QuvColorSpace colorSpace, int percent, KZRStatus* status) QUV_NOEXCEPT;
/* A whole percentage. The device-link parameters take their limit as a double instead, so a
   fractional limit cannot pass through this object unchanged. */
QUV_API int QuvInkLimitGetInkValue(QuvInkLimitRef inkLimit, KZRStatus* status) QUV_NOEXCEPT;
/* May follow directly after QuvProfilePrinterParamsSetInkLimit, as the parameters hold a copy. */
QUV_API void QuvInkLimitRelease(QuvInkLimitRef inkLimit) QUV_NOEXCEPT;
/* A K-versus-L curve of count points (-1 or 0: none) and a strength 0-8
   (-1 none). The black type follows: 2 iterative with intelligent black,
   else 0 UCR/GCR with a curve or a strength, else 1 automatic. */
QUV_API QuvBlackGenerationRef QuvBlackGenerationCreate(bool useMaximumBlack, bool intelligentBlack, const double* black,
                                                       const double* lightness, int count, int strength,
                                                       double blackWidth, KZRStatus* status) QUV_NOEXCEPT;
/* The tests run in the order given above. Intelligent black gives 2 even when a curve is present.
   Without it, a count of 0 and a strength of 5 give 0, and so does a strength of 0, since only -1
   means none. A count of 0 with a strength of -1 gives 1. Note that 0 is a real type and not a
   sign of failure. */
QUV_API int QuvBlackGenerationGetBlackType(QuvBlackGenerationRef blackGeneration, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvBlackGenerationGetUseMaximumBlack(QuvBlackGenerationRef blackGeneration, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvBlackGenerationGetIsIntelligentBlackEnabled(QuvBlackGenerationRef blackGeneration, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvBlackGenerationGetBlackWidth(QuvBlackGenerationRef blackGeneration, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvBlackGenerationGetCurveType(QuvBlackGenerationRef blackGeneration, KZRStatus* status) QUV_NOEXCEPT;
/* Call this first: it gives the length that the two buffers for QuvBlackGenerationGetCurvePoints
   need. A black generation made from a strength or left automatic was given no curve points. */
QUV_API int QuvBlackGenerationGetCurveNumberOfPoints(QuvBlackGenerationRef blackGeneration, KZRStatus* status) QUV_NOEXCEPT;
/* Fills two caller buffers of count values each, black first and lightness second. The preset call
   below works the other way round and lends arrays that the engine owns. */
QUV_API void QuvBlackGenerationGetCurvePoints(QuvBlackGenerationRef blackGeneration, double* black, double* lightness,
                                              int count, KZRStatus* status) QUV_NOEXCEPT;
/* A preset curve; the arrays stay the engine's until the calling thread asks
   again. */
QUV_API void QuvBlackGenerationGetPresetBlackCurve(int strength, double** black, double** lightness, int* count,
                                                   double blackStart, double maximumBlack, KZRStatus* status) QUV_NOEXCEPT;
/* Uses two lengths: count for x and y, resultCount for xEvaluate and yResult. A curve of 5 points
   evaluated at 101 positions needs room for 101 results. No black generation object is involved,
   so a curve can be previewed before one is created. */
QUV_API KZRStatus QuvBlackGenerationGetCurveInterpolation(const double* x, const double* y, int count,
                                                          const double* xEvaluate, double* yResult,
                                                          int resultCount) QUV_NOEXCEPT;
/* Needed for objects from QuvBlackGenerationCreate and for the copies taken from printer
   parameters alike. */
QUV_API void QuvBlackGenerationRelease(QuvBlackGenerationRef blackGeneration) QUV_NOEXCEPT;
/* The status stands before the last two numbers instead of at the end. Amounts and positions run
   in parallel under the one count. */
QUV_API QuvInkGenerationRef QuvInkGenerationCreate(bool intelligentInk, const double* amounts, const double* positions,
                                                   int count, KZRStatus* status, double neutralAmount,
                                                   double hueLikeness) QUV_NOEXCEPT;
QUV_API double QuvInkGenerationGetNeutralAmount(QuvInkGenerationRef inkGeneration, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvInkGenerationGetHueLikeness(QuvInkGenerationRef inkGeneration, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvInkGenerationGetPreserveGamut(QuvInkGenerationRef inkGeneration, KZRStatus* status) QUV_NOEXCEPT;
/* Gives the buffer length for the curve points, as with the black generation. */
QUV_API int QuvInkGenerationGetCurveNumberOfPoints(QuvInkGenerationRef inkGeneration, KZRStatus* status) QUV_NOEXCEPT;
/* Amounts come first and positions second, the same order as when creating; both buffers belong to
   the caller. */
QUV_API void QuvInkGenerationGetCurvePoints(QuvInkGenerationRef inkGeneration, double* amounts, double* positions,
                                            int count, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvInkGenerationRelease(QuvInkGenerationRef inkGeneration) QUV_NOEXCEPT;

/* Progress of a long build, shared between the building thread and the
   thread that polls or stops it. */
QUV_API QuvProgressControlRef QuvProgressControlObjectCreate(int maximum, KZRStatus* status) QUV_NOEXCEPT;
/* The progress in percent, 0-100. */
QUV_API int QuvProgressControlGetCurrentValue(QuvProgressControlRef control, KZRStatus* status) QUV_NOEXCEPT;
/* Asks the running build to stop; it ends with KZR_STATUS_CANCELLED. */
QUV_API void QuvProgressControlStopProcess(QuvProgressControlRef control, KZRStatus* status) QUV_NOEXCEPT;
/* Two threads hold this object, so release it once the build has returned and the polling thread
   has stopped. A stop request does not end the build at once; wait for the build call to come back
   first. */
QUV_API void QuvProgressControlObjectRelease(QuvProgressControlRef control) QUV_NOEXCEPT;

/* Printer profile building. */
QUV_API QuvDeviceProfileRef QuvCxf3CreateProfileAdv(QuvStreamHandle stream, const QuvColorRef* targets,
                                                    const QuvColorRef* measured, QuvUniStringRef path, int count,
                                                    QuvProfilePrinterParamsRef params, QuvNameValueMapRef metaData,
                                                    QuvProgressControlRef progress, KZRStatus* status) QUV_NOEXCEPT;
/* Starts from an existing profile and writes the result to a separate output path. Progress comes
   before the metadata here, but after it in QuvCxf3CreateProfileAdv, so arguments cannot be
   carried over by position. One count covers targets and measured, which must match index by
   index. */
QUV_API QuvDeviceProfileRef QuvProfileCreateOptimizedAdv(QuvUniStringRef referenceProfile, const QuvColorRef* targets,
                                                         const QuvColorRef* measured, QuvUniStringRef outputPath,
                                                         int count, QuvProfilePrinterParamsRef params,
                                                         QuvProgressControlRef progress, QuvNameValueMapRef metaData,
                                                         QuvCxf3ProcessFileParamsRef processFileParams,
                                                         KZRStatus* status) QUV_NOEXCEPT;
/* Releases the handle from either of the two build calls above. */
QUV_API void QuvDeviceProfileRelease(QuvDeviceProfileRef profile) QUV_NOEXCEPT;
/* A CMYK+N printer profile (ICC v4, 5 to 8 channels) from the L*a*b*
   colours of paper, C, M, Y, K and 1-4 extra inks (count 6-9), made with the
   engine's ink-mixing model; the file is replaced only once written. */
QUV_API void QuvProfileCmykPlusNCreate(const QuvColorRef* labs, int count, QuvUniStringRef path, KZRStatus* status) QUV_NOEXCEPT;
/* Device colours (with their "Location") of a chart that refines the printer
   profile at the path: paper, solids, grey axis, then colours spread evenly
   over the profile's gamut; 1-5000 patches. Given back with QuvReleaseChart. */
QUV_API QuvColorRef* QuvOptimizedTargetCreateFromProfile(QuvUniStringRef path, int patchCount, KZRStatus* status) QUV_NOEXCEPT;
/* Two input lengths are in play: correctionCount for the corrections, count for both targets and
   measured. The number of colours returned is written to resultCount and need not be assumed equal
   to either. */
QUV_API QuvColorRef* QuvOptimizedTargetCreate(int chartType, const QuvColorRef* corrections, int correctionCount,
                                              const QuvColorRef* targets, const QuvColorRef* measured, int count,
                                              int* resultCount, QuvBlackGenerationRef blackGeneration,
                                              KZRStatus* status) QUV_NOEXCEPT;
/* Has no input, so the length of the list is known only from what is written to count. */
QUV_API QuvColorRef* QuvColorCorrectionValuesLabCreate(int* count, KZRStatus* status) QUV_NOEXCEPT;

/* Optical-brightener compensation. */
QUV_API QuvProfileOBCParamsRef QuvProfileOBCParamsCreate(KZRStatus* status) QUV_NOEXCEPT;
/* Takes the lent grey-patch arrays with it. Parameters that were handed to
   QuvProfilePrinterParamsSetOBCParams were copied there, so the caller's object still needs this
   call. */
QUV_API void QuvProfileOBCParamsRelease(QuvProfileOBCParamsRef params) QUV_NOEXCEPT;
/* Note the order: M2 before M0. */
QUV_API void QuvProfileOBCParamsSetGrayPatches(QuvProfileOBCParamsRef params, const QuvColorRef* targets,
                                               const QuvColorRef* m2, const QuvColorRef* m0, int count,
                                               KZRStatus* status) QUV_NOEXCEPT;
/* Note the order: M0 before M2. The arrays stay the parameters'. */
QUV_API void QuvProfileOBCParamsGetGrayPatches(QuvProfileOBCParamsRef params, QuvColorRef** targets, QuvColorRef** m0,
                                               QuvColorRef** m2, int* count, KZRStatus* status) QUV_NOEXCEPT;
/* M0 comes before M2 here, the reverse of QuvProfileOBCParamsSetGrayPatches. Both arrays have the
   same type, so a swap compiles. It matters because M2 readings exclude UV light and M0 readings
   do not, and the difference between them shows the brightener: swapped, it changes sign. */
QUV_API void QuvProfileOBCParamsSetMeasuredUVSpectrals(QuvProfileOBCParamsRef params, const QuvColorRef* m0,
                                                       const QuvColorRef* m2, int count, KZRStatus* status) QUV_NOEXCEPT;
/* Returns the arrays in the same order as the setter above takes them, M0 and then M2. */
QUV_API void QuvProfileOBCParamsGetMeasuredUVSpectrals(QuvProfileOBCParamsRef params, QuvColorRef** m0,
                                                       QuvColorRef** m2, int* count, KZRStatus* status) QUV_NOEXCEPT;
/* Attributes set here belong to the OBC parameters, apart from the custom attributes of the
   printer parameters. */
QUV_API void QuvProfileOBCParamsSetOBCCustomAttributes(QuvProfileOBCParamsRef params, QuvNameValueMapRef map,
                                                       KZRStatus* status) QUV_NOEXCEPT;
/* Gives two results: the returned array and a second one through combined, with a single count
   written. The number of grey standards stands before their array, while patchCount follows the M0
   and M2 arrays it measures. */
QUV_API QuvColorRef* QuvOpticalBrightenerValuesCreate(const QuvColorRef* m0, const QuvColorRef* m2, int patchCount,
                                                      const QuvColorRef* targets, int grayStandardCount,
                                                      const QuvColorRef* grayStandards, int* count,
                                                      QuvColorRef** combined, KZRStatus* status) QUV_NOEXCEPT;
/* Three input lengths sit among the arrays: measuredCount for M0 and M2, grayCount for the grey
   values, indexCount for the indexes. The output resultCount stands between them, so check each
   position when calling. */
QUV_API QuvColorRef* QuvOpticalBrightenerSpectralValuesCreate(const QuvColorRef* m0, const QuvColorRef* m2,
                                                              int measuredCount, int grayCount,
                                                              const QuvColorRef* grayValues, int* resultCount,
                                                              const int* grayStandardIndexes, int indexCount,
                                                              KZRStatus* status) QUV_NOEXCEPT;

/* Device-link parameters, building and reading. */
QUV_API QuvLinkProfileParamsRef QuvLinkProfileParamsCreate(QuvColorSpace destination, QuvColorSpace source, KZRStatus* status) QUV_NOEXCEPT;
/* A parameter object can be released once QuvLinkProfileCreateAdv has returned; the built link has
   a handle of its own. */
QUV_API void QuvLinkProfileParamsRelease(QuvLinkProfileParamsRef params) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetProfileVersion(QuvLinkProfileParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
/* Held beside the profile version, as for printer and display parameters. */
QUV_API void QuvLinkProfileParamsSetEmbeddedProfileVersion(QuvLinkProfileParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetGamutMapping(QuvLinkProfileParamsRef params, int mapping, KZRStatus* status) QUV_NOEXCEPT;
/* Saturation and contrast exist once for the target side and once for the source side, four
   numbers with the same signature. The target pair comes first here. */
QUV_API void QuvLinkProfileParamsSetTargetPerceptualSaturation(QuvLinkProfileParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetTargetPerceptualContrast(QuvLinkProfileParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetSourcePerceptualSaturation(QuvLinkProfileParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetSourcePerceptualContrast(QuvLinkProfileParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
/* Takes total ink as a percentage over the channels together: CMYK solids add up to 400.
   QuvProfileGetInkReach tells how much the destination profile itself uses, which is the figure to
   start from. */
QUV_API void QuvLinkProfileParamsSetInkLimit(QuvLinkProfileParamsRef params, double totalInk, KZRStatus* status) QUV_NOEXCEPT;
/* Sets one component at a time, so preserving several takes a call for each. */
QUV_API void QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(QuvLinkProfileParamsRef params, int component,
                                                                              double toneRange, double colorRange,
                                                                              int solidMapping, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetSourceSmoothing(QuvLinkProfileParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetTargetSmoothing(QuvLinkProfileParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
/* The points are per input axis, so the size grows with a power of the channel count. From CMYK,
   17 points make 17^4 = 83521 nodes and 33 points make 33^4 = 1185921, about fourteen times as
   many. */
QUV_API void QuvLinkProfileParamsSetTableDimensions(QuvLinkProfileParamsRef params, int gridPoints, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvLinkProfileParamsSetLinkType(QuvLinkProfileParamsRef params, int type, KZRStatus* status) QUV_NOEXCEPT;
/* Uses the same kind of object as the printer parameters, with the black type derived in the same
   way. */
QUV_API void QuvLinkProfileParamsSetBlackGeneration(QuvLinkProfileParamsRef params, QuvBlackGenerationRef blackGeneration,
                                                    KZRStatus* status) QUV_NOEXCEPT;
/* Belongs to the source colour space, which is the second argument of QuvLinkProfileParamsCreate;
   that call takes the destination first. The two arrays pair up index by index. */
QUV_API void QuvLinkProfileParamsSetSourceData(QuvLinkProfileParamsRef params, const QuvColorRef* targets,
                                               const QuvColorRef* measured, int count, KZRStatus* status) QUV_NOEXCEPT;
/* The destination side of the data above, with the same pairing of targets and measured. The
   signatures are identical, so a mix-up of source and target compiles. */
QUV_API void QuvLinkProfileParamsSetTargetData(QuvLinkProfileParamsRef params, const QuvColorRef* targets,
                                               const QuvColorRef* measured, int count, KZRStatus* status) QUV_NOEXCEPT;
/* The most total ink and the most black (percent) an ink printer's profile
   gives through its PCS-to-device tables, the lesser of their grids' nodes
   and of a lattice of L*a*b* colours through them: the limits a device link
   to that profile keeps. False for a profile
   without such tables. */
QUV_API bool QuvProfileGetInkReach(QuvUniStringRef path, double* totalInk, double* blackInk, KZRStatus* status) QUV_NOEXCEPT;
/* Reads what the parameters hold at the time, so finish setting them first. The call occupies its
   thread until the build ends; pass a progress control when another thread is to show the progress
   or stop it, in which case the status is KZR_STATUS_CANCELLED. */
QUV_API QuvLinkProfileRef QuvLinkProfileCreateAdv(QuvLinkProfileParamsRef params, QuvUniStringRef path,
                                                  QuvNameValueMapRef metaData, QuvProgressControlRef progress,
                                                  KZRStatus* status) QUV_NOEXCEPT;
/* For the handle from building a link. A link opened for reading is a different type and ends with
   QuvLinkClose. */
QUV_API void QuvLinkProfileRelease(QuvLinkProfileRef link) QUV_NOEXCEPT;
/* Opens a link file for reading, for instance the one written by QuvLinkProfileCreateAdv at the
   same path. */
QUV_API QuvLinkRef QuvLinkOpen(QuvUniStringRef path, KZRStatus* status) QUV_NOEXCEPT;
/* Ends the values lent by the input-curve call, so copy them before closing. Unlike the release
   calls, this one reports a status. */
QUV_API void QuvLinkClose(QuvLinkRef link, KZRStatus* status) QUV_NOEXCEPT;
/* Together with the output space this gives the channel counts needed to make sense of the
   rendered data. */
QUV_API QuvColorSpace QuvGetLinkInputColorSpace(QuvLinkRef link, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorSpace QuvGetLinkOutputColorSpace(QuvLinkRef link, KZRStatus* status) QUV_NOEXCEPT;
/* The values stay the link's. */
QUV_API bool QuvGetLinkInputCurve(QuvLinkRef link, const double** values, int* count, KZRStatus* status) QUV_NOEXCEPT;
/* The values form one flat array, so the layout has to be worked out from gridPoints and the two
   colour spaces. A full grid of 17 points from RGB to CMYK has 17^3 = 4913 nodes of 4 values,
   19652 in all. Check the returned bool before using the pointers. */
QUV_API bool QuvGetLinkRenderedData(QuvLinkRef link, const double** values, int* count, int* gridPoints,
                                    KZRStatus* status) QUV_NOEXCEPT;

/* Scanner (input) profiles. */
QUV_API QuvProfileInputParamsRef QuvProfileInputParamsCreate(KZRStatus* status) QUV_NOEXCEPT;
/* The two versions are the settings a caller can make on the input parameters; the numbers that
   follow can be read but not set. */
QUV_API void QuvProfileInputParamsSetProfileVersion(QuvProfileInputParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileInputParamsSetEmbeddedProfileVersion(QuvProfileInputParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
/* Read together with the status, as a percentage of 0 may be a real answer. The same holds for the
   figures down to the average gamma. */
QUV_API double QuvProfileInputParamsGetHighlightClipPercent(QuvProfileInputParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileInputParamsGetShadowClipPercent(QuvProfileInputParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileInputParamsGetNeutralRampBumps(QuvProfileInputParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileInputParamsGetInitialDeltaE(QuvProfileInputParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileInputParamsGetMaximumInitialDeltaE(QuvProfileInputParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileInputParamsGetAverageGamma(QuvProfileInputParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* The figures are read from this object and not from the built profile, so fetch them before
   releasing it. */
QUV_API void QuvProfileInputParamsRelease(QuvProfileInputParamsRef params) QUV_NOEXCEPT;
/* Reference and scan have lengths of their own, unlike the single count of the printer calls. The
   chart is named by targetCode; QuvProfileScannerGenericCreate has no such code and takes
   positions instead, as a flat array in which patch 3 has its row at index 6 and its column at
   index 7. */
QUV_API QuvInputProfileRef QuvProfileScannerCreate(int targetCode, const QuvColorRef* referenceLab,
                                                   const QuvColorRef* scannedRGB, int referenceCount, int scannedCount,
                                                   QuvProfileInputParamsRef params, QuvUniStringRef path,
                                                   KZRStatus* status) QUV_NOEXCEPT;
/* Row and column of each patch as pairs of ints. */
QUV_API QuvInputProfileRef QuvProfileScannerGenericCreate(const QuvColorRef* referenceLab, const QuvColorRef* scannedRGB,
                                                          int referenceCount, int scannedCount,
                                                          const int* referenceRowColumns, const int* scannedRowColumns,
                                                          QuvProfileInputParamsRef params, QuvUniStringRef path,
                                                          KZRStatus* status) QUV_NOEXCEPT;
/* The four averages differ in two ways: the plain or the CMC formula, and whether patches outside
   the gamut are counted. Quote a figure together with its kind. */
QUV_API double QuvInputProfileGetAverageDeltaEAll(QuvInputProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* CMC weighs lightness, chroma and hue differently, so its figure cannot be compared with the
   plain average of the same profile. */
QUV_API double QuvInputProfileGetAverageDeltaECMC(QuvInputProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* Leaves out patches beyond the gamut, whose error says more about the limits of the device than
   about the fit. */
QUV_API double QuvInputProfileGetAverageDeltaEInGamut(QuvInputProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvInputProfileGetAverageDeltaECMCInGamut(QuvInputProfileRef profile, KZRStatus* status) QUV_NOEXCEPT;
/* Gives whole percentages, so a share such as one patch in three, 33.3 percent, cannot be reported
   exactly. */
QUV_API void QuvInputProfileGetPercentInAndOutGamut(QuvInputProfileRef profile, int* inGamut, int* outOfGamut,
                                                    KZRStatus* status) QUV_NOEXCEPT;
/* Read the error averages and gamut shares first: they are asked of this handle. */
QUV_API void QuvInputProfileRelease(QuvInputProfileRef profile) QUV_NOEXCEPT;

/* Closes the block opened at the top; declarations added later belong above it. */
QUV_EXTERN_C_END

#endif
