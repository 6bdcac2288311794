/*
 * Keeps one running XYZ sum and count for each distinct colour, so that means can be formed at any
 * time without storing single readings. Adding looks the colour up first, compares the new
 * luminance with the mean so far, and then accumulates.
 */
#include "PatchStore.h"

#include <cmath>
#include <cstdio>

namespace Quartzel::DisplayCalibration {

bool sameColor(const Triple& a, const Triple& b)
{
    // The values are doubles, so a tolerance far below one 8-bit step stands in for equality.
    return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6 && std::fabs(a[2] - b[2]) < 1e-6;
}

// The pointer goes into m_entries and is valid until the next push_back.
PatchStore::Entry* PatchStore::entryFor(const Triple& rgb)
{
    for (Entry& entry : m_entries)
        if (sameColor(entry.rgb, rgb))
            return &entry;
    return nullptr;
}

void PatchStore::add(const std::vector<Patch>& patches, Notes& notes)
{
    for (const Patch& patch : patches) {
        Entry* entry = entryFor(patch.rgb);
        if (!entry) {
            m_entries.push_back({patch.rgb, {}, 0});
            entry = &m_entries.back();
        }
        // The reading is compared before it joins the sum, or it would pull the mean towards
        // itself.
        if (entry->count > 0) {
            const double mean = entry->sum[1] / entry->count;
            const double drift = std::fabs(patch.xyz[1] - mean);
            // Readings near black differ by the instrument's floor, not by drift.
            if (drift > 0.01 * mean && drift > 0.02) {
                char line[160];
                std::snprintf(line, sizeof line, "Patch %g %g %g drifted by %.1f %% in luminance (%.3f to %.3f cd/m2).",
                              patch.rgb[0], patch.rgb[1], patch.rgb[2], 100.0 * drift / std::max(mean, 1e-9), mean, patch.xyz[1]);
                notes.push_back(line);
            }
        }
        for (int i = 0; i < 3; ++i)
            entry->sum[size_t(i)] += patch.xyz[size_t(i)];
        ++entry->count;
    }
}

std::vector<Patch> PatchStore::averaged() const
{
    std::vector<Patch> result;
    result.reserve(m_entries.size());
    // An entry gets its first reading in the same pass of add that creates it, so count is at
    // least 1 here.
    for (const Entry& entry : m_entries)
        result.push_back({entry.rgb, {entry.sum[0] / entry.count, entry.sum[1] / entry.count, entry.sum[2] / entry.count}});
    return result;
}

bool PatchStore::find(const Triple& rgb, Triple& xyz) const
{
    for (const Entry& entry : m_entries) {
        if (sameColor(entry.rgb, rgb)) {
            xyz = {entry.sum[0] / entry.count, entry.sum[1] / entry.count, entry.sum[2] / entry.count};
            return true;
        }
    }
    return false;
}

}
