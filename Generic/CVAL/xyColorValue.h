/*
 * Keeps a chromaticity as two coordinates, x at index 0 and y at index 1. Nothing here checks
 * their range, and setx or sety has no effect on a slot that does not exist.
 */
#pragma once

#include "ColorValue.h"

namespace CVAL {

// A chromaticity: a white point or a primary.
class CALIBRATION_EXPORT xyColorValue : public ColorValue
{
public:
    xyColorValue();
    explicit xyColorValue(const std::vector<double>& coordinates);
    ~xyColorValue() override;

    xyColorValue& operator=(_QuvColor* const& color);
    using ColorValue::operator _QuvColor*;

    double x() const { return coordinate(0); }
    double y() const { return coordinate(1); }
    void setx(double value) { setCoordinate(0, value); }
    void sety(double value) { setCoordinate(1, value); }
    void setValue(double x, double y) { setCoordinates({x, y}); }
};

}
