// Colour temperature, colour rendering and illuminance of spectra.

#include "ApiCall.h"
#include "ColorimetryBridge.h"
#include "Colorimetry/ColorRendering.h"
#include "Colorimetry/ColorTemperature.h"
#include "Colorimetry/SpectralColorimetry.h"
#include "Quartzel/QuartzelColorimetry.h"

using namespace Quartzel;

namespace {

// Runs body, which may leave a value before it fails: the value is returned
// whatever the status (callers read the number even after an error).
template <class Body>
double valueWithStatus(KZRStatus* status, Body&& body) noexcept
{
    double value = 0.0;
    reportStatus(status, apiStatus([&] { body(value); }));
    return value;
}

// Values of a bare band count: 36 from 380 nm or 31 from 400 nm.
Colorimetry::Spectrum spectrumOfBands(const double* values, int count)
{
    Colorimetry::SpectralGrid grid;
    failUnless(Colorimetry::SpectralGrid::fromBandCount(count, grid), KZR_WRONG_NUM_SPECTRALS);
    requiredPointer(values);
    return Colorimetry::Spectrum(grid, std::vector<double>(values, values + count));
}

constexpr int bandsWithoutCount = 36;

}

double QuvGetColorTempFromXYZ(const double* xyz, KZRStatus* status) noexcept
{
    return valueWithStatus(status, [&](double& kelvin) {
        requiredPointer(xyz);
        check(Colorimetry::correlatedColorTemperatureFromXyz({xyz[0], xyz[1], xyz[2]}, kelvin));
    });
}

double QuvGetColorTempFromSpectralEmissive(QuvColorRef spectrum, KZRStatus* status) noexcept
{
    return valueWithStatus(status, [&](double& kelvin) {
        check(Colorimetry::emissiveCorrelatedColorTemperature(spectrumOf(*checkedHandle(spectrum)), kelvin));
    });
}

// The colour temperature of the light a surface reflects from an
// equal-energy source.
double QuvGetColorTempFromSpectralReflectance(const double* values, KZRStatus* status) noexcept
{
    return valueWithStatus(status, [&](double& kelvin) {
        const Colorimetry::Spectrum factors = spectrumOfBands(values, bandsWithoutCount);
        Colorimetry::Illuminant equalEnergy;
        check(Colorimetry::Illuminant::createStandard(kQuvIlluminant_E, equalEnergy));
        Colorimetry::Triple xyz, white;
        check(Colorimetry::reflectiveXyz(factors, equalEnergy.spectrum(), Colorimetry::Observer::TwoDegree, xyz,
                                         white));
        check(Colorimetry::correlatedColorTemperatureFromXyz(xyz, kelvin));
    });
}

// count: 31 or 36 bands of the source's spectral power distribution.
double QuvGetCRIFromSpectral(const double* values, int count, int, KZRStatus* status) noexcept
{
    return valueWithStatus(status, [&](double& ra) {
        check(Colorimetry::generalColorRenderingIndex(spectrumOfBands(values, count), ra));
    });
}

double QuvGetLUXFromSpectral(const double* values, KZRStatus* status) noexcept
{
    return valueWithStatus(status, [&](double& lux) {
        requiredPointer(values);
        check(Colorimetry::illuminanceFromBands(values, bandsWithoutCount, lux));
    });
}

double QuvGetLUXFromEmissiveSpectral31Or36(const double* values, int, int count, KZRStatus* status) noexcept
{
    return valueWithStatus(status, [&](double& lux) {
        failUnless(count == 31 || count == 36, KZR_WRONG_NUM_SPECTRALS);
        requiredPointer(values);
        check(Colorimetry::illuminanceFromBands(values, count, lux));
    });
}
