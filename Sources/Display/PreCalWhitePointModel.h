#pragma once

#include "PreCalBaseModel.h"

namespace Quvx {
class MeasuredColorValue;
class YxyColorValue;
}

// How far the measured white lies from the target white point in amounts of
// the three primaries (the RGB gain indicators), and its colour temperature.
class PreCalWhitePointModel final : public PreCalBaseModel
{
public:
    explicit PreCalWhitePointModel(DisplayProfileOptionsInfo* options);

    // Red, green and blue, now the model's primaries (unmeasured).
    QList<Quvx::Patch> primaryPatches();
    // Per primary, how much the white normalised to Y 100 exceeds the target
    // at Y 100 (0 on target), and the white's correlated colour temperature.
    bool calcRGBIndicators(const Quvx::MeasuredColorValue& white, QList<double>& rgb, double& temperature) const;
    // The daylight chromaticity of a colour temperature; the caller owns it, null on failure.
    static Quvx::YxyColorValue* daylightYxy(double kelvin);
};
