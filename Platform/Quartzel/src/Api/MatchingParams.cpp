/*
 * Puts a flat, handle-based call layer over DisplayMatchingParams. Every function but the release
 * takes a status pointer and does its work in a lambda run by apiCall, and the lambdas resolve the
 * parameter handle with checkedHandle before they touch the object. Setters reach the object
 * through changeParams, and the chromaticity getters share chromaticityOf. Apart from flag
 * conversion, values are passed on as they come, so their handling belongs to the methods of
 * DisplayMatchingParams. The create call hands a reference to the caller, who gives it back
 * through the release call.
 */
#include "ApiCall.h"
#include "../Objects/DisplayMatchingParams.h"
#include "../Objects/ParamsChecks.h"
#include "Quartzel/QuartzelDisplays.h"

using namespace Quartzel;

namespace {

// Resolves the handle inside the lambda, not before it, so that a bad handle is met within apiCall
// just like a failure in the change itself. The callbacks take a reference and need no null check
// of their own. They may capture the caller's arguments by reference because they are used up
// before the API function returns.
template <class Change>
void changeParams(QuvDisplayMatchingParamsRef params, KZRStatus* status, Change&& change)
{
    apiCall(status, [&] { change(*checkedHandle(params)); });
}

// The member pointer picks the field, so one body serves red, green, blue and white. leak() gives
// up the smart pointer's reference without dropping it: the caller owns the returned colour and
// has to release it.
QuvColorRef chromaticityOf(QuvDisplayMatchingParamsRef params, KZRStatus* status,
                           Chromaticity DisplayMatchingParams::*member)
{
    return apiCall(status, [&] { return chromaticityColor(checkedHandle(params)->*member).leak(); });
}

// Serves the three primaries; white has its own method on the object. The parameter handle is
// resolved before the colour handle, so when both are bad it is the parameters that fail first.
void setPrimary(QuvDisplayMatchingParamsRef params, QuvColorRef xy, KZRStatus* status,
                Chromaticity DisplayMatchingParams::*member)
{
    changeParams(params, status, [&](DisplayMatchingParams& target) {
        // The field goes in as an argument instead of being assigned here, which keeps the change
        // in the object's own method. With &DisplayMatchingParams::red the call becomes
        // target.setPrimary(target.red, colour).
        target.setPrimary(target.*member, *checkedHandle(xy));
    });
}

}

QuvDisplayMatchingParamsRef QuvDisplayMatchingParamsCreate(KZRStatus* status) noexcept
{
    // The reference leaves the smart pointer here, so each successful create needs one matching
    // release.
    return apiCall(status, [] { return DisplayMatchingParams::create().leak(); });
}

// Takes no status, so a caller learns nothing here about how the release went.
void QuvDisplayMatchingParamsRelease(QuvDisplayMatchingParamsRef params) noexcept
{
    releaseHandle(params);
}

void QuvDisplayMatchingParamsSetRGBColorSpace(QuvDisplayMatchingParamsRef params, QuvStandardRGBColorSpace space,
                                              KZRStatus* status) noexcept
{
    // The enum value is not looked at in this layer; setStandardSpace decides what it does to the
    // object.
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.setStandardSpace(space); });
}

void QuvDisplayMatchingParamsSetRedChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy, KZRStatus* status) noexcept
{
    setPrimary(params, xy, status, &DisplayMatchingParams::red);
}

void QuvDisplayMatchingParamsSetGreenChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy,
                                                  KZRStatus* status) noexcept
{
    setPrimary(params, xy, status, &DisplayMatchingParams::green);
}

void QuvDisplayMatchingParamsSetBlueChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy, KZRStatus* status) noexcept
{
    setPrimary(params, xy, status, &DisplayMatchingParams::blue);
}

QuvColorRef QuvDisplayMatchingParamsGetRedChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    // Reads the field that the red setter passes to setPrimary. Setter and getter must keep naming
    // the same member, or a caller reads back another primary.
    return chromaticityOf(params, status, &DisplayMatchingParams::red);
}

QuvColorRef QuvDisplayMatchingParamsGetGreenChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    return chromaticityOf(params, status, &DisplayMatchingParams::green);
}

QuvColorRef QuvDisplayMatchingParamsGetBlueChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    return chromaticityOf(params, status, &DisplayMatchingParams::blue);
}

void QuvDisplayMatchingParamsSetWhiteChromaticity(QuvDisplayMatchingParamsRef params, QuvColorRef xy,
                                                  KZRStatus* status) noexcept
{
    // The colour handle is resolved inside the callback, after the parameters, so a bad colour
    // fails before setWhite is entered.
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.setWhite(*checkedHandle(xy)); });
}

QuvColorRef QuvDisplayMatchingParamsGetWhiteChromaticity(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    return chromaticityOf(params, status, &DisplayMatchingParams::white);
}

void QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(QuvDisplayMatchingParamsRef params, int illuminant,
                                                            KZRStatus* status) noexcept
{
    // The illuminant stays a plain int all the way to setWhiteToStandard, with no range check on
    // this side.
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.setWhiteToStandard(illuminant); });
}

// The int is handed on unconverted, unlike the brightness flag, which passes through flagValue
// here.
void QuvDisplayMatchingParamsSetWhiteChromaticityToNative(QuvDisplayMatchingParamsRef params, int native,
                                                          KZRStatus* status) noexcept
{
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.setWhiteNative(native); });
}

int QuvDisplayMatchingParamsGetWhiteChromaticityToNative(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    // Reduces the stored state to exactly 1 or 0, so callers can compare the result with either.
    return apiCall(status, [&] { return checkedHandle(params)->whiteNative ? 1 : 0; });
}

int QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(QuvDisplayMatchingParamsRef params,
                                                               KZRStatus* status) noexcept
{
    // Returns the stored value as it is; nothing is derived from the white chromaticity at this
    // point.
    return apiCall(status, [&] { return checkedHandle(params)->whiteIlluminant; });
}

void QuvDisplayMatchingParamsSetGamma(QuvDisplayMatchingParamsRef params, double gamma, KZRStatus* status) noexcept
{
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.setGamma(gamma); });
}

void QuvDisplayMatchingParamsSetSRGBGamma(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    // Captures nothing, since the curve needs no argument; a numeric gamma goes through setGamma
    // instead.
    changeParams(params, status, [](DisplayMatchingParams& target) { target.setSRGBGamma(); });
}

void QuvDisplayMatchingParamsSetLuminosity(QuvDisplayMatchingParamsRef params, double luminance, KZRStatus* status) noexcept
{
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.setLuminosity(luminance); });
}

void QuvDisplayMatchingParamsSetContrastRatio(QuvDisplayMatchingParamsRef params, double ratio, KZRStatus* status) noexcept
{
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.setContrastRatio(ratio); });
}

void QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral(QuvDisplayMatchingParamsRef params, KZRStatus* status) noexcept
{
    changeParams(params, status, [](DisplayMatchingParams& target) { target.setBlackPointToMinimumNeutral(); });
}

void QuvDisplayMatchingParamsSetAdjustBrightnessFlag(QuvDisplayMatchingParamsRef params, int adjust,
                                                     KZRStatus* status) noexcept
{
    // The only setter here that writes a field directly. flagValue runs inside the lambda, so a
    // value it turns down is handled by apiCall like other failures.
    changeParams(params, status, [&](DisplayMatchingParams& target) { target.adjustBrightness = flagValue(adjust); });
}

void QuvDisplayMatchingParamsSetNumberOfPreLutSteps(QuvDisplayMatchingParamsRef params, int steps,
                                                    KZRStatus* status) noexcept
{
    // One method serves both step counts, and the field passed in tells it which to change. The
    // post-LUT setter differs only in that argument.
    changeParams(params, status,
                 [&](DisplayMatchingParams& target) { target.setLutSteps(target.preLutSteps, steps); });
}

void QuvDisplayMatchingParamsSetNumberOfPostLutSteps(QuvDisplayMatchingParamsRef params, int steps,
                                                     KZRStatus* status) noexcept
{
    changeParams(params, status,
                 [&](DisplayMatchingParams& target) { target.setLutSteps(target.postLutSteps, steps); });
}

void QuvDisplayMatchingParamsSetMinimumMatrixDiagonalValue(QuvDisplayMatchingParamsRef params, double value,
                                                           KZRStatus* status) noexcept
{
    // The four matrix limits share setMatrixLimit and differ only in the field they name. Each
    // call delivers a single limit, so a minimum and its maximum arrive separately, in whatever
    // order the caller picks.
    changeParams(params, status, [&](DisplayMatchingParams& target) {
        target.setMatrixLimit(target.minimumMatrixDiagonal, value);
    });
}

void QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue(QuvDisplayMatchingParamsRef params, double value,
                                                           KZRStatus* status) noexcept
{
    changeParams(params, status, [&](DisplayMatchingParams& target) {
        target.setMatrixLimit(target.maximumMatrixDiagonal, value);
    });
}

void QuvDisplayMatchingParamsSetMinimumMatrixNonDiagonalValue(QuvDisplayMatchingParamsRef params, double value,
                                                              KZRStatus* status) noexcept
{
    changeParams(params, status, [&](DisplayMatchingParams& target) {
        target.setMatrixLimit(target.minimumMatrixNonDiagonal, value);
    });
}

void QuvDisplayMatchingParamsSetMaximumMatrixNonDiagonalValue(QuvDisplayMatchingParamsRef params, double value,
                                                              KZRStatus* status) noexcept
{
    changeParams(params, status, [&](DisplayMatchingParams& target) {
        target.setMatrixLimit(target.maximumMatrixNonDiagonal, value);
    });
}
