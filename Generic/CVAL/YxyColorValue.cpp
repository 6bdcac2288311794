/*
 * Converts a luminance and chromaticity to XYZ and derives a white from a colour temperature.
 * Engine colours arrive through the base's assignment, which accepts the Yxy space alone here.
 * Both operations report failure by a log entry and false, with the value they would have filled
 * left as it was.
 */
#include "YxyColorValue.h"

#include "Logger.h"
#include "SourceLocation.h"
#include "XYZColorValue.h"

#include <Quartzel/QuartzelColorimetry.h>
#include <Quartzel/QuartzelColors.h>

namespace CVAL {

YxyColorValue::YxyColorValue() : ColorValue(kQuvColorSpace_Yxy, {0.0, 0.0, 0.0}) {}

YxyColorValue::YxyColorValue(const std::vector<double>& coordinates) : ColorValue(kQuvColorSpace_Yxy, coordinates) {}

YxyColorValue::~YxyColorValue() = default;

YxyColorValue& YxyColorValue::operator=(_QuvColor* const& color)
{
    ColorValue::operator=(color);
    return *this;
}

// Y 100, x 0.3, y 0.4 give X 75 and Z 75, where 1 - x - y = 0.3 stands for z. Since y is the
// divisor, anything below 0.001 is refused.
bool YxyColorValue::convertTo(XYZColorValue& out) const
{
    if (y() < ZERO_THRESHOLD) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Cannot convert Yxy to XYZ when y == 0."));
        return false;
    }
    out.setX(x() * Y() / y());
    out.setY(Y());
    out.setZ((1.0 - x() - y()) * Y() / y());
    return true;
}

bool YxyColorValue::fromTemperature(double kelvin, bool tungsten)
{
    KZRStatus status = 0;
    QuvIlluminantRef illuminant =
        tungsten ? QuvIlluminantCreateForTungsten(kelvin, &status) : QuvIlluminantCreateForDaylight(kelvin, &status);
    if (status != 0 || !illuminant) {
        QuvIlluminantRelease(illuminant);
        Logger::getInstance()->error(
            CAL_LOCATION, QStringLiteral("Could not create an illuminant from temperature, error=%1.").arg(status));
        return false;
    }
    _QuvColor* color = QuvComputeIlluminantYxy(illuminant, &status);
    // The illuminant is needed only for the computation, so it is released before the result is
    // tested and no path leaks it.
    QuvIlluminantRelease(illuminant);
    if (status != 0 || !color) {
        QuvColorRelease(color);
        Logger::getInstance()->error(
            CAL_LOCATION, QStringLiteral("Could not compute equivalent color from illuminant, error=%1.").arg(status));
        return false;
    }
    *this = color;
    // The assignment copied the coordinates, so the colour created here can go.
    QuvColorRelease(color);
    return true;
}

}
