#pragma once

// What a monitor with its own scaler does to the pixels of its screen: the
// scaler's colour pipeline (pre-LUT, matrix, uniformity, post-LUT, contrast),
// the backlight and the panel's own non-uniformity. An immutable snapshot: the
// scaler publishes a new one whenever its state changes.

#include <QPointF>

#include <array>
#include <vector>

namespace quvsim {

// Knots of the pre-LUT: link codes 0, 8, ..., 1016 and 1023.
constexpr int PreLutKnots = 129;
constexpr int PostLutKnots = 1024;

struct ScalerPipeline {
    std::array<double, PreLutKnots> pre{};                  // 0-65535
    std::array<double, 9> matrix{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; // row by row
    std::array<std::array<double, PostLutKnots>, 3> post{};  // 0-65535 per channel

    static ScalerPipeline identity();
    static int preKnotCode(int knot) { return knot < PreLutKnots - 1 ? 8 * knot : 1023; }
    // pre(c)/65535 for a link code 0-1023, linear between knots.
    double preAt(int code) const;
    // post_c(l)/65535 for linear light 0-1, linear between knots.
    double postAt(int channel, double light) const;
};

struct UniformityTable {
    int rows = 0;
    int columns = 0;
    std::vector<float> factors; // rows * columns * 3, row by row
    // Bilinear factor of a channel at a position (0-1, 0 = top/left).
    double factor(int channel, const QPointF& position) const;
};

struct MonitorOptics {
    ScalerPipeline pipeline;
    bool uniformityOn = false;
    UniformityTable uniformity;
    double contrast = 50; // 0-100, unity at 50
    double backlight = 1; // B(b) relative to full brightness
    // Backlight colour: channel weights that move the white's chromaticity with brightness.
    std::array<double, 3> backlightTint{{1, 1, 1}};
    // Losses of the panel towards its corners per channel: top-left, top-right,
    // bottom-left, bottom-right.
    std::array<std::array<double, 4>, 3> cornerLoss{};

    // Steps 1-6: the drive 0-1 of each channel for link codes 0-1023.
    std::array<double, 3> drive(const std::array<int, 3>& codes, const QPointF& position) const;
    // The panel's own relative light per channel at a position.
    std::array<double, 3> panelUniformity(const QPointF& position) const;

    // B(b) of a brightness 0-100: monotone, 8 % at 0, mildly non-linear.
    static double backlightCurve(double brightness);
    static std::array<double, 3> tintFor(double brightness);
};

}
