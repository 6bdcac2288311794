// Patch sets of the chart types and the linearization ramps.

#include "ApiCall.h"
#include "ColorConversion.h"
#include "../Charts/ChartColors.h"
#include "../Charts/PatchSets.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/InkLimit.h"
#include "Quartzel/QuartzelCharts.h"

#include <cmath>

using namespace Quartzel;
using namespace Quartzel::Charts;

namespace ChartApiDetail {

// The engine's colour space for a channel count: 3 is RGB, 4 is CMYK, and larger counts step up
// from CMYKPlus1, so 6 channels give kQuvColorSpace_CMYKPlus1 + 1. The count is not checked here,
// so callers pass one that chartChannels or channelsOfSpace has supplied.
QuvColorSpace spaceOfChannels(int channels)
{
    return channels == 3 ? kQuvColorSpace_RGB : channels == 4 ? kQuvColorSpace_CMYK : kQuvColorSpace_CMYKPlus1 + channels - 5;
}

// The inverse of spaceOfChannels. CMYKPlus1 to CMYKPlus4 must stay consecutive for the arithmetic
// to give 5 to 8; every other space, Lab included, ends in KZR_COLORSPACE_NOTSUPPORTED.
int channelsOfSpace(QuvColorSpace space)
{
    if (space == kQuvColorSpace_RGB)
        return 3;
    if (space == kQuvColorSpace_CMYK)
        return 4;
    if (space >= kQuvColorSpace_CMYKPlus1 && space <= kQuvColorSpace_CMYKPlus4)
        return 5 + space - kQuvColorSpace_CMYKPlus1;
    fail(KZR_COLORSPACE_NOTSUPPORTED);
}

QuvColorRef* handOutChart(const std::vector<DeviceValues>& values, int channels, int* count)
{
    return handOutNumberedColors(values, spaceOfChannels(channels), count);
}

// Three-channel charts get a fixed 300, three full channels, and the handle is not looked at, so
// an RGB caller need not have an ink limit. For other channel counts the handle is checked and its
// percent used.
int inkLimitPercent(QuvInkLimitRef inkLimit, int channels)
{
    if (channels == 3)
        return 300;
    return checkedHandle(inkLimit)->percent;
}

// Extra inks of a type: 13-16 have one to four, 17 and 18 none.
int extraInksOfType(int chartType)
{
    return chartType >= ChartCmykPlus1 && chartType <= ChartCmykPlus4 ? chartType - ChartCmykPlus1 + 1 : 0;
}

// Types outside this range have fixed patch sets and go through fixedChart instead of
// variableChart.
bool isVariableType(int chartType)
{
    return chartType >= ChartCmykPlus1 && chartType <= ChartRgbVariable;
}

std::vector<InkLab> inkLabsOf(const QuvColorRef* inkLabs, int inkCount, int chartType)
{
    // The count must match the type exactly: type 14 needs two Labs, type 17 needs none.
    failUnless(inkCount == extraInksOfType(chartType), KZR_BAD_PARAMETER);
    std::vector<InkLab> labs;
    // Returning before the array is touched lets a caller without extra inks pass null for
    // inkLabs.
    if (inkCount == 0)
        return labs;
    for (Color* color : colorsFromArray(inkLabs, inkCount)) {
        // A colour already in Lab is retained rather than converted, so lab owns a reference in
        // both cases and drops it at the end of the turn.
        const ColorPtr lab = color->colorSpace() == kQuvColorSpace_Lab ? ColorPtr::retained(color)
                                                                        : convertColorToSpace(*color, kQuvColorSpace_Lab);
        labs.push_back({lab->coordinates()[0], lab->coordinates()[1], lab->coordinates()[2]});
    }
    return labs;
}

// Gathers the arguments of a variable chart and refuses fixed types before anything else is read.
// The linearization is left at its default; only QuvChartCreateAdvWithLinearization fills it
// afterwards.
VariableChartRequest variableRequest(int chartType, QuvInkLimitRef inkLimit, const QuvColorRef* inkLabs, int inkCount,
                                     int darkLightRatio, int patchCount)
{
    failUnless(isVariableType(chartType), KZR_INVALID_TARGET_TYPE);
    VariableChartRequest request;
    request.channels = chartChannels(chartType);
    request.inkLimit = inkLimitPercent(inkLimit, request.channels);
    request.darkLightRatio = darkLightRatio;
    request.patchCount = patchCount;
    request.extraInks = inkLabsOf(inkLabs, inkCount, chartType);
    return request;
}

// Per channel, the measured ramp (device % and L*a*b*) of the linearization
// measurements; the paper counts for every channel.
std::vector<std::vector<std::array<double, 2>>> linearizationMaps(int channels, const QuvColorRef* targets,
                                                                 const QuvColorRef* measured, int measuredCount)
{
    // targets and measured run in parallel: entry i of one is the device colour whose reading is
    // entry i of the other.
    const std::vector<Color*> devices = colorsFromArray(targets, measuredCount);
    const std::vector<Color*> readings = colorsFromArray(measured, measuredCount);
    std::vector<std::vector<std::pair<double, std::array<double, 3>>>> ramps(static_cast<size_t>(channels));
    for (int i = 0; i < measuredCount; ++i) {
        // One target of another channel count rejects the whole set, because the ink loop below
        // indexes exactly that many coordinates.
        failUnless(channelsOfSpace(devices[size_t(i)]->colorSpace()) == channels, KZR_COLORSPACE_MISMATCH);
        const ColorPtr lab = convertColorToSpace(*readings[size_t(i)], kQuvColorSpace_Lab);
        const std::array<double, 3> value = {lab->coordinates()[0], lab->coordinates()[1], lab->coordinates()[2]};
        int inked = -1;
        int inkedCount = 0;
        std::vector<double> inks;
        // RGB is turned into ink percent, as more light means less ink: 255 gives 0, 127.5 gives
        // 50 and 0 gives 100. Other spaces are used as they are.
        for (double v : devices[size_t(i)]->coordinates())
            inks.push_back(channels == 3 ? (255.0 - v) / 2.55 : v);
        for (int c = 0; c < channels; ++c) {
            // The small threshold keeps rounding noise from the RGB conversion from counting as
            // ink.
            if (inks[size_t(c)] > 0.01) {
                inked = c;
                ++inkedCount;
            }
        }
        // A patch without ink is bare paper and becomes the 0 % point of every ramp.
        if (inkedCount == 0) {
            for (auto& ramp : ramps)
                ramp.push_back({0.0, value});
        } else if (inkedCount == 1) {
            // Only patches with a single ink belong to a ramp. Those with two or more inks fall
            // through and are ignored, so a mixed measurement set can be passed.
            ramps[size_t(inked)].push_back({inks[size_t(inked)], value});
        }
    }
    std::vector<std::vector<std::array<double, 2>>> maps;
    // The points are handed over in measurement order, unsorted, and the ramps are moved out, so
    // they must not be read after this loop. The maps keep the channel order.
    for (auto& ramp : ramps)
        maps.push_back(arcLengthMap(std::move(ramp)));
    return maps;
}

}

using namespace ChartApiDetail;

// Creates the patches of any type but the linear ramp, which has its own function below. The count
// is zeroed before anything else can fail, so a failed call leaves 0 there along with the null
// result. patchCount matters only to variable types.
QuvColorRef* QuvChartCreate(int chartType, QuvInkLimitRef inkLimit, int* count, KZRStatus* status, int patchCount) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef* {
        requiredPointer(count);
        *count = 0;
        const int channels = chartChannels(chartType);
        failUnless(channels > 0 && chartType != ChartLinear, KZR_INVALID_TARGET_TYPE);
        if (isVariableType(chartType)) {
            // No ink Labs are given, so inkLabsOf turns down types with extra inks; those need
            // QuvChartCreateAdv. The dark-light ratio is fixed at 50.
            VariableChartRequest request = variableRequest(chartType, inkLimit, nullptr, 0, 50, patchCount);
            return handOutChart(variableChart(request), channels, count);
        }
        // From ChartEci2002 on, the limit is 400, four full inks, and the caller's ink limit is
        // not read.
        const int limit = chartType >= ChartEci2002 ? 400 : inkLimitPercent(inkLimit, channels);
        return handOutChart(fixedChart(chartType, limit), channels, count);
    });
}

QuvColorRef* QuvChartCreateAdv(int chartType, QuvInkLimitRef inkLimit, const QuvColorRef* inkLabs, int inkCount,
                               int coordinates, int darkLightRatio, int patchCount, int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef* {
        requiredPointer(count);
        *count = 0;
        // Each ink Lab is taken as three coordinates, so no other number is accepted.
        failUnless(coordinates == 3, KZR_BAD_PARAMETER);
        const VariableChartRequest request = variableRequest(chartType, inkLimit, inkLabs, inkCount, darkLightRatio, patchCount);
        return handOutChart(variableChart(request), request.channels, count);
    });
}

QuvColorRef* QuvChartCreateAdvWithLinearization(int chartType, QuvInkLimitRef inkLimit, const QuvColorRef* inkLabs,
                                                int inkCount, int darkLightRatio, int patchCount, int* count,
                                                const QuvColorRef* targets, const QuvColorRef* measured,
                                                int measuredCount, KZRStatus* status) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef* {
        requiredPointer(count);
        *count = 0;
        VariableChartRequest request = variableRequest(chartType, inkLimit, inkLabs, inkCount, darkLightRatio, patchCount);
        // Comes after variableRequest because the channel count it derives from the type decides
        // how the targets are read.
        request.linearization = linearizationMaps(request.channels, targets, measured, measuredCount);
        return handOutChart(variableChart(request), request.channels, count);
    });
}

QuvColorRef* QuvLinearizationPatchesCreate(QuvColorSpace colorSpace, int steps, int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef* {
        requiredPointer(count);
        *count = 0;
        // Rejects an unsupported space before any patch is built; steps goes to linearChart as
        // given.
        const int channels = channelsOfSpace(colorSpace);
        return handOutChart(linearChart(channels, steps), channels, count);
    });
}
