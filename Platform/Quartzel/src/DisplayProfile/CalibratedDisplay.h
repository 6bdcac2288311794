#pragma once

#include "Calibration.h"
#include "Colorimetry/Matrix3.h"
#include "RawDisplayModel.h"
#include "ResidualCorrection.h"

#include <functional>

// The display as its profile describes it: drives d (0-1) go through the
// video LUT into the raw model (corrected by the residual spline when there is
// one), the flare adds to what the viewer sees, and the connection space is
// that light relative to the profile's white and adapted to D50 with the
// profile's chromatic adaptation.
namespace Quartzel::DisplayProfile {

class CalibratedDisplay {
public:
    // An optional mapping of absolute XYZ (ambient adaptation) applies to the
    // connection space only; the white stays white under it.
    using AppearanceMapping = std::function<Vec3(const Vec3&)>;

    CalibratedDisplay(RawDisplayModel model, Calibration calibration, const Vec3& flare,
                      ResidualCorrection residual, int adaptationCode);

    const RawDisplayModel& model() const { return m_model; }
    const Calibration& calibration() const { return m_calibration; }
    const ResidualCorrection& residual() const { return m_residual; }
    const Vec3& flare() const { return m_flare; }
    void setAppearanceMapping(AppearanceMapping mapping) { m_mapping = std::move(mapping); }

    // The raw drives the LUT makes of calibrated drives, and back.
    Vec3 rawDrive(const Vec3& d) const;
    double calibratedDrive(int channel, double raw) const;

    // Absolute XYZ the display emits under the LUT (no flare).
    Vec3 emittedXyz(const Vec3& d) const;
    // Absolute XYZ of raw drives under a linear LUT (no flare).
    Vec3 rawXyz(const Vec3& raw) const;
    // What the viewer sees: emitted plus flare.
    Vec3 seenXyz(const Vec3& d) const;

    // The profile's white (seen, absolute) and chromatic adaptation to D50.
    const Vec3& white() const { return m_white; }
    const Colorimetry::Matrix3& adaptation() const { return m_adaptation; }
    // Connection-space XYZ (D50 white has Y = 1) and L*a*b* of calibrated drives.
    Vec3 pcsXyz(const Vec3& d) const;
    Vec3 pcsLab(const Vec3& d) const;
    // Absolute XYZ of a connection-space L*a*b*.
    Vec3 absoluteFromPcsLab(const Vec3& lab) const;

    // Calibrated drives whose connection-space colour is the L*a*b* given,
    // or, out of gamut, of the same L* with the hue's largest chroma.
    Vec3 drivesForPcsLab(const Vec3& lab) const;
    // Raw drives (linear LUT) whose colour comes closest to an absolute XYZ.
    Vec3 rawDrivesForXyz(const Vec3& xyz) const;

private:
    Vec3 matrixStart(const Vec3& seen, bool& inGamut) const;

    RawDisplayModel m_model;
    Calibration m_calibration;
    Vec3 m_flare;
    ResidualCorrection m_residual;
    AppearanceMapping m_mapping;
    Vec3 m_white{};
    Colorimetry::Matrix3 m_adaptation;
    Colorimetry::Matrix3 m_adaptationInverse;
};

// Gauss-Newton in the unit cube: the point whose colour (from `colour`, any
// three numbers of a roughly uniform space) comes closest to `target`.
Vec3 solveInCube(const std::function<Vec3(const Vec3&)>& colour, const Vec3& target, Vec3 start);

}
