/*
 * Turns reflectance spectra into two independent results: D50 Lab through xyzOf() and labOf(), and
 * device values through Scanner::rgb(). Both are weighted sums over the same bands, so one
 * spectrum yields a reference colour and its scan. The observer and illuminant tables are read on
 * first use and then shared; the generators need no such data and repeat their output for equal
 * arguments.
 */
#include "SpectralScanner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace SpectralScan {

namespace {

constexpr double firstBand = 380.0;
constexpr double bandStep = 10.0;

double wavelength(int band)
{
    return firstBand + bandStep * band;
}

struct CieData {
    std::array<Spectrum, 3> cmf{};
    Spectrum d50{};
    Vec3 white{};
};

const CieData& cie()
{
    static const CieData data = [] {
        CieData d;
        const std::vector<Spectrum> cmf = readColordSpectra("/usr/share/colord/cmf/CIE1931-2deg-XYZ.cmf");
        const std::vector<Spectrum> d50 = readColordSpectra("/usr/share/colord/illuminant/CIE-D50.sp");
        if (cmf.size() == 3 && !d50.empty()) {
            d.cmf = {cmf[0], cmf[1], cmf[2]};
            d.d50 = d50[0];
        }
        double yWhite = 0;
        for (int b = 0; b < bandCount; ++b)
            yWhite += d.d50[size_t(b)] * d.cmf[1][size_t(b)];
        // Scaling by the Y sum puts the white's Y at 1, the scale xyzOf() uses, so labOf() can
        // divide one by the other.
        for (size_t k = 0; k < 3; ++k) {
            double sum = 0;
            for (int b = 0; b < bandCount; ++b)
                sum += d.d50[size_t(b)] * d.cmf[k][size_t(b)];
            d.white[k] = yWhite > 0 ? sum / yWhite : 0;
        }
        return d;
    }();
    return data;
}

double labF(double t)
{
    // The branches meet at t = 216/24389: the cube root gives 6/29, the line (8 + 16) / 116, both
    // about 0.2069.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double planck(double nm, double kelvin)
{
    // The radiation constant is in metre kelvins, hence the conversion. The law's constant factor
    // is left out, because the constructor normalises the weights.
    const double metres = nm * 1e-9;
    return 1.0 / (std::pow(metres, 5) * (std::exp(1.4388e-2 / (metres * kelvin)) - 1.0));
}

double gauss(double nm, double centre, double width)
{
    const double d = (nm - centre) / width;
    return std::exp(-0.5 * d * d);
}

// Halton radical inverse in a prime base: an evenly spread sequence.
double radicalInverse(uint32_t index, uint32_t base)
{
    // Mirrors the digits of index behind the point: 6 is 110 in base 2, read from the low end as
    // 0/2 + 1/4 + 1/8 = 0.375.
    double result = 0;
    double f = 1.0 / base;
    while (index) {
        result += f * double(index % base);
        index /= base;
        f /= base;
    }
    return result;
}

}

std::vector<Spectrum> readColordSpectra(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    double start = 380, end = 780;
    int bands = 0;
    while (std::getline(file, line)) {
        // BEGIN_DATA is also the start of BEGIN_DATA_FORMAT, which must not end the header.
        if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0)
            break;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "SPECTRAL_START_NM")
            words >> start;
        else if (key == "SPECTRAL_END_NM")
            words >> end;
        else if (key == "SPECTRAL_BANDS")
            words >> bands;
    }
    std::vector<Spectrum> sets;
    const double step = bands > 1 ? (end - start) / (bands - 1) : 5.0;
    while (std::getline(file, line) && line.rfind("END_DATA", 0) != 0) {
        std::istringstream words(line);
        std::vector<double> values;
        std::string word;
        while (words >> word) {
            char* rest = nullptr;
            const double value = std::strtod(word.c_str(), &rest);
            if (rest && *rest == '\0')
                values.push_back(value);
        }
        if (int(values.size()) < bands)
            continue;
        values.resize(size_t(bands));
        Spectrum s{};
        for (int b = 0; b < bandCount; ++b) {
            // Linear interpolation: with start 360 and step 5, 380 nm lands at 4 and takes
            // values[4] unchanged. The clamps hold the end value for wavelengths outside the
            // file's range.
            const double at = (wavelength(b) - start) / step;
            const int k = std::clamp(int(std::floor(at)), 0, bands - 2);
            const double f = std::clamp(at - k, 0.0, 1.0);
            s[size_t(b)] = values[size_t(k)] * (1 - f) + values[size_t(k + 1)] * f;
        }
        sets.push_back(s);
    }
    return sets;
}

Vec3 xyzOf(const Spectrum& reflectance)
{
    const CieData& d = cie();
    double yWhite = 0;
    Vec3 xyz{0, 0, 0};
    for (int b = 0; b < bandCount; ++b) {
        const double e = d.d50[size_t(b)];
        yWhite += e * d.cmf[1][size_t(b)];
        for (size_t k = 0; k < 3; ++k)
            xyz[k] += e * d.cmf[k][size_t(b)] * reflectance[size_t(b)];
    }
    for (double& v : xyz)
        v /= yWhite;
    return xyz;
}

Vec3 labOf(const Spectrum& reflectance)
{
    const Vec3 xyz = xyzOf(reflectance);
    const Vec3& w = cie().white;
    const double fx = labF(xyz[0] / w[0]), fy = labF(xyz[1] / w[1]), fz = labF(xyz[2] / w[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE2000(const Vec3& a, const Vec3& b)
{
    const double pi = 3.14159265358979323846;
    const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
    const double cm = (c1 + c2) / 2;
    // Stretches a* by up to half near the grey axis; the factor fades towards 1 at high chroma.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * a[1], a2 = (1 + g) * b[1];
    const double cp1 = std::hypot(a1, a[2]), cp2 = std::hypot(a2, b[2]);
    const auto hue = [pi](double y, double x) {
        if (x == 0 && y == 0)
            return 0.0;
        double h = std::atan2(y, x) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a[2], a1), h2 = hue(b[2], a2);
    const double dl = b[0] - a[0], dc = cp2 - cp1;
    double dh = 0;
    // A neutral colour has no hue, so it adds no hue difference. Otherwise the short way round
    // counts: 350 to 10 degrees is -340, corrected to 20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh * pi / 360);
    const double lm = (a[0] + b[0]) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    // The mean must also lie on the short arc: 350 and 10 sum to 360, less 360 gives 0, not 180. A
    // neutral colour's hue is 0, so the sum is already the other's hue.
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) > 180)
            hm += h1 + h2 < 360 ? 360 : -360;
        hm /= 2;
    }
    const double t = 1 - 0.17 * std::cos((hm - 30) * pi / 180) + 0.24 * std::cos(2 * hm * pi / 180)
        + 0.32 * std::cos((3 * hm + 6) * pi / 180) - 0.20 * std::cos((4 * hm - 63) * pi / 180);
    const double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)))
        * std::sin(60 * std::exp(-std::pow((hm - 275) / 25, 2)) * pi / 180);
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

Scanner::Scanner(const ScannerSettings& settings)
    : m_settings(settings)
{
    for (size_t c = 0; c < 3; ++c) {
        double white = 0;
        for (int b = 0; b < bandCount; ++b) {
            const double nm = wavelength(b);
            m_weights[c][size_t(b)] = planck(nm, settings.lampTemperature) * gauss(nm, settings.centres[c], settings.widths[c]);
            white += m_weights[c][size_t(b)];
        }
        // A unit sum per channel makes a perfect white give signal 1 whatever the lamp or the
        // sensitivity width.
        for (double& w : m_weights[c])
            w /= white;
    }
}

Vec3 Scanner::rgb(const Spectrum& reflectance) const
{
    Vec3 values{};
    for (size_t c = 0; c < 3; ++c) {
        double signal = 0;
        for (int b = 0; b < bandCount; ++b)
            signal += m_weights[c][size_t(b)] * reflectance[size_t(b)];
        // Flare lifts black but keeps white at 1 when exposure is 1: with the default 0.006, black
        // is 0.006 / 1.006, about 25 after a gamma of 2.2. The floor at 0 keeps pow() from
        // returning NaN.
        signal = (signal * m_settings.exposure + m_settings.flare) / (1 + m_settings.flare);
        values[c] = std::min(255.0, 255.0 * std::pow(std::max(signal, 0.0), 1.0 / m_settings.gamma[c]));
    }
    return values;
}

Spectrum dyeSpectrum(double cyan, double magenta, double yellow, double neutral)
{
    Spectrum s{};
    for (int b = 0; b < bandCount; ++b) {
        const double nm = wavelength(b);
        const double base = 0.86 + 0.04 * (nm - 380) / 350;
        // Densities add and act as powers of ten, so a density of 1 leaves a tenth of the base.
        // The floor keeps dense mixtures above zero.
        const double density = cyan * gauss(nm, 640, 55) + magenta * gauss(nm, 545, 42) + yellow * gauss(nm, 445, 38)
            + neutral;
        s[size_t(b)] = std::max(0.003, base * std::pow(10.0, -density));
    }
    return s;
}

Spectrum neutralSpectrum(double reflectance)
{
    Spectrum s{};
    s.fill(reflectance);
    return s;
}

Spectrum dyeMixture(double u1, double u2, double u3, double u4)
{
    // Exponents above 1 push even inputs towards low density: 0.5 gives a cyan of about 0.97, not
    // 1.2.
    return dyeSpectrum(2.4 * std::pow(u1, 1.3), 2.4 * std::pow(u2, 1.3), 2.2 * std::pow(u3, 1.3), 0.5 * u4 * u4);
}

std::vector<Spectrum> it8Field()
{
    std::vector<Spectrum> field;
    // Index 0 would give 0 in every base, the bare white base, so the sequence starts at 1. A
    // different prime for each density keeps the four coordinates from moving together.
    for (uint32_t i = 1; i <= 264; ++i)
        field.push_back(dyeMixture(radicalInverse(i, 2), radicalInverse(i, 3), radicalInverse(i, 5), radicalInverse(i, 7)));
    return field;
}

std::vector<Spectrum> greyRamp()
{
    std::vector<Spectrum> ramp;
    // Equal density steps of 2.3 / 23 = 0.1, from reflectance 0.88 down to about 0.0044.
    for (int step = 0; step < 24; ++step)
        ramp.push_back(neutralSpectrum(0.88 * std::pow(10.0, -2.3 * step / 23.0)));
    return ramp;
}

std::vector<Spectrum> dyeValidationSpectra(int count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> density(0.0, 1.0);
    std::vector<Spectrum> spectra;
    for (int i = 0; i < count; ++i) {
        // Drawn in separate initialisers, because the evaluation order of function arguments is
        // unspecified and would decide which dye gets which number.
        const double u1 = density(random), u2 = density(random), u3 = density(random), u4 = density(random);
        spectra.push_back(dyeMixture(u1, u2, u3, u4));
    }
    return spectra;
}

std::vector<Spectrum> smoothValidationSpectra(int count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Spectrum> spectra;
    for (int i = 0; i < count; ++i) {
        // One to three bands; the modulo covers a draw that rounds up to 1.
        const int bands = 1 + int(unit(random) * 3) % 3;
        const double base = 0.04 + 0.3 * unit(random);
        std::array<double, 3> centre{}, width{}, height{};
        for (int k = 0; k < bands; ++k) {
            centre[size_t(k)] = 400 + 320 * unit(random);
            width[size_t(k)] = 35 + 70 * unit(random);
            // About three bands in ten are dips, of half the height.
            height[size_t(k)] = (0.2 + 0.6 * unit(random)) * (unit(random) < 0.3 ? -0.5 : 1.0);
        }
        Spectrum s{};
        for (int b = 0; b < bandCount; ++b) {
            double value = base;
            for (int k = 0; k < bands; ++k)
                value += height[size_t(k)] * gauss(wavelength(b), centre[size_t(k)], width[size_t(k)]);
            s[size_t(b)] = std::clamp(value, 0.02, 0.92);
        }
        spectra.push_back(s);
    }
    return spectra;
}

bool insideGamutOf(const Vec3& lab, const std::vector<Vec3>& targetLabs)
{
    const double chroma = std::hypot(lab[1], lab[2]);
    const double hue = std::atan2(lab[2], lab[1]);
    double largest = 0;
    // Starting values outside 0-100 make an empty target contain nothing.
    double lightest = -1, darkest = 101;
    for (const Vec3& t : targetLabs) {
        lightest = std::max(lightest, t[0]);
        darkest = std::min(darkest, t[0]);
        double dh = std::fabs(std::atan2(t[2], t[1]) - hue);
        // Hue angles wrap: 3.1 and -3.1 differ by 6.2, which becomes 0.08. The 0.26 limit is about
        // 15 degrees.
        dh = std::min(dh, 2 * 3.14159265358979323846 - dh);
        if (dh < 0.26 && std::fabs(t[0] - lab[0]) < 15)
            largest = std::max(largest, std::hypot(t[1], t[2]));
    }
    // Near-greys pass on lightness alone, since their hue is too unsteady to match.
    return lab[0] <= lightest && lab[0] >= darkest && (chroma < 3 || chroma <= 0.9 * largest);
}

}
