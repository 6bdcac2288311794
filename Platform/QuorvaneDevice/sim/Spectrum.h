#pragma once

#include <QVector>

#include <array>
#include <cmath>

namespace quvsim {

// A spectrum sampled 380-730 nm in 10 nm steps.
constexpr int SpectrumBands = 36;
constexpr double FirstWavelength = 380;
constexpr double WavelengthStep = 10;
using Spectrum = std::array<double, SpectrumBands>;

inline double wavelengthOf(int band)
{
    return FirstWavelength + WavelengthStep * band;
}

inline Spectrum constantSpectrum(double value)
{
    Spectrum s;
    s.fill(value);
    return s;
}

// A bell of the given height, centre and width (standard deviation, nm).
inline Spectrum gaussianSpectrum(double height, double centre, double width)
{
    Spectrum s;
    for (int i = 0; i < SpectrumBands; ++i) {
        const double d = (wavelengthOf(i) - centre) / width;
        s[size_t(i)] = height * std::exp(-0.5 * d * d);
    }
    return s;
}

// A smooth step from 0 to 1 around edge (rising when width > 0, falling when < 0).
inline Spectrum stepSpectrum(double edge, double width)
{
    Spectrum s;
    for (int i = 0; i < SpectrumBands; ++i)
        s[size_t(i)] = 1.0 / (1.0 + std::exp(-(wavelengthOf(i) - edge) / width));
    return s;
}

inline Spectrum operator+(Spectrum a, const Spectrum& b)
{
    for (int i = 0; i < SpectrumBands; ++i)
        a[size_t(i)] += b[size_t(i)];
    return a;
}

inline Spectrum operator*(Spectrum a, const Spectrum& b)
{
    for (int i = 0; i < SpectrumBands; ++i)
        a[size_t(i)] *= b[size_t(i)];
    return a;
}

inline Spectrum operator*(Spectrum a, double k)
{
    for (double& v : a)
        v *= k;
    return a;
}

inline QVector<double> toVector(const Spectrum& s)
{
    return QVector<double>(s.begin(), s.end());
}

}
