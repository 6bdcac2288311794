/*
 * Computes the colour of a print from its device values: these become ink amounts, each ink
 * filters three bands of the paper's light, and the result is converted to L*a*b*.
 * colourOfRgbDriver() first separates RGB into CMYK and then takes the same path. chart() sends
 * grid and random patches through colourOf() and adds noise, so with noise 0 its patches match the
 * model exactly.
 */
#include "SyntheticPrinter.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace SyntheticPrinter {

namespace {

using Bands = std::array<double, 3>;

constexpr Bands paper = {0.86, 0.89, 0.78};
// Band transmittance of each ink at full coverage: cyan, magenta, yellow,
// black, then the extra inks orange, green, violet and red.
constexpr Bands inks[8] = {
    {0.18, 0.52, 0.88},
    {0.72, 0.22, 0.55},
    {0.92, 0.86, 0.10},
    {0.05, 0.05, 0.06},
    {0.93, 0.42, 0.12},
    {0.20, 0.62, 0.30},
    {0.45, 0.20, 0.80},
    {0.90, 0.20, 0.15},
};
constexpr double spread = 1.6;     // Yule-Nielsen-like exponent
constexpr double dotGain = 0.35;   // mid-tone gain

double coverage(double amount)
{
    // The gain vanishes at 0 and 1 and peaks midway, where 0.5 becomes 0.5875. The curve keeps
    // rising throughout, so more ink always means more coverage.
    return amount + dotGain * amount * (1 - amount);
}

Lab labOf(const Bands& xyz)
{
    // Has to equal the white that colourOf() multiplies by, so that the two cancel out.
    const double white[3] = {0.9642, 1.0, 0.8249};
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Ink amounts (0-1) of the device values: RGB printers lay down the
// complementary inks themselves.
std::vector<double> inkAmounts(DeviceSpace space, const std::vector<double>& device)
{
    std::vector<double> amounts;
    if (space == DeviceSpace::Rgb) {
        // Inverted, so 255 lays down no ink and 0 full ink; red, green and blue thus drive the
        // first three table entries, cyan, magenta and yellow. The power lightens the middle:
        // 127.5 gives about 0.44 instead of 0.5.
        for (double value : device)
            amounts.push_back(std::pow(1 - std::clamp(value / 255, 0.0, 1.0), 1.2));
        return amounts;
    }
    for (double value : device)
        amounts.push_back(std::clamp(value / 100, 0.0, 1.0));
    return amounts;
}

}

Lab colourOf(DeviceSpace space, const std::vector<double>& device, double surface)
{
    const std::vector<double> amounts = inkAmounts(space, device);
    Bands xyz;
    for (int band = 0; band < 3; ++band) {
        double filter = 1;
        for (size_t ink = 0; ink < amounts.size(); ++ink) {
            // The transmittance is mixed with bare paper in the 1 / spread domain and raised back
            // by spread below. At full coverage a single ink therefore gives exactly its table
            // value: cyan's first band returns to 0.18. Channel order must follow the table, which
            // has room for eight inks.
            const double t = std::pow(inks[ink][size_t(band)], 1 / spread);
            filter *= 1 - coverage(amounts[ink]) * (1 - t);
        }
        const double body = std::pow(filter, spread);
        // Even with no light left through the inks, the surface share of the paper's light
        // remains, which sets the darkest possible colour.
        xyz[size_t(band)] = paper[size_t(band)] * (surface + (1 - surface) * body);
    }
    // The bands stand for X, Y, Z relative to the D50 white's.
    const double white[3] = {0.9642, 1.0, 0.8249};
    for (int band = 0; band < 3; ++band)
        xyz[size_t(band)] *= white[band];
    return labOf(xyz);
}

Lab colourOfRgbDriver(const std::vector<double>& rgb, double surface)
{
    double cmy[3];
    for (int c = 0; c < 3; ++c)
        cmy[c] = 1 - std::clamp(rgb[size_t(c)] / 255, 0.0, 1.0);
    // For cmy in 0-1 this never exceeds the least of the three, so the inks below cannot turn
    // negative, and the 0.85 cap keeps 1 - black away from zero. A grey of 127.5 gives black 0.30
    // and about 28.5 percent of each colour; RGB 0 gives 100, 100, 100 and 85.
    const double black = 0.85 * std::pow(std::min({cmy[0], cmy[1], cmy[2]}), 1.5); // up to 0.85
    std::vector<double> inks(4);
    for (int c = 0; c < 3; ++c)
        inks[size_t(c)] = 100 * (cmy[c] - black) / (1 - black);
    inks[3] = 100 * black;
    return colourOf(DeviceSpace::Cmyk, inks, surface);
}

std::vector<Patch> chart(DeviceSpace space, const std::vector<double>& levels, int randomPatches, double noise,
    uint32_t seed, double surface)
{
    const int channels = Quartzel::PrinterProfile::channelCount(space);
    const double range = space == DeviceSpace::Rgb ? 255.0 : 100.0;
    std::mt19937 random(seed);
    std::normal_distribution<double> gaussian(0.0, 1.0);
    std::vector<Patch> patches;
    auto addPatch = [&](const std::vector<double>& device) {
        Patch patch;
        patch.device = device;
        const Lab lab = colourOf(space, device, surface);
        for (int k = 0; k < 3; ++k)
            patch.lab[k] = lab[size_t(k)] + noise * gaussian(random);
        patches.push_back(patch);
    };
    size_t total = 1;
    for (int c = 0; c < channels; ++c)
        total *= levels.size();
    for (size_t i = 0; i < total; ++i) {
        std::vector<double> device(static_cast<size_t>(channels));
        size_t rest = i;
        // Reads the patch number as digits in base levels.size(), the last channel changing
        // fastest: with 3 levels and 3 channels, patch 5 takes levels 0, 1 and 2.
        for (int c = channels - 1; c >= 0; --c) {
            device[size_t(c)] = levels[rest % levels.size()] * range;
            rest /= levels.size();
        }
        addPatch(device);
    }
    // The next seed keeps these device values from repeating the generator sequence used for the
    // noise.
    for (const std::vector<double>& device : randomDevices(space, randomPatches, 0, seed + 1))
        addPatch(device);
    return patches;
}

std::vector<std::vector<double>> randomDevices(DeviceSpace space, int count, double totalLimit, uint32_t seed)
{
    const int channels = Quartzel::PrinterProfile::channelCount(space);
    const double range = space == DeviceSpace::Rgb ? 255.0 : 100.0;
    std::mt19937 random(seed);
    std::vector<std::vector<double>> devices;
    for (int i = 0; i < count; ++i) {
        std::vector<double> device(static_cast<size_t>(channels));
        double sum = 0;
        for (double& value : device) {
            // Dividing by 2^32, one more than the generator's largest output, keeps the value
            // below range.
            value = range * double(random()) / 4294967296.0;
            sum += value;
        }
        // Scaling all channels by one factor keeps their proportions: a sum of 320 under a limit
        // of 240 multiplies each by 0.75.
        if (totalLimit > 0 && sum > totalLimit)
            for (double& value : device)
                value *= totalLimit / sum;
        devices.push_back(device);
    }
    return devices;
}

}
