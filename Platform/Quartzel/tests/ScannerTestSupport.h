#pragma once

#include "EngineTestSupport.h"
#include "SpectralScanner.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

// A scanner made from colorimetry, for the accuracy of scanner profiles: the
// D50 XYZ of a colour through a 3 x 3 mix with cross-talk between the
// channels, flare, a tone curve per channel, noise and whole levels. Its exact
// inverse tells how well any profile could do on the same noisy values. Also
// the program's two reference charts, read from their spectra.
namespace ScannerTest {

using SpectralScan::Vec3;

constexpr Vec3 d50{0.9642, 1.0, 0.8249};

inline double labF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

inline double labFInverse(double f)
{
    return f > 6.0 / 29.0 ? f * f * f : (116.0 * f - 16.0) * 27.0 / 24389.0;
}

inline Vec3 xyzToLab(const Vec3& xyz)
{
    const double fx = labF(xyz[0] / d50[0]), fy = labF(xyz[1] / d50[1]), fz = labF(xyz[2] / d50[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

inline Vec3 labToXyz(const Vec3& lab)
{
    const double fy = (lab[0] + 16) / 116;
    return {d50[0] * labFInverse(fy + lab[1] / 500), d50[1] * labFInverse(fy), d50[2] * labFInverse(fy - lab[2] / 200)};
}

struct MixScannerSettings {
    enum class Curve { Power, Encoded, Shouldered };
    Curve curve = Curve::Power;
    // A wide-gamut camera's primaries, or sRGB's (adapted to D50), whose
    // gamut leaves saturated patches at level 0 of some channel.
    enum class Primaries { Camera, Srgb };
    Primaries primaries = Primaries::Camera;
    // Power: level = 255 * signal^(1/gamma). Encoded: a linear toe joined to
    // an offset power, as in sRGB's encoding, with gamma (2 or more) for the power.
    // Shouldered: the power of (1+k)s/(s+k), highlights compressed by k.
    Vec3 gamma{2.2, 2.2, 2.2};
    Vec3 shoulder{2, 2, 2};
    double crossTalk = 0.08; // share of each channel's signal that leaks into each other one
    double flare = 0.01;     // share of white added to every signal
    Vec3 gain{0.95, 0.92, 0.9}; // signal of white before flare
    double noise = 0.35;     // standard deviation, levels
};

class MixScanner {
public:
    explicit MixScanner(const MixScannerSettings& settings = MixScannerSettings())
        : m_settings(settings)
    {
        // The primaries (XYZ to RGB, D50), then the cross-talk.
        const double wide[3][3] = {{1.3460, -0.2556, -0.0511}, {-0.5446, 1.5082, 0.0205}, {0.0, 0.0, 1.2123}};
        const double srgb[3][3] = {
            {3.1338561, -1.6168667, -0.4906146}, {-0.9787684, 1.9161415, 0.0334540}, {0.0719453, -0.2289914, 1.4052427}};
        const auto& camera = settings.primaries == MixScannerSettings::Primaries::Srgb ? srgb : wide;
        const double c = settings.crossTalk;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) {
                double sum = 0;
                for (int j = 0; j < 3; ++j)
                    sum += (j == r ? 1 - 2 * c : c) * camera[j][k];
                m_mix[r][k] = sum;
            }
        // White gives each channel its gain.
        for (int r = 0; r < 3; ++r) {
            double white = 0;
            for (int k = 0; k < 3; ++k)
                white += m_mix[r][k] * d50[size_t(k)];
            for (int k = 0; k < 3; ++k)
                m_mix[r][k] *= settings.gain[size_t(r)] / white;
        }
        invert();
    }

    // Levels 0-255 of a colour, neither rounded nor noisy.
    Vec3 levels(const Vec3& lab) const
    {
        const Vec3 xyz = labToXyz(lab);
        Vec3 rgb{};
        for (size_t c = 0; c < 3; ++c) {
            double s = m_settings.flare * m_settings.gain[c];
            for (size_t k = 0; k < 3; ++k)
                s += m_mix[c][k] * xyz[k];
            rgb[c] = std::min(255.0, 255.0 * encoded(c, std::max(s, 0.0)));
        }
        return rgb;
    }

    // What the program receives: with noise, whole levels.
    Vec3 scan(const Vec3& lab, std::mt19937& random) const
    {
        std::normal_distribution<double> noise(0.0, m_settings.noise);
        Vec3 rgb = levels(lab);
        for (double& v : rgb)
            v = std::clamp(std::round(v + noise(random)), 0.0, 255.0);
        return rgb;
    }

    // The colour the scanner would have seen for these levels.
    Vec3 inverse(const Vec3& rgb) const
    {
        Vec3 t{};
        for (size_t c = 0; c < 3; ++c)
            t[c] = decoded(c, rgb[c] / 255.0) - m_settings.flare * m_settings.gain[c];
        Vec3 xyz{};
        for (size_t r = 0; r < 3; ++r)
            xyz[r] = m_inverse[r][0] * t[0] + m_inverse[r][1] * t[1] + m_inverse[r][2] * t[2];
        return xyzToLab(xyz);
    }

private:
    // Signal (0-1) to level (0-1) and back.
    double encoded(size_t c, double s) const
    {
        const double gamma = m_settings.gamma[c];
        switch (m_settings.curve) {
        case MixScannerSettings::Curve::Encoded:
            return s <= toe ? s * toeSlope(c) : 1.055 * std::pow(s, 1 / gamma) - 0.055;
        case MixScannerSettings::Curve::Shouldered: {
            const double k = m_settings.shoulder[c];
            return std::pow((1 + k) * s / (s + k), 1 / gamma);
        }
        case MixScannerSettings::Curve::Power:
            break;
        }
        return std::pow(s, 1 / gamma);
    }

    double decoded(size_t c, double u) const
    {
        const double gamma = m_settings.gamma[c];
        switch (m_settings.curve) {
        case MixScannerSettings::Curve::Encoded:
            return u <= toe * toeSlope(c) ? u / toeSlope(c) : std::pow((u + 0.055) / 1.055, gamma);
        case MixScannerSettings::Curve::Shouldered: {
            const double k = m_settings.shoulder[c], w = std::pow(u, gamma);
            return k * w / (1 + k - w);
        }
        case MixScannerSettings::Curve::Power:
            break;
        }
        return std::pow(u, gamma);
    }

    // The encoded curve's toe ends where sRGB's does; its slope joins the power there.
    static constexpr double toe = 0.0031308;
    double toeSlope(size_t c) const { return (1.055 * std::pow(toe, 1 / m_settings.gamma[c]) - 0.055) / toe; }

    void invert()
    {
        const auto& m = m_mix;
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
            - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                m_inverse[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
            }
    }

    MixScannerSettings m_settings;
    double m_mix[3][3]{};
    double m_inverse[3][3]{};
};

// The L*a*b* of a reference chart the program ships, from the reflectance
// spectra (36 bands from 380 nm) of its CxF3 file in Resources/text.
inline std::vector<Vec3> chartLabs(const QString& path)
{
    QFile file(path);
    std::vector<Vec3> labs;
    if (!file.open(QIODevice::ReadOnly))
        return labs;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression spectrum(QStringLiteral("<cc:ReflectanceSpectrum[^>]*>([^<]*)<"));
    for (auto match = spectrum.globalMatch(text); match.hasNext();) {
        const QStringList values = match.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (values.size() != SpectralScan::bandCount)
            return {};
        SpectralScan::Spectrum s{};
        for (int b = 0; b < SpectralScan::bandCount; ++b)
            s[size_t(b)] = values[b].toDouble();
        labs.push_back(SpectralScan::labOf(s));
    }
    return labs;
}

// Builds a scanner profile through the engine's C interface as the program
// does: reference L*a*b* and scanned RGB, one target code. Returns the status.
inline KZRStatus buildProfile(int targetCode, const std::vector<Vec3>& labs, const std::vector<Vec3>& rgbs,
                              const QString& path)
{
    using Params = std::unique_ptr<_QuvProfileInputParams,
                                   EngineTest::Releaser<_QuvProfileInputParams, QuvProfileInputParamsRelease>>;
    using InputProfile = std::unique_ptr<_QuvInputProfile, EngineTest::Releaser<_QuvInputProfile, QuvInputProfileRelease>>;
    Params params(QuvProfileInputParamsCreate(nullptr));
    std::vector<EngineTest::Color> owners;
    std::vector<QuvColorRef> references, scans;
    for (size_t i = 0; i < labs.size() && i < rgbs.size(); ++i) {
        owners.push_back(EngineTest::color({labs[i][0], labs[i][1], labs[i][2]}, kQuvColorSpace_Lab));
        references.push_back(owners.back().get());
        owners.push_back(EngineTest::color({rgbs[i][0], rgbs[i][1], rgbs[i][2]}, kQuvColorSpace_RGB));
        scans.push_back(owners.back().get());
    }
    KZRStatus status = -1;
    InputProfile profile(QuvProfileScannerCreate(targetCode, references.data(), scans.data(), int(references.size()),
                                                 int(scans.size()), params.get(), EngineTest::text(path).get(), &status));
    return status;
}

}
