#pragma once

#include "DeviceDependentColorValue.h"

#include <QColor>

namespace Quvx {

// An RGB colour, R, G, B on a 0-255 scale, taken to be sRGB.
class RgbColorValue : public DeviceDependentColorValue
{
public:
    static const double MAX_RGB_CHANNEL_VALUE;

    RgbColorValue();
    explicit RgbColorValue(const QVector<double>& coordinates);
    RgbColorValue(const double* values, unsigned long count);
    RgbColorValue(double r, double g, double b);
    explicit RgbColorValue(const QColor& colour);
    RgbColorValue(const RgbColorValue& other);
    ~RgbColorValue() override;

    // Refused, with the value unchanged, for an engine colour of another space.
    RgbColorValue& operator=(_QuvColor* color);
    RgbColorValue& operator=(const RgbColorValue& other);
    RgbColorValue& operator=(const QColor& colour);
    bool init(_QuvColor* color);
    void copy(const RgbColorValue& other);

    double R() const { return coordinate(0); }
    double G() const { return coordinate(1); }
    double B() const { return coordinate(2); }

    // The colour at R/255, G/255, B/255; invalid when a channel is missing or
    // outside the scale. The value keeps the last colour it made.
    operator QColor();

    bool isWhite() const override;
    bool convertToSrgb(RgbColorValue& rgb) override;
    QString inputProfile() const override;
    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;

private:
    QColor m_colour;
};

}
