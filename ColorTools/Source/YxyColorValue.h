#pragma once

#include "ColorValue.h"

namespace Quvx {

class LabColorValue;
class XYZColorValue;

// Luminance Y with the CIE 1931 chromaticity x, y.
class YxyColorValue : public ColorValue
{
public:
    YxyColorValue();
    explicit YxyColorValue(const QVector<double>& coordinates);
    YxyColorValue(double Y, double x, double y);
    YxyColorValue(const double* values, unsigned long count);
    YxyColorValue(const YxyColorValue& other);
    ~YxyColorValue() override;

    YxyColorValue& operator=(const YxyColorValue& other);
    // A colour of another space is refused and the value stays as it was.
    YxyColorValue& operator=(_QuvColor* color);
    bool init(_QuvColor* color);
    void copy(const YxyColorValue&) {}
    // The instrument gives y, x, Y: the values are taken in reverse order.
    YxyColorValue& operator=(const QuorvaneDevice::MeasurementRep& representation) override;

    double Y() const { return coordinate(0); }
    double x() const { return coordinate(1); }
    double y() const { return coordinate(2); }
    // Replace a coordinate the value holds; a failed check is logged and the value stays.
    void setY(double value);
    void setx(double value);
    void sety(double value);

    // XYZ by plain arithmetic; false when y is below 0.001.
    bool convertTo(XYZColorValue& xyz) const;
    bool convertTo(LabColorValue& lab, QuvIlluminantType illuminant, QuvObserverType observer);

    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    // The display colour of the D50 Lab of the value.
    bool setDisplayRGB(int display, QColor& colour) override;

private:
    void replaceAndCheck(int index, double value);
};

}
