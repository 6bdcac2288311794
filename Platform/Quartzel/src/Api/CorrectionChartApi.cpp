// The correction colours and the optimised second chart of the all-in-one
// printer line.

#include "ApiCall.h"
#include "ColorConversion.h"
#include "../Charts/ChartColors.h"
#include "../Charts/CorrectionTargets.h"
#include "../Objects/BlackGeneration.h"
#include "../Objects/ColorArrays.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

using namespace Quartzel;
using namespace Quartzel::Charts;

namespace CorrectionChartApiDetail {

// Accepts a colour of any space convertColorToSpace can turn into Lab, so callers need not convert
// readings first.
InkLab measuredLabOf(const Color& color)
{
    const ColorPtr lab = convertColorToSpace(color, kQuvColorSpace_Lab);
    return {lab->coordinates()[0], lab->coordinates()[1], lab->coordinates()[2]};
}

// Copies setting by setting. One added to both structures needs a line here, or the chart is
// computed with the default from BlackSettings.
BlackSettings blackSettingsOf(const BlackGeneration& generation)
{
    const auto& bg = generation.settings;
    BlackSettings settings;
    settings.useMaximumBlack = bg.useMaximumBlack;
    settings.intelligentBlack = bg.intelligentBlack;
    settings.black = bg.black;
    settings.lightness = bg.lightness;
    settings.strength = bg.strength;
    settings.blackWidth = bg.blackWidth;
    return settings;
}

}

using namespace CorrectionChartApiDetail;

QuvColorRef* QuvColorCorrectionValuesLabCreate(int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef* {
        // The count is zeroed before any work, so a caller that loops over it after a failure does
        // nothing.
        requiredPointer(count);
        *count = 0;
        std::vector<DeviceValues> values;
        for (const InkLab& lab : correctionValuesLab())
            values.push_back({lab[0], lab[1], lab[2]});
        return handOutNumberedColors(values, kQuvColorSpace_Lab, count);
    });
}

// Works out a second chart from three inputs: the Lab colours wanted, the device values of the
// patches printed, and their readings. The device space follows from the chart type, and the
// resulting colours are handed out in that same space.
QuvColorRef* QuvOptimizedTargetCreate(int chartType, const QuvColorRef* corrections, int correctionCount,
                                      const QuvColorRef* targets, const QuvColorRef* measured, int patchCount,
                                      int* resultCount, QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&]() -> QuvColorRef* {
        requiredPointer(resultCount);
        *resultCount = 0;
        // Only these two types are accepted, so the choice below can take CMYK for everything that
        // is not ChartRgb50.
        failUnless(chartType == ChartCmyk50 || chartType == ChartRgb50, KZR_INVALID_TARGET_TYPE);
        const QuvColorSpace space = chartType == ChartRgb50 ? kQuvColorSpace_RGB : kQuvColorSpace_CMYK;
        std::vector<InkLab> wanted;
        for (Color* color : colorsFromArray(corrections, correctionCount))
            wanted.push_back(measuredLabOf(*color));
        // Both arrays are read with the same patchCount, which is what lets devices[i] and
        // readings[i] be paired by index.
        const std::vector<Color*> devices = colorsFromArray(targets, patchCount);
        const std::vector<Color*> readings = colorsFromArray(measured, patchCount);
        std::vector<MeasuredPatch> patches;
        for (size_t i = 0; i < devices.size(); ++i) {
            // Coordinates are passed on as bare numbers, so a patch of another space would be
            // taken for ink or RGB amounts without notice.
            failUnless(devices[i]->colorSpace() == space, KZR_COLORSPACE_MISMATCH);
            patches.push_back({devices[i]->coordinates(), measuredLabOf(*readings[i])});
        }
        // A null handle leaves the optional empty, which tells optimizedChart that no black
        // settings were given.
        std::optional<BlackSettings> black;
        if (blackGeneration)
            black = blackSettingsOf(*checkedHandle(blackGeneration));
        return handOutNumberedColors(optimizedChart(chartType, wanted, patches, black), space, resultCount);
    });
}
