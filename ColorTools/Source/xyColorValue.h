#pragma once

#include "ColorValue.h"

namespace Quvx {

// A CIE 1931 chromaticity x, y.
class xyColorValue : public ColorValue
{
public:
    xyColorValue();
    explicit xyColorValue(const QVector<double>& coordinates);
    xyColorValue(const xyColorValue& other) = default;
    ~xyColorValue() override;

    xyColorValue& operator=(const xyColorValue& other);
    // A colour of another space is refused and the value stays as it was.
    xyColorValue& operator=(_QuvColor* const& color);

    double x() const { return coordinate(0); }
    double y() const { return coordinate(1); }
    void setx(double value) { replaceCoordinate(0, value); }
    void sety(double value) { replaceCoordinate(1, value); }
    // The coordinates become (x, y), unchecked.
    void setValue(double x, double y);

    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    // No screen colour: no profile, no transform.
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    using ColorValue::setDisplayRGB;
};

}
