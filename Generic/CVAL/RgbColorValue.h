/*
 * Adds a QColor to the base's coordinate list, so that one object serves both Qt and the colour
 * engine. The channels are read at indexes 0, 1 and 2, as doubles, so fractions survive until
 * conversion. The QColor conversion is not const because it refreshes m_color.
 */
#pragma once

#include "ColorValue.h"

#include <QColor>

namespace CVAL {

// RGB 0-255: the colour shown on the display.
class CALIBRATION_EXPORT RgbColorValue : public ColorValue
{
public:
    RgbColorValue();
    explicit RgbColorValue(const std::vector<double>& coordinates);
    explicit RgbColorValue(const QColor& color);
    RgbColorValue(const RgbColorValue& other) = default;
    ~RgbColorValue() override;

    RgbColorValue& operator=(const RgbColorValue& other);
    RgbColorValue& operator=(const QColor& color);
    RgbColorValue& operator=(_QuvColor* const& color);
    operator QColor();
    using ColorValue::operator _QuvColor*;
    // Copies the QColor cache only.
    void copy(const RgbColorValue& other);

    double R() const { return coordinate(0); }
    double G() const { return coordinate(1); }
    double B() const { return coordinate(2); }
    bool setValue(double r, double g, double b);

private:
    QColor m_color;
};

}
