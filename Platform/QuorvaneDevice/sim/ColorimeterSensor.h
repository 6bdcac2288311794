#pragma once

#include "Matrix3.h"
#include "QuorvaneDevice/Simulator.h"
#include "Spectrum.h"

#include <QHash>
#include <QString>

namespace quvsim {

// A tristimulus colorimeter: three filtered sensors whose sensitivities only
// approximate the colour-matching functions, and a correction matrix per display
// technology. With the key made for the display the reading is right; with
// another key it is off by a few ΔE, as with a real instrument.
class ColorimeterSensor
{
public:
    Tristimulus measure(const Spectrum& radiance, const QString& correctionKey);

private:
    std::array<double, 3> responses(const Spectrum& radiance) const;
    Matrix3 matrixFor(const QString& correctionKey);
    Matrix3 fitToTechnology(const QString& technology) const;
    Matrix3 fitToAllTechnologies() const;

    QHash<QString, Matrix3> m_matrices;
};

}
