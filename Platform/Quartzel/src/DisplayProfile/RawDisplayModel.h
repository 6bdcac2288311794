#pragma once

#include "ChannelCurve.h"
#include "Colorimetry/Matrix3.h"
#include "DisplayProfileTypes.h"
#include "SampleSet.h"

#include <array>

// The display under a linear video LUT: X(v) = M f(v) + K, with v the drive
// of each channel (0-1), f the channels' light curves (f(0) = 0, f(1) = 1),
// M the primaries less black in its columns and K the black, all absolute
// XYZ. The columns of M add up to white less black exactly.
//
// The provisional model comes from black, white, the primaries and the greys
// of the first list: each grey is split into channel amounts through the
// primaries. The final model alternates between the curves and M, in one of
// two ways (see PrimaryFit).
namespace Quartzel::DisplayProfile {

class RawDisplayModel {
public:
    enum class PrimaryFit {
        // For a model under a residual correction (table profiles): the
        // curves from every nearly neutral patch, M by weighted least
        // squares on XYZ over all patches (weights (Y / Y_white)^(-2/3)).
        Tristimulus,
        // For a model that is the whole profile (matrix profiles): the
        // curves from the greys measured (equal drives; the nearly neutral
        // patches when there are none), M by the CIE 1994 colour differences
        // of all patches. Chroma and hue count less in saturated colours, as
        // they are seen, so the primaries keep the hue and chroma measured,
        // greys and white stay as measured, and what the channels fail to
        // add up to (crosstalk) spreads over lightness and the mixtures.
        Perceptual,
    };

    // KZR_ERROR_GET_MEASURED_DATA without black, white and the primaries;
    // KZR_SINGULAR when white is not above black or the primaries span no
    // volume.
    static RawDisplayModel provisional(const SampleSet& samples);
    static RawDisplayModel refined(const SampleSet& samples, PrimaryFit fit);

    const Vec3& black() const { return m_black; }
    const Vec3& white() const { return m_white; }
    const Colorimetry::Matrix3& primaries() const { return m_primaries; }
    const Colorimetry::Matrix3& inversePrimaries() const { return m_inverse; }
    const ChannelCurve& curve(int channel) const { return m_curves[size_t(channel)]; }

    // Channel light of drives 0-1.
    Vec3 light(const Vec3& drive) const;
    // Absolute XYZ of drives 0-1 (black included).
    Vec3 xyz(const Vec3& drive) const;
    // Channel amounts of an absolute XYZ (black taken off).
    Vec3 amounts(const Vec3& xyz) const;

private:
    RawDisplayModel() = default;
    void setPrimaries(const Colorimetry::Matrix3& primaries);
    void fitCurves(const std::vector<Sample>& samples, bool neutralDrivesOnly);
    void fitPrimariesToTristimulus(const std::vector<Sample>& samples);
    void fitPrimariesToColour(const std::vector<Sample>& samples);

    Vec3 m_black{};
    Vec3 m_white{};
    Colorimetry::Matrix3 m_primaries;
    Colorimetry::Matrix3 m_inverse;
    std::array<ChannelCurve, 3> m_curves;
};

}
