#include "GamutMapper.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

// Black of the perceptual reference medium (Y relative to the D50 white).
constexpr double referenceMediumBlackY = 0.0034731;
// Share of the gamut's chroma that perceptual compression leaves untouched.
constexpr double compressionKnee = 0.75;
// Chroma boost of the saturation intent.
constexpr double saturationBoost = 1.15;
// Lightness weight of the saturation intent's clipping: it gives up
// lightness before chroma.
constexpr double saturationLightnessWeight = 0.5;
// Chroma below which grey neutralisation acts.
constexpr double neutralChroma = 4.0;

// Moves a colour on the line between the D50 white and the neutral of
// lightness fromBlack so that fromBlack becomes toBlack (white stays).
Vec3 scaleBlack(const Vec3& lab, double fromBlackY, double toBlackY)
{
    const double factor = (1 - toBlackY) / (1 - fromBlackY);
    Vec3 xyz = labToXyz(lab);
    for (int i = 0; i < 3; ++i)
        xyz[size_t(i)] = d50White[size_t(i)] - (d50White[size_t(i)] - xyz[size_t(i)]) * factor;
    return xyzToLab(xyz);
}

}

GamutMapper::GamutMapper(const GamutBoundary& boundary, const BuildParameters& parameters)
    : m_boundary(boundary)
    , m_referenceBlackY(parameters.profileVersion >= 4 ? referenceMediumBlackY : 0.0)
    , m_deviceBlackY(labToXyz({boundary.blackPoint()[0], 0, 0})[1])
    , m_contrast((std::clamp(parameters.contrast, 0.0, 100.0) - 50) / 50)
    , m_saturationFactor(1 + 0.3 * (std::clamp(parameters.saturation, 0.0, 100.0) - 50) / 50)
    , m_neutralize(std::clamp(parameters.neutralizeGray, 0.0, 100.0) / 100)
    , m_mapping(parameters.perceptualMapping)
{
}

Vec3 GamutMapper::toPerceptualPcs(const Vec3& relativeLab) const
{
    return scaleBlack(relativeLab, m_deviceBlackY, m_referenceBlackY);
}

Vec3 GamutMapper::fromPerceptualPcs(const Vec3& perceptualLab) const
{
    return scaleBlack(perceptualLab, m_referenceBlackY, m_deviceBlackY);
}

Vec3 GamutMapper::colorimetric(const Vec3& relativeLab) const
{
    return m_boundary.clip(relativeLab, 1.0);
}

// S-shaped tone curve between the printer's black and white; it steepens the
// mid-tones for contrast above 50 and flattens them below (monotone for the
// whole range).
double GamutMapper::adjustContrast(double lightness) const
{
    const double black = m_boundary.blackPoint()[0];
    const double range = 100 - black;
    const double t = (lightness - black) / range;
    if (t <= 0 || t >= 1 || m_contrast == 0)
        return lightness;
    const double k = 0.8 * m_contrast; // slope 1 + k/2 at mid-tone, 1 - k at the ends
    return black + range * (t + k * t * (1 - t) * (2 * t - 1));
}

// Saturation scales chroma; grey neutralisation pulls chroma well below the
// neutral chroma to zero and leaves chroma well above it alone (monotone).
double GamutMapper::adjustChroma(double chromaValue) const
{
    const double scaled = chromaValue * m_saturationFactor;
    const double x = chromaValue / neutralChroma;
    return scaled * (1 - m_neutralize * std::exp(-x * x * x * x));
}

// Chroma up to the knee stays; beyond it approaches the limit smoothly.
double GamutMapper::compressChroma(double chromaValue, double limit) const
{
    if (m_mapping == PerceptualMapping::Clip)
        return std::min(chromaValue, limit);
    const double knee = compressionKnee * limit;
    if (chromaValue <= knee || limit <= 0)
        return std::min(chromaValue, std::max(limit, 0.0));
    const double room = limit - knee;
    return knee + room * (1 - std::exp(-(chromaValue - knee) / room));
}

// Chroma up to the knee stays; between the knee and the source's reach it
// is compressed onto the room up to the limit (slope 1 at the knee, the
// reach landing on the limit). Where the limit is the larger, nothing moves.
double GamutMapper::compressChroma(double chromaValue, double reach, double limit) const
{
    if (limit <= 0)
        return 0.0;
    const double knee = compressionKnee * limit;
    if (reach <= limit)
        return chromaValue;
    if (m_mapping == PerceptualMapping::Clip || chromaValue <= knee)
        return std::min(chromaValue, limit);
    const double ratio = (reach - knee) / (limit - knee);
    const double t = (chromaValue - knee) / (reach - knee);
    return knee + (limit - knee) * ratio * t / (1 + (ratio - 1) * t);
}

Vec3 GamutMapper::perceptualFrom(const GamutMapper& source, const Vec3& sourceLab) const
{
    // The source's black onto this one's where this printer's is lighter; a
    // deeper black here leaves the tones as they are.
    const double blackHere = std::max(m_deviceBlackY, source.m_deviceBlackY);
    const auto here = [&](const Vec3& lab) { return scaleBlack(lab, source.m_deviceBlackY, blackHere); };
    const double sourceHue = hueAngle(sourceLab);
    const double sourceChroma = chroma(sourceLab);
    const Vec3 relative = here(sourceLab);
    const double hue = hueAngle(relative);
    // Chromatic colours this gamut lacks at their lightness move in lightness
    // with the source's cusp onto ours, the more the more chroma is missing.
    const std::pair<double, double> sourceCusp = source.m_boundary.cusp(sourceHue);
    const std::pair<double, double> cusp = m_boundary.cusp(hue);
    const double missing = chroma(relative) > 0
        ? std::max(0.0, chroma(relative) - m_boundary.maxChroma(relative[0], hue)) / chroma(relative) : 0.0;
    double shift = 0;
    if (sourceCusp.second > 0 && missing > 0) {
        const double cuspLightness = here(labFromLch(sourceCusp.first, sourceCusp.second, sourceHue))[0];
        shift = (cusp.first - cuspLightness) * std::min(sourceChroma / sourceCusp.second, 1.0)
            * std::min(2 * missing, 1.0);
    }
    const double black = m_boundary.blackPoint()[0];
    const double lightness = std::clamp(adjustContrast(relative[0] + shift), black, m_boundary.lightest());
    // The source's reach at the colour, in this printer's space.
    const double sourceReach = source.m_boundary.maxChroma(sourceLab[0], sourceHue);
    const double reach = sourceChroma > 0 ? sourceReach * chroma(relative) / sourceChroma : 0.0;
    const double limit = m_boundary.maxChroma(lightness, hue);
    const double c = compressChroma(adjustChroma(chroma(relative)), reach, limit);
    return labFromLch(lightness, c, hue);
}

Vec3 GamutMapper::perceptual(const Vec3& perceptualLab) const
{
    const Vec3 relative = fromPerceptualPcs(perceptualLab);
    const double hue = hueAngle(relative);
    const double black = m_boundary.blackPoint()[0];
    const double lightness = std::clamp(adjustContrast(relative[0]), black, m_boundary.lightest());
    const double limit = m_boundary.maxChroma(lightness, hue);
    const double c = compressChroma(adjustChroma(chroma(relative)), limit);
    return m_boundary.clip(labFromLch(lightness, c, hue), 1.0);
}

Vec3 GamutMapper::saturation(const Vec3& perceptualLab) const
{
    const Vec3 relative = fromPerceptualPcs(perceptualLab);
    const Vec3 boosted = labFromLch(relative[0], chroma(relative) * saturationBoost, hueAngle(relative));
    return m_boundary.clip(boosted, saturationLightnessWeight);
}

}
