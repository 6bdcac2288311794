/*
 * Collects the settings from which QuvLinkProfileCreateAdv later builds a device link. Setters go
 * through changeLinkParams, which checks the handle and applies one change inside apiCall;
 * percentages and chart data add a small helper that takes a pointer to the member to fill.
 * Setters may be called in any order before the build, and limits that depend on several settings
 * or on the profiles are tested there.
 */
#include "ApiCall.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/LinkProfileParams.h"
#include "../Objects/ParamsChecks.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

using namespace Quartzel;

namespace {

// The change runs inside apiCall too, so a value refused by a LinkProfileParams setter is handled
// in the same way as a bad handle.
template <class Change>
void changeLinkParams(QuvLinkProfileParamsRef params, KZRStatus* status, Change&& change)
{
    apiCall(status, [&] { change(*checkedParams<LinkProfileParams>(params)); });
}

// Six setters share this, so the perceptual and smoothing values all pass through the one check in
// setPercentValue.
void setPercent(QuvLinkProfileParamsRef params, double value, KZRStatus* status, double LinkProfileParams::*member)
{
    changeLinkParams(params, status,
                 [&](LinkProfileParams& target) { LinkProfileParams::setPercentValue(target.*member, value); });
}

void setChartData(QuvLinkProfileParamsRef params, const QuvColorRef* targets, const QuvColorRef* measured, int count,
                  KZRStatus* status, LinkChartData LinkProfileParams::*side)
{
    changeLinkParams(params, status, [&](LinkProfileParams& target) {
        // Both arrays are read with the same count, so targets[i] belongs to measured[i]. They are
        // converted before setChartData is entered, so a failed conversion leaves the stored chart
        // as it was.
        LinkProfileParams::setChartData(target.*side, colorsFromArray(targets, count), colorsFromArray(measured, count));
    });
}

}

// The destination space comes first, then the source. The build compares both with the spaces of
// the actual profiles and fails with KZR_COLORSPACE_MISMATCH if either differs.
QuvLinkProfileParamsRef QuvLinkProfileParamsCreate(QuvColorSpace destination, QuvColorSpace source,
                                                   KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        // The cast gives the lambda the public handle type as its result; checkedParams makes the
        // way back to LinkProfileParams in the setters.
        return static_cast<QuvLinkProfileParamsRef>(LinkProfileParams::create(destination, source).leak());
    });
}

void QuvLinkProfileParamsRelease(QuvLinkProfileParamsRef params) noexcept
{
    releaseHandle(params);
}

void QuvLinkProfileParamsSetProfileVersion(QuvLinkProfileParamsRef params, int version, KZRStatus* status) noexcept
{
    changeLinkParams(params, status,
                 [&](LinkProfileParams& target) { target.profileVersion = checkedProfileVersion(version); });
}

void QuvLinkProfileParamsSetEmbeddedProfileVersion(QuvLinkProfileParamsRef params, int version,
                                                   KZRStatus* status) noexcept
{
    changeLinkParams(params, status, [&](LinkProfileParams& target) {
        target.embeddedProfileVersion = checkedEmbeddedProfileVersion(version);
    });
}

void QuvLinkProfileParamsSetGamutMapping(QuvLinkProfileParamsRef params, int mapping, KZRStatus* status) noexcept
{
    changeLinkParams(params, status, [&](LinkProfileParams& target) { target.setGamutMapping(mapping); });
}

void QuvLinkProfileParamsSetTargetPerceptualSaturation(QuvLinkProfileParamsRef params, double value,
                                                       KZRStatus* status) noexcept
{
    setPercent(params, value, status, &LinkProfileParams::targetPerceptualSaturation);
}

void QuvLinkProfileParamsSetTargetPerceptualContrast(QuvLinkProfileParamsRef params, double value,
                                                     KZRStatus* status) noexcept
{
    setPercent(params, value, status, &LinkProfileParams::targetPerceptualContrast);
}

void QuvLinkProfileParamsSetSourcePerceptualSaturation(QuvLinkProfileParamsRef params, double value,
                                                       KZRStatus* status) noexcept
{
    // Used twice in the build: for the output side's chart and, through outputParametersOf, for
    // the output separation. The contrast below travels the same way.
    setPercent(params, value, status, &LinkProfileParams::sourcePerceptualSaturation);
}

void QuvLinkProfileParamsSetSourcePerceptualContrast(QuvLinkProfileParamsRef params, double value,
                                                     KZRStatus* status) noexcept
{
    setPercent(params, value, status, &LinkProfileParams::sourcePerceptualContrast);
}

void QuvLinkProfileParamsSetInkLimit(QuvLinkProfileParamsRef params, double totalInk, KZRStatus* status) noexcept
{
    // The build takes the smaller of this and the output profile's own total. With a profile total
    // of 320, a limit of 300 gives 300, but 350 still gives 320.
    changeLinkParams(params, status, [&](LinkProfileParams& target) { target.setInkLimit(totalInk); });
}

void QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(QuvLinkProfileParamsRef params, int component,
                                                                      double toneRange, double colorRange,
                                                                      int solidMapping, KZRStatus* status) noexcept
{
    changeLinkParams(params, status, [&](LinkProfileParams& target) {
        // Settings are kept per component, so several components can be preserved by calling this
        // once for each. The build clamps solidMapping to 1 to 3.
        target.setPreservedColor(component, toneRange, colorRange, solidMapping);
    });
}

void QuvLinkProfileParamsSetSourceSmoothing(QuvLinkProfileParamsRef params, double value, KZRStatus* status) noexcept
{
    setPercent(params, value, status, &LinkProfileParams::sourceSmoothing);
}

void QuvLinkProfileParamsSetTargetSmoothing(QuvLinkProfileParamsRef params, double value, KZRStatus* status) noexcept
{
    setPercent(params, value, status, &LinkProfileParams::targetSmoothing);
}

void QuvLinkProfileParamsSetTableDimensions(QuvLinkProfileParamsRef params, int gridPoints, KZRStatus* status) noexcept
{
    // The build refuses tables above 33,554,432 nodes, counted as grid points to the power of the
    // source channels. With four channels, 76 points give 33,362,176 nodes and pass, while 77 give
    // 35,153,041 and fail with KZR_OUT_OF_RANGE.
    changeLinkParams(params, status, [&](LinkProfileParams& target) { target.setTableDimensions(gridPoints); });
}

void QuvLinkProfileParamsSetLinkType(QuvLinkProfileParamsRef params, int type, KZRStatus* status) noexcept
{
    changeLinkParams(params, status, [&](LinkProfileParams& target) { target.setLinkType(type); });
}

void QuvLinkProfileParamsSetBlackGeneration(QuvLinkProfileParamsRef params, QuvBlackGenerationRef blackGeneration,
                                            KZRStatus* status) noexcept
{
    changeLinkParams(params, status, [&](LinkProfileParams& target) {
        // Stores the result of copy(), not the caller's handle, which the caller still has to
        // release. Once set, it replaces the output profile's own black generation in the build.
        target.blackGeneration = checkedHandle(blackGeneration)->copy();
    });
}

void QuvLinkProfileParamsSetSourceData(QuvLinkProfileParamsRef params, const QuvColorRef* targets,
                                       const QuvColorRef* measured, int count, KZRStatus* status) noexcept
{
    setChartData(params, targets, measured, count, status, &LinkProfileParams::sourceData);
}

void QuvLinkProfileParamsSetTargetData(QuvLinkProfileParamsRef params, const QuvColorRef* targets,
                                       const QuvColorRef* measured, int count, KZRStatus* status) noexcept
{
    // Chart data is optional on either side: without targets, linkSideOf samples the profile's own
    // table on a lattice instead.
    setChartData(params, targets, measured, count, status, &LinkProfileParams::targetData);
}
