#pragma once

#include "DisplayProfileTypes.h"

#include <optional>
#include <vector>

// The measured patches of a display, with repeated drives averaged, and the
// patches every model needs: black, white and the three primaries, found by
// their drives whatever order the measurements came in.
namespace Quartzel::DisplayProfile {

struct KeyPatches {
    Vec3 black{};
    Vec3 white{};
    Vec3 red{};
    Vec3 green{};
    Vec3 blue{};
};

class SampleSet {
public:
    explicit SampleSet(const std::vector<Sample>& samples);

    // One sample per drive (0.01 apart), the mean of its measurements, in the
    // order drives first appeared.
    const std::vector<Sample>& merged() const { return m_merged; }
    // Black, white and the primaries; empty when one is missing.
    const std::optional<KeyPatches>& keyPatches() const { return m_keys; }

private:
    std::vector<Sample> m_merged;
    std::optional<KeyPatches> m_keys;
};

}
