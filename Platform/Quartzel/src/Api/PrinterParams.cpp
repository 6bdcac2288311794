/*
 * Gives C callers access to the printer-profile parameters behind a handle. Setters go through
 * changePrinterParams and getters through printerParams, so the handle is checked first and a
 * failure ends up in status. Objects such as the ink limit are copied on the way in, which keeps
 * the parameters apart from the caller's own. On the way out the Copy functions give new objects,
 * while the custom attributes and the OBC parameters come back as borrowed pointers. Optional
 * parts have a Has function to ask before a Copy call, which fails when the part is absent.
 */
#include "ApiCall.h"
#include "../Objects/ParamsChecks.h"
#include "../Objects/PrinterProfileParams.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

#include <vector>

using namespace Quartzel;

namespace {

// Has to be called inside apiCall, which turns a failed check into a status; the functions around
// it are noexcept, so an escaping exception would end the program.
PrinterProfileParams* printerParams(QuvProfilePrinterParamsRef params)
{
    return checkedParams<PrinterProfileParams>(params);
}

// Runs one change on the parameters. The handle is resolved before the change starts, so with a
// bad handle the setter's own arguments are not looked at. Argument checks belong inside the
// change, where apiCall covers them.
template <class Change>
void changePrinterParams(QuvProfilePrinterParamsRef params, KZRStatus* status, Change&& change)
{
    apiCall(status, [&] { change(*printerParams(params)); });
}

// The member pointer chooses the field, so saturation, smoothness, contrast and neutralizeGray all
// have their value handled by the same setPerceptualValue.
void setPerceptual(QuvProfilePrinterParamsRef params, double value, KZRStatus* status,
                   double PrinterProfileParams::*member)
{
    changePrinterParams(params, status,
                 [&](PrinterProfileParams& target) { PrinterProfileParams::setPerceptualValue(target.*member, value); });
}

// Reads through the same member pointers that setPerceptual writes through, so a getter and its
// setter must name the same field.
double perceptual(QuvProfilePrinterParamsRef params, KZRStatus* status, double PrinterProfileParams::*member)
{
    return apiCall(status, [&] { return printerParams(params)->*member; });
}

// A copy of a sub-object for the caller; `absent` when the parameters hold none.
template <class T>
T* copyFor(const RefPtr<T>& held, KZRStatus absent)
{
    failUnless(bool(held), absent);
    // The copy's reference goes to the caller, who has to release it. Changing the copy does not
    // change the parameters; it has to be set again for that.
    return held->copy().leak();
}

}

QuvProfilePrinterParamsRef QuvProfilePrinterParamsCreate(KZRStatus* status) noexcept
{
    // The new object's reference passes to the caller, who gives it back with
    // QuvProfilePrinterParamsRelease. The cast gives it the handle type that checkedParams takes
    // in the other functions.
    return apiCall(status, [] { return static_cast<QuvProfilePrinterParamsRef>(PrinterProfileParams::create().leak()); });
}

void QuvProfilePrinterParamsRelease(QuvProfilePrinterParamsRef params) noexcept
{
    releaseHandle(params);
}

void QuvProfilePrinterParamsSetProfileVersion(QuvProfilePrinterParamsRef params, int version, KZRStatus* status) noexcept
{
    // The check runs before the assignment, so a refused version leaves the earlier one in place.
    changePrinterParams(params, status,
                 [&](PrinterProfileParams& target) { target.profileVersion = checkedProfileVersion(version); });
}

int QuvProfilePrinterParamsGetProfileVersion(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerParams(params)->profileVersion; });
}

void QuvProfilePrinterParamsSetEmbeddedProfileVersion(QuvProfilePrinterParamsRef params, int version,
                                                      KZRStatus* status) noexcept
{
    changePrinterParams(params, status, [&](PrinterProfileParams& target) {
        // Uses a check separate from the one for profileVersion. Here too a refused value leaves
        // the earlier one in place.
        target.embeddedProfileVersion = checkedEmbeddedProfileVersion(version);
    });
}

int QuvProfilePrinterParamsGetEmbeddedProfileVersion(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerParams(params)->embeddedProfileVersion; });
}

void QuvProfilePrinterParamsSetInkLimit(QuvProfilePrinterParamsRef params, QuvInkLimitRef inkLimit,
                                        KZRStatus* status) noexcept
{
    // Stored as a copy: later changes to the caller's ink limit do not reach the parameters, and
    // the caller still releases its own.
    changePrinterParams(params, status,
                 [&](PrinterProfileParams& target) { target.inkLimit = checkedHandle(inkLimit)->copy(); });
}

bool QuvProfilePrinterParamsHasInkLimit(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    // Without an ink limit a build allows 100 percent on every channel.
    return apiCall(status, [&] { return bool(printerParams(params)->inkLimit); });
}

QuvInkLimitRef QuvProfilePrinterParamsInkLimitCopy(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    // An absent limit fails with KZR_ERROR_GET_INK_LIMIT, so a caller can tell it from a bad
    // handle.
    return apiCall(status, [&] { return copyFor(printerParams(params)->inkLimit, KZR_ERROR_GET_INK_LIMIT); });
}

void QuvProfilePrinterParamsSetBlackGeneration(QuvProfilePrinterParamsRef params,
                                               QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    changePrinterParams(params, status, [&](PrinterProfileParams& target) {
        // Copied like the ink limit. A build from parameters without this object leaves the
        // builder's own black settings as they are.
        target.blackGeneration = checkedHandle(blackGeneration)->copy();
    });
}

bool QuvProfilePrinterParamsHasBlackGeneration(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return bool(printerParams(params)->blackGeneration); });
}

QuvBlackGenerationRef QuvProfilePrinterParamsBlackGenerationCopy(QuvProfilePrinterParamsRef params,
                                                                 KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return copyFor(printerParams(params)->blackGeneration, KZR_ERROR_GET_BLACKGEN); });
}

void QuvProfilePrinterParamsSetExtraColorInkGeneration(QuvProfilePrinterParamsRef params,
                                                       QuvInkGenerationRef inkGeneration, int ink,
                                                       KZRStatus* status) noexcept
{
    changePrinterParams(params, status, [&](PrinterProfileParams& target) {
        // The ink number counts from 1, as a build asks for it, so 1 is the first ink beyond CMYK.
        target.setExtraInkGeneration(ink, *checkedHandle(inkGeneration));
    });
}

bool QuvProfilePrinterParamsHasExtraColorInkGeneration(QuvProfilePrinterParamsRef params, int ink,
                                                       KZRStatus* status) noexcept
{
    // An ink without settings can still have a name; the names are held separately and a build
    // reads the two independently.
    return apiCall(status, [&] { return printerParams(params)->extraInkGeneration(ink) != nullptr; });
}

QuvInkGenerationRef QuvProfilePrinterParamsExtraColorInkGenerationCopy(QuvProfilePrinterParamsRef params, int ink,
                                                                       KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const InkGeneration* generation = printerParams(params)->extraInkGeneration(ink);
        // Tested here because the lookup gives a plain pointer, while copyFor takes a RefPtr.
        failUnless(generation != nullptr, KZR_ERROR_EXTRA_COLOR);
        return generation->copy().leak();
    });
}

void QuvProfilePrinterParamsSetExtraColorNames(QuvProfilePrinterParamsRef params, const QuvUniStringRef* names,
                                               int count, KZRStatus* status) noexcept
{
    changePrinterParams(params, status, [&](PrinterProfileParams& target) {
        // A count of 0 is valid: it needs no array and sets an empty list. Only negative counts
        // are refused.
        failUnless(count >= 0, KZR_BAD_PARAMETER);
        if (count > 0)
            requiredPointer(names);
        // The names are gathered first and set in one go. If the third of four handles is bad, the
        // earlier list stays as it was.
        std::vector<UniStringPtr> held;
        // Each string gets a further reference and is not copied, so the caller still releases its
        // own.
        for (int i = 0; i < count; ++i)
            held.push_back(UniStringPtr::retained(checkedHandle(names[i])));
        target.setExtraColorNames(std::move(held));
    });
}

// This and the next three pairs cover the perceptual values, which buildParametersOf hands to the
// builder unchanged.
void QuvProfilePrinterParamsSetSaturation(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) noexcept
{
    setPerceptual(params, value, status, &PrinterProfileParams::saturation);
}

double QuvProfilePrinterParamsGetSaturation(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return perceptual(params, status, &PrinterProfileParams::saturation);
}

void QuvProfilePrinterParamsSetSmoothness(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) noexcept
{
    setPerceptual(params, value, status, &PrinterProfileParams::smoothness);
}

double QuvProfilePrinterParamsGetSmoothness(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return perceptual(params, status, &PrinterProfileParams::smoothness);
}

void QuvProfilePrinterParamsSetContrast(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) noexcept
{
    setPerceptual(params, value, status, &PrinterProfileParams::contrast);
}

double QuvProfilePrinterParamsGetContrast(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return perceptual(params, status, &PrinterProfileParams::contrast);
}

void QuvProfilePrinterParamsSetNeutralizeGray(QuvProfilePrinterParamsRef params, double value, KZRStatus* status) noexcept
{
    setPerceptual(params, value, status, &PrinterProfileParams::neutralizeGray);
}

double QuvProfilePrinterParamsGetNeutralizeGray(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return perceptual(params, status, &PrinterProfileParams::neutralizeGray);
}

void QuvProfilePrinterParamsSetTableBitDepth(QuvProfilePrinterParamsRef params, int bits, KZRStatus* status) noexcept
{
    // The depth goes through the parameters' own setter and not straight into the field. A build
    // then uses the stored number as it is.
    changePrinterParams(params, status, [&](PrinterProfileParams& target) { target.setTableBitDepth(bits); });
}

int QuvProfilePrinterParamsGetTableBitDepth(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerParams(params)->tableBitDepth; });
}

void QuvProfilePrinterParamsSetTableSizeAToBWithEnum(QuvProfilePrinterParamsRef params, int size,
                                                     QuvColorSpace colorSpace, KZRStatus* status) noexcept
{
    // The size is a code, not a number of grid points: a build reads 1 as Small, 2 as Medium, 3
    // and 4 as Large and 5 as None. The colour space is handed to the setter together with the
    // code.
    changePrinterParams(params, status, [&](PrinterProfileParams& target) { target.setAToBTableSize(size, colorSpace); });
}

int QuvProfilePrinterParamsGetTableSizeAToBEnum(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    // Gives back the stored code, not the grid that a build makes of it.
    return apiCall(status, [&] { return printerParams(params)->aToBTableSize; });
}

void QuvProfilePrinterParamsSetTableSizeBToAWithEnum(QuvProfilePrinterParamsRef params, int size,
                                                     KZRStatus* status) noexcept
{
    // A build reads this code by the same table as the A2B size. The two are stored apart, so they
    // can differ. No colour space goes with this one.
    changePrinterParams(params, status, [&](PrinterProfileParams& target) { target.setBToATableSize(size); });
}

int QuvProfilePrinterParamsGetTableSizeBToAEnum(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerParams(params)->bToATableSize; });
}

void QuvProfilePrinterParamsSetColorSpace(QuvProfilePrinterParamsRef params, QuvColorSpace colorSpace,
                                          KZRStatus* status) noexcept
{
    // A space named here has to match the chart's targets when a profile is built, or the build
    // fails with a mismatch. With kQuvColorSpace_None stored, the targets decide.
    changePrinterParams(params, status, [&](PrinterProfileParams& target) { target.setColorSpace(colorSpace); });
}

QuvColorSpace QuvProfilePrinterParamsGetColorSpace(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    // Names kQuvColorSpace_None as the value for a failed call. It can also be the stored value,
    // so only status tells the two apart.
    return apiCall<QuvColorSpace>(status, kQuvColorSpace_None, [&] { return printerParams(params)->colorSpace; });
}

void QuvProfilePrinterParamsSetChromaticAdaptation(QuvProfilePrinterParamsRef params, int adaptation,
                                                   KZRStatus* status) noexcept
{
    changePrinterParams(params, status, [&](PrinterProfileParams& target) {
        // Matters for spectra measured against a viewing illuminant; the other measurements are
        // converted without this setting. The code is checked before it is stored.
        target.chromaticAdaptation = checkedChromaticAdaptation(adaptation);
    });
}

int QuvProfilePrinterParamsGetChromaticAdaptation(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerParams(params)->chromaticAdaptation; });
}

double QuvProfilePrinterParamsGetGeometry(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerParams(params)->geometry; });
}

void QuvProfilePrinterParamsSetCustomAttributes(QuvProfilePrinterParamsRef params, QuvNameValueMapRef map,
                                                KZRStatus* status) noexcept
{
    // Stored as a copy, so entries the caller adds later do not show up here. The builds take
    // their metadata from a map argument of their own, not from this one.
    changePrinterParams(params, status,
                 [&](PrinterProfileParams& target) { target.customAttributes = checkedHandle(map)->copy(); });
}

QuvNameValueMapRef QuvProfilePrinterParamsGetCustomAttributes(QuvProfilePrinterParamsRef params,
                                                              KZRStatus* status) noexcept
{
    // A borrowed pointer, null when no map is held. No reference is added, so the caller must not
    // release it, and setting another map ends the parameters' hold on this one.
    return apiCall(status, [&] { return printerParams(params)->customAttributes.get(); });
}

void QuvProfilePrinterParamsSetEnableCxfData(QuvProfilePrinterParamsRef params, bool enable, KZRStatus* status) noexcept
{
    // Decides whether a build embeds the chart document. An optimised profile takes this flag from
    // the caller's parameters, not from the reference profile.
    changePrinterParams(params, status, [&](PrinterProfileParams& target) { target.enableCxfData = enable; });
}

void QuvProfilePrinterParamsSetViewIlluminant(QuvProfilePrinterParamsRef params, QuvViewingEnvironmentRef environment,
                                              KZRStatus* status) noexcept
{
    // Spectra are turned into L*a*b* under this light and then adapted to D50. For an optimised
    // profile it replaces the one stored in the reference.
    changePrinterParams(params, status,
                 [&](PrinterProfileParams& target) { target.setViewIlluminant(*checkedHandle(environment)); });
}

bool QuvProfilePrinterParamsHasViewIlluminant(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    // True for any environment that is held, even one without an illuminant; the conversion of
    // spectra needs both.
    return apiCall(status, [&] { return bool(printerParams(params)->viewIlluminant); });
}

QuvViewingEnvironmentRef QuvProfilePrinterParamsViewIlluminantCopy(QuvProfilePrinterParamsRef params,
                                                                   KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const ViewingEnvironmentPtr& held = printerParams(params)->viewIlluminant;
        // Tested here and not in copyFor, because the environment is copied by a function of its
        // own, copyViewingEnvironment.
        failUnless(bool(held), KZR_NOT_PRESENT);
        return copyViewingEnvironment(*held).leak();
    });
}

void QuvProfilePrinterParamsSetOBCParams(QuvProfilePrinterParamsRef params, QuvProfileOBCParamsRef obcParams,
                                         KZRStatus* status) noexcept
{
    // Stored as a copy, so the caller keeps and releases its own object and has to set it again
    // after changing it.
    changePrinterParams(params, status,
                 [&](PrinterProfileParams& target) { target.obcParams = checkedHandle(obcParams)->copy(); });
}

QuvProfileOBCParamsRef QuvProfilePrinterParamsGetOBCParams(QuvProfilePrinterParamsRef params, KZRStatus* status) noexcept
{
    // Borrowed like the custom attributes: null when none are set, not to be released by the
    // caller, and no longer held here once other OBC parameters are set.
    return apiCall(status, [&] { return printerParams(params)->obcParams.get(); });
}
