/*
 * Simulates a reading by weighting a spectrum with three filter curves and multiplying the three
 * sums by a 3x3 correction matrix. The matrix is fitted from the same responses() that measure()
 * uses, against the XYZ ColorScience gives for display primaries. matrixFor() picks the fit by
 * correction key, exact for one technology or least squares over them all, and keeps it in
 * m_matrices, so measure() can change the object.
 */
#include "ColorimeterSensor.h"

#include "ColorScience.h"
#include "DisplayTechnology.h"

#include <cmath>
#include <vector>

namespace quvsim {

namespace {

// One lobe of a sensor: a bell with different widths left and right of its peak.
double lobe(double wavelength, double peak, double widthBelow, double widthAbove)
{
    // With a peak at 602.5 and widths 37.9 and 31.0, both 564.6 and 633.5 lie one width away, so
    // both give exp(-0.5), about 0.61.
    const double d = (wavelength - peak) / (wavelength < peak ? widthBelow : widthAbove);
    return std::exp(-0.5 * d * d);
}

// The three filter-sensor sensitivities: the multi-lobe shapes of the CIE 1931
// functions (Wyman, Sloan and Shirley, 2013) with the peaks a little off, as
// real filters are.
std::array<double, 3> sensitivities(double w)
{
    const double x = 1.056 * lobe(w, 602.5, 37.9, 31.0) + 0.362 * lobe(w, 444.0, 16.0, 26.7)
                     - 0.065 * lobe(w, 501.1, 20.4, 26.2);
    const double y = 0.821 * lobe(w, 567.0, 46.9, 40.5) + 0.286 * lobe(w, 532.0, 16.3, 31.1);
    const double z = 1.217 * lobe(w, 434.5, 11.8, 36.0) + 0.681 * lobe(w, 458.0, 26.0, 13.8);
    return {{x, y, z}};
}

struct Sample {
    std::array<double, 3> response;
    std::array<double, 3> xyz;
};

// Finds the matrix M with the smallest squared error of M * response against xyz, by the normal
// equations: M = xr * inverse(rr). The samples must span all three response directions, or rr has
// no inverse.
Matrix3 leastSquares(const std::vector<Sample>& samples)
{
    Matrix3 xr;
    Matrix3 rr;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The sums have to start from zero, whatever a new Matrix3 holds.
            xr.at(i, j) = 0;
            rr.at(i, j) = 0;
        }
    for (const Sample& s : samples)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                xr.at(i, j) += s.xyz[size_t(i)] * s.response[size_t(j)];
                rr.at(i, j) += s.response[size_t(i)] * s.response[size_t(j)];
            }
    return xr * rr.inverse();
}

}

std::array<double, 3> ColorimeterSensor::responses(const Spectrum& radiance) const
{
    std::array<double, 3> r{};
    for (int i = 0; i < SpectrumBands; ++i) {
        const std::array<double, 3> s = sensitivities(wavelengthOf(i));
        // A constant scale in this sum cancels out in measure(), because the matrix was fitted to
        // responses with the same scale.
        for (int c = 0; c < 3; ++c)
            r[size_t(c)] += radiance[size_t(i)] * s[size_t(c)] * 683.0 * WavelengthStep;
    }
    return r;
}

Matrix3 ColorimeterSensor::fitToTechnology(const QString& technologyName) const
{
    DisplayTechnology technology;
    DisplayTechnology::find(technologyName, &technology);
    std::vector<Sample> samples;
    for (const Spectrum& primary : technology.primaries) {
        const Tristimulus t = ColorScience::emissiveXyz(primary);
        samples.push_back({responses(primary), {{t.X, t.Y, t.Z}}});
    }
    // Three primaries fix the matrix exactly.
    Matrix3 r = Matrix3::fromColumns(samples[0].response, samples[1].response, samples[2].response);
    Matrix3 x = Matrix3::fromColumns(samples[0].xyz, samples[1].xyz, samples[2].xyz);
    // Responses and XYZ both add linearly, so a matrix that is right for the three primaries is
    // right for every mixture of them.
    return x * r.inverse();
}

Matrix3 ColorimeterSensor::fitToAllTechnologies() const
{
    std::vector<Sample> samples;
    for (const QString& name : DisplayTechnology::names()) {
        DisplayTechnology technology;
        DisplayTechnology::find(name, &technology);
        for (const Spectrum& primary : technology.primaries) {
            const Tristimulus t = ColorScience::emissiveXyz(primary);
            // A primary without luminance cannot be normalised; the division below would be by
            // zero.
            if (t.Y <= 0)
                continue;
            // Scaling to Y = 1 stops bright primaries from outweighing dim ones in the fit. An XYZ
            // of (40, 20, 2) becomes the target (2, 1, 0.1).
            const Spectrum normalized = primary * (1.0 / t.Y);
            samples.push_back({responses(normalized), {{t.X / t.Y, 1.0, t.Z / t.Y}}});
        }
    }
    return leastSquares(samples);
}

Matrix3 ColorimeterSensor::matrixFor(const QString& correctionKey)
{
    auto it = m_matrices.constFind(correctionKey);
    if (it != m_matrices.constEnd())
        return *it;
    // A key that belongs to no technology gets the general fit, which is a compromise and not
    // exact for a given display.
    const QString technology = DisplayTechnology::technologyForKey(correctionKey);
    const Matrix3 matrix = technology.isEmpty() ? fitToAllTechnologies() : fitToTechnology(technology);
    m_matrices.insert(correctionKey, matrix);
    return matrix;
}

Tristimulus ColorimeterSensor::measure(const Spectrum& radiance, const QString& correctionKey)
{
    const std::array<double, 3> xyz = matrixFor(correctionKey) * responses(radiance);
    return {xyz[0], xyz[1], xyz[2]};
}

}
