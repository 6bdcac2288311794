/*
 * Keeps X, Y and Z in the base's coordinate list at indexes 0, 1 and 2. The single setters fill
 * existing slots only, so a value built from a shorter vector needs setValue first.
 */
#pragma once

#include "ColorValue.h"

namespace CVAL {

/* Declared only, so that the two classes can convert to each other without their headers including
   one another. */
class YxyColorValue;

class CALIBRATION_EXPORT XYZColorValue : public ColorValue
{
public:
    XYZColorValue();
    explicit XYZColorValue(const std::vector<double>& coordinates);
    ~XYZColorValue() override;

    XYZColorValue& operator=(_QuvColor* const& color);
    using ColorValue::operator _QuvColor*;

    double X() const { return coordinate(0); }
    double Y() const { return coordinate(1); }
    double Z() const { return coordinate(2); }
    void setX(double value) { setCoordinate(0, value); }
    void setY(double value) { setCoordinate(1, value); }
    void setZ(double value) { setCoordinate(2, value); }
    void setValue(double x, double y, double z) { setCoordinates({x, y, z}); }
    bool convertTo(YxyColorValue& out);
};

}
