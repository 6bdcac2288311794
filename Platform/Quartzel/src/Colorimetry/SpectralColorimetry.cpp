/*
 * Turns measured spectra into XYZ, Lab, illuminance and colour temperature. Each path validates
 * the spectrum, builds weights for its grid and integrates the samples; the Lab, lux and
 * temperature functions build on the two XYZ functions. Failures come back as a status.
 */
#include "SpectralColorimetry.h"

#include "ColorConversions.h"
#include "ColorTemperature.h"
#include "SpectralWeights.h"

namespace Colorimetry {

Status reflectiveXyz(const Spectrum& factors, const Spectrum& illuminant, Observer observer, Triple& xyz,
                     Triple& white)
{
    // integrate reads one value per grid band without a bounds check, so the match between grid
    // and value count must be established first.
    if (const Status status = factors.check(); status != Success)
        return status;
    SpectralWeights weights;
    const Status status = SpectralWeights::createReflective(factors.grid(), illuminant, observer, weights);
    if (status != Success)
        return status;
    // Both outputs are written only after every check has passed, so a failure leaves the caller's
    // values untouched.
    xyz = weights.integrate(factors.values().data());
    white = weights.white();
    return Success;
}

Status reflectiveLab(const Spectrum& factors, const Illuminant& illuminant, Observer observer, Triple& lab)
{
    Triple xyz, white;
    const Status status = reflectiveXyz(factors, illuminant.spectrum(), observer, xyz, white);
    if (status == Success)
        lab = xyzToLab(xyz, white);
    return status;
}

Status emissiveXyz(const Spectrum& radiance, Observer observer, Triple& xyz)
{
    if (const Status status = radiance.check(); status != Success)
        return status;
    SpectralWeights weights;
    const Status status = SpectralWeights::createEmissive(radiance.grid(), observer, weights);
    if (status == Success)
        xyz = weights.integrate(radiance.values().data());
    return status;
}

Status illuminanceFromBands(const double* values, int count, double& lux)
{
    SpectralGrid grid;
    // The pointer must be tested before the range is copied into a vector below.
    if (!values)
        return BadParameter;
    if (!SpectralGrid::fromBandCount(count, grid))
        return WrongNumSpectrals;
    Triple xyz;
    const Status status = emissiveXyz(Spectrum(grid, std::vector<double>(values, values + count)),
                                      Observer::TwoDegree, xyz);
    // For irradiance, Y is already in lux because the emissive weights include the 683 lm/W
    // factor.
    if (status == Success)
        lux = xyz[1];
    return status;
}

Status emissiveCorrelatedColorTemperature(const Spectrum& radiance, double& kelvin)
{
    Triple xyz;
    const Status status = emissiveXyz(radiance, Observer::TwoDegree, xyz);
    if (status != Success)
        return status;
    return correlatedColorTemperatureFromXyz(xyz, kelvin);
}

}
