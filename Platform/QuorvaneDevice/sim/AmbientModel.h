#pragma once

#include "QuorvaneDevice/Simulator.h"
#include "Spectrum.h"

namespace quvsim {

// The room light: an illuminant at an illuminance.
class AmbientModel : public Ambient
{
public:
    void setIlluminance(double lux) override;
    double illuminance() const override { return m_lux; }
    bool setIlluminant(const QString& name) override;
    QString illuminant() const override { return m_illuminant; }

    // Spectral irradiance in W/(m² nm) that gives the illuminance.
    Spectrum irradiance() const;

private:
    double m_lux = 250;
    QString m_illuminant = QStringLiteral("D50");
};

}
