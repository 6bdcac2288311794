#pragma once

#include "CalibratedDisplay.h"
#include "DisplayProfileTypes.h"

#include <memory>
#include <optional>
#include <vector>

// From the measured patches to everything a display profile holds:
//   1. the raw model refined on every patch (on tristimulus values under a
//      table profile's residual spline, on colour differences for a matrix
//      profile, which has nothing else);
//   2. the calibration from it ('vcgt');
//   3. the characterisation of the calibrated display: the matrix of its
//      primaries and per-channel curves with the black folded in (matrix
//      profiles, whose curves also carry the ambient adaptation of greys, and
//      the matrix tags of table profiles); for table profiles also the
//      residual spline over the matrix model, the A2B table filled from it
//      (ambient adaptation applied) and the B2A table by inverting it.
// The build is deterministic: the same patches give the same tables.
namespace Quartzel::DisplayProfile {

struct BuiltProfile {
    Settings settings;
    std::shared_ptr<const CalibratedDisplay> display;

    // Matrix part: connection-space XYZ of each channel at full drive (the
    // colorant tags) and the channels' curves, 0 at black is the display's
    // black folded in.
    std::array<Vec3, 3> colorants{};
    std::array<std::vector<double>, 3> curves;

    // Table part (table profiles): points per axis; the input curves of the
    // A2B table (drive to lattice coordinate, 0-1, sampled at 4096 points);
    // the connection-space XYZ of each A2B node (red slowest); and the
    // calibrated drives of each B2A node (on the lattice of channel amounts,
    // red slowest; see CubeRootLattice), whose outer nodes are the gamut's
    // surface: colours beyond it are clipped channel by channel.
    int tablePoints = 0;
    std::array<std::vector<double>, 3> inputCurves;
    std::vector<Vec3> aToB;
    std::vector<Vec3> bToA;
};

// KZR_ERROR_GET_MEASURED_DATA, KZR_SINGULAR, KZR_WHITEPOINT_ERROR and
// KZR_INVALID_GAMMA as the model and the calibration answer them.
BuiltProfile buildDisplayProfile(const std::vector<Sample>& samples, const std::optional<Flare>& flare,
                                 const Settings& settings);

// How the raw model of a profile of these settings is fitted: under the
// residual correction of a table profile, or alone for a matrix profile.
RawDisplayModel::PrimaryFit primaryFitFor(const Settings& settings);

// The calibrated display of the patches without its tables (for colour
// targets before the profile is built).
std::shared_ptr<const CalibratedDisplay> characteriseDisplay(const std::vector<Sample>& samples,
                                                             const std::optional<Flare>& flare,
                                                             const Settings& settings);

}
