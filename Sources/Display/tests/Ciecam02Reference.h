/*
 * Computes the model in plain double arithmetic, apart from the program's own classes. A Model is
 * built for one set of viewing conditions, from which the constructor derives the factors and the
 * white's achromatic response; both directions then only read them. forward() adapts the stimulus
 * to the white, compresses the cone responses and takes hue, lightness and chroma from them.
 * reverse() rebuilds the compressed responses from those three and undoes the steps in the
 * opposite order.
 */
#pragma once

// CIECAM02 (CIE 159:2004) written out from the published equations, forward
// to J, C, h and back, for checking what a program computes with its own
// colour appearance model. Tristimulus values are relative, white Y = 100.

#include <array>
#include <cmath>

namespace Ciecam02Reference {

using Vec3 = std::array<double, 3>;
using Matrix = std::array<double, 9>;

enum class Surround { Average, Dim, Dark };

struct Conditions
{
    Vec3 white{95.047, 100.0, 108.883};
    double adaptingLuminance = 64.0; // L_A, cd/m2
    double backgroundY = 20.0;       // Y_b
    Surround surround = Surround::Average;
    double degree = 1.0;             // D; negative: from F and L_A
};

struct Appearance
{
    double J = 0.0;
    double C = 0.0;
    double h = 0.0; // degrees
};

inline Vec3 times(const Matrix& m, const Vec3& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// Adjugate divided by the determinant, so the matrix must not be singular; cat02() and hpe(), the
// two it is used on, are not.
inline Matrix inverse(const Matrix& m)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6])
                       + m[2] * (m[3] * m[7] - m[4] * m[6]);
    return {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
            (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
            (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
}

inline const Matrix& cat02()
{
    static const Matrix m{0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.0030, 0.0136, 0.9834};
    return m;
}

inline const Matrix& hpe()
{
    static const Matrix m{0.38971, 0.68898, -0.07868, -0.22981, 1.18340, 0.04641, 0.0, 0.0, 1.0};
    return m;
}

class Model
{
public:
    explicit Model(const Conditions& conditions)
        : m_conditions(conditions)
    {
        switch (conditions.surround) {
        case Surround::Average: m_F = 1.0, m_c = 0.69, m_Nc = 1.0; break;
        case Surround::Dim: m_F = 0.9, m_c = 0.59, m_Nc = 0.9; break;
        case Surround::Dark: m_F = 0.8, m_c = 0.525, m_Nc = 0.8; break;
        }
        const double La = conditions.adaptingLuminance;
        // With the average surround and an adapting luminance of 64, a negative degree gives D = 1
        // - exp(-106 / 92) / 3.6, about 0.912.
        m_D = conditions.degree >= 0.0 ? conditions.degree
                                       : m_F * (1.0 - 1.0 / 3.6 * std::exp((-La - 42.0) / 92.0));
        const double k = 1.0 / (5.0 * La + 1.0);
        const double k4 = k * k * k * k;
        m_FL = 0.2 * k4 * 5.0 * La + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * La);
        // The default conditions give 20 / 100 = 0.2, so m_Nbb is about 1.0003 and m_z about
        // 1.927.
        m_n = conditions.backgroundY / conditions.white[1];
        m_Nbb = 0.725 * std::pow(1.0 / m_n, 0.2);
        m_z = 1.48 + std::sqrt(m_n);
        m_whiteRgb = times(cat02(), conditions.white);
        // Has to come last: adapt() reads m_D and m_whiteRgb, compress() reads m_FL and
        // achromatic() reads m_Nbb, which would otherwise still hold their initial values.
        m_Aw = achromatic(compress(toCone(adapt(m_whiteRgb))));
    }

    Appearance forward(const Vec3& xyz) const
    {
        const Vec3 a = compress(toCone(adapt(times(cat02(), xyz))));
        const double redGreen = a[0] - 12.0 * a[1] / 11.0 + a[2] / 11.0;
        const double yellowBlue = (a[0] + a[1] - 2.0 * a[2]) / 9.0;
        // The arc tangent lies between -180 and 180 degrees, so -90 becomes 270 below.
        double h = std::atan2(yellowBlue, redGreen) * 180.0 / M_PI;
        if (h < 0.0)
            h += 360.0;
        Appearance result;
        result.h = h;
        // The white itself has a ratio of 1 and so J = 100. The clamp keeps a negative ratio out
        // of the fractional power, which would give NaN.
        result.J = 100.0 * std::pow(std::max(0.0, achromatic(a) / m_Aw), m_c * m_z);
        const double t = 50000.0 / 13.0 * m_Nc * m_Nbb * eccentricity(h) * std::hypot(redGreen, yellowBlue)
                         / (a[0] + a[1] + 21.0 / 20.0 * a[2]);
        result.C = std::pow(t, 0.9) * std::sqrt(result.J / 100.0) * std::pow(1.64 - std::pow(0.29, m_n), 0.73);
        return result;
    }

    Vec3 reverse(const Appearance& appearance) const
    {
        const double J = appearance.J;
        const double hr = appearance.h * M_PI / 180.0;
        // J = 0 would put a zero in the divisor, so t is set to 0 there, which leaves a and b at 0
        // as for a grey.
        const double t = J > 0.0 ? std::pow(appearance.C / (std::sqrt(J / 100.0)
                                                            * std::pow(1.64 - std::pow(0.29, m_n), 0.73)),
                                            1.0 / 0.9)
                                 : 0.0;
        const double A = m_Aw * std::pow(J / 100.0, 1.0 / (m_c * m_z));
        const double p2 = A / m_Nbb + 0.305;
        const double p3 = 21.0 / 20.0;
        double a = 0.0, b = 0.0;
        if (t > 0.0) {
            const double p1 = 50000.0 / 13.0 * m_Nc * m_Nbb * eccentricity(appearance.h) / t;
            const double s = std::sin(hr), c = std::cos(hr);
            // Divides by the larger of sine and cosine: at h = 0 the sine is 0 and the cosine
            // branch is taken, at h = 90 the sine branch.
            if (std::fabs(s) >= std::fabs(c)) {
                const double p4 = p1 / s;
                b = p2 * (2.0 + p3) * (460.0 / 1403.0)
                    / (p4 + (2.0 + p3) * (220.0 / 1403.0) * (c / s) - 27.0 / 1403.0 + p3 * (6300.0 / 1403.0));
                a = b * c / s;
            } else {
                const double p5 = p1 / c;
                a = p2 * (2.0 + p3) * (460.0 / 1403.0)
                    / (p5 + (2.0 + p3) * (220.0 / 1403.0) - (27.0 / 1403.0 - p3 * (6300.0 / 1403.0)) * (s / c));
                b = a * s / c;
            }
        }
        const Vec3 compressed{460.0 / 1403.0 * p2 + 451.0 / 1403.0 * a + 288.0 / 1403.0 * b,
                              460.0 / 1403.0 * p2 - 891.0 / 1403.0 * a - 261.0 / 1403.0 * b,
                              460.0 / 1403.0 * p2 - 220.0 / 1403.0 * a - 6300.0 / 1403.0 * b};
        Vec3 cone;
        for (int i = 0; i < 3; ++i) {
            // Inverts compress(): takes off the 0.1, solves for the magnitude and puts the sign
            // back. The magnitude of v must stay below 400, the limit that the compression
            // approaches.
            const double v = compressed[size_t(i)] - 0.1;
            const double magnitude = 100.0 / m_FL * std::pow(27.13 * std::fabs(v) / (400.0 - std::fabs(v)), 1.0 / 0.42);
            cone[size_t(i)] = v < 0.0 ? -magnitude : magnitude;
        }
        // The gains belong to the CAT02 channels, so the cone values return there through XYZ
        // before the gains are divided out.
        Vec3 rgb = times(cat02(), times(inverse(hpe()), cone));
        for (int i = 0; i < 3; ++i)
            rgb[size_t(i)] /= gain(i);
        return times(inverse(cat02()), rgb);
    }

private:
    double gain(int i) const
    {
        // With D = 1 the gain brings each channel of the white to the white's Y; with D = 0 it is
        // 1 and nothing is adapted.
        return m_D * m_conditions.white[1] / m_whiteRgb[size_t(i)] + 1.0 - m_D;
    }
    Vec3 adapt(Vec3 rgb) const
    {
        for (int i = 0; i < 3; ++i)
            rgb[size_t(i)] *= gain(i);
        return rgb;
    }
    static Vec3 toCone(const Vec3& adapted) { return times(hpe(), times(inverse(cat02()), adapted)); }
    Vec3 compress(const Vec3& cone) const
    {
        Vec3 result;
        for (int i = 0; i < 3; ++i) {
            const double p = std::pow(m_FL * std::fabs(cone[size_t(i)]) / 100.0, 0.42);
            const double v = 400.0 * p / (27.13 + p);
            result[size_t(i)] = (cone[size_t(i)] < 0.0 ? -v : v) + 0.1;
        }
        return result;
    }
    // The 0.305 cancels the 0.1 offsets from compress(): black gives 0.2 + 0.1 + 0.005 - 0.305 =
    // 0.
    double achromatic(const Vec3& a) const { return (2.0 * a[0] + a[1] + a[2] / 20.0 - 0.305) * m_Nbb; }
    // The hue is in degrees but the 2.0 is in radians; the result lies between 0.7 and 1.2.
    static double eccentricity(double h) { return 0.25 * (std::cos(h * M_PI / 180.0 + 2.0) + 3.8); }

    Conditions m_conditions;
    double m_F = 1.0, m_c = 0.69, m_Nc = 1.0;
    double m_D = 1.0, m_FL = 1.0, m_n = 0.2, m_Nbb = 1.0, m_z = 1.9, m_Aw = 1.0;
    Vec3 m_whiteRgb{};
};

}
