/*
 * Creates a progress object for a positive maximum and passes later queries, stop requests and the
 * release to it through its handle. The value read back comes from percent(), not as a raw count.
 */
#include "ApiCall.h"
#include "../Objects/ProgressControl.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

using namespace Quartzel;

QuvProgressControlRef QuvProgressControlObjectCreate(int maximum, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        // Zero and negative maxima fail with KZR_BAD_PARAMETER before an object is made.
        failUnless(maximum > 0, KZR_BAD_PARAMETER);
        return makeRef<ProgressControl>(maximum).leak();
    });
}

int QuvProgressControlGetCurrentValue(QuvProgressControlRef control, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(control)->percent(); });
}

void QuvProgressControlStopProcess(QuvProgressControlRef control, KZRStatus* status) noexcept
{
    apiCall(status, [&] { checkedHandle(control)->requestStop(); });
}

void QuvProgressControlObjectRelease(QuvProgressControlRef control) noexcept
{
    releaseHandle(control);
}
