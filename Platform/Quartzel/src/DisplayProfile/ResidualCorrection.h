#pragma once

#include "RawDisplayModel.h"
#include "SampleSet.h"

#include <vector>

// What the matrix model misses (mostly channels that do not add up): the
// L*a*b* residuals of the measured patches against the model, spread over
// the whole drive cube by a smoothing radial-basis spline (kernel r, plus an
// affine part) in the cube roots of the channels' light, where distances
// roughly follow perceived differences. The smoothing keeps measurement
// noise out of the correction.
namespace Quartzel::DisplayProfile {

class ResidualCorrection {
public:
    // No correction.
    ResidualCorrection() = default;
    static ResidualCorrection fit(const RawDisplayModel& model, const SampleSet& samples);

    bool isEmpty() const { return m_centres.empty(); }
    // Absolute XYZ of drives 0-1: the model's, corrected.
    Vec3 xyz(const RawDisplayModel& model, const Vec3& drive) const;

private:
    Vec3 residual(const Vec3& position) const;

    Vec3 m_white{};
    std::vector<Vec3> m_centres;
    std::vector<Vec3> m_weights;
    std::array<Vec3, 4> m_affine{}; // constant, then one per coordinate
};

// CIELAB of an absolute XYZ against a white (no adaptation).
Vec3 labAgainstWhite(const Vec3& xyz, const Vec3& white);
Vec3 xyzFromLabAgainstWhite(const Vec3& lab, const Vec3& white);

}
