#pragma once

#include "../Objects/Color.h"
#include "../Objects/ColorSpaceDefinition.h"
#include "../Objects/Illuminant.h"
#include "Colorimetry/ChromaticAdaptation.h"
#include "Colorimetry/Matrix3.h"
#include "Colorimetry/Observer.h"
#include "Colorimetry/SpectralWeights.h"

// Conversions of engine colours. Colours without a white point of their own
// refer to the definition's white (illuminant and observer); a colour with a
// white point (a display measurement) is taken relative to it. Reflective
// spectra are integrated under the definition's illuminant, emitted spectra
// give absolute XYZ (cd/m2).
namespace Quartzel {

// Converts colours to one definition. The spectral weights and whites are
// worked out once for all the colours of a batch.
class ColorConverter {
public:
    explicit ColorConverter(const ColorSpaceDefinition& definition);

    ColorPtr convert(const Color& color);
    // A colour seen under the source illuminant, adapted to the definition's white.
    ColorPtr convertAdapted(const Color& color, const Illuminant& source, Colorimetry::AdaptationMethod method);

private:
    struct Tristimulus {
        Colorimetry::Triple xyz;
        Colorimetry::Triple white;
    };

    Tristimulus tristimulusOfSpectrum(const Color& color, const Illuminant* illuminant);
    const Colorimetry::SpectralWeights& reflectiveWeights(const Colorimetry::SpectralGrid& grid,
                                                           const Illuminant* illuminant);
    const Colorimetry::SpectralWeights& emissiveWeights(const Colorimetry::SpectralGrid& grid);
    Colorimetry::Triple referenceWhite(const Color& color) const;
    ColorPtr finished(QuvColorSpace space, std::vector<double> coordinates, const Color& source, bool scaleKept) const;

    const ColorSpaceDefinition& definition_;
    // What the results refer to: a copy, as the caller may change the definition later.
    ColorSpaceDefinitionPtr resultDefinition_;
    Colorimetry::Observer observer_;
    Colorimetry::Triple white_;
    const Illuminant* weightsIlluminant_ = nullptr;
    Colorimetry::SpectralWeights reflective_;
    Colorimetry::SpectralWeights emissive_;
};

// Into a colour space under the colour's own definition, D50 and 2 degrees
// when it has none.
ColorPtr convertColorToSpace(const Color& color, QuvColorSpace space);
// D50 Lab of an emitted colour (XYZ, Yxy or spectrum) against the measured white.
ColorPtr convertDisplayMeasurement(const Color& color, const Colorimetry::Triple& white,
                                   const Colorimetry::Matrix3* adaptation);

}
