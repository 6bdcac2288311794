#pragma once

#include "PreCalBaseModel.h"

namespace Quvx {
class MeasuredColorValue;
}

// The luminance that the target white point reaches on the display: the
// largest multiple of the target white that no primary exceeds its amount in
// the measured white.
class PreCalBrightnessModel final : public PreCalBaseModel
{
public:
    explicit PreCalBrightnessModel(DisplayProfileOptionsInfo* options);

    bool setPatches(QList<Quvx::Patch> patches) override;

    // Red, green and blue, now the model's primaries (unmeasured).
    QList<Quvx::Patch> primaryPatches();
    bool calcRGBfromXYZ(const Quvx::MeasuredColorValue& value, QList<double>& rgb) const;
    bool calcXYZfromRGB(const QList<double>& rgb, QList<double>& xyz) const;
    // Luminance in cd/m2 of the target white reachable with the measured white.
    bool getTargetLuminance(const Quvx::MeasuredColorValue& white, double& luminance) const;
};
