#pragma once

#include "MeasuredColorValue.h"

#include <QVector>

#include <string>

namespace QuorvaneDevice {
class Measurement;
class MeasurementRep;
}

namespace Quvx {

class Patch;

// The measured colour values of one colour, as a rule one per measurement
// condition, in the order the conditions first arrived. Owns its values.
class MeasuredColor : public QVector<MeasuredColorValue*>
{
public:
    MeasuredColor() = default;
    MeasuredColor(const MeasuredColor& other);
    virtual ~MeasuredColor();

    void init() {}
    // Appends copies (without patch) of the other's values.
    void copy(const MeasuredColor& other);
    MeasuredColor& operator=(const MeasuredColor& other);
    // Stores a copy of the value in place of the value of its condition, or appends it.
    MeasuredColor& operator=(const MeasuredColorValue* value);

    // Takes ownership; replaces (and deletes) the first value of the same
    // condition in place, or appends.
    bool setMeasuredColorValue(MeasuredColorValue* value);
    bool measuredColorValue(eIlluminationMode condition, MeasuredColorValue*& out) const;
    // The first value; an empty set gives null and false.
    bool measuredColorValue(MeasuredColorValue*& out) const;
    // The value at the index; out of range gives null and false.
    bool measuredColorByIndex(unsigned long index, MeasuredColorValue*& out) const;
    void releaseAllMeasuredColors();
    void setParentPatch(Patch* patch);

    // Fills the set from an instrument measurement, one value per condition.
    bool setMeasuredColorValues(QuorvaneDevice::Measurement& measurement);
    // The condition of one representation under the measurement's mode; -1 for none.
    eIlluminationMode illuminationModeForRepresentation(const std::string& mode,
                                                        QuorvaneDevice::MeasurementRep& representation);

private:
    int indexOfCondition(eIlluminationMode condition) const;
};

}
