/*
 * Turns link codes into drive levels and models how the panel's light varies with position and
 * brightness. In drive(), each code passes the shared pre-LUT, the matrix mixes the channels, the
 * uniformity table scales the result, and the post-LUT and contrast gain finish it. Panel
 * uniformity, backlight curve and tint are separate factors that drive() does not apply. Codes,
 * positions and brightness outside their ranges are clamped.
 */
#include "MonitorOptics.h"

#include <algorithm>
#include <cmath>

namespace quvsim {

ScalerPipeline ScalerPipeline::identity()
{
    ScalerPipeline p;
    for (int j = 0; j < PreLutKnots; ++j)
        p.pre[size_t(j)] = preKnotCode(j) / 1023.0 * 65535.0;
    for (auto& channel : p.post) {
        for (int k = 0; k < PostLutKnots; ++k)
            channel[size_t(k)] = k / 1023.0 * 65535.0;
    }
    return p;
}

double ScalerPipeline::preAt(int code) const
{
    code = std::clamp(code, 0, 1023);
    // The last segment spans 7 codes instead of 8, hence its own divisor; code 1023 lands exactly
    // on knot 128.
    if (code >= 1016)
        return (pre[127] + (pre[128] - pre[127]) * (code - 1016) / 7.0) / 65535.0;
    const int knot = code / 8;
    const double t = (code - 8 * knot) / 8.0;
    return (pre[size_t(knot)] + (pre[size_t(knot) + 1] - pre[size_t(knot)]) * t) / 65535.0;
}

double ScalerPipeline::postAt(int channel, double light) const
{
    const double x = std::clamp(light, 0.0, 1.0) * 1023.0;
    // The cap keeps k + 1 inside the table: full light gives x = 1023, k = 1022 and t = 1, which
    // is the last entry.
    const int k = std::min(1022, int(x));
    const double t = x - k;
    const auto& lut = post[size_t(channel)];
    return (lut[size_t(k)] + (lut[size_t(k) + 1] - lut[size_t(k)]) * t) / 65535.0;
}

double UniformityTable::factor(int channel, const QPointF& position) const
{
    // A table without a full grid cell or with the wrong number of factors means no correction.
    if (rows < 2 || columns < 2 || factors.size() != size_t(rows) * size_t(columns) * 3)
        return 1.0;
    const double y = std::clamp(position.y(), 0.0, 1.0) * (rows - 1);
    const double x = std::clamp(position.x(), 0.0, 1.0) * (columns - 1);
    const int r = std::min(rows - 2, int(y));
    const int c = std::min(columns - 2, int(x));
    const double ty = y - r;
    const double tx = x - c;
    auto at = [&](int row, int column) { return double(factors[(size_t(row) * size_t(columns) + size_t(column)) * 3 + size_t(channel)]); };
    const double top = at(r, c) + (at(r, c + 1) - at(r, c)) * tx;
    const double bottom = at(r + 1, c) + (at(r + 1, c + 1) - at(r + 1, c)) * tx;
    return top + (bottom - top) * ty;
}

std::array<double, 3> MonitorOptics::drive(const std::array<int, 3>& codes, const QPointF& position) const
{
    const double a[3] = {pipeline.preAt(codes[0]), pipeline.preAt(codes[1]), pipeline.preAt(codes[2])};
    const auto& m = pipeline.matrix;
    // Contrast 0 gives a gain of 0.5, 50 gives 1 and 100 gives 1.5; with a gain above 1, high
    // drives clip at 1 below.
    const double gain = 0.5 + contrast / 100.0;
    std::array<double, 3> d{};
    for (int c = 0; c < 3; ++c) {
        double l = std::clamp(m[size_t(3 * c)] * a[0] + m[size_t(3 * c + 1)] * a[1] + m[size_t(3 * c + 2)] * a[2], 0.0, 1.0);
        if (uniformityOn)
            l *= uniformity.factor(c, position);
        d[size_t(c)] = std::min(1.0, pipeline.postAt(c, l) * gain);
    }
    return d;
}

std::array<double, 3> MonitorOptics::panelUniformity(const QPointF& position) const
{
    const double x = std::clamp(position.x(), 0.0, 1.0);
    const double y = std::clamp(position.y(), 0.0, 1.0);
    const double du = x - 0.5;
    const double dv = y - 0.5;
    // Squared distance from the centre, scaled to 1 at a corner: (0.25 + 0.25) / 0.5. The centre
    // loses nothing and the middle of an edge half its interpolated loss.
    const double reach = (du * du + dv * dv) / 0.5;
    std::array<double, 3> u{};
    for (int c = 0; c < 3; ++c) {
        const auto& loss = cornerLoss[size_t(c)];
        const double top = loss[0] + (loss[1] - loss[0]) * x;
        const double bottom = loss[2] + (loss[3] - loss[2]) * x;
        u[size_t(c)] = 1.0 - reach * (top + (bottom - top) * y);
    }
    return u;
}

double MonitorOptics::backlightCurve(double brightness)
{
    const double t = std::clamp(brightness, 0.0, 100.0) / 100.0;
    // Brightness 50 gives about 0.49, and 100 gives exactly 1.
    return 0.08 + 0.92 * std::pow(t, 1.15);
}

std::array<double, 3> MonitorOptics::tintFor(double brightness)
{
    const double dim = 1.0 - std::clamp(brightness, 0.0, 100.0) / 100.0;
    // Neutral at full brightness; at 0 the first channel rises to 1.012 and the third falls to
    // 0.988.
    return {{1.0 + 0.012 * dim, 1.0, 1.0 - 0.012 * dim}};
}

}
