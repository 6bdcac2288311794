/*
 * Computes the reflectance spectrum of inks printed on paper. Smooth steps and bells make up the
 * density curves of the process inks, and printedReflectance evaluates the density function of
 * each ink band by band, mixes the overprints by area and adds the glow of the paper. It applies
 * no dot gain itself, so coverages must go through effectiveCoverage first. The two presses are
 * constant parameter sets, built on first use and shared by reference.
 */
#include "PressInks.h"

#include <algorithm>
#include <cmath>

namespace quvsim {

double logisticBand(double w, double edge, double width)
{
    // Gives 0.5 at the edge and about 0.73 one width past it; width must not be 0, as it divides.
    return 1.0 / (1.0 + std::exp(-(w - edge) / width));
}

double bellBand(double w, double centre, double width)
{
    const double d = (w - centre) / width;
    return std::exp(-0.5 * d * d);
}

double InkDensity::at(double w) const
{
    const double main = step ? logisticBand(w, centre, width) : bellBand(w, centre, width);
    return std::max(0.0, floor + strength * main + sideStrength * bellBand(w, sideCentre, sideWidth) + tilt * (w - 550) / 350);
}

double PressInks::paper(double w) const
{
    // The coated press reflects 0.8865 - 0.222 = 0.6645 at 380 nm; at 410 nm only 37 % of the drop
    // is left, which gives about 0.805.
    return paperWhite - paperBlueDrop * std::exp(-(w - 380) / 30);
}

double brightenerEmission(double w)
{
    return 0.14 * bellBand(w, 440, 18) + 0.04 * bellBand(w, 470, 20);
}

double processInkUvTransmittance(int ink)
{
    static const std::array<double, 4> transmittance{{0.7, 0.6, 0.08, 0.03}};
    return ink >= 0 && ink < 4 ? transmittance[size_t(ink)] : 1;
}

double effectiveCoverage(double a, double dotGain)
{
    a = std::clamp(a, 0.0, 1.0);
    // The gain peaks at half coverage (0.5 with dotGain 0.2 becomes 0.55) and vanishes at 0 and 1.
    // A dotGain above 1 can overshoot near full coverage, hence the second clamp.
    return std::clamp(a + dotGain * a * (1 - a), 0.0, 1.0);
}

Spectrum printedReflectance(const PressInks& press, const PrintedInk* inks, int count, double glow, double drying)
{
    count = std::clamp(count, 0, 8);
    Spectrum result;
    std::array<double, 8> densities{};
    for (int band = 0; band < SpectrumBands; ++band) {
        const double w = wavelengthOf(band);
        for (int ink = 0; ink < count; ++ink)
            densities[size_t(ink)] = inks[ink].density(w) * drying;
        const double paper = press.paper(w);
        const double emission = brightenerEmission(w) * glow;
        double sum = 0;
        // Each bit of primary tells whether one ink is present. With coverages 0.5 and 0.2,
        // primary 1 weighs 0.5 * 0.8 = 0.4; without inks, bare paper weighs 1.
        for (int primary = 0; primary < (1 << count); ++primary) {
            double weight = 1;
            double density = 0;
            double uv = 1;
            for (int ink = 0; ink < count; ++ink) {
                const bool on = primary & (1 << ink);
                weight *= on ? inks[ink].coverage : 1 - inks[ink].coverage;
                if (on) {
                    density += densities[size_t(ink)];
                    uv *= inks[ink].uvTransmittance;
                }
            }
            if (weight <= 0)
                continue;
            // Emitted light crosses the ink only on its way out, hence half the round-trip
            // density: density 1 leaves 10 % of the reflection but 32 % of the glow.
            const double reflectance = paper * std::pow(10.0, -density) + emission * uv * std::pow(10.0, -density / 2);
            sum += weight * std::pow(reflectance, 1 / press.yuleNielsen);
        }
        result[size_t(band)] = std::pow(sum, press.yuleNielsen);
    }
    return result;
}

namespace PressInksDetail {

PressInks pressWith(const std::array<InkDensity, 4>& inks, std::array<double, 5> rest, double extraInkStrength)
{
    PressInks p;
    p.inks = inks;
    p.dotGain = rest[0];
    p.blackDotGain = rest[1];
    p.paperWhite = rest[2];
    p.paperBlueDrop = rest[3];
    p.yuleNielsen = rest[4];
    p.extraInkStrength = extraInkStrength;
    return p;
}

}

// Fitted with tools/fit-press-inks.cpp (cyan, magenta, yellow, black; dot
// gains, paper white, its blue drop, Yule-Nielsen factor): mean ΔE*ab 2.9
// over the 1617 patches of FOGRA39L.
const PressInks& coatedPress()
{
    static const PressInks press = PressInksDetail::pressWith(
        {{InkDensity{0.0014, 1.6967, 575.89, 29.64, true, 0.4351, 400, 25, 0},
          InkDensity{0.0, 1.6065, 536.36, 36.18, false, 1.0, 420, 25, 0},
          InkDensity{0.016, 1.0045, 499.27, -5.9, true, 0, 400, 25, 0},
          InkDensity{1.551, 0, 550, 10, true, 0, 400, 25, 0.1884}}},
        {{0.2, 0.2028, 0.8865, 0.222, 1.5204}}, 1);
    return press;
}

// Fitted the same way: mean ΔE*ab 5.1 over the 1485 patches of FOGRA29L.
const PressInks& uncoatedPress()
{
    static const PressInks press = PressInksDetail::pressWith(
        {{InkDensity{0.057, 1.209, 592.68, 39.13, true, 0.0571, 400, 25, 0},
          InkDensity{0.054, 1.6341, 547.05, 20.01, false, 0.9833, 420, 25, 0},
          InkDensity{0.0533, 0.9141, 476.94, -15.55, true, 0, 400, 25, 0},
          InkDensity{0.7446, 0, 550, 10, true, 0, 400, 25, 0.0532}}},
        {{0.7271, 0.9927, 0.8945, 0.3041, 1.1535}}, 0.72);
    return press;
}

}
