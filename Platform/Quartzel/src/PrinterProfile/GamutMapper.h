#pragma once

#include "GamutBoundary.h"
#include "PrinterProfileTypes.h"

namespace Quartzel::PrinterProfile {

// Brings connection-space colours into the printer's gamut, one mapping per
// rendering intent, and moves colours between the printer's media-relative
// space and the perceptual connection space (black point scaled to the
// reference medium's black for version 4, to zero for version 2).
class GamutMapper {
public:
    GamutMapper(const GamutBoundary& boundary, const BuildParameters& parameters);

    Vec3 colorimetric(const Vec3& relativeLab) const;
    Vec3 perceptual(const Vec3& perceptualLab) const;
    // A colour of another printer (media-relative to it) brought into this
    // gamut: its gamut's reach maps onto this one's, so that colours both
    // print stay and only what this printer lacks is compressed (a deeper
    // black than this one's, chroma beyond this one's). The result may lie a
    // little beyond the sampled boundary, which runs inside the printer's
    // solids: the caller clips it where the printer cannot make it.
    Vec3 perceptualFrom(const GamutMapper& source, const Vec3& sourceLab) const;
    Vec3 saturation(const Vec3& perceptualLab) const;

    const GamutBoundary& boundary() const { return m_boundary; }

    Vec3 toPerceptualPcs(const Vec3& relativeLab) const;
    Vec3 fromPerceptualPcs(const Vec3& perceptualLab) const;

private:
    double adjustContrast(double lightness) const;
    double adjustChroma(double chromaValue) const;
    double compressChroma(double chromaValue, double limit) const;
    double compressChroma(double chromaValue, double reach, double limit) const;

    const GamutBoundary& m_boundary;
    double m_referenceBlackY;
    double m_deviceBlackY;
    double m_contrast;
    double m_saturationFactor;
    double m_neutralize;
    PerceptualMapping m_mapping;
};

}
