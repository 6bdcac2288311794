/*
 * Scales the spectrum of the chosen illuminant until its Y equals the set lux, and gives zero
 * power for an unknown illuminant.
 */
#include "AmbientModel.h"

#include "ColorScience.h"

#include <algorithm>

namespace quvsim {

void AmbientModel::setIlluminance(double lux)
{
    m_lux = std::max(0.0, lux);
}

bool AmbientModel::setIlluminant(const QString& name)
{
    Spectrum power;
    if (!ColorScience::illuminant(name, &power))
        return false;
    m_illuminant = name;
    return true;
}

Spectrum AmbientModel::irradiance() const
{
    Spectrum power;
    if (!ColorScience::illuminant(m_illuminant, &power))
        return constantSpectrum(0);
    // With Y 50 and 250 lux the power is multiplied by 5.
    const double y = ColorScience::emissiveXyz(power).Y;
    return y > 0 ? power * (m_lux / y) : constantSpectrum(0);
}

}
