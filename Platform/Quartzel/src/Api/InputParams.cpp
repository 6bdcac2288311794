/*
 * Gives C callers a parameter object for input profiles, with two version settings to write and a
 * group of statistics to read. Each setter checks the handle and then the value, and the
 * statistics getters share one helper that differs only in the field it is pointed at. The
 * functions here read the statistics but do not compute them.
 */
#include "ApiCall.h"
#include "../Objects/ParamsChecks.h"
#include "../Objects/ProfileInputParams.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

using namespace Quartzel;

namespace {

using Statistics = ProfileInputParams::Statistics;

// The pointer to member picks the field, so a getter for another double in Statistics needs just
// one line, such as passing &Statistics::averageGamma.
double statistic(QuvProfileInputParamsRef params, KZRStatus* status, double Statistics::*member)
{
    return apiCall(status, [&] { return checkedHandle(params)->statistics.*member; });
}

}

QuvProfileInputParamsRef QuvProfileInputParamsCreate(KZRStatus* status) noexcept
{
    return apiCall(status, [] { return ProfileInputParams::create().leak(); });
}

void QuvProfileInputParamsSetProfileVersion(QuvProfileInputParamsRef params, int version, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ProfileInputParams* target = checkedHandle(params);
        // The assignment happens after the check has returned, so a refused version leaves the
        // earlier one in place.
        target->profileVersion = checkedProfileVersion(version);
    });
}

void QuvProfileInputParamsSetEmbeddedProfileVersion(QuvProfileInputParamsRef params, int version,
                                                    KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ProfileInputParams* target = checkedHandle(params);
        // Embedded profiles have a version check of their own; the two are not interchangeable.
        target->embeddedProfileVersion = checkedEmbeddedProfileVersion(version);
    });
}

double QuvProfileInputParamsGetHighlightClipPercent(QuvProfileInputParamsRef params, KZRStatus* status) noexcept
{
    return statistic(params, status, &Statistics::highlightClipPercent);
}

double QuvProfileInputParamsGetShadowClipPercent(QuvProfileInputParamsRef params, KZRStatus* status) noexcept
{
    return statistic(params, status, &Statistics::shadowClipPercent);
}

double QuvProfileInputParamsGetNeutralRampBumps(QuvProfileInputParamsRef params, KZRStatus* status) noexcept
{
    return statistic(params, status, &Statistics::neutralRampBumps);
}

double QuvProfileInputParamsGetInitialDeltaE(QuvProfileInputParamsRef params, KZRStatus* status) noexcept
{
    return statistic(params, status, &Statistics::initialDeltaE);
}

double QuvProfileInputParamsGetMaximumInitialDeltaE(QuvProfileInputParamsRef params, KZRStatus* status) noexcept
{
    return statistic(params, status, &Statistics::maximumInitialDeltaE);
}

double QuvProfileInputParamsGetAverageGamma(QuvProfileInputParamsRef params, KZRStatus* status) noexcept
{
    return statistic(params, status, &Statistics::averageGamma);
}

void QuvProfileInputParamsRelease(QuvProfileInputParamsRef params) noexcept
{
    releaseHandle(params);
}
