#pragma once

#include "ColorMath.h"

#include <utility>
#include <vector>

namespace Quartzel::PrinterProfile {

// Colours the printer makes over a two-dimensional face of its device space,
// on a square grid of size x size (row after row): neighbouring colours span
// a piece of the gamut's surface.
struct SurfaceGrid {
    int size = 0;
    std::vector<Vec3> colours;
};

// The printer's gamut as the largest chroma it reaches per lightness and hue
// (segment maxima of sampled colours), with its lightness range and black point.
class GamutBoundary {
public:
    // Builds the descriptor from colours the printer makes (media-relative).
    // Surface grids, where given, set the chroma of every lightness and hue
    // their surface crosses exactly, where sparse colours leave gaps.
    explicit GamutBoundary(const std::vector<Vec3>& colours, const std::vector<SurfaceGrid>& surface = {});

    double maxChroma(double lightness, double hue) const;
    // The most chromatic colour of the hue: lightness and chroma.
    std::pair<double, double> cusp(double hue) const;
    double lightest() const { return m_lightest; }
    double darkest() const { return m_darkest; }

    // The printer's black: the darkest colour it makes unless set to the
    // darkest neutral (what the tone axis and black scaling run to).
    const Vec3& blackPoint() const { return m_blackPoint; }
    void setBlackPoint(const Vec3& lab) { m_blackPoint = lab; }

    // Chroma up to which a colour counts as neutral.
    static constexpr double neutralChroma = 1e-6;

    // Below the black point the gamut holds no neutral, whatever colours of
    // other hues it holds there.
    bool contains(const Vec3& lab) const;

    // The gamut colour of the same hue closest to the colour; lightness
    // differences count lightnessWeight times as much as chroma differences.
    // A neutral darker than the black point clips to the black point's
    // lightness.
    Vec3 clip(const Vec3& lab, double lightnessWeight) const;

    // The sampled boundary runs a little inside the printer's solids: a
    // colour clipped by no more than this (CIE 1976) may still print, and is
    // worth trying on the printer's model before its clip is taken.
    static constexpr double clipMargin = 10.0;

private:
    static constexpr int lightnessBins = 101;
    static constexpr int hueBins = 180;

    double& bin(int lightness, int hue) { return m_chroma[size_t(lightness * hueBins + hue)]; }
    double bin(int lightness, int hue) const { return m_chroma[size_t(lightness * hueBins + hue)]; }
    void fillEmptyBins();
    void widenBins();
    void addSurface(const SurfaceGrid& grid);
    void addTriangle(const Vec3& first, const Vec3& second, const Vec3& third);

    std::vector<double> m_chroma;
    std::vector<char> m_onSurface; // the bin's chroma is where the surface crosses it
    double m_lightest = 100;
    double m_darkest = 0;
    Vec3 m_blackPoint = {0, 0, 0};
};

}
