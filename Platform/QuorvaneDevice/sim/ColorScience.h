#pragma once

#include "QuorvaneDevice/Simulator.h"
#include "Spectrum.h"

#include <QString>

namespace quvsim {

// Colorimetry the instruments report, done by the colour engine: CIE 1931 2°
// observer, D50 for reflective values.
class ColorScience
{
public:
    // XYZ of a reflectance spectrum under D50 (perfect white Y = 100).
    static Tristimulus reflectiveXyz(const Spectrum& reflectance);
    // Absolute XYZ of a radiance (cd/m²) or irradiance (lx) spectrum.
    static Tristimulus emissiveXyz(const Spectrum& spectrum);
    // CIELAB relative to the D50 white (Y = 100).
    static Tristimulus labFromXyz(const Tristimulus& xyz);
    // Relative spectral power of a light source: "D50", "D65", "A", "F2", "F11", "LED".
    static bool illuminant(const QString& name, Spectrum* power);
};

}
