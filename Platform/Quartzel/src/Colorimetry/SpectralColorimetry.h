#pragma once

#include "ColorimetryStatus.h"
#include "Illuminant.h"
#include "Observer.h"
#include "Spectrum.h"

namespace Colorimetry {

// Relative XYZ (Y = 100 for a perfect reflector) of reflectance factors under
// an illuminant (its spectral power distribution), and the illuminant's white
// on the same scale.
Status reflectiveXyz(const Spectrum& factors, const Spectrum& illuminant, Observer observer, Triple& xyz,
                     Triple& white);
// CIELAB of reflectance factors under an illuminant.
Status reflectiveLab(const Spectrum& factors, const Illuminant& illuminant, Observer observer, Triple& lab);
// Absolute XYZ of a radiance (W/(sr m2 nm): cd/m2) or irradiance (W/(m2 nm): lux in Y).
Status emissiveXyz(const Spectrum& radiance, Observer observer, Triple& xyz);
// Illuminance of an irradiance spectrum of 31 (400-700 nm) or 36 (380-730 nm) bands.
Status illuminanceFromBands(const double* values, int count, double& lux);
// Correlated colour temperature of an emitted spectrum.
Status emissiveCorrelatedColorTemperature(const Spectrum& radiance, double& kelvin);

}
