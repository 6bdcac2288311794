/*
 * Fits a panel model to measured patches and evaluates it. The fit takes white, black and the
 * three full primaries, inverts the primary matrix, and uses it to split greys into channel
 * lights, while ramps fill the levels without a grey. Each channel's points become a
 * ChannelResponse, a monotone curve from 0 to 1 that can be read forwards as light or inverted as
 * drive. Lights are fractions of the full primary above black, so black must be subtracted before
 * any split and added back in predict.
 */
#include "NativePanelModel.h"

#include "CalibrationMath.h"
#include "PatchStore.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace Quartzel::DisplayCalibration {

namespace NativePanelFit {

// Zero and full drive are left out, here and in isGrey: black and the primaries define them, and
// the response pins them to 0 and 1.
bool isRamp(const Triple& rgb, int channel)
{
    for (int c = 0; c < 3; ++c)
        if (c != channel && rgb[size_t(c)] != 0.0)
            return false;
    return rgb[size_t(channel)] > 0.0 && rgb[size_t(channel)] < 255.0;
}

bool isGrey(const Triple& rgb)
{
    return rgb[0] == rgb[1] && rgb[1] == rgb[2] && rgb[0] > 0.0 && rgb[0] < 255.0;
}

Triple measured(const std::vector<Patch>& patches, const Triple& rgb, bool& found)
{
    for (const Patch& patch : patches) {
        if (sameColor(patch.rgb, rgb)) {
            found = true;
            return patch.xyz;
        }
    }
    found = false;
    return {};
}

// Light of each channel at each level, greys first; a ramp fills a level no grey has.
std::array<std::map<double, double>, 3> channelPoints(const std::vector<Patch>& patches, const Triple& black,
                                                      const Matrix3& primaries, const Matrix3& inverse)
{
    std::array<std::map<double, double>, 3> points;
    for (const Patch& patch : patches) {
        if (!isGrey(patch.rgb))
            continue;
        // Solves for the three lights that together make this grey, so what the channels do to
        // each other on the neutral axis ends up in the responses.
        const Triple lights = inverse.apply(patch.xyz - black);
        for (int c = 0; c < 3; ++c)
            points[size_t(c)][patch.rgb[0] / 255.0] = lights[size_t(c)];
    }
    for (int c = 0; c < 3; ++c) {
        const Triple primary = column(primaries, c);
        for (const Patch& patch : patches) {
            // The projection is the least-squares multiple of the primary: a patch with half its
            // XYZ above black gives 0.5. emplace leaves an existing key alone, so a grey wins at
            // the same level; both keys are the level over 255 and compare equal exactly.
            if (isRamp(patch.rgb, c))
                points[size_t(c)].emplace(patch.rgb[size_t(c)] / 255.0, dot(patch.xyz - black, primary) / dot(primary, primary));
        }
    }
    return points;
}

}

ChannelResponse::ChannelResponse() : m_curve({0.0, 1.0}, {0.0, 1.0}) {}

// The curve set here is a placeholder until the points have been sorted and cleaned.
ChannelResponse::ChannelResponse(std::vector<double> drives, std::vector<double> lights) : m_curve({0.0}, {0.0})
{
    std::vector<size_t> order(drives.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return drives[a] < drives[b]; });
    std::vector<double> x{0.0};
    std::vector<double> t{0.0};
    for (size_t i : order) {
        // Strictly rising drives only: a repeated drive is dropped, as are points at or outside 0
        // and 1, where the fixed ends stand. Without points the curve runs from (0, 0) to (1, 1).
        if (drives[i] > x.back() && drives[i] < 1.0) {
            x.push_back(drives[i]);
            t.push_back(lights[i]);
        }
    }
    x.push_back(1.0);
    t.push_back(1.0);
    t = isotonicFit(t, std::vector<double>(t.size(), 1.0));
    // Pinned ends: no light at zero drive, all of it at full drive.
    t.front() = 0.0;
    // Pooling can move the ends, so they are set again and the rest clamped between them: 0, 0.5,
    // 1.02, 1 is fitted as 0, 0.5, 1.01, 1.01 and ends as 0, 0.5, 1, 1.
    t.back() = 1.0;
    for (double& value : t)
        value = std::clamp(value, 0.0, 1.0);
    m_curve = PrinterProfile::MonotoneCurve(std::move(x), std::move(t));
}

double ChannelResponse::light(double drive) const
{
    return std::clamp(m_curve(std::clamp(drive, 0.0, 1.0)), 0.0, 1.0);
}

double ChannelResponse::drive(double light) const
{
    if (light <= 0.0)
        return 0.0;
    if (light >= 1.0)
        return 1.0;
    double low = 0.0;
    double high = 1.0;
    // Halves the interval while the curve at high stays at or above the light. On a flat stretch
    // this closes in on its lower end, and 48 halvings leave an interval of about 4e-15.
    for (int i = 0; i < 48; ++i) {
        const double middle = 0.5 * (low + high);
        if (m_curve(middle) < light)
            low = middle;
        else
            high = middle;
    }
    return high;
}

NativePanelModel NativePanelModel::fit(const std::vector<Patch>& patches, Notes& notes)
{
    using namespace NativePanelFit;
    NativePanelModel model;
    bool found = false;
    model.m_white = measured(patches, {255, 255, 255}, found);
    if (!found)
        throw Refusal{StatusMissingWhite, "No white patch."};
    model.m_black = measured(patches, {0, 0, 0}, found);
    if (!found) {
        model.m_black = {0, 0, 0};
        notes.push_back("No black patch: the panel's black is taken as zero.");
    }
    // Later steps divide by the luminance above black, and the negated test also refuses a NaN.
    if (!(model.m_white[1] > model.m_black[1]))
        throw Refusal{StatusWhiteDarkerThanBlack, "The white is not brighter than the black."};
    std::array<Triple, 3> full;
    for (int c = 0; c < 3; ++c) {
        Triple rgb{0, 0, 0};
        rgb[size_t(c)] = 255;
        // A missing primary gives zeros here, but the check below refuses before they are used.
        full[size_t(c)] = measured(patches, rgb, found) - model.m_black;
        if (!found)
            throw Refusal{StatusInvalidData, "A primary at full drive is missing."};
    }
    model.m_primaries = fromColumns(full[0], full[1], full[2]);
    const Matrix3 inverse = invertible(model.m_primaries, "The panel's primary matrix");
    const auto points = channelPoints(patches, model.m_black, model.m_primaries, inverse);
    for (int c = 0; c < 3; ++c) {
        std::vector<double> drives;
        std::vector<double> lights;
        // The map hands out its points in rising order of drive.
        for (const auto& [drive, light] : points[size_t(c)]) {
            drives.push_back(drive);
            lights.push_back(light);
        }
        model.m_responses[size_t(c)] = ChannelResponse(std::move(drives), std::move(lights));
    }
    return model;
}

// Drives outside 0 to 1 are clamped by the responses. Full drive on all channels gives black plus
// the sum of the primaries, which can differ from the measured white.
Triple NativePanelModel::predict(const Triple& drives) const
{
    const Triple lights{m_responses[0].light(drives[0]), m_responses[1].light(drives[1]), m_responses[2].light(drives[2])};
    return m_black + m_primaries.apply(lights);
}

}
