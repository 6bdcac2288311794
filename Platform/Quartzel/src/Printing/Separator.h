#pragma once

#include "BlackCurve.h"
#include "DeviceModel.h"
#include "../Objects/BlackGeneration.h"

#include <array>
#include <vector>

namespace Quartzel {

struct SeparationSettings {
    BlackCurve curve = BlackCurve::preset(4, 30, 100);
    BlackType blackType = BlackType::Iterative;
    // 0-100: how far from the neutral axis black is used. At 0 only
    // near-neutral colours get black, at 100 every colour does.
    double blackWidth = 50;
    // Total ink of the four process inks in percent (up to 400).
    double inkLimit = 300;
};

using Cmyk = std::array<double, 4>;

// Separates media-relative L*a*b* colours into cyan, magenta, yellow and
// black (0-1) for a device of four or more channels; further channels stay
// at zero. Black comes from the settings; cyan, magenta and yellow are then
// solved (damped Gauss-Newton) for the closest colour within the ink limit,
// which clips colours outside the gamut to their nearest printable colour.
// Where the black of the curve would grey a colour that the other inks
// cannot make up for, black is reduced to what still prints the colour.
class Separator {
public:
    // KZR_COLORSPACE_NOTSUPPORTED for a device of fewer than four channels;
    // KZR_BAD_PARAMETER for an ink limit or black width out of range.
    Separator(const DeviceModel& device, SeparationSettings settings);

    Cmyk separate(const cmsCIELab& target) const;
    // The colour the device prints for a separation.
    cmsCIELab print(const Cmyk& cmyk) const;
    // Lightness of paper and of the darkest black these settings allow.
    double paperLightness() const noexcept { return paperLightness_; }
    double blackLightness() const noexcept { return blackLightness_; }

private:
    struct Solution {
        std::array<double, 3> cmy{};
        double error = 0;
        double lightness = 0;
    };
    struct Sample {
        std::array<double, 3> cmy;
        cmsCIELab lab;
    };

    double blackFor(const cmsCIELab& target) const;
    double greyPosition(double lightness) const;
    double neutralWeight(const cmsCIELab& target) const;
    Solution solveInks(const cmsCIELab& target, double black) const;
    Solution limitBlack(const cmsCIELab& target, double& black, Solution atBlack) const;
    Solution refine(const cmsCIELab& target, double black, std::array<double, 3> start) const;
    std::array<double, 3> startingPoint(const cmsCIELab& target, double black) const;
    cmsCIELab printCmy(const std::array<double, 3>& cmy, double black) const;
    void sampleStartingTable();

    const DeviceModel& device_;
    SeparationSettings settings_;
    double maximumBlack_ = 1;
    double paperLightness_ = 100;
    double blackLightness_ = 0;
    std::vector<std::vector<Sample>> startingTable_;
};

}
