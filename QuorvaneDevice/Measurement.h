#pragma once

#include "MeasurementRep.h"
#include "Type.h"

#include <string>
#include <vector>

namespace QuorvaneDevice {

// One measurement: its mode and its representations, one per colour the
// framework holds, read once when the holder is made or copied.
class Measurement : public Type
{
public:
    Measurement(QuvTypeRef measurement, bool owned);
    Measurement(const Measurement& other);
    Measurement& operator=(const Measurement& other);

    // The mode name ("Reflective", "OBC", "Emissive", "Ambient"); empty
    // when the framework gives none.
    std::string mode() const;
    // The colour-space names, each once, in the order of first occurrence.
    std::vector<std::string> availableColorspaceRepresentations() const;
    // The representation the framework finds for the colour space.
    MeasurementRep representationForColorspace(std::string name) const;
    // Every stored representation of the colour space, in order.
    std::vector<MeasurementRep> representationsForColorspace(std::string name);
    const MeasurementRep& representationAtIndex(size_t index) const;
    size_t representationCount() const { return m_representations.size(); }

private:
    void readRepresentations();

    std::vector<MeasurementRep> m_representations;
};

}
