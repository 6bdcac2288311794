#pragma once

#include "ColorMath.h"

#include <vector>

namespace Quartzel::PrinterProfile {

// The printer's gamut as the largest chroma it reaches per lightness and hue
// (segment maxima of sampled colours), with its white and black points.
class GamutBoundary {
public:
    // Builds the descriptor from colours the printer makes (media-relative).
    explicit GamutBoundary(const std::vector<Vec3>& colours);

    double maxChroma(double lightness, double hue) const;
    double lightest() const { return m_lightest; }
    const Vec3& blackPoint() const { return m_blackPoint; }

    bool contains(const Vec3& lab) const;

    // The gamut colour of the same hue closest to the colour; lightness
    // differences count lightnessWeight times as much as chroma differences.
    Vec3 clip(const Vec3& lab, double lightnessWeight) const;

private:
    static constexpr int lightnessBins = 101;
    static constexpr int hueBins = 180;

    double& bin(int lightness, int hue) { return m_chroma[size_t(lightness * hueBins + hue)]; }
    double bin(int lightness, int hue) const { return m_chroma[size_t(lightness * hueBins + hue)]; }
    void fillEmptyBins();
    void widenBins();

    std::vector<double> m_chroma;
    double m_lightest = 100;
    Vec3 m_blackPoint = {0, 0, 0};
};

}
