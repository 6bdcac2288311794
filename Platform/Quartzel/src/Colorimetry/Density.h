#pragma once

#include "ColorimetryStatus.h"
#include "Spectrum.h"

#include <vector>

namespace Colorimetry {

// ISO 5-3 reflection densities, by the engine's colour-space codes.
enum class DensityKind : int {
    IsoVisual = 21,
    IsoType1 = 22,
    IsoType2 = 23,
    StatusA = 24,
    StatusM = 25,
    StatusT = 26,
    StatusE = 27,
    StatusI = 28,
};

bool densityKindFromCode(int code, DensityKind& kind);
// 1 for ISO visual, Type 1 and Type 2; 3 (blue, green, red) for the Status densities.
int densityChannelCount(DensityKind kind);

// Densities of a reflectance spectrum (factors, 1 = 100 %): -log10 of the
// reflectance weighted by the spectral product. The first and last samples
// stand for the wavelengths beyond them; a weighted reflectance below 1e-5
// counts as 1e-5 (density 5). Status I has no spectral product here and
// answers ColorSpaceNotSupported.
Status computeDensity(DensityKind kind, const Spectrum& reflectance, std::vector<double>& densities);

}
