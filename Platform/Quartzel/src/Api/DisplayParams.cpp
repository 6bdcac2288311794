/*
 * Exposes a DisplayProfileParams object as a C interface: creation, release, and setters and
 * getters for its contrast, luminance, tone curve, white point and tag settings. Apart from create
 * and release, a call first turns its handle back into the object through displayParams, then runs
 * one of the object's own methods or touches a field. This happens in a lambda given to apiCall,
 * so a failed check ends in the caller's status and not in an exception crossing the C boundary.
 * Setters check a value before they store it, and getters with several outputs check the pointers
 * before they write.
 */
#include "ApiCall.h"
#include "../Objects/DisplayProfileParams.h"
#include "../Objects/ParamsChecks.h"
#include "Quartzel/QuartzelDisplays.h"

using namespace Quartzel;

namespace {

// Turns the C handle back into the type that QuvProfileDisplayParamsCreate cast it from. A bad
// handle is reported by an exception, so call this inside an apiCall lambda: the C functions are
// noexcept, and an exception leaving one would end the process.
DisplayProfileParams* displayParams(QuvProfileDisplayParamsRef params)
{
    return checkedParams<DisplayProfileParams>(params);
}

// A string the caller gave, or none for null.
UniStringPtr optionalString(QuvUniStringRef name)
{
    // Null means "no name", but a handle that is given still has to pass checkedHandle. The result
    // holds its own reference, so the caller may release the string afterwards.
    return name ? UniStringPtr::retained(checkedHandle(name)) : UniStringPtr();
}

// The name and a copy of the colour of a measurement, for getters whose
// colour the caller releases; KZR_NOT_PRESENT when none was set.
void readMeasurement(const NamedMeasurement& measurement, QuvUniStringRef* name, QuvColorRef* color)
{
    // Everything that can fail comes before the first write, so on failure neither output has been
    // touched and the caller has nothing to release.
    requiredPointer(name);
    requiredPointer(color);
    failUnless(bool(measurement.color), KZR_NOT_PRESENT);
    // The copy stays owned by ColorPtr until leak passes its reference to the caller. The name
    // gets no such reference: get() lends the string held by the measurement, and gives null if it
    // holds none.
    ColorPtr copy = measurement.color->copy();
    *name = measurement.name.get();
    *color = copy.leak();
}

}

QuvProfileDisplayParamsRef QuvProfileDisplayParamsCreate(KZRStatus* status) noexcept
{
    // leak gives the new object's reference to the caller, who hands it back through
    // QuvProfileDisplayParamsRelease. The cast also fixes the lambda's return type, and with it
    // the handle type apiCall returns.
    return apiCall(status, [] { return static_cast<QuvProfileDisplayParamsRef>(DisplayProfileParams::create().leak()); });
}

void QuvProfileDisplayParamsRelease(QuvProfileDisplayParamsRef params) noexcept
{
    // Gives up the caller's reference. There is no status here, so nothing can be reported back.
    releaseHandle(params);
}

void QuvProfileDisplayParamsSetContrastRatio(QuvProfileDisplayParamsRef params, double ratio, KZRStatus* status) noexcept
{
    apiCall(status, [&] { displayParams(params)->setContrastRatio(ratio); });
}

double QuvProfileDisplayParamsGetContrastRatio(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // A failure is told through the status, so read that before using the number.
    return apiCall(status, [&] { return displayParams(params)->contrastRatio; });
}

void QuvProfileDisplayParamsSetBlackLuminance(QuvProfileDisplayParamsRef params, double luminance,
                                              KZRStatus* status) noexcept
{
    apiCall(status, [&] { displayParams(params)->setBlackLuminance(luminance); });
}

double QuvProfileDisplayParamsGetBlackLuminance(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->blackLuminance; });
}

void QuvProfileDisplayParamsSetNumIterativeGridPoints(QuvProfileDisplayParamsRef params, int points,
                                                      KZRStatus* status) noexcept
{
    apiCall(status, [&] { displayParams(params)->setIterativeGridPoints(points); });
}

void QuvProfileDisplayParamsSetNumInitialPatchSet(QuvProfileDisplayParamsRef params, int patches,
                                                  KZRStatus* status) noexcept
{
    apiCall(status, [&] { displayParams(params)->setInitialPatchSet(patches); });
}

void QuvProfileDisplayParamsSetDictTagMap(QuvProfileDisplayParamsRef params, QuvNameValueMapRef map,
                                          KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // Stores a copy, so entries the caller adds to the map later do not reach the parameters.
        // QuvProfileDisplayParamsSetCustomAttributes differs: it keeps the caller's own map.
        target->dictTagMap = checkedHandle(map)->copy();
    });
}

void QuvProfileDisplayParamsSetWrite_mmod_Tag(QuvProfileDisplayParamsRef params, bool write, KZRStatus* status) noexcept
{
    // The flag is separate from the tag's contents: QuvProfileDisplayParamsSet_mmod_TagInfo does
    // not turn it on, so a caller who wants the tag has to make both calls.
    apiCall(status, [&] { displayParams(params)->writeMmodTag = write; });
}

void QuvProfileDisplayParamsSet_mmod_TagInfo(QuvProfileDisplayParamsRef params, uint32_t manufacturer, uint32_t model,
                                             uint32_t serialNumber, uint32_t manufactureDate, KZRStatus* status) noexcept
{
    // The braces fill the structure by position, so this order must stay in step with the order of
    // its fields. All four numbers are replaced together.
    apiCall(status, [&] { displayParams(params)->mmodTagInfo = {manufacturer, model, serialNumber, manufactureDate}; });
}

void QuvProfileDisplayParamsSetProfileVersion(QuvProfileDisplayParamsRef params, int version, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // The check runs before the assignment, so a refused version leaves the earlier one in
        // place. Fetching the object first means a bad handle is reported ahead of a bad version.
        target->profileVersion = checkedProfileVersion(version);
    });
}

int QuvProfileDisplayParamsGetProfileVersion(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->profileVersion; });
}

void QuvProfileDisplayParamsSetEmbeddedProfileVersion(QuvProfileDisplayParamsRef params, int version,
                                                      KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // Has its own check, apart from that of the profile version, so the two may accept
        // different numbers.
        target->embeddedProfileVersion = checkedEmbeddedProfileVersion(version);
    });
}

int QuvProfileDisplayParamsGetEmbeddedProfileVersion(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->embeddedProfileVersion; });
}

void QuvProfileDisplayParamsSetChromaticAdaptation(QuvProfileDisplayParamsRef params, int adaptation,
                                                   KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        target->chromaticAdaptation = checkedChromaticAdaptation(adaptation);
    });
}

int QuvProfileDisplayParamsGetChromaticAdaptation(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->chromaticAdaptation; });
}

void QuvProfileDisplayParamsSetProfileType(QuvProfileDisplayParamsRef params, int type, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // A code outside the range, such as 3 or -1, fails and the stored type stays as it was.
        target->profileType = codeInRange(type, 0, 2);
    });
}

int QuvProfileDisplayParamsGetProfileType(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->profileType; });
}

void QuvProfileDisplayParamsSetDisplayType(QuvProfileDisplayParamsRef params, int type, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // The range is narrower than for the profile type: 2 fails here.
        target->displayType = codeInRange(type, 0, 1);
    });
}

void QuvProfileDisplayParamsSetCustomAttributes(QuvProfileDisplayParamsRef params, QuvNameValueMapRef map,
                                                KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // Keeps a reference to the caller's map and makes no copy, so both sides share it and
        // later changes to it show here too.
        target->customAttributes = NameValueMapPtr::retained(checkedHandle(map));
    });
}

QuvNameValueMapRef QuvProfileDisplayParamsGetCustomAttributes(QuvProfileDisplayParamsRef params,
                                                              KZRStatus* status) noexcept
{
    // Lends the stored map without adding a reference. The caller must not release it, and should
    // use it only while the parameters still hold it.
    return apiCall(status, [&] { return displayParams(params)->customAttributes.get(); });
}

void QuvProfileDisplayParamsSetNativeWhitePoint(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // Takes no coordinates: when the white point type is Native, settingsOf works out no target
    // white at all.
    apiCall(status, [&] { displayParams(params)->setNativeWhitePoint(); });
}

void QuvProfileDisplayParamsSetNativeGamma(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // toneOf looks at the nativeGamma flag before the gamma type, so while it is set neither a
    // custom curve nor sRGB has effect.
    apiCall(status, [&] { displayParams(params)->setNativeGamma(); });
}

void QuvProfileDisplayParamsSetUseCIECAM02(QuvProfileDisplayParamsRef params, bool use, KZRStatus* status) noexcept
{
    // Becomes the ambientAdaptation setting of the builder. The ambient level is stored apart from
    // it and is passed on whether this is on or off.
    apiCall(status, [&] { displayParams(params)->useCIECAM02 = use; });
}

bool QuvProfileDisplayParamsGetUseCIECAM02(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->useCIECAM02; });
}

void QuvProfileDisplayParamsSetHitTargetLuminosity(QuvProfileDisplayParamsRef params, bool hit, KZRStatus* status) noexcept
{
    apiCall(status, [&] { displayParams(params)->hitTargetLuminosity = hit; });
}

void QuvProfileDisplayParamsSetLuminanceType(QuvProfileDisplayParamsRef params, int type, KZRStatus* status) noexcept
{
    // The number goes on unconverted, so turning it into the enumeration is left to
    // setLuminanceType.
    apiCall(status, [&] { displayParams(params)->setLuminanceType(type); });
}

int QuvProfileDisplayParamsGetLuminanceType(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // The C interface deals in plain integers, so these results are the numeric values of
    // DisplayLuminanceType; renumbering that enumeration would change what callers see.
    return apiCall(status, [&] { return static_cast<int>(displayParams(params)->luminanceType); });
}

void QuvProfileDisplayParamsSetTargetLuminosity(QuvProfileDisplayParamsRef params, double luminance,
                                                KZRStatus* status) noexcept
{
    // targetLuminanceOf uses this value unless the luminance type is Measured, in which case the
    // measured one takes its place.
    apiCall(status, [&] { displayParams(params)->setTargetLuminosity(luminance); });
}

double QuvProfileDisplayParamsGetTargetLuminosity(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->targetLuminosity; });
}

void QuvProfileDisplayParamsSetMeasuredLuminance(QuvProfileDisplayParamsRef params, QuvUniStringRef name,
                                                 QuvColorRef color, double luminance, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // The name may be null but the colour may not, since it is dereferenced. Both are checked
        // while the arguments are evaluated, so a failure there leaves the stored measurement
        // alone.
        target->setMeasuredLuminance(optionalString(name), *checkedHandle(color), luminance);
    });
}

void QuvProfileDisplayParamsGetMeasuredLuminance(QuvProfileDisplayParamsRef params, QuvUniStringRef* name,
                                                 QuvColorRef* color, double* luminance, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const DisplayProfileParams* source = displayParams(params);
        // Must come before readMeasurement, which hands the caller a colour to release. Were a
        // null luminance found after that, the call would fail with the colour already given out.
        requiredPointer(luminance);
        readMeasurement(source->measuredLuminance, name, color);
        *luminance = source->measuredLuminanceValue;
    });
}

void QuvProfileDisplayParamsSetHasInternalLUTs(QuvProfileDisplayParamsRef params, bool has, KZRStatus* status) noexcept
{
    // Counts only together with applyLinearVideoLuts: settingsOf treats the display as hardware
    // calibrated when both are true.
    apiCall(status, [&] { displayParams(params)->hasInternalLUTs = has; });
}

void QuvProfileDisplayParamsSetApplyLinearVideoLuts(QuvProfileDisplayParamsRef params, bool apply,
                                                    KZRStatus* status) noexcept
{
    apiCall(status, [&] { displayParams(params)->applyLinearVideoLuts = apply; });
}

bool QuvProfileDisplayParamsGetApplyLinearVideoLuts(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->applyLinearVideoLuts; });
}

void QuvProfileDisplayParamsSetGamma(QuvProfileDisplayParamsRef params, double gamma, KZRStatus* status) noexcept
{
    apiCall(status, [&] { displayParams(params)->setGammaValue(gamma); });
}

double QuvProfileDisplayParamsGetGamma(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // QuvProfileDisplayParamsGetCustomGamma reads this same field, so ask for the gamma type to
    // learn which kind of curve the number belongs to.
    return apiCall(status, [&] { return displayParams(params)->gamma; });
}

void QuvProfileDisplayParamsSetCustomGamma(QuvProfileDisplayParamsRef params, double gamma, double a, double b,
                                           double c, double d, KZRStatus* status) noexcept
{
    // The parameters are packed in the order a, b, c, d, and the getter unpacks them by the same
    // positions.
    apiCall(status, [&] { displayParams(params)->setCustomGamma(gamma, {a, b, c, d}); });
}

void QuvProfileDisplayParamsGetCustomGamma(QuvProfileDisplayParamsRef params, double* gamma, double* a, double* b,
                                           double* c, double* d, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const DisplayProfileParams* source = displayParams(params);
        // These four pointers are checked here and gamma on the next line, before its own write,
        // so one null pointer means no output is written.
        double* outputs[] = {requiredPointer(a), requiredPointer(b), requiredPointer(c), requiredPointer(d)};
        *requiredPointer(gamma) = source->gamma;
        // Entry i belongs to outputs[i], so the curve may not hold more entries than the four
        // pointers above.
        for (size_t i = 0; i < source->customGammaCurve.size(); ++i)
            *outputs[i] = source->customGammaCurve[i];
    });
}

void QuvProfileDisplayParamsSetSRGBGamma(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // Needs no numbers, as toneOf selects the builder's SRGB kind from the gamma type alone.
    apiCall(status, [&] { displayParams(params)->setSRGBGamma(); });
}

int QuvProfileDisplayParamsGetGammaType(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return static_cast<int>(displayParams(params)->gammaType); });
}

void QuvProfileDisplayParamsSetAmbient(QuvProfileDisplayParamsRef params, double lux, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // NaN and infinity are refused before the assignment, so the earlier level survives a bad
        // call.
        target->ambient = finiteValue(lux);
    });
}

double QuvProfileDisplayParamsGetAmbient(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->ambient; });
}

void QuvProfileDisplayParamsSetWhitePointDaylightTemp(QuvProfileDisplayParamsRef params, double kelvin,
                                                      KZRStatus* status) noexcept
{
    // The temperature is turned into a chromaticity later, by targetWhiteOf, and just when the
    // white point type is DaylightTemperature.
    apiCall(status, [&] { displayParams(params)->setWhitePointDaylightTemperature(kelvin); });
}

double QuvProfileDisplayParamsGetWhitePointDaylightTemp(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->daylightTemperature; });
}

void QuvProfileDisplayParamsSetWhiteYxy(QuvProfileDisplayParamsRef params, double Y, double x, double y,
                                        int whitePointType, KZRStatus* status) noexcept
{
    // whitePointType records where the coordinates came from. targetWhiteOf treats Yxy and
    // YxyFromMeasurementSource alike and takes x and y from them, leaving Y aside.
    apiCall(status, [&] { displayParams(params)->setWhiteYxy(Y, x, y, whitePointType); });
}

void QuvProfileDisplayParamsGetWhiteYxy(QuvProfileDisplayParamsRef params, double* Y, double* x, double* y,
                                        KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const DisplayProfileParams* source = displayParams(params);
        // The order must match whiteYxy, where index 0 is Y, 1 is x and 2 is y. Checking all three
        // first avoids a half-written result.
        double* outputs[] = {requiredPointer(Y), requiredPointer(x), requiredPointer(y)};
        for (size_t i = 0; i < source->whiteYxy.size(); ++i)
            *outputs[i] = source->whiteYxy[i];
    });
}

void QuvProfileDisplayParamsSetWhiteYupvp(QuvProfileDisplayParamsRef params, double Y, double up, double vp,
                                          KZRStatus* status) noexcept
{
    // These stay as u' and v' until targetWhiteOf converts them.
    // QuvProfileDisplayParamsGetWhiteYxy reads whiteYxy and does no conversion itself.
    apiCall(status, [&] { displayParams(params)->setWhiteYupvp(Y, up, vp); });
}

void QuvProfileDisplayParamsSetWhitePointCIEIlluminant(QuvProfileDisplayParamsRef params, int illuminant,
                                                       KZRStatus* status) noexcept
{
    // The number serves as an index into IlluminantTemperatures, clamped to 0 to 3 on use: 0 is
    // D50 and 2 is D65, taken as 6504 K.
    apiCall(status, [&] { displayParams(params)->setWhitePointIlluminant(illuminant); });
}

int QuvProfileDisplayParamsGetWhitePointCIEIlluminant(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return displayParams(params)->whitePointIlluminant; });
}

void QuvProfileDisplayParamsSetMeasuredWhitePoint(QuvProfileDisplayParamsRef params, QuvUniStringRef name,
                                                  QuvColorRef color, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        DisplayProfileParams* target = displayParams(params);
        // The colour is required and the name optional. No luminance is taken, since only the
        // chromaticity of the colour enters the target white.
        target->setMeasuredWhitePoint(optionalString(name), *checkedHandle(color));
    });
}

void QuvProfileDisplayParamsGetMeasuredWhitePoint(QuvProfileDisplayParamsRef params, QuvUniStringRef* name,
                                                  QuvColorRef* color, KZRStatus* status) noexcept
{
    // The colour handed out is a copy, so changing it does not move the stored white point.
    apiCall(status, [&] { readMeasurement(displayParams(params)->measuredWhite, name, color); });
}

int QuvProfileDisplayParamsGetWhitePointType(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // Tells which of the stored white values counts; the other white getters return their fields
    // without looking at this type.
    return apiCall(status, [&] { return static_cast<int>(displayParams(params)->whitePointType); });
}
