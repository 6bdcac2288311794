/*
 * Passes a profile path and a patch count to optimizationTarget and hands its colours out to C
 * callers, with a failure going to status.
 */
#include "ApiCall.h"
#include "../Gamut/OptimizationTarget.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/UniString.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

using namespace Quartzel;

QuvColorRef* QuvOptimizedTargetCreateFromProfile(QuvUniStringRef path, int patchCount, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string profilePath = checkedHandle(path)->utf8();
        return handOutColors(optimizationTarget(profilePath, patchCount));
    });
}
