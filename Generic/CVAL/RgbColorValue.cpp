/*
 * Moves an RGB colour between coordinates, QColor and engine colour. The coordinates decide:
 * setValue and engine assignment change only them, and m_color catches up when a QColor is asked
 * for.
 */
#include "RgbColorValue.h"

namespace CVAL {

// Starts without coordinates, so R(), G() and B() give NOT_A_COORDINATE until a value is assigned.
RgbColorValue::RgbColorValue() : ColorValue(kQuvColorSpace_RGB) {}

RgbColorValue::RgbColorValue(const std::vector<double>& coordinates) : ColorValue(kQuvColorSpace_RGB, coordinates) {}

RgbColorValue::RgbColorValue(const QColor& color) : ColorValue(kQuvColorSpace_RGB)
{
    *this = color;
}

RgbColorValue::~RgbColorValue() = default;

RgbColorValue& RgbColorValue::operator=(const RgbColorValue& other)
{
    ColorValue::operator=(other);
    m_color = other.m_color;
    return *this;
}

RgbColorValue& RgbColorValue::operator=(const QColor& color)
{
    setCoordinates({double(color.red()), double(color.green()), double(color.blue())});
    m_color = color;
    return *this;
}

RgbColorValue& RgbColorValue::operator=(_QuvColor* const& color)
{
    ColorValue::operator=(color);
    return *this;
}

// Rebuilds the cached colour on each call, scaling 0-255 to 0-1 (127.5 becomes 0.5) and making it
// opaque.
RgbColorValue::operator QColor()
{
    m_color.setRgbF(R() / 255.0, G() / 255.0, B() / 255.0, 1.0);
    return m_color;
}

void RgbColorValue::copy(const RgbColorValue& other)
{
    m_color = other.m_color;
}

bool RgbColorValue::setValue(double r, double g, double b)
{
    setCoordinates({r, g, b});
    return true;
}

}
