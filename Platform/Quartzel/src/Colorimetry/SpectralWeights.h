#pragma once

#include "ColorimetryStatus.h"
#include "Observer.h"
#include "Spectrum.h"

#include <vector>

namespace Colorimetry {

// Tristimulus weights for spectra sampled on one grid: XYZ is the weighted sum
// of the samples. The weights sum the product of illuminant, observer and the
// linear interpolation of the samples over the observer's 360-830 nm, at 5 nm
// (emitted spectra sampled more finely: at their own step).
class SpectralWeights {
public:
    SpectralWeights() = default;

    // Reflectance or transmittance factors under an illuminant: relative XYZ,
    // Y = 100 for a perfect reflector. The first and last samples stand for the
    // wavelengths beyond them.
    static Status createReflective(const SpectralGrid& grid, const Spectrum& illuminant, Observer observer,
                                   SpectralWeights& result);
    // Radiance or irradiance in W per nm: absolute XYZ (683 lm/W), nothing
    // counted outside the sampled range.
    static Status createEmissive(const SpectralGrid& grid, Observer observer, SpectralWeights& result);

    const SpectralGrid& grid() const { return m_grid; }
    // The illuminant's XYZ (reflective weights) or the XYZ of a flat unit spectrum.
    const Triple& white() const { return m_white; }

    // values holds grid().count samples.
    Triple integrate(const double* values) const
    {
        Triple xyz{0.0, 0.0, 0.0};
        const double* w = m_weights.data();
        for (int band = 0; band < m_grid.count; ++band, w += 3) {
            xyz[0] += w[0] * values[band];
            xyz[1] += w[1] * values[band];
            xyz[2] += w[2] * values[band];
        }
        return xyz;
    }

private:
    void accumulate(double wavelength, const Triple& product, bool extendEnds);
    void scale(double factor);

    SpectralGrid m_grid{380.0, 10.0, 0};
    std::vector<double> m_weights; // x, y, z per band
    Triple m_white{0.0, 0.0, 0.0};
};

}
