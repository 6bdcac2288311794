/*
 * Generates the drives to paint: key colours with greys first, then a cube of evenly spaced
 * levels, optionally sent through a video LUT. Requested sizes pass through the two count
 * functions, so callers can predict a list's length before it exists.
 */
#include "PatchSets.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr int DefaultInitialPatches = 11;
constexpr int DefaultGridPoints = 4;
constexpr int FixedPatches = 5; // white, black, red, green, blue
// A grey in the deep shadows, which the grid samples only by its black.
constexpr double ShadowGrey = 16.0;

// The drive of a grey of lightness L* through a gamma of 2.2.
double greyDrive(double lightness)
{
    // Inverts CIE L*, with the linear branch near black: L* 50 gives f = 0.569, luminance 0.184
    // and drive 118.
    const double f = (lightness + 16.0) / 116.0;
    const double luminance = lightness > 8.0 ? f * f * f : lightness / 903.3;
    return std::round(255.0 * std::pow(luminance, 1.0 / 2.2));
}

}

int initialPatchCount(int requested)
{
    return requested <= 0 ? DefaultInitialPatches : std::max(requested, FixedPatches);
}

int gridPointCount(int requested)
{
    // A single point would make the level step divide by n - 1 = 0, so 1 also takes the default.
    return requested <= 1 ? DefaultGridPoints : requested;
}

std::vector<Vec3> initialPatchSet(int count)
{
    std::vector<Vec3> patches = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const int greys = initialPatchCount(count) - FixedPatches;
    if (greys == 1) {
        const double level = greyDrive(50.0);
        patches.push_back({level, level, level});
    } else if (greys > 1) {
        patches.push_back({ShadowGrey, ShadowGrey, ShadowGrey});
        for (int k = 1; k < greys; ++k) {
            // For 11 patches there are 6 greys: the shadow grey and five at L* 16.7 to 83.3. The
            // clamp keeps long lists from repeating black or white.
            const double level = std::clamp(greyDrive(100.0 * k / greys), 1.0, 254.0);
            patches.push_back({level, level, level});
        }
    }
    return patches;
}

std::vector<Vec3> calibratedGridLevels(int points)
{
    const int n = gridPointCount(points);
    std::vector<Vec3> grid;
    grid.reserve(size_t(n) * size_t(n) * size_t(n));
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b)
                grid.push_back({double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1)});
    return grid;
}

double lutValue(const std::vector<std::uint16_t>& table, double drive)
{
    if (table.size() < 2)
        return drive;
    const double at = std::clamp(drive, 0.0, 1.0) * double(table.size() - 1);
    // Stopping at the last pair keeps k + 1 inside the table: with 256 entries, drive 1 gives k =
    // 254 and f = 1, the final entry.
    const size_t k = std::min(size_t(at), table.size() - 2);
    const double f = at - double(k);
    return (table[k] * (1.0 - f) + table[k + 1] * f) / 65535.0;
}

std::vector<Vec3> gridPatchSet(int points, const VideoLut* lut)
{
    std::vector<Vec3> patches = calibratedGridLevels(points);
    // Without a LUT, 4 points give the drives 0, 85, 170 and 255.
    for (Vec3& patch : patches)
        for (int c = 0; c < 3; ++c)
            patch[size_t(c)] = std::round(255.0 * (lut ? lutValue(lut->channels[size_t(c)], patch[size_t(c)])
                                                       : patch[size_t(c)]));
    return patches;
}

}
