#pragma once

#include "SpectralColorValue.h"

#include <QString>

// The light printed colours are judged under: a CIE standard illuminant,
// daylight of a correlated colour temperature, or a measured spectrum. The
// engine supplies the spectrum of the first two.
class ViewingIlluminant
{
public:
    enum Kind { NoKind = -1, StandardKind = 0, DaylightKind = 1, MeasuredKind = 2 };

    ViewingIlluminant() = default;
    // A standard illuminant by the engine's code, named from the standard-illuminant table.
    explicit ViewingIlluminant(QuvIlluminantType type);
    // Daylight of a temperature in kelvin.
    explicit ViewingIlluminant(double temperature);
    // A measured spectrum (copied); no engine call.
    explicit ViewingIlluminant(const Quvx::SpectralColorValue& spectrum);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The engine's code for a standard illuminant, else -1.
    int illuminantType() const { return m_kind == StandardKind ? m_illuminantType : -1; }
    // The temperature of daylight, else -1.
    double daylightTemperature() const { return m_kind == DaylightKind ? m_daylightTemperature : -1.0; }
    int kind() const { return m_kind; }
    const Quvx::SpectralColorValue& spectrum() const { return m_spectrum; }

private:
    void computeSpectrum();

    QString m_name;
    int m_illuminantType = -1;
    double m_daylightTemperature = -1.0;
    Quvx::SpectralColorValue m_spectrum;
    int m_kind = NoKind;
};
