/*
 * Gives callers a C interface for finding displays, reading and installing their profiles and
 * video LUTs, profiling them, and calibrating their hardware. Work starts from the display list,
 * whose records give the index that the profile, LUT and 'mmod' calls take. Profiling and
 * calibration share one shape: fill a parameter object, create a working object from it, ask that
 * for target colours, hand the measurements back in arrays that run parallel to the targets, then
 * build and fetch or save the result. Errors travel as a KZRStatus, either through a pointer or as
 * the return value, so a returned number or pointer means something once the status has been
 * looked at. Who owns a returned array differs from group to group and is stated above the groups.
 */
#ifndef QUARTZEL_DISPLAYS_H
#define QUARTZEL_DISPLAYS_H

#include "QuartzelTypes.h"

/* C linkage exports a function under its bare name, without its parameter types. Two functions
   here therefore cannot share a name, and a caller built against an older parameter list still
   links, so changing a signature means rebuilding the callers with it. */
QUV_EXTERN_C_BEGIN

/* Attached displays. KZR_STATUS_CLONE_MODE still gives a valid list. */
QUV_API QuvDisplayInfoRef* QuvGetDisplayList(int* count, KZRStatus* status, int flags) QUV_NOEXCEPT;
/* The list is a bare pointer with no length of its own, so pass back the count that
   QuvGetDisplayList wrote. The names and ids read from its records end with it: copy what must
   live longer, and take the display index out first. */
QUV_API void QuvDisplayInfoListRelease(QuvDisplayInfoRef* list, int count) QUV_NOEXCEPT;
/* Strings read from a display record stay the list's, except the serial
   number copy. */
QUV_API QuvUniStringRef QuvDisplayInfoGetDisplayName(QuvDisplayInfoRef info) QUV_NOEXCEPT;
/* Borrowed from the list in the same way as the display name, so it is not released by the caller
   and must not be used after QuvDisplayInfoListRelease. */
QUV_API QuvUniStringRef QuvDisplayInfoGetDeviceName(QuvDisplayInfoRef info) QUV_NOEXCEPT;
QUV_API QuvUniStringRef QuvDisplayInfoGetDisplayHardwareId(QuvDisplayInfoRef info) QUV_NOEXCEPT;
/* The display index every other display call takes. */
QUV_API int QuvDisplayInfoGetDisplayId(QuvDisplayInfoRef info) QUV_NOEXCEPT;
/* The flags on a display record come back without a status, so a false answer cannot be told from
   a record that could not be read. */
QUV_API bool QuvDisplayInfoGetIsPrimary(QuvDisplayInfoRef info) QUV_NOEXCEPT;
QUV_API bool QuvDisplayInfoGetIsAppleDisplay(QuvDisplayInfoRef info) QUV_NOEXCEPT;
QUV_API bool QuvDisplayInfoGetIsiMac4kOrAbove(QuvDisplayInfoRef info) QUV_NOEXCEPT;
/* Another borrowed string: it goes with the list, unlike the serial number that the next call
   hands out. */
QUV_API QuvUniStringRef QuvDisplayInfoGetManufacturerId(QuvDisplayInfoRef info) QUV_NOEXCEPT;
/* The exception among the record's strings: the caller gets a copy of its own, which outlives the
   list and leaks if it is not released. */
QUV_API QuvUniStringRef QuvDisplayInfoGetSerialNumberCopy(QuvDisplayInfoRef info) QUV_NOEXCEPT;
/* A whole number, so a fractional rate such as 59.94 cannot come back exactly; compare with some
   tolerance. */
QUV_API unsigned int QuvDisplayInfoGetFrequency(QuvDisplayInfoRef info) QUV_NOEXCEPT;
/* Takes no display record: the answer is about the computer, not about one of the attached
   displays, and needs no list. */
QUV_API bool QuvIs2016OrLaterMacbookPro(void) QUV_NOEXCEPT;
/* The display's current profile (caller releases); KZR_STATUS_DEFAULT_PROFILE_FALLBACK
   still gives a valid path. */
QUV_API QuvUniStringRef QuvDisplayProfileGetPathWithMonitorIndex(int displayIndex, KZRStatus* status) QUV_NOEXCEPT;
/* Nothing is returned, so the status is the one sign of whether the profile took effect. To be
   able to go back, read the current path with QuvDisplayProfileGetPathWithMonitorIndex for the
   same index before calling this. */
QUV_API void QuvInstallActivateDisplayProfile(QuvUniStringRef path, int displayIndex, KZRStatus* status) QUV_NOEXCEPT;
/* Video LUT of 768 values: R, then G, then B. */
QUV_API void QuvSetLUTs(int displayIndex, const uint16_t* values, int count, KZRStatus* status) QUV_NOEXCEPT;
/* Into a caller buffer of 768 values. */
QUV_API void QuvGetCurrentLUTs(int displayIndex, uint16_t* values, int* count, KZRStatus* status) QUV_NOEXCEPT;
/* Make-and-model data of the display ('mmod'). */
QUV_API void QuvGet_mmod_TagInfo(int displayIndex, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber,
                                 uint32_t* manufactureDate, KZRStatus* status) QUV_NOEXCEPT;
/* The count covers the names array alone; first and second are single strings on either side of
   it. Both have the same type, so swapping them still compiles. */
QUV_API QuvDisplayProfileMatchDisplaysRef QuvDisplayProfileMatchDisplaysCreate(QuvUniStringRef first,
                                                                               const QuvUniStringRef* names, int count,
                                                                               QuvUniStringRef second,
                                                                               KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayProfileMatchDisplaysRelease(QuvDisplayProfileMatchDisplaysRef match) QUV_NOEXCEPT;

/* Display-profile parameters. Setters copy what they are given, except the
   custom-attribute map. Getters of values that belong to another kind of
   white point, gamma or luminance answer the value last set for it. */
QUV_API QuvProfileDisplayParamsRef QuvProfileDisplayParamsCreate(KZRStatus* status) QUV_NOEXCEPT;
/* Ends what the getters lend out as well: the custom-attribute map and the names of the measured
   white point and measured luminance. The colours handed out with those names are the caller's own
   references and still need releasing. */
QUV_API void QuvProfileDisplayParamsRelease(QuvProfileDisplayParamsRef params) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetContrastRatio(QuvProfileDisplayParamsRef params, double ratio, KZRStatus* status) QUV_NOEXCEPT;
/* A double has no spare value for an error, so a failed call shows in the status alone. The same
   goes for the other getters of numbers and flags below. */
QUV_API double QuvProfileDisplayParamsGetContrastRatio(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetBlackLuminance(QuvProfileDisplayParamsRef params, double luminance, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileDisplayParamsGetBlackLuminance(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Neither this count nor the initial patch count below has a getter, so a caller that wants to
   show or reuse them must remember what it set. */
QUV_API void QuvProfileDisplayParamsSetNumIterativeGridPoints(QuvProfileDisplayParamsRef params, int points, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetNumInitialPatchSet(QuvProfileDisplayParamsRef params, int patches, KZRStatus* status) QUV_NOEXCEPT;
/* Copied like most settings, so entries added to the caller's map afterwards do not reach the
   parameters. This is the opposite of QuvProfileDisplayParamsSetCustomAttributes, which takes the
   same type of map and keeps it. */
QUV_API void QuvProfileDisplayParamsSetDictTagMap(QuvProfileDisplayParamsRef params, QuvNameValueMapRef map, KZRStatus* status) QUV_NOEXCEPT;
/* Switches the tag on or off but carries none of its contents; those go in through
   QuvProfileDisplayParamsSet_mmod_TagInfo. */
QUV_API void QuvProfileDisplayParamsSetWrite_mmod_Tag(QuvProfileDisplayParamsRef params, bool write, KZRStatus* status) QUV_NOEXCEPT;
/* The four values come in the order in which QuvGet_mmod_TagInfo gives them, so a display's own
   data can be passed straight on. All four are uint32_t, so the compiler does not notice two of
   them swapped. */
QUV_API void QuvProfileDisplayParamsSet_mmod_TagInfo(QuvProfileDisplayParamsRef params, uint32_t manufacturer,
                                                     uint32_t model, uint32_t serialNumber, uint32_t manufactureDate,
                                                     KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetProfileVersion(QuvProfileDisplayParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfileDisplayParamsGetProfileVersion(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* A setting apart from the profile version above, with its own getter; a caller that cares about
   both sets both. */
QUV_API void QuvProfileDisplayParamsSetEmbeddedProfileVersion(QuvProfileDisplayParamsRef params, int version, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfileDisplayParamsGetEmbeddedProfileVersion(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetChromaticAdaptation(QuvProfileDisplayParamsRef params, int adaptation, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfileDisplayParamsGetChromaticAdaptation(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetProfileType(QuvProfileDisplayParamsRef params, int type, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfileDisplayParamsGetProfileType(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetDisplayType(QuvProfileDisplayParamsRef params, int type, KZRStatus* status) QUV_NOEXCEPT;
/* The parameters keep the map itself: attributes the caller adds to it later
   are theirs too. The caller still releases its own reference. */
QUV_API void QuvProfileDisplayParamsSetCustomAttributes(QuvProfileDisplayParamsRef params, QuvNameValueMapRef map, KZRStatus* status) QUV_NOEXCEPT;
/* The map stays the parameters'; null (and success) when none was set. */
QUV_API QuvNameValueMapRef QuvProfileDisplayParamsGetCustomAttributes(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Takes no value because the white is the display's own. The alternatives are a daylight
   temperature, Yxy, Yu'v', a CIE illuminant and a measured colour;
   QuvProfileDisplayParamsGetWhitePointType tells which kind is current. */
QUV_API void QuvProfileDisplayParamsSetNativeWhitePoint(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Takes no value, for the same reason as the native white point. The other kinds are a single
   exponent, the five-number custom curve and sRGB, told apart by
   QuvProfileDisplayParamsGetGammaType. */
QUV_API void QuvProfileDisplayParamsSetNativeGamma(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetUseCIECAM02(QuvProfileDisplayParamsRef params, bool use, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvProfileDisplayParamsGetUseCIECAM02(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetHitTargetLuminosity(QuvProfileDisplayParamsRef params, bool hit, KZRStatus* status) QUV_NOEXCEPT;
/* The type says which luminance counts, while the target and the measured luminance are stored
   beside it. Setting a target of 120 and then choosing another type leaves
   QuvProfileDisplayParamsGetTargetLuminosity answering 120, so read the type before trusting the
   number. */
QUV_API void QuvProfileDisplayParamsSetLuminanceType(QuvProfileDisplayParamsRef params, int type, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfileDisplayParamsGetLuminanceType(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetTargetLuminosity(QuvProfileDisplayParamsRef params, double luminance, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileDisplayParamsGetTargetLuminosity(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Name, colour and luminance describe one reading and are set together. They are copied, so the
   caller may release its name and colour as soon as the call returns. */
QUV_API void QuvProfileDisplayParamsSetMeasuredLuminance(QuvProfileDisplayParamsRef params, QuvUniStringRef name,
                                                         QuvColorRef color, double luminance, KZRStatus* status) QUV_NOEXCEPT;
/* The name stays the parameters'; the colour is a reference the caller releases. */
QUV_API void QuvProfileDisplayParamsGetMeasuredLuminance(QuvProfileDisplayParamsRef params, QuvUniStringRef* name,
                                                         QuvColorRef* color, double* luminance, KZRStatus* status) QUV_NOEXCEPT;
/* Has no getter, unlike the linear video LUT switch that follows it. */
QUV_API void QuvProfileDisplayParamsSetHasInternalLUTs(QuvProfileDisplayParamsRef params, bool has, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetApplyLinearVideoLuts(QuvProfileDisplayParamsRef params, bool apply, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvProfileDisplayParamsGetApplyLinearVideoLuts(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetGamma(QuvProfileDisplayParamsRef params, double gamma, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileDisplayParamsGetGamma(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Setter and getter share the order gamma, a, b, c, d. All five are doubles, so a slip in the
   order compiles and quietly gives another curve. */
QUV_API void QuvProfileDisplayParamsSetCustomGamma(QuvProfileDisplayParamsRef params, double gamma, double a, double b,
                                                   double c, double d, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsGetCustomGamma(QuvProfileDisplayParamsRef params, double* gamma, double* a,
                                                   double* b, double* c, double* d, KZRStatus* status) QUV_NOEXCEPT;
/* The curve is fixed, so there is no number to pass. After setting a gamma of 2.2 and then sRGB,
   QuvProfileDisplayParamsGetGamma still answers 2.2; QuvProfileDisplayParamsGetGammaType is what
   shows that 2.2 is no longer in use. */
QUV_API void QuvProfileDisplayParamsSetSRGBGamma(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfileDisplayParamsGetGammaType(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetAmbient(QuvProfileDisplayParamsRef params, double lux, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileDisplayParamsGetAmbient(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* In kelvin, such as 6500. The number stays readable after another kind of white point has been
   chosen, so the getter alone does not prove that a daylight white is in force. */
QUV_API void QuvProfileDisplayParamsSetWhitePointDaylightTemp(QuvProfileDisplayParamsRef params, double kelvin, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvProfileDisplayParamsGetWhitePointDaylightTemp(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Luminance comes first, then the chromaticity. Unlike the other white setters, this one has the
   caller name the white point type; the matching getter does not give it back, so ask
   QuvProfileDisplayParamsGetWhitePointType for it. */
QUV_API void QuvProfileDisplayParamsSetWhiteYxy(QuvProfileDisplayParamsRef params, double Y, double x, double y,
                                                int whitePointType, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsGetWhiteYxy(QuvProfileDisplayParamsRef params, double* Y, double* x, double* y,
                                                KZRStatus* status) QUV_NOEXCEPT;
/* Takes CIE 1976 u' and v', not x and y. With x = 9u' / (6u' - 16v' + 12) and y = 4v' over the
   same divisor, u' 0.1978 and v' 0.4683 give a divisor of 5.694 and so x 0.3126, y 0.3290, which
   is D65. Passing x and y here would set a quite different white without an error from the
   compiler. */
QUV_API void QuvProfileDisplayParamsSetWhiteYupvp(QuvProfileDisplayParamsRef params, double Y, double up, double vp,
                                                  KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvProfileDisplayParamsSetWhitePointCIEIlluminant(QuvProfileDisplayParamsRef params, int illuminant, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvProfileDisplayParamsGetWhitePointCIEIlluminant(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* The measured counterpart of the numeric whites: a name and a colour, both copied, so the caller
   keeps and releases its own. */
QUV_API void QuvProfileDisplayParamsSetMeasuredWhitePoint(QuvProfileDisplayParamsRef params, QuvUniStringRef name,
                                                          QuvColorRef color, KZRStatus* status) QUV_NOEXCEPT;
/* The name stays the parameters'; the colour is a reference the caller releases. */
QUV_API void QuvProfileDisplayParamsGetMeasuredWhitePoint(QuvProfileDisplayParamsRef params, QuvUniStringRef* name,
                                                          QuvColorRef* color, KZRStatus* status) QUV_NOEXCEPT;
/* Ask this before reading a white point value. The getters for the temperature, the illuminant and
   the others answer whatever was last set for their own kind, whether or not that kind is current. */
QUV_API int QuvProfileDisplayParamsGetWhitePointType(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;

/* Display and projector profiling. Target arrays stay the object's until
   the next request or the object's release. */
QUV_API QuvDisplayProfileObjectRef QuvDisplayProfileObjectRefCreate(QuvProfileDisplayParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Gives new parameters to an object that already exists, so the caller need not create another
   one. The status is the return value here, whereas the creating call writes it through a pointer. */
QUV_API KZRStatus QuvDisplayProfileObjectModifyParameters(QuvDisplayProfileObjectRef object, QuvProfileDisplayParamsRef params) QUV_NOEXCEPT;
/* Takes the target arrays it handed out with it, so finish reading or copying them first. */
QUV_API void QuvDisplayProfileObjectRefRelease(QuvDisplayProfileObjectRef object) QUV_NOEXCEPT;
QUV_API QuvColorRef* QuvDisplayProfileObjectGetTargetPreview(QuvDisplayProfileObjectRef object, int* count,
                                                             bool optimisationSet, KZRStatus* status) QUV_NOEXCEPT;
/* The array lasts until the next request, so show and measure its colours and pass them to
   QuvDiplayProfileObjectSetPatches before asking again. Asking first would leave the caller
   holding a pointer to targets that are gone. */
QUV_API QuvColorRef* QuvDisplayProfileObjectGetNextTarget(QuvDisplayProfileObjectRef object, int* count, KZRStatus* status) QUV_NOEXCEPT;
/* Here count goes in by value and is the number of labs; no other length is reported. The labs are
   the caller's, while the returned array is the object's, like the other target arrays. */
QUV_API QuvColorRef* QuvDisplayProfileObjectGetTargetForColors(QuvDisplayProfileObjectRef object, const QuvColorRef* labs,
                                                               int count, KZRStatus* status) QUV_NOEXCEPT;
/* One count serves both arrays, so measured[i] must be the reading of targets[i] and neither may
   be shorter than count. A patch that was skipped has to be left out of both. */
QUV_API KZRStatus QuvDiplayProfileObjectSetPatches(QuvDisplayProfileObjectRef object, const QuvColorRef* targets,
                                                   const QuvColorRef* measured, int count) QUV_NOEXCEPT;
/* A single lux value covers the whole array, so readings taken under different ambient light
   belong in separate calls. */
QUV_API KZRStatus QuvDiplayProfileObjectAddFlareMeasurements(QuvDisplayProfileObjectRef object, const QuvColorRef* flare,
                                                             int count, double lux) QUV_NOEXCEPT;
/* Takes no path: the result stays in the object until QuvDisplayProfileObjectSaveProfile writes it
   out. Build after the patches are in and before saving, and check the status of both steps. */
QUV_API KZRStatus QuvDiplayProfileObjectBuildProfile(QuvDisplayProfileObjectRef object) QUV_NOEXCEPT;
/* The path is where the file goes and the name is a separate string. They share a type, so
   swapping them compiles. */
QUV_API KZRStatus QuvDisplayProfileObjectSaveProfile(QuvDisplayProfileObjectRef object, QuvUniStringRef path,
                                                     QuvUniStringRef name) QUV_NOEXCEPT;
/* The result pointer stands before the input value, unlike the usual inputs-first order. */
QUV_API KZRStatus QuvDisplayProfileObjectGetTargetLuminance(QuvDisplayProfileObjectRef object, double* result,
                                                            double value) QUV_NOEXCEPT;
/* Uniformity primary targets; the array stays the engine's. */
QUV_API QuvColorRef* QuvDisplayUniformityGetPrimaryTarget(int steps, int levels, int* count, KZRStatus* status) QUV_NOEXCEPT;

/* Display matching parameters. A standard RGB space sets the primaries and
   the white of its standard; native (6) reports the Rec. 709 primaries and
   D65 but targets the display's own. Chromaticity getters give a new xy
   colour the caller releases. White illuminant types: 0 a chromaticity of
   its own, 1 D50, 2 D55, 3 D65, 4 D75, -1 native. */
QUV_API QuvDisplayMatchingParamsRef QuvDisplayMatchingParamsCreate(KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsRelease(QuvDisplayMatchingParamsRef params) QUV_NOEXCEPT;
/* Replaces the primaries and the white together, so choose the space first and adjust single
   chromaticities afterwards. A red set by hand before this call is lost when a standard space is
   then chosen. */
QUV_API void QuvDisplayMatchingParamsSetRGBColorSpace(QuvDisplayMatchingParamsRef params, QuvStandardRGBColorSpace space, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetRedChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetGreenChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetBlueChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy, KZRStatus* status) QUV_NOEXCEPT;
/* Makes a new colour at each call: reading red twice means two releases. The green, blue and white
   getters do the same. */
QUV_API QuvColorRef QuvDisplayMatchingParamsGetRedChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorRef QuvDisplayMatchingParamsGetGreenChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorRef QuvDisplayMatchingParamsGetBlueChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetWhiteChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvColorRef QuvDisplayMatchingParamsGetWhiteChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Follows the numbering above, which starts at 1 for D50: D65 is 3, and 0 stands for a
   chromaticity of its own rather than the first standard. */
QUV_API void QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(QuvDisplayMatchingParamsRef params, int illuminant, KZRStatus* status) QUV_NOEXCEPT;
/* The choice is passed in as an int, whereas QuvProfileDisplayParamsSetNativeWhitePoint takes no
   argument for it. */
QUV_API void QuvDisplayMatchingParamsSetWhiteChromaticityToNative(QuvDisplayMatchingParamsRef params, int native, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvDisplayMatchingParamsGetWhiteChromaticityToNative(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Here -1 is a proper answer, meaning native, so a negative result must not be read as an error.
   The status tells the two apart. */
QUV_API int QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* From here to the matrix bounds the settings can be written but not read back, so the caller
   keeps its own record of them. */
QUV_API void QuvDisplayMatchingParamsSetGamma(QuvDisplayMatchingParamsRef params, double gamma, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetSRGBGamma(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetLuminosity(QuvDisplayMatchingParamsRef params, double luminance, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetContrastRatio(QuvDisplayMatchingParamsRef params, double ratio, KZRStatus* status) QUV_NOEXCEPT;
/* Needs no number: it asks for the darkest neutral in place of a contrast ratio. */
QUV_API void QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetAdjustBrightnessFlag(QuvDisplayMatchingParamsRef params, int adjust, KZRStatus* status) QUV_NOEXCEPT;
/* The tables before and after the matrix are sized separately. The calls that later fetch them
   take a count of their own. */
QUV_API void QuvDisplayMatchingParamsSetNumberOfPreLutSteps(QuvDisplayMatchingParamsRef params, int steps, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetNumberOfPostLutSteps(QuvDisplayMatchingParamsRef params, int steps, KZRStatus* status) QUV_NOEXCEPT;
/* The diagonal entries scale a channel by itself, the others mix one channel into another. The two
   kinds have separate bounds, because a matrix that changes little has a diagonal near 1 and the
   rest near 0, and one range would not suit both. */
QUV_API void QuvDisplayMatchingParamsSetMinimumMatrixDiagonalValue(QuvDisplayMatchingParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue(QuvDisplayMatchingParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetMinimumMatrixNonDiagonalValue(QuvDisplayMatchingParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayMatchingParamsSetMaximumMatrixNonDiagonalValue(QuvDisplayMatchingParamsRef params, double value, KZRStatus* status) QUV_NOEXCEPT;

/* Hardware calibration (unified object). Colour arrays are the caller's, who
   gives them back with QuvReleaseChart; the level array stays the object's
   until the next request or its release. RGB colours are 0-255, measurements
   Yxy with Y in cd/m². */
QUV_API QuvDisplayUnifiedObjectRef QuvDisplayUnifiedObjectRefCreate(QuvDisplayMatchingParamsRef params, KZRStatus* status) QUV_NOEXCEPT;
/* Ends the level array the object lent out, but not the colour arrays: those are the caller's and
   still go back through QuvReleaseChart. */
QUV_API void QuvDisplayUnifiedObjectRefRelease(QuvDisplayUnifiedObjectRef object) QUV_NOEXCEPT;
/* The number of colours is what the call writes to count; loop over that and not over the steps
   asked for. */
QUV_API QuvColorRef* QuvDisplayUnifiedObjectGetBrightnessTarget(QuvDisplayUnifiedObjectRef object, int steps, int* count,
                                                                KZRStatus* status) QUV_NOEXCEPT;
/* Use the same steps as for the brightness colours so that the two lists belong together. The
   ownership differs: the colours are the caller's, these levels are the object's, so do not give
   them to QuvReleaseChart, and copy them if they must survive the next request. */
QUV_API double* QuvDisplayUnifiedObjectGetBrightnessTargetBrightnessValues(QuvDisplayUnifiedObjectRef object, int steps,
                                                                           int* count, KZRStatus* status) QUV_NOEXCEPT;
/* Three arrays run in parallel under one count: colour, reading and level of the same step. If the
   levels are the array borrowed from the object, pass them on before making a new request for
   levels. */
QUV_API KZRStatus QuvDisplayUnifiedObjectSetBrightnessTarget(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                             const QuvColorRef* measured, const double* levels,
                                                             int count) QUV_NOEXCEPT;
/* The status stands in the middle, with the factor after it. */
QUV_API double QuvDisplayUnifiedObjectPredictedBrightness(QuvDisplayUnifiedObjectRef object, KZRStatus* status,
                                                          double factor) QUV_NOEXCEPT;
/* Each array received belongs to the caller, so a loop over several rounds releases one per round,
   after its measurements have been handed in. */
QUV_API QuvColorRef* QuvDisplayUnifiedObjectGetNextCalibrationTarget(QuvDisplayUnifiedObjectRef object, int* count,
                                                                     KZRStatus* status) QUV_NOEXCEPT;
/* Readings go in as Yxy here, while the primary and secondary calls below want XYZ. The colour
   references have the same type either way, so the compiler cannot catch a mix-up. */
QUV_API KZRStatus QuvDisplayUnifiedObjectSetCalibrationPatches(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                               const QuvColorRef* measuredYxy, int count,
                                                               double luminance) QUV_NOEXCEPT;
/* Takes nothing but the object, so what it builds from must already be there: hand in the
   measurements first. The tables and the matrix are fetched afterwards with the three getters
   below. */
QUV_API KZRStatus QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(QuvDisplayUnifiedObjectRef object) QUV_NOEXCEPT;
QUV_API KZRStatus QuvDisplayUnifiedObjectBuildInitialCalibrationMatchingTransforms(QuvDisplayUnifiedObjectRef object) QUV_NOEXCEPT;
/* Fills three caller buffers, and count is the length of each, not their sum: a count of 256 needs
   three times 256, or 768, doubles altogether. */
QUV_API KZRStatus QuvDisplayUnifiedGetCalibrationPreLuts(QuvDisplayUnifiedObjectRef object, double* red, double* green,
                                                         double* blue, int count) QUV_NOEXCEPT;
QUV_API KZRStatus QuvDisplayUnifiedGetCalibrationPostLuts(QuvDisplayUnifiedObjectRef object, double* red, double* green,
                                                          double* blue, int count) QUV_NOEXCEPT;
/* No length is passed, so nothing here can check the buffer: the caller must provide room for the
   whole matrix. */
QUV_API KZRStatus QuvDisplayUnifiedGetCalibrationMatrix(QuvDisplayUnifiedObjectRef object, double* matrix) QUV_NOEXCEPT;
/* Wants XYZ, not the Yxy of the calibration patches. A white with Y 100, x 0.3127 and y 0.3290
   becomes X = 100 * 0.3127 / 0.3290, about 95.0, Y 100 and Z = 100 * 0.3583 / 0.3290, about 108.9. */
QUV_API KZRStatus QuvDisplayUnifiedObjectSetPrimaryTarget(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                          const QuvColorRef* measuredXYZ, int count, double row,
                                                          double column, double brightness) QUV_NOEXCEPT;
/* One row and column hold for the whole array, so readings from another place on the screen need
   another call. */
QUV_API KZRStatus QuvDisplayUnifiedObjectSetSecondaryPatches(QuvDisplayUnifiedObjectRef object, const QuvColorRef* targets,
                                                             const QuvColorRef* measuredXYZ, int count,
                                                             double rowPosition, double columnPosition) QUV_NOEXCEPT;
/* Pairs rows[i] with columns[i]. Set the locations before
   QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness, which answers with
   one colour for each: nine locations give nine colours. */
QUV_API KZRStatus QuvDisplayUnifiedObjectSetScalingValueLocations(QuvDisplayUnifiedObjectRef object, const double* rows,
                                                                  const double* columns, int count) QUV_NOEXCEPT;
/* One RGB scaling colour per location. Releasing the first colour releases
   the whole list. */
QUV_API QuvColorRef* QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(
    QuvDisplayUnifiedObjectRef object, int* count, int64_t* reserved, KZRStatus* status) QUV_NOEXCEPT;

/* Uniformity object. */
QUV_API QuvDisplayUniformObjectRef QuvDisplayUniformObjectRefCreate(KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayUniformObjectRefRelease(QuvDisplayUniformObjectRef object) QUV_NOEXCEPT;
/* Creating a uniformity object takes no parameters, so its white is set afterwards through this
   call or the two that follow. */
QUV_API void QuvDisplayUniformityObjectSetWhiteChromaticity(QuvDisplayUniformObjectRef object, QuvColorRef xy, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayUniformityObjectSetWhiteChromaticityToStandard(QuvDisplayUniformObjectRef object, int illuminant, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvDisplayUniformityObjectSetWhitePointType(QuvDisplayUniformObjectRef object, int type, KZRStatus* status) QUV_NOEXCEPT;
/* Channel factors at a position (the caller releases the colour). */
QUV_API QuvColorRef QuvDisplayUniformityObjectGetScalingValues(QuvDisplayUniformObjectRef object, KZRStatus* status,
                                                               double x, double y) QUV_NOEXCEPT;

/* A function added below this line would lose the C linkage of the rest. */
QUV_EXTERN_C_END

#endif
