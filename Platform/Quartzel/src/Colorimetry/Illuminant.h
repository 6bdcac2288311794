#pragma once

#include "ColorimetryStatus.h"
#include "Observer.h"
#include "Spectrum.h"

#include <string>

namespace Colorimetry {

// The engine's illuminant type codes.
enum class IlluminantType : int {
    Custom = 0,
    D50 = 1,
    D55 = 2,
    D65 = 3,
    D75 = 4,
    Daylight = 5,
    Tungsten = 6,
    A = 7,
    Unnamed = 8,
    E = 9,
    F1 = 10,
    F2 = 11,
    F3 = 12,
    F7 = 13,
    F8 = 14,
    F9 = 15,
    F10 = 16,
    F11 = 17,
    F12 = 18,
};

// A light source: its relative spectral power distribution, its type and name.
class Illuminant {
public:
    Illuminant() = default;

    // Standard illuminants D50, D55, D65, D75, A, E and the F series of the type table.
    static Status createStandard(int type, Illuminant& result);
    // CIE daylight of a correlated colour temperature, 4000 K to 25000 K.
    static Status createDaylight(double kelvin, Illuminant& result);
    // Daylight as the light prints are viewed under: CIE daylight from 4000 K
    // to 25000 K; from 2500 K up to 4000 K, where the CIE daylight series is
    // not defined, the black body of that temperature. Either is of the
    // daylight type, with the temperature asked for.
    static Status createViewingDaylight(double kelvin, Illuminant& result);
    // A black body (Planck's law), 100 K to 1 000 000 K.
    static Status createPlanckian(double kelvin, Illuminant& result);
    // A measured spectral power distribution.
    static Status createCustom(const Spectrum& spectrum, Illuminant& result);
    // CIE F1 to F12 by number.
    static Status createFluorescent(int number, Illuminant& result);

    IlluminantType type() const { return m_type; }
    const Spectrum& spectrum() const { return m_spectrum; }
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // The nominal temperature of daylight, black-body and A illuminants, else
    // the correlated colour temperature of the spectrum (2 degree observer).
    Status correlatedColorTemperature(double& kelvin) const;
    // The temperature the illuminant is defined by; 0 for the others.
    double nominalTemperature() const { return m_nominalKelvin; }
    // The illuminant's white, Y = 100.
    Status whitePoint(Observer observer, Triple& white) const;

private:
    Illuminant(IlluminantType type, Spectrum spectrum, std::string name, double nominalKelvin);

    IlluminantType m_type = IlluminantType::Custom;
    Spectrum m_spectrum;
    std::string m_name;
    double m_nominalKelvin = 0.0;
};

// The relative spectral power of CIE daylight at a temperature (300-830 nm, 5 nm).
Spectrum daylightSpectrum(double kelvin);
// Planck's law, 100 at 560 nm, with the radiation constant c2 in m K.
Spectrum planckianSpectrum(double kelvin, double c2);

}
