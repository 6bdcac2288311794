#pragma once

#include "../Objects/Color.h"
#include "../Objects/ColorSpaceDefinition.h"
#include "../Objects/Illuminant.h"
#include "Colorimetry/ColorimetryStatus.h"
#include "Colorimetry/Illuminant.h"
#include "Colorimetry/Matrix3.h"
#include "Colorimetry/Observer.h"
#include "Colorimetry/Spectrum.h"

#include <vector>

// Between the engine's objects and the colour science module.
namespace Quartzel {

// Ends the call with the module's status (the codes are the engine's).
void check(Colorimetry::Status status);

// KZR_BAD_PARAMETER for a code that is no observer.
Colorimetry::Observer observerOf(QuvObserverType observer);

// The sampling of a spectral colour, and its samples on it;
// KZR_COLORSPACE_MISMATCH for a colour of another space.
Colorimetry::SpectralGrid gridOf(const Color& color);
Colorimetry::Spectrum spectrumOf(const Color& color);
// The spectral power distribution of an illuminant, D50 for none.
Colorimetry::Spectrum spectrumOf(const Illuminant* illuminant);
// The white (Y = 100) of an illuminant, D50 for none, for an observer.
Colorimetry::Triple whiteOf(const Illuminant* illuminant, QuvObserverType observer);
// The white of a definition's illuminant and observer.
Colorimetry::Triple whiteOf(const ColorSpaceDefinition& definition);

// Engine illuminants.
IlluminantPtr makeIlluminant(const Colorimetry::Illuminant& source);
IlluminantPtr copyIlluminant(const Illuminant& illuminant);

// New engine colours.
ColorPtr makeColor(QuvColorSpace space, std::vector<double> coordinates);
ColorPtr makeColor(QuvColorSpace space, const Colorimetry::Triple& coordinates);
ColorPtr makeSpectralColor(const Colorimetry::Spectrum& spectrum);

// Tristimulus values of an XYZ, Yxy or spectral colour (spectra taken as
// emitted light, 2 degree observer).
Colorimetry::Triple emittedXyzOf(const Color& color);

}
