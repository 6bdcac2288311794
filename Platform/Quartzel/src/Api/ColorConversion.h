#pragma once

#include "../Objects/Color.h"
#include "../Objects/ColorSpaceDefinition.h"
#include "../Objects/Illuminant.h"
#include "Colorimetry/ChromaticAdaptation.h"
#include "Colorimetry/Matrix3.h"

// Conversions of engine colours. Colours without a white point of their own
// refer to the definition's white (illuminant and observer); a colour with a
// white point (a display measurement) is taken relative to it. Reflective
// spectra are integrated under the definition's illuminant, emitted spectra
// give absolute XYZ (cd/m2).
namespace Quartzel {

ColorPtr convertColor(const Color& color, const ColorSpaceDefinition& definition);
// Into a colour space under the colour's own definition, D50 and 2 degrees
// when it has none.
ColorPtr convertColorToSpace(const Color& color, QuvColorSpace space);
// Colours seen under a source illuminant, adapted to the definition's white.
ColorPtr convertColorAdapted(const Color& color, const Illuminant& source, const ColorSpaceDefinition& definition,
                             Colorimetry::AdaptationMethod method);
// D50 Lab of an emitted colour (XYZ, Yxy or spectrum) against the measured white.
ColorPtr convertDisplayMeasurement(const Color& color, const Colorimetry::Triple& white,
                                   const Colorimetry::Matrix3* adaptation);

}
