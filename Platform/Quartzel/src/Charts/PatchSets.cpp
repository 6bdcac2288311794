/*
 * Produces the device values of chart patches and the curves used to space them evenly. Fixed
 * charts come from tables, from short generating loops or, for some CMYK sizes, from variableChart
 * with a set patch count. variableChart puts paper and anchor colours first and fills up with a
 * low-discrepancy sequence; each candidate passes through linearization, rounding and the ink
 * limit before duplicates are dropped. The result holds no random element, so equal requests give
 * equal charts. linearChart supplies single-channel ramps, and arcLengthMap turns a measured ramp
 * into the kind of map that throughMap reads.
 */
#include "PatchSets.h"

#include "../Objects/Failure.h"
#include "Colorimetry/ColorDifference.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Quartzel::Charts {

namespace {
#include "data/StandardChartData.inc"
}

namespace PatchSetsDetail {

constexpr int MostVariablePatches = 20000;

// The pointer carries no length, so count must not exceed the rows of the table.
std::vector<DeviceValues> tableChart(const unsigned char (*table)[4], int count)
{
    std::vector<DeviceValues> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        values.push_back({double(table[i][0]), double(table[i][1]), double(table[i][2]), double(table[i][3])});
    return values;
}

// The 50-patch CMYK chart: paper three times, four ramps, overprints, greys.
std::vector<DeviceValues> cmyk50()
{
    // 3 papers, 4 x 5 ramp steps and 27 mixtures make the 50 that fixedChartCount reports; a
    // change here must keep that sum.
    std::vector<DeviceValues> values(3, DeviceValues{0, 0, 0, 0});
    for (int channel = 0; channel < 4; ++channel) {
        for (double level : {10.0, 25.0, 50.0, 75.0, 100.0}) {
            DeviceValues value(4, 0.0);
            value[size_t(channel)] = level;
            values.push_back(value);
        }
    }
    const std::vector<DeviceValues> mixtures = {
        {100, 100, 0, 0}, {100, 0, 100, 0}, {0, 100, 100, 0}, {100, 100, 100, 0},
        {50, 50, 0, 0}, {50, 0, 50, 0}, {0, 50, 50, 0},
        {100, 0, 0, 100}, {0, 100, 0, 100}, {0, 0, 100, 100},
        {25, 19, 19, 0}, {50, 40, 40, 0}, {75, 63, 63, 0},
        {25, 19, 19, 25}, {50, 40, 40, 50}, {75, 63, 63, 75},
        {60, 50, 50, 100}, {10, 7, 7, 0}, {35, 27, 27, 0}, {90, 80, 80, 0},
        {40, 30, 30, 30}, {0, 50, 100, 0}, {100, 50, 0, 0}, {50, 100, 0, 0}, {0, 100, 50, 0}, {100, 0, 50, 0},
        {50, 0, 100, 0}};
    values.insert(values.end(), mixtures.begin(), mixtures.end());
    return values;
}

// The 50-patch RGB chart: white and black, six hues at four levels, six
// tints, eighteen greys.
std::vector<DeviceValues> rgb50()
{
    std::vector<DeviceValues> values = {{255, 255, 255}, {0, 0, 0}};
    const int hues[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const auto& hue : hues) {
        for (double level : {255.0, 192.0, 128.0, 64.0})
            values.push_back({hue[0] * level, hue[1] * level, hue[2] * level});
    }
    // Tints keep the hue's channels at 255 and lift the others to 192: red becomes 255, 192, 192.
    for (const auto& hue : hues)
        values.push_back({hue[0] ? 255.0 : 192.0, hue[1] ? 255.0 : 192.0, hue[2] ? 255.0 : 192.0});
    for (double grey : {8.0, 248.0})
        values.push_back({grey, grey, grey});
    for (int step = 1; step <= 16; ++step)
        values.push_back({15.0 * step, 15.0 * step, 15.0 * step});
    return values;
}

// Needs at least two levels because of the division. Blue changes fastest. Seven levels give 343
// patches with steps of 42.5, rounded to 0, 43, 85, 128 and so on.
std::vector<DeviceValues> rgbCube(int levels)
{
    std::vector<DeviceValues> values;
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
                values.push_back({std::round(255.0 * r / (levels - 1)), std::round(255.0 * g / (levels - 1)),
                                  std::round(255.0 * b / (levels - 1))});
    return values;
}

// Chromatic inks scaled back (and rounded down) until the total fits the
// limit; black is kept.
void keepWithinLimit(std::vector<int>& inks, int limit)
{
    // Fewer than four channels means RGB, where there is no ink total to limit.
    if (inks.size() < 4)
        return;
    int total = 0;
    for (int value : inks)
        total += value;
    if (total <= limit)
        return;
    // Black alone may exceed a very low limit, so it is capped as well; the chromatic inks then
    // scale to 0.
    const int black = std::min(inks[3], limit);
    const int chromatic = total - inks[3];
    const double scale = chromatic > 0 ? double(limit - black) / chromatic : 0.0;
    // Four inks of 100 with a limit of 300 leave 200 for three inks: each becomes 66 and the total
    // 298. Rounding down keeps the sum from passing the limit, and the small addend keeps a
    // product that should be whole from dropping by one.
    for (size_t i = 0; i < inks.size(); ++i)
        inks[i] = i == 3 ? black : int(std::floor(inks[i] * scale + 1e-9));
}

// The hue angle of an L*a*b* colour in degrees.
double hueOf(const InkLab& lab)
{
    // atan2 gives -180 to 180 degrees, so negative angles are shifted: a = 0, b = -50 yields 270.
    const double hue = std::atan2(lab[2], lab[1]) * 180.0 / M_PI;
    return hue < 0 ? hue + 360.0 : hue;
}

// The hues of cyan, magenta and yellow of ISO 12647-2 offset print.
constexpr double ProcessHues[3] = {235.0, 355.0, 95.0};

// For an extra ink, its two neighbours by hue among the other inks (cyan,
// magenta, yellow and the other extra inks): the nearest going round the
// hue circle either way.
std::array<int, 2> hueNeighbours(const std::vector<InkLab>& extraInks, size_t ink)
{
    // Pairs a channel number with its hue; extra inks follow black and so start at channel 4.
    // Black has no useful hue and is left out.
    std::vector<std::pair<int, double>> hues;
    for (int i = 0; i < 3; ++i)
        hues.emplace_back(i, ProcessHues[i]);
    for (size_t i = 0; i < extraInks.size(); ++i) {
        if (i != ink)
            hues.emplace_back(int(4 + i), hueOf(extraInks[i]));
    }
    const double own = hueOf(extraInks[ink]);
    std::array<int, 2> best = {-1, -1};
    std::array<double, 2> distance = {1e9, 1e9};
    for (const auto& [channel, hue] : hues) {
        // Adding 720 keeps the fmod argument positive. For an ink at 50 degrees, yellow at 95 is
        // 45 up and magenta at 355 is 55 down, so these two are its neighbours.
        const double up = std::fmod(hue - own + 720.0, 360.0);
        const double down = 360.0 - up;
        if (up > 0 && up < distance[0]) {
            distance[0] = up;
            best[0] = channel;
        }
        // An ink of the same hue has up = 0 and down = 360 and is passed over in both directions.
        // An entry stays -1 when nothing qualifies, which the caller checks.
        if (down > 0 && down < distance[1] && down < 360.0) {
            distance[1] = down;
            best[1] = channel;
        }
    }
    return best;
}

// Ink amounts (0-100 %) of the anchors every variable chart starts with.
std::vector<std::vector<double>> anchors(int channels, const std::vector<InkLab>& extraInks)
{
    const size_t n = size_t(channels);
    // The three papers must stay in front: variableChart adds paper itself and starts reading at
    // index 3.
    std::vector<std::vector<double>> inks(3, std::vector<double>(n, 0.0));
    for (size_t channel = 0; channel < n; ++channel) {
        for (int step = 1; step <= 10; ++step) {
            std::vector<double> ink(n, 0.0);
            ink[channel] = 10.0 * step;
            inks.push_back(ink);
        }
    }
    auto solid = [&](std::initializer_list<size_t> channelsOn) {
        std::vector<double> ink(n, 0.0);
        for (size_t channel : channelsOn)
            ink[channel] = 100.0;
        inks.push_back(ink);
    };
    solid({0, 1});
    solid({0, 2});
    solid({1, 2});
    solid({0, 1, 2});
    if (channels >= 4) {
        solid({0, 3});
        solid({1, 3});
        solid({2, 3});
    }
    // Grey balance of the three chromatic channels (cyan leads in CMYK).
    for (int step = 1; step <= 10; ++step) {
        const double level = 10.0 * step;
        std::vector<double> ink(n, 0.0);
        ink[0] = level;
        // In CMYK, magenta and yellow get three quarters of cyan, 40 giving 30. Without black as a
        // channel, equal amounts are already neutral.
        ink[1] = ink[2] = channels >= 4 ? std::round(level * 0.75) : level;
        inks.push_back(ink);
    }
    // Nine greys with black added: three chromatic levels, each with three levels of black.
    if (channels >= 4) {
        for (double grey : {25.0, 50.0, 75.0}) {
            for (double black : {25.0, 50.0, 75.0}) {
                std::vector<double> ink(n, 0.0);
                ink[0] = grey;
                ink[1] = ink[2] = std::round(grey * 0.75);
                ink[3] = black;
                inks.push_back(ink);
            }
        }
    }
    // The second condition ignores extra inks beyond the channel count. Each remaining one is
    // overprinted with black and with its neighbours by hue.
    for (size_t extra = 0; extra < extraInks.size() && 4 + extra < n; ++extra) {
        const size_t channel = 4 + extra;
        solid({channel, 3});
        for (int neighbour : hueNeighbours(extraInks, extra)) {
            if (neighbour >= 0)
                solid({channel, size_t(neighbour)});
        }
    }
    return inks;
}

// The generalised golden-ratio sequence: point i of d dimensions in [0, 1).
class LowDiscrepancySequence {
public:
    explicit LowDiscrepancySequence(int dimensions) : alpha_(size_t(dimensions))
    {
        // The loop converges on the root of x^(d+1) = x + 1, which is the golden ratio for one
        // dimension and about 1.2207 for three. Powers of its inverse are the step widths, about
        // 0.819, 0.671 and 0.550 for three.
        double phi = 2.0;
        for (int i = 0; i < 30; ++i)
            phi = std::pow(1.0 + phi, 1.0 / (dimensions + 1));
        for (int d = 0; d < dimensions; ++d)
            alpha_[size_t(d)] = std::fmod(std::pow(1.0 / phi, d + 1), 1.0);
    }
    // Each point depends on its index alone, so the sequence needs no state and repeats exactly.
    std::vector<double> point(long index) const
    {
        std::vector<double> point(alpha_.size());
        for (size_t d = 0; d < alpha_.size(); ++d)
            point[d] = std::fmod(0.5 + double(index) * alpha_[d], 1.0);
        return point;
    }

private:
    std::vector<double> alpha_;
};

// Arc fraction to device value through a channel's linearization map.
double throughMap(const std::vector<std::array<double, 2>>& map, double fraction)
{
    // A channel without a map stays linear.
    if (map.empty())
        return 100.0 * fraction;
    if (fraction <= map.front()[1])
        return map.front()[0];
    // Finds the first segment that reaches the fraction and interpolates in it, so the fractions
    // must ascend. Between {40, 0.3} and {60, 0.5}, a fraction of 0.4 gives t = 0.5 and the value
    // 50. Fractions outside the map take its end values.
    for (size_t i = 1; i < map.size(); ++i) {
        if (fraction <= map[i][1]) {
            const double span = map[i][1] - map[i - 1][1];
            const double t = span > 0 ? (fraction - map[i - 1][1]) / span : 0.0;
            return map[i - 1][0] + t * (map[i][0] - map[i - 1][0]);
        }
    }
    return map.back()[0];
}

std::vector<double> linearized(const VariableChartRequest& request, std::vector<double> inks)
{
    if (request.linearization.empty())
        return inks;
    // Amounts of 0-100 are read as fractions of the arc; channels that have no entry in the
    // request pass unchanged.
    for (size_t channel = 0; channel < inks.size() && channel < request.linearization.size(); ++channel)
        inks[channel] = throughMap(request.linearization[channel], inks[channel] / 100.0);
    return inks;
}

// Rounded device values (RGB 0-255 from ink amounts; percent otherwise)
// within the ink limit.
std::vector<int> roundedDevice(const VariableChartRequest& request, const std::vector<double>& inks)
{
    std::vector<int> device(inks.size());
    for (size_t i = 0; i < inks.size(); ++i) {
        const double ink = std::clamp(inks[i], 0.0, 100.0);
        // RGB runs against ink: amount 0 is 255 and amount 100 is 0.
        device[i] = request.channels == 3 ? int(std::lround(255.0 - 2.55 * ink)) : int(std::lround(ink));
    }
    // The limit comes after rounding, since rounding up could push a fitting total over it.
    if (request.channels >= 4)
        keepWithinLimit(device, request.inkLimit);
    return device;
}

}

using namespace PatchSetsDetail;

int chartChannels(int chartType)
{
    // The RGB types are tested before the wide range below, which would give 4 for any of them
    // that falls inside it.
    if (chartType == ChartRgb50 || (chartType >= ChartRgb343 && chartType <= ChartRgb1728) || chartType == ChartRgbVariable)
        return 3;
    // The number of extra inks follows from the distance to the first type, giving 5 to 8
    // channels.
    if (chartType >= ChartCmykPlus1 && chartType <= ChartCmykPlus4)
        return 4 + (chartType - ChartCmykPlus1 + 1);
    if (chartType >= 0 && chartType <= ChartCmykVariable)
        return 4;
    return 0;
}

int fixedChartCount(int chartType)
{
    // Indexed by chart type, so the order must match the type constants. Types outside the table
    // report 0.
    static const int counts[] = {50, 50, 343, 729, 1728, 328, 530, 917, 1379, 2989, 1485, 928, 1617};
    return chartType >= 0 && chartType <= ChartIt874 ? counts[chartType] : 0;
}

std::vector<DeviceValues> fixedChart(int chartType, int inkLimit)
{
    switch (chartType) {
    // The limit is applied to this chart after it is built; the RGB and table charts below ignore
    // inkLimit.
    case ChartCmyk50: {
        std::vector<DeviceValues> values = cmyk50();
        for (DeviceValues& value : values) {
            std::vector<int> inks(value.begin(), value.end());
            keepWithinLimit(inks, inkLimit);
            value.assign(inks.begin(), inks.end());
        }
        return values;
    }
    case ChartRgb50:
        return rgb50();
    case ChartRgb343:
        return rgbCube(7);
    case ChartRgb729:
        return rgbCube(9);
    case ChartRgb1728:
        return rgbCube(12);
    case ChartEci2002:
        return tableChart(kEci2002Cmyk, 1485);
    case ChartIt873:
        return tableChart(kIt873Cmyk, 928);
    case ChartIt874:
        return tableChart(kIt874Cmyk, 1617);
    default:
        break;
    }
    if (chartType >= ChartCmyk328 && chartType <= ChartCmyk2989) {
        // These sizes are variable charts with a set count, so the ink limit shapes the patches as
        // they are chosen.
        VariableChartRequest request;
        request.channels = 4;
        request.inkLimit = inkLimit;
        request.patchCount = fixedChartCount(chartType);
        return variableChart(request);
    }
    fail(KZR_INVALID_TARGET_TYPE);
}

std::vector<DeviceValues> variableChart(const VariableChartRequest& request)
{
    failUnless(request.channels >= 3 && request.channels <= 8, KZR_BAD_PARAMETER);
    failUnless(request.patchCount >= 1 && request.patchCount <= MostVariablePatches, KZR_BAD_PARAMETER);
    failUnless(request.darkLightRatio >= 0 && request.darkLightRatio <= 100, KZR_OUT_OF_RANGE);
    // RGB has no ink limit; otherwise the highest allowed is 100 % for every channel.
    failUnless(request.channels == 3 || (request.inkLimit >= 1 && request.inkLimit <= 100 * request.channels),
               KZR_OUT_OF_RANGE);
    const size_t wanted = size_t(request.patchCount);
    std::vector<DeviceValues> values;
    std::set<std::vector<int>> seen;
    auto add = [&](const std::vector<double>& inks) {
        // Duplicates are judged on the final device values, because different ink amounts can meet
        // after rounding or limiting. In RGB, the three-channel solid and the last grey step are
        // both 0, 0, 0 when no linearization is set, and only the first is kept.
        std::vector<int> device = roundedDevice(request, linearized(request, inks));
        if (values.size() < wanted && seen.insert(device).second)
            values.emplace_back(device.begin(), device.end());
    };
    // Paper three times: the only repeated patch.
    for (int i = 0; i < 3 && values.size() < wanted; ++i) {
        std::vector<int> paper = roundedDevice(request, std::vector<double>(size_t(request.channels), 0.0));
        values.emplace_back(paper.begin(), paper.end());
        // Registers paper as seen, so neither an anchor nor a fill point can add it a fourth time.
        seen.insert(paper);
    }
    // When fewer patches are wanted than there are anchors, the later anchors are dropped by add.
    const std::vector<std::vector<double>> fixedInks = anchors(request.channels, request.extraInks);
    for (size_t i = 3; i < fixedInks.size(); ++i)
        add(fixedInks[i]);
    // Higher ratios raise every channel of every fill point: darker charts.
    const double exponent = std::pow(2.0, (50.0 - request.darkLightRatio) / 25.0);
    const LowDiscrepancySequence sequence(request.channels);
    // Bounds the search, since a tight ink limit may leave fewer distinct patches than wanted; the
    // loop would otherwise never end.
    const long limit = 1000L * long(wanted) + 100000L;
    for (long index = 1; values.size() < wanted && index < limit; ++index) {
        std::vector<double> inks = sequence.point(index);
        for (double& ink : inks)
            ink = 100.0 * std::pow(ink, exponent);
        add(inks);
    }
    // A chart that could not be filled is reported as an error instead of being returned short.
    failUnless(values.size() == wanted, KZR_OUT_OF_RANGE);
    return values;
}

std::vector<DeviceValues> linearChart(int channels, int steps)
{
    failUnless(channels >= 3 && channels <= 8, KZR_COLORSPACE_NOTSUPPORTED);
    // With 256 steps RGB moves by exactly one value per step; more would repeat values.
    failUnless(steps >= 2 && steps <= 256, KZR_BAD_PARAMETER);
    const double paper = channels == 3 ? 255.0 : 0.0;
    // Paper is shared by all ramps and stands once at the front, so the loops start at step 1.
    // Four channels of 11 steps give 1 + 4 x 10 = 41 patches.
    std::vector<DeviceValues> values{DeviceValues(size_t(channels), paper)};
    for (int channel = 0; channel < channels; ++channel) {
        for (int step = 1; step < steps; ++step) {
            DeviceValues value(size_t(channels), paper);
            const double fraction = double(step) / (steps - 1);
            // RGB falls from 255 to 0, while inks rise to 100 in tenths of a percent: four steps
            // give 33.3, 66.7 and 100.
            value[size_t(channel)] = channels == 3 ? std::round(255.0 * (1.0 - fraction)) : std::round(1000.0 * fraction) / 10.0;
            values.push_back(value);
        }
    }
    return values;
}

// Sums the colour differences between neighbouring ramp points and divides by the total, so each
// device value is paired with the fraction of the colour path covered up to it. The ramp is passed
// by value, so sorting it leaves the caller's order alone.
std::vector<std::array<double, 2>> arcLengthMap(std::vector<std::pair<double, std::array<double, 3>>> ramp)
{
    failUnless(ramp.size() >= 8, KZR_BAD_PARAMETER);
    // Sorting has to come first: differences between points out of order would lengthen the path.
    std::sort(ramp.begin(), ramp.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::array<double, 2>> map;
    double length = 0.0;
    for (size_t i = 0; i < ramp.size(); ++i) {
        if (i > 0) {
            length += Colorimetry::deltaE2000(ramp[i - 1].second, ramp[i].second, 1.0, 1.0, 1.0);
        }
        map.push_back({ramp[i].first, length});
    }
    // A ramp without any colour change has no path to divide by.
    if (length <= 0)
        fail(KZR_BAD_VALUE);
    // Points of equal device value or no colour change keep the map rising.
    std::vector<std::array<double, 2>> rising;
    for (auto& point : map) {
        point[1] /= length;
        // The first point is kept with fraction 0; later ones must rise in both values. Of {10,
        // 0.2}, {10, 0.25}, {20, 0.25} the middle one is dropped for its equal device value, and
        // the last stays because 0.25 is compared with the 0.2 kept before.
        if (rising.empty() || (point[0] > rising.back()[0] && point[1] > rising.back()[1]))
            rising.push_back(point);
    }
    return rising;
}

}
