#pragma once

#include "Type.h"

#include <string>
#include <vector>

namespace QuorvaneDevice {

// Wavelength range of a measured spectrum in nm.
struct SpectralRange
{
    double start = 0.0;
    double end = 0.0;
    double interval = 10.0;
};

// One colour of a measurement: its values in one colour space with its
// attributes.
class MeasurementRep : public Type
{
public:
    MeasurementRep(QuvTypeRef color, bool owned);
    MeasurementRep(const MeasurementRep& other) = default;
    MeasurementRep& operator=(const MeasurementRep& other) = default;

    // The values in the framework's order; empty when it has none.
    std::vector<double> values() const;
    // Start and end of the spectrum; the interval is always 10 nm.
    SpectralRange spectralRange() const;
    // A text attribute; empty when the representation has none.
    std::string attributeForKey(std::string key) const;
    // The attribute read as a leading decimal integer (0 for none).
    int intAttributeForKey(std::string key) const;
    // The attribute read as a decimal number (0 for none).
    float floatAttributeForKey(std::string key) const;
    // The colour-space name ("XYZ", "Lab", "Spectral", "yxY", "LUX").
    std::string colorspace() const;
};

}
