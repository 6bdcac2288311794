#pragma once

#include "DisplayCalibrationTypes.h"
#include "MonotoneCurve.h"

#include <array>
#include <vector>

// The panel as it shows colours through an identity pipeline: XYZ(x) = K +
// N (t_R(x_R), t_G(x_G), t_B(x_B)) for drives x in 0-1, with K the black, N the
// full-drive primaries above black (columns, cd/m²) and t_c a monotone response
// per channel with t(0) = 0 and t(1) = 1. The responses come from the ramps
// (projected on the channel's primary) and, where greys were measured, from the
// greys through N^-1 (which takes in the crosstalk on the neutral axis).
namespace Quartzel::DisplayCalibration {

class ChannelResponse {
public:
    ChannelResponse();
    // Points (drive, light) in any order; made monotone, pinned to 0 and 1.
    ChannelResponse(std::vector<double> drives, std::vector<double> lights);

    double light(double drive) const;
    // The smallest drive that gives the light.
    double drive(double light) const;

private:
    PrinterProfile::MonotoneCurve m_curve;
};

class NativePanelModel {
public:
    // Refuses (StatusMissingWhite, StatusInvalidData, StatusSingular,
    // StatusWhiteDarkerThanBlack) when the patches cannot describe a panel.
    static NativePanelModel fit(const std::vector<Patch>& patches, Notes& notes);

    const Triple& black() const { return m_black; }
    const Matrix3& primaries() const { return m_primaries; }
    const ChannelResponse& response(int channel) const { return m_responses[size_t(channel)]; }
    // XYZ for drives 0-1.
    Triple predict(const Triple& drives) const;
    // XYZ of the measured full white.
    const Triple& white() const { return m_white; }

private:
    Triple m_black{};
    Triple m_white{};
    Matrix3 m_primaries;
    std::array<ChannelResponse, 3> m_responses;
};

}
