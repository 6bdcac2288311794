/*
 * Rates a light source by how far it shifts eight sample colours compared with a reference light
 * of the same colour temperature. The source spectrum gives an XYZ, that gives the temperature,
 * and the temperature selects the reference. Both lights then become tristimulus weights on the
 * samples' grid, each sample is integrated under both, and the eight indices are averaged. The
 * first step that fails ends the run with its status, and ra is written only on success.
 */
#include "ColorRendering.h"
#include "ColorimetryConstants.h"

#include "ColorTemperature.h"
#include "Illuminant.h"
#include "SpectralColorimetry.h"
#include "SpectralWeights.h"

#include <cmath>

namespace Colorimetry {

namespace {

constexpr double daylightReferenceFrom = 5000.0;
constexpr double highestReferenceTemperature = 25000.0;

// CIE 1960 u, v.
Pair uvOf(const Triple& xyz)
{
    const double d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    return {4.0 * xyz[0] / d, 6.0 * xyz[1] / d};
}

// The c and d terms of the CIE 13.3 von Kries transform.
Pair vonKriesTerms(const Pair& uv)
{
    return {(4.0 - uv[0] - 10.0 * uv[1]) / uv[1], (1.708 * uv[1] + 0.404 - 1.481 * uv[0]) / uv[1]};
}

// CIE 1964 U*, V*, W* of a colour (Y on the 100 scale) against the white uv.
Triple uvwOf(double luminance, const Pair& uv, const Pair& whiteUv)
{
    const double w = 25.0 * std::cbrt(luminance) - 17.0;
    return {13.0 * w * (uv[0] - whiteUv[0]), 13.0 * w * (uv[1] - whiteUv[1]), w};
}

Status referenceIlluminant(double kelvin, Illuminant& reference)
{
    if (kelvin > highestReferenceTemperature)
        return OutOfRange;
    // Exactly 5000 K already takes the daylight branch.
    if (kelvin < daylightReferenceFrom)
        return Illuminant::createCustom(planckianSpectrum(kelvin, radiationConstant), reference);
    return Illuminant::createDaylight(kelvin, reference);
}

// Tristimulus weights of the source and the reference for the samples' grid.
struct SamplePair {
    SpectralWeights test;
    SpectralWeights reference;
};

Status weightsForSamples(const Spectrum& source, const Illuminant& reference, SamplePair& weights)
{
    // The grid is read from the first sample and used for all eight, so the tables must share one
    // start, interval and count.
    const Tables::SampledCurve& sample = *Tables::testColorSamples[0];
    const SpectralGrid grid{sample.first, sample.interval, sample.count};
    const Status status = SpectralWeights::createReflective(grid, source, Observer::TwoDegree, weights.test);
    if (status != Success)
        return status;
    return SpectralWeights::createReflective(grid, reference.spectrum(), Observer::TwoDegree, weights.reference);
}

// The special index of one sample.
double specialIndex(const Tables::SampledCurve& sample, const SamplePair& weights)
{
    const Pair testWhite = uvOf(weights.test.white()), referenceWhite = uvOf(weights.reference.white());
    const Pair testTerms = vonKriesTerms(testWhite), referenceTerms = vonKriesTerms(referenceWhite);
    const Triple testXyz = weights.test.integrate(sample.values);
    const Triple referenceXyz = weights.reference.integrate(sample.values);
    const Pair sampleTerms = vonKriesTerms(uvOf(testXyz));
    // Scaling by reference over test moves the sample as the white moves: the test white itself
    // would land on the reference white, and equal whites leave the sample unchanged.
    const double c = referenceTerms[0] / testTerms[0] * sampleTerms[0];
    const double d = referenceTerms[1] / testTerms[1] * sampleTerms[1];
    const double denominator = 16.518 + 1.481 * c - d;
    // Returns from the adapted c and d terms to u, v.
    const Pair adapted{(10.872 + 0.404 * c - 4.0 * d) / denominator, 5.520 / denominator};
    // Both colours are measured from the reference white, because the test colour has already been
    // adapted to it.
    const Triple test = uvwOf(testXyz[1], adapted, referenceWhite);
    const Triple reference = uvwOf(referenceXyz[1], uvOf(referenceXyz), referenceWhite);
    const double difference = std::sqrt((test[0] - reference[0]) * (test[0] - reference[0])
                                        + (test[1] - reference[1]) * (test[1] - reference[1])
                                        + (test[2] - reference[2]) * (test[2] - reference[2]));
    // No difference gives 100 and a difference of 10 gives 54. Nothing is clamped, so differences
    // above about 21.7 turn the index negative.
    return 100.0 - 4.6 * difference;
}

}

Status generalColorRenderingIndex(const Spectrum& source, double& ra)
{
    Triple xyz;
    Status status = emissiveXyz(source, Observer::TwoDegree, xyz);
    if (status != Success)
        return status;
    double kelvin = 0.0;
    // The temperature must be known before a reference can be chosen.
    if ((status = correlatedColorTemperatureFromXyz(xyz, kelvin)) != Success)
        return status;
    Illuminant reference;
    if ((status = referenceIlluminant(kelvin, reference)) != Success)
        return status;
    SamplePair weights;
    if ((status = weightsForSamples(source, reference, weights)) != Success)
        return status;
    double sum = 0.0;
    for (const Tables::SampledCurve* sample : Tables::testColorSamples)
        sum += specialIndex(*sample, weights);
    // The divisor has to match the length of testColorSamples.
    ra = sum / 8.0;
    return Success;
}

}
