#pragma once

#include "ColorValue.h"

namespace CVAL {

class XYZColorValue;

// Luminance first, then the chromaticity: what an instrument measures.
class CALIBRATION_EXPORT YxyColorValue : public ColorValue
{
public:
    YxyColorValue();
    explicit YxyColorValue(const std::vector<double>& coordinates);
    ~YxyColorValue() override;

    YxyColorValue& operator=(_QuvColor* const& color);
    using ColorValue::operator _QuvColor*;

    double Y() const { return coordinate(0); }
    double x() const { return coordinate(1); }
    double y() const { return coordinate(2); }
    void setY(double value) { setCoordinate(0, value); }
    void setx(double value) { setCoordinate(1, value); }
    void sety(double value) { setCoordinate(2, value); }
    void setValue(double luminance, double x, double y) { setCoordinates({luminance, x, y}); }
    bool convertTo(XYZColorValue& out) const;
    // The white of the CIE daylight (or tungsten) illuminant of a colour temperature.
    bool fromTemperature(double kelvin, bool tungsten);
};

}
