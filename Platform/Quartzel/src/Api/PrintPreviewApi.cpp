/*
 * Makes print-preview transforms from profiles and an image, applies them to pictures and releases
 * them, all through C handles. A transform comes first, for separations from a Lab and a CMYK
 * preview profile or for a composite from the Lab one alone, and then goes into the apply call
 * with a source and a destination image. The apply call gathers its loose numbers into one
 * settings object, refusing some values and pulling others into range. The caller ends with the
 * release call.
 */
#include "ApiCall.h"
#include "../Objects/UniString.h"
#include "../Imaging/PrintPreview.h"
#include "Quartzel/QuartzelProfiles.h"

#include <algorithm>
#include <cmath>

using namespace Quartzel;

namespace {

constexpr double DefaultBlackStart = 30;
constexpr double DefaultMaximumBlack = 100;
// The highest total ink in percent, four channels at 100 each. A larger inkLimit is lowered to it,
// not refused.
constexpr double MostInk = 400;

// The given K/L points, or the preset curve of the strength when there are
// none (black start 30, maximum black 100).
BlackCurve previewCurve(int strength, int pointCount, const double* black, const double* lightness)
{
    // One point or a missing array also leads to the preset. With usable points the strength has
    // no effect on the curve.
    if (pointCount >= 2 && black && lightness)
        return BlackCurve::fromPoints(black, lightness, pointCount);
    return BlackCurve::preset(strength, DefaultBlackStart, DefaultMaximumBlack);
}

// Pulls a value into 0 to 100, so 130 gives 100 and -5 gives 0. The finite check comes first
// because clamp would return a NaN unchanged.
double percent(double value)
{
    failUnless(std::isfinite(value), KZR_BAD_PARAMETER);
    return std::clamp(value, 0.0, 100.0);
}

}

QuvPrintPreviewTransformRef QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(
    QuvUniStringRef labPreviewProfile, QuvUniStringRef cmykPreviewProfile, QuvQuartzelImageRef image,
    KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string& lab = checkedHandle(labPreviewProfile)->utf8();
        const std::string& cmyk = checkedHandle(cmykPreviewProfile)->utf8();
        return PrintPreviewTransform::forSeparations(lab, cmyk, *checkedHandle(image)).leak();
    });
}

QuvPrintPreviewTransformRef QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(QuvUniStringRef labPreviewProfile,
                                                                                      QuvQuartzelImageRef image,
                                                                                      KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string& lab = checkedHandle(labPreviewProfile)->utf8();
        return PrintPreviewTransform::forComposite(lab, *checkedHandle(image)).leak();
    });
}

void QuvApplyPrintPreviewWithQuartzelImage(QuvPrintPreviewTransformRef transform, QuvQuartzelImageRef source,
                                           QuvQuartzelImageRef destination, int blackType, int strength,
                                           int channels, int pointCount, const double* blackPoints,
                                           const double* lightnessPoints, KZRStatus* status, int inkLimit,
                                           double saturation, double contrast, double neutralGray,
                                           double blackWidth) noexcept
{
    apiCall(status, [&] {
        const PrintPreviewTransform* preview = checkedHandle(transform);
        const Image* picture = checkedHandle(source);
        Image* result = checkedHandle(destination);
        failUnless(channels == 4, KZR_NUM_COORDS_MISMATCH);
        // Both ends are tested before the number is cast to BlackType below, so nothing outside
        // UcrGcr to Iterative gets into the settings.
        failUnless(blackType >= int(BlackType::UcrGcr) && blackType <= int(BlackType::Iterative), KZR_WRONG_BLACK_TYPE);
        // Zero and negative limits fail, while high ones are only capped: 450 becomes 400 below.
        failUnless(inkLimit > 0, KZR_BAD_PARAMETER);
        PreviewSettings settings;
        settings.separation.curve = previewCurve(strength, pointCount, blackPoints, lightnessPoints);
        settings.separation.blackType = BlackType(blackType);
        settings.separation.blackWidth = percent(blackWidth);
        settings.separation.inkLimit = std::min(double(inkLimit), MostInk);
        settings.saturation = percent(saturation);
        settings.contrast = percent(contrast);
        settings.neutralGray = percent(neutralGray);
        preview->apply(*picture, *result, settings);
    });
}

void QuvPrintPreviewTransformRelease(QuvPrintPreviewTransformRef transform) noexcept
{
    releaseHandle(transform);
}
