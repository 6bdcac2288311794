/*
 * Builds the video LUT that gives a display its chosen white, black level and tone curve.
 * calibrate() checks the tone, turns the white into channel amounts, scales these to the wanted
 * luminances, and sends each tone step through the inverse channel curves. Settings that cannot be
 * met are rejected through failUnless() with an error code, while luminances out of reach are
 * clamped.
 */
#include "Calibration.h"

#include "Objects/Failure.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr int LutEntries = 256;
constexpr int ToneChecks = 1024;
// Luminance targets below black are taken as this share of the brightest white.
constexpr double LowestWhiteShare = 0.01;

double srgbTone(double d)
{
    return d <= 0.04045 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
}

double parametricTone(const ToneTarget& tone, double d)
{
    const auto& [a, b, c, d0] = tone.parameters;
    if (d < d0)
        return c * d;
    // A base at or below zero gives 0, since pow() of a negative base with a fractional exponent
    // is not a number.
    const double base = a * d + b;
    return base > 0.0 ? std::pow(base, tone.gamma) : 0.0;
}

double rawTone(const ToneTarget& tone, double d, const RawDisplayModel* model)
{
    switch (tone.kind) {
    case ToneTarget::Kind::Power:
        return std::pow(d, tone.gamma);
    case ToneTarget::Kind::Parametric:
        return parametricTone(tone, d);
    case ToneTarget::Kind::SRGB:
        return srgbTone(d);
    case ToneTarget::Kind::Native:
        // The native tone is the luminance the model gives for equal drives; without a model a 2.2
        // power stands in.
        return model ? model->primaries().apply(model->light({d, d, d}))[1] : std::pow(d, 2.2);
    }
    return d;
}

Vec3 targetDirection(const RawDisplayModel& model, const Settings& settings)
{
    if (settings.nativeWhite) {
        // Black is subtracted because the channel amounts describe light added on top of it.
        const Vec3 span = {model.white()[0] - model.black()[0], model.white()[1] - model.black()[1],
                           model.white()[2] - model.black()[2]};
        return {span[0] / span[1], 1.0, span[2] / span[1]};
    }
    const double x = settings.whiteX, y = settings.whiteY;
    failUnless(std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0 && x + y < 1, KZR_WHITEPOINT_ERROR);
    // Converts xy to XYZ with Y = 1: x = 0.25, y = 0.5 gives {0.5, 1, 0.5}.
    return {x / y, 1.0, (1.0 - x - y) / y};
}

}

VideoLut identityLut()
{
    VideoLut lut;
    for (auto& channel : lut.channels) {
        channel.resize(LutEntries);
        // 257 spreads 0-255 over the full 16 bits: 255 * 257 = 65535.
        for (int i = 0; i < LutEntries; ++i)
            channel[size_t(i)] = std::uint16_t(i * 257);
    }
    return lut;
}

void checkToneTarget(const ToneTarget& tone)
{
    failUnless(std::isfinite(tone.gamma) && tone.gamma > 0.0, KZR_INVALID_GAMMA);
    for (double parameter : tone.parameters)
        failUnless(std::isfinite(parameter), KZR_INVALID_GAMMA);
    if (tone.kind != ToneTarget::Kind::Parametric)
        return;
    // Only parametric curves can fall or stay flat, so they alone are sampled: the end must lie
    // above the start, and no step may go down.
    const double low = parametricTone(tone, 0.0);
    const double high = parametricTone(tone, 1.0);
    failUnless(std::isfinite(high) && high > low, KZR_INVALID_GAMMA);
    double previous = low;
    for (int i = 1; i <= ToneChecks; ++i) {
        const double value = parametricTone(tone, double(i) / ToneChecks);
        failUnless(std::isfinite(value) && value >= previous, KZR_INVALID_GAMMA);
        previous = value;
    }
}

double toneValue(const ToneTarget& tone, double d, const RawDisplayModel* model)
{
    const double low = rawTone(tone, 0.0, model);
    const double high = rawTone(tone, 1.0, model);
    // Written as a negation so that NaN also ends here; the tone is then linear.
    if (!(high > low))
        return d;
    return std::clamp((rawTone(tone, std::clamp(d, 0.0, 1.0), model) - low) / (high - low), 0.0, 1.0);
}

std::array<double, 2> daylightChromaticity(double kelvin)
{
    // Temperatures outside the formula's range take its nearest end: 3000 K gives the 4000 K
    // chromaticity.
    const double t = std::clamp(kelvin, 4000.0, 25000.0);
    const double t2 = t * t, t3 = t2 * t;
    const double x = t <= 7000.0 ? -4.6070e9 / t3 + 2.9678e6 / t2 + 0.09911e3 / t + 0.244063
                                 : -2.0064e9 / t3 + 1.9018e6 / t2 + 0.24748e3 / t + 0.237040;
    return {x, -3.0 * x * x + 2.87 * x - 0.275};
}

Calibration calibrate(const RawDisplayModel& model, const Settings& settings, const Vec3& flare)
{
    Calibration calibration;
    const double blackY = model.black()[1];
    // The LUT stays linear here; tone and white settings are neither checked nor used.
    if (settings.hardwareCalibrated) {
        calibration.lut = identityLut();
        calibration.whiteLuminance = model.white()[1] + flare[1];
        calibration.blackLuminance = blackY + flare[1];
        return calibration;
    }
    checkToneTarget(settings.tone);
    const Vec3 direction = targetDirection(model, settings);
    const Vec3 alpha = model.inversePrimaries().apply(direction);
    // A zero or negative amount means the primaries cannot mix this white with all three channels
    // lit.
    failUnless(alpha[0] > 0.0 && alpha[1] > 0.0 && alpha[2] > 0.0, KZR_WHITEPOINT_ERROR);
    // The channel needed most reaches amount 1 first. Amounts of 0.005, 0.008 and 0.004 per unit
    // of luminance allow 1 / 0.008 = 125.
    const double brightest = 1.0 / std::max({alpha[0], alpha[1], alpha[2]});
    double white = brightest;
    if (settings.hitTargetLuminance && !settings.nativeLuminance && std::isfinite(settings.targetLuminance))
        white = std::clamp(settings.targetLuminance - blackY, LowestWhiteShare * brightest, brightest);

    const double floor = blackY + flare[1];
    const double whiteSeen = white + floor;
    // An explicit black luminance wins over a contrast ratio; with neither, black stays at the
    // floor.
    double blackTarget = floor;
    if (settings.blackLuminance > 0.0)
        blackTarget = settings.blackLuminance;
    else if (settings.contrastRatio > 0.0)
        blackTarget = whiteSeen / settings.contrastRatio;
    // Black can only be raised, by at most half the white. A seen white of 120 at contrast 400
    // asks for 0.3; over a floor of 0.2 that raises it by 0.1.
    const double raise = std::clamp(blackTarget - floor, 0.0, 0.5 * white);

    for (int c = 0; c < 3; ++c) {
        calibration.whiteAmounts[size_t(c)] = alpha[size_t(c)] * white;
        // The added light has the white's proportions, so the raise itself brings no other tint.
        calibration.blackAmounts[size_t(c)] = alpha[size_t(c)] * raise;
    }
    calibration.whiteLuminance = whiteSeen;
    calibration.blackLuminance = floor + raise;

    for (int c = 0; c < 3; ++c) {
        std::vector<std::uint16_t>& table = calibration.lut.channels[size_t(c)];
        table.resize(LutEntries);
        const double low = calibration.blackAmounts[size_t(c)];
        const double high = calibration.whiteAmounts[size_t(c)];
        std::uint16_t previous = 0;
        for (int i = 0; i < LutEntries; ++i) {
            const double t = toneValue(settings.tone, double(i) / (LutEntries - 1), &model);
            // Tone 0 lands on the black amount and tone 1 on the white amount; the curve's inverse
            // turns the amount between them into a drive.
            const double drive = model.curve(c).inverse(low + (high - low) * t);
            const auto entry = std::uint16_t(std::lround(std::clamp(drive, 0.0, 1.0) * 65535.0));
            // The running maximum keeps the table from falling, which the bisection in
            // calibratedDrive() depends on.
            previous = i == 0 ? entry : std::max(previous, entry);
            table[size_t(i)] = previous;
        }
    }
    return calibration;
}

}
