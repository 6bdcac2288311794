/*
 * Gives handle-based access to the parameters for optical-brightener compensation: grey patches,
 * measured colours with and without UV, and custom attributes. Setters copy what they are given,
 * while the getters lend out arrays that the parameter object keeps. Each list set shares one
 * count across its arrays, and the getters rely on that when they report a single count.
 */
#include "ApiCall.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/ProfileOBCParams.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

using namespace Quartzel;

QuvProfileOBCParamsRef QuvProfileOBCParamsCreate(KZRStatus* status) noexcept
{
    return apiCall(status, [] { return ProfileOBCParams::create().leak(); });
}

void QuvProfileOBCParamsRelease(QuvProfileOBCParamsRef params) noexcept
{
    releaseHandle(params);
}

// Mind the order: M2 comes before M0 here, but the matching getter returns M0 before M2. Both are
// plain colour arrays, so the compiler will not notice a swap.
void QuvProfileOBCParamsSetGrayPatches(QuvProfileOBCParamsRef params, const QuvColorRef* targets,
                                       const QuvColorRef* m2, const QuvColorRef* m0, int count,
                                       KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ProfileOBCParams* target = checkedHandle(params);
        // All three arrays are read before the first list is replaced. If one of them is turned
        // down, the parameters keep their old patches instead of a mix of old and new.
        const std::vector<Color*> targetColors = colorsFromArray(targets, count);
        const std::vector<Color*> m2Colors = colorsFromArray(m2, count);
        const std::vector<Color*> m0Colors = colorsFromArray(m0, count);
        target->grayTargets.assignCopies(targetColors);
        target->grayM0.assignCopies(m0Colors);
        target->grayM2.assignCopies(m2Colors);
    });
}

void QuvProfileOBCParamsGetGrayPatches(QuvProfileOBCParamsRef params, QuvColorRef** targets, QuvColorRef** m0,
                                       QuvColorRef** m2, int* count, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ProfileOBCParams* source = checkedHandle(params);
        // Every output pointer is checked before any is written, so a null one leaves the caller's
        // other variables untouched.
        QuvColorRef** outputs[] = {requiredPointer(targets), requiredPointer(m0), requiredPointer(m2)};
        requiredPointer(count);
        // The arrays stay the parameters'.
        *outputs[0] = source->grayTargets.handles();
        *outputs[1] = source->grayM0.handles();
        *outputs[2] = source->grayM2.handles();
        *count = source->grayTargets.count();
    });
}

// M0 comes first here, the reverse of the grey patch setter. Both arrays must hold count colours,
// as they are read with the same count.
void QuvProfileOBCParamsSetMeasuredUVSpectrals(QuvProfileOBCParamsRef params, const QuvColorRef* m0,
                                               const QuvColorRef* m2, int count, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ProfileOBCParams* target = checkedHandle(params);
        const std::vector<Color*> m0Colors = colorsFromArray(m0, count);
        const std::vector<Color*> m2Colors = colorsFromArray(m2, count);
        target->measuredM0.assignCopies(m0Colors);
        target->measuredM2.assignCopies(m2Colors);
    });
}

void QuvProfileOBCParamsGetMeasuredUVSpectrals(QuvProfileOBCParamsRef params, QuvColorRef** m0, QuvColorRef** m2,
                                               int* count, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ProfileOBCParams* source = checkedHandle(params);
        QuvColorRef** outputs[] = {requiredPointer(m0), requiredPointer(m2)};
        // The count written below comes from the M0 list alone; it fits M2 too because the setter
        // fills both with one count.
        requiredPointer(count);
        *outputs[0] = source->measuredM0.handles();
        *outputs[1] = source->measuredM2.handles();
        *count = source->measuredM0.count();
    });
}

void QuvProfileOBCParamsSetOBCCustomAttributes(QuvProfileOBCParamsRef params, QuvNameValueMapRef map,
                                               KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ProfileOBCParams* target = checkedHandle(params);
        // Stores a copy, so later additions to the caller's map do not reach these parameters. The
        // map set before is replaced, not merged.
        target->customAttributes = checkedHandle(map)->copy();
    });
}
