/*
 * Starts an XYZ colour at zero, reads one from the engine through the base class, and converts it
 * to luminance with chromaticity.
 */
#include "XYZColorValue.h"

#include "Logger.h"
#include "SourceLocation.h"
#include "YxyColorValue.h"

namespace CVAL {

XYZColorValue::XYZColorValue() : ColorValue(kQuvColorSpace_XYZ, {0.0, 0.0, 0.0}) {}

XYZColorValue::XYZColorValue(const std::vector<double>& coordinates) : ColorValue(kQuvColorSpace_XYZ, coordinates) {}

XYZColorValue::~XYZColorValue() = default;

XYZColorValue& XYZColorValue::operator=(_QuvColor* const& color)
{
    ColorValue::operator=(color);
    return *this;
}

// X 75, Y 100, Z 75 sum to 250 and give x 0.3, y 0.4. A sum below 0.001 is refused before the
// division, leaving out unchanged.
bool XYZColorValue::convertTo(YxyColorValue& out)
{
    const double sum = X() + Y() + Z();
    if (sum < ZERO_THRESHOLD) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Cannot convert XYZ to Yxy when X+Y+Z == 0."));
        return false;
    }
    out.setY(Y());
    out.setx(X() / sum);
    out.sety(Y() / sum);
    return true;
}

}
