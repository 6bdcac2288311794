#pragma once

#include "ColorimetryStatus.h"
#include "Spectrum.h"

namespace Colorimetry {

// CIE 13.3 general colour rendering index Ra of a light source (its spectral
// power distribution): the mean special index of test colour samples 1 to 8
// against a black body (below 5000 K) or CIE daylight of the source's
// correlated colour temperature. OutOfRange when the source has no such
// temperature (too far from the Planckian locus, or beyond 25000 K).
Status generalColorRenderingIndex(const Spectrum& source, double& ra);

}
