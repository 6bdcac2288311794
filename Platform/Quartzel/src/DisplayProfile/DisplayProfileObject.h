#pragma once

#include "DisplayProfileBuilder.h"
#include "DisplayProfileTypes.h"

#include <mutex>
#include <optional>
#include <vector>

// One display being profiled: its settings, the lists of patches it hands
// out, the patches measured so far (from any number of calls, in any
// order), the flare, and the last build.
//   - The first list is the initial set; the second, once the first list's
//     patches are in, the grid through the provisional calibration; later
//     requests repeat the last list. Previews hand out the same lists and
//     change nothing.
//   - New settings keep the patches and the lists; the grid size promised
//     with the first list stays. A build made with other settings or fewer
//     patches is stale, and saving builds again.
// Every operation holds the object's lock: the build runs on another thread
// than the rest.
namespace Quartzel::DisplayProfile {

class DisplayProfileObject {
public:
    struct TargetList {
        int number = 0;             // 0 first list, 1 second list
        std::vector<Vec3> drives;   // 8-bit RGB
        int firstPatchNumber = 1;   // running number of its first patch
    };

    // KZR_INVALID_GAMMA or KZR_WHITEPOINT_ERROR for settings no display can
    // be calibrated to.
    explicit DisplayProfileObject(const Settings& settings);
    void setSettings(const Settings& settings);

    TargetList previewTargets(bool grid) const;
    TargetList nextTargets();

    void addSamples(const std::vector<Sample>& samples);
    void setFlare(const Flare& flare);

    void build();
    // The ICC file, built first when there is no current build.
    std::vector<std::uint8_t> profileBytes(const std::string& description, const std::vector<RawTag>& extraTags);
    // Raw 8-bit drives (linear LUT) that show connection-space L*a*b*
    // colours; colours out of gamut come as close as the display allows.
    std::vector<Vec3> drivesForColors(const std::vector<Vec3>& labs);
    // The white luminance the calibration aims at; without measurements the
    // target, or the value given for a native luminance.
    double targetLuminance(double nativeLuminance) const;

private:
    static void checkSettings(const Settings& settings);
    bool hasCurrentBuild() const;
    void buildLocked();
    std::vector<Vec3> secondList() const;

    mutable std::mutex m_mutex;
    Settings m_settings;
    std::vector<Sample> m_samples;
    std::optional<Flare> m_flare;
    int m_revision = 0;

    int m_listsHandedOut = 0;
    std::vector<Vec3> m_firstList;
    std::vector<Vec3> m_secondList;
    int m_promisedGridPoints = 0;

    std::optional<BuiltProfile> m_build;
    int m_builtRevision = -1;
};

}
