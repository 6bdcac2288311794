#pragma once

#include "ColorValue.h"

namespace Quvx {

// Optical densities blue, green, red in one of the ISO 5-3 density colour
// spaces (21 ISO visual to 28 Status I); single-channel densities use blue.
class DensityColorValue : public ColorValue
{
public:
    explicit DensityColorValue(QuvColorSpace colorSpace);
    DensityColorValue(const QVector<double>& coordinates, QuvColorSpace colorSpace);
    DensityColorValue(const double* values, unsigned long count, QuvColorSpace colorSpace);
    DensityColorValue(double blue, double green, double red, QuvColorSpace colorSpace);
    DensityColorValue(const DensityColorValue& other);
    ~DensityColorValue() override;

    DensityColorValue& operator=(const DensityColorValue& other);
    // A colour of another space is refused and the value stays as it was.
    DensityColorValue& operator=(_QuvColor* color);
    void copy(const DensityColorValue& other);
    bool init(_QuvColor* color);

    double blue() const { return coordinate(0); }
    double green() const { return coordinate(1); }
    double red() const { return coordinate(2); }
    void setBlue(double value) { replaceCoordinate(0, value); }
    void setGreen(double value) { replaceCoordinate(1, value); }
    void setRed(double value) { replaceCoordinate(2, value); }

    // True only for the value's own density space.
    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    QString toString() override;
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    using ColorValue::setDisplayRGB;
};

}
