#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A scanner simulated from spectra, for the tests of scanner profiling: the
// CIE colorimetry of reflectance spectra (CIE 1931 2 degree observer and D50
// from Debian's colord-data), a scanner made of three Gaussian channel
// sensitivities (deliberately not colour-matching functions), a lamp,
// per-channel gamma and flare, and the spectra of synthetic targets.
namespace SpectralScan {

constexpr int bandCount = 36; // 380-730 nm in 10 nm steps
using Spectrum = std::array<double, bandCount>;
using Vec3 = std::array<double, 3>;

// D50 L*a*b* (2 degree) of a reflectance spectrum; white = perfect diffuser.
Vec3 labOf(const Spectrum& reflectance);
Vec3 xyzOf(const Spectrum& reflectance);
double deltaE2000(const Vec3& a, const Vec3& b);

struct ScannerSettings {
    Vec3 centres{452, 538, 606};   // nm
    Vec3 widths{24, 30, 26};       // standard deviations, nm
    double lampTemperature = 4800; // blackbody, K
    Vec3 gamma{2.2, 2.1, 2.3};     // channel value = 255 * (signal^(1/gamma)), before flare
    double flare = 0.006;          // share of white added to every signal
    double exposure = 1.0;         // signal of a perfect white before flare
};

class Scanner {
public:
    explicit Scanner(const ScannerSettings& settings = ScannerSettings());
    // Channel values 0-255 (not rounded, clipped at 255).
    Vec3 rgb(const Spectrum& reflectance) const;

private:
    ScannerSettings m_settings;
    std::array<Spectrum, 3> m_weights;
};

// A reflectance made of three Gaussian dyes (cyan, magenta, yellow
// densities 0 and up) and a neutral density on a white base.
Spectrum dyeSpectrum(double cyan, double magenta, double yellow, double neutral);
Spectrum neutralSpectrum(double reflectance);
// A dye mixture from four numbers in 0-1 (cyan, magenta, yellow, neutral),
// dense mixtures less often.
Spectrum dyeMixture(double u1, double u2, double u3, double u4);

// The 12 x 22 colour field of an IT8-like target, row by row.
std::vector<Spectrum> it8Field();
// 24 neutral steps from white to black.
std::vector<Spectrum> greyRamp();
// Dye mixtures not on the target, with another sequence.
std::vector<Spectrum> dyeValidationSpectra(int count, uint32_t seed);
// Smooth spectra of one to three broad bands over a base.
std::vector<Spectrum> smoothValidationSpectra(int count, uint32_t seed);

// Whether a colour lies within the target's gamut: its chroma at most 90 %
// of the largest chroma among target colours of similar hue and lightness.
bool insideGamutOf(const Vec3& lab, const std::vector<Vec3>& targetLabs);

// Reads a colord-data spectral file (360-830 or 380-780 nm in 5 nm steps)
// and samples its sets at 380-730 nm in 10 nm steps.
std::vector<Spectrum> readColordSpectra(const std::string& path);

}
