/*
 * Averages repeated measurements of a drive and picks out the five key patches, all through one
 * map from rounded drive to place in the merged list.
 */
#include "SampleSet.h"

#include <cmath>
#include <map>
#include <tuple>

namespace Quartzel::DisplayProfile {

namespace {

using DriveKey = std::tuple<long, long, long>;

// Drives are compared in whole hundredths, so 127.996 and 128.004 both give 12800 and count as one
// patch.
DriveKey keyOf(const Vec3& rgb)
{
    return {std::lround(rgb[0] * 100.0), std::lround(rgb[1] * 100.0), std::lround(rgb[2] * 100.0)};
}

}

SampleSet::SampleSet(const std::vector<Sample>& samples)
{
    std::map<DriveKey, size_t> index;
    std::vector<int> counts;
    for (const Sample& sample : samples) {
        // emplace leaves a known key's place alone, so the first drive seen stays as the merged
        // one.
        const auto [place, added] = index.emplace(keyOf(sample.rgb), m_merged.size());
        if (added) {
            m_merged.push_back({sample.rgb, {0, 0, 0}});
            counts.push_back(0);
        }
        Sample& merged = m_merged[place->second];
        for (int c = 0; c < 3; ++c)
            merged.xyz[size_t(c)] += sample.xyz[size_t(c)];
        ++counts[place->second];
    }
    for (size_t i = 0; i < m_merged.size(); ++i)
        for (double& value : m_merged[i].xyz)
            value /= counts[i];

    auto find = [&](const Vec3& rgb) -> const Vec3* {
        const auto it = index.find(keyOf(rgb));
        return it == index.end() ? nullptr : &m_merged[it->second].xyz;
    };
    const Vec3* black = find({0, 0, 0});
    const Vec3* white = find({255, 255, 255});
    const Vec3* red = find({255, 0, 0});
    const Vec3* green = find({0, 255, 0});
    const Vec3* blue = find({0, 0, 255});
    // The colours are copied, as the pointers lead into m_merged.
    if (black && white && red && green && blue)
        m_keys = KeyPatches{*black, *white, *red, *green, *blue};
}

}
