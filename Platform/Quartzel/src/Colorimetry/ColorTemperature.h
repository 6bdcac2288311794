#pragma once

#include "ColorimetryStatus.h"
#include "Matrix3.h"

namespace Colorimetry {

// Chromaticity (CIE 1960 u, v) of a black body, CIE 1931 observer, c2 = 1.4388e-2 m K.
Pair planckianUv(double kelvin);

// Correlated colour temperature: the black body nearest in CIE 1960 u, v.
// Answers 1000 K to 1 000 000 K; OutOfRange (with the nearest temperature in
// kelvin) when the colour lies beyond that range or farther than 0.05 from
// the Planckian locus.
Status correlatedColorTemperature(const Pair& xy, double& kelvin);
Status correlatedColorTemperatureFromXyz(const Triple& xyz, double& kelvin);

}
