/*
 * Starts a chromaticity at (0, 0), so both slots exist for setx and sety, and leaves engine
 * colours to the base.
 */
#include "xyColorValue.h"

namespace CVAL {

xyColorValue::xyColorValue() : ColorValue(kQuvColorSpace_xy, {0.0, 0.0}) {}

xyColorValue::xyColorValue(const std::vector<double>& coordinates) : ColorValue(kQuvColorSpace_xy, coordinates)
{
}

xyColorValue::~xyColorValue() = default;

xyColorValue& xyColorValue::operator=(_QuvColor* const& color)
{
    ColorValue::operator=(color);
    return *this;
}

}
