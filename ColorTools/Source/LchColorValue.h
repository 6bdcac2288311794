#pragma once

#include "ColorValue.h"

namespace Quvx {

class LabColorValue;

// A colour in cylindrical CIELAB form: lightness, chroma and hue angle in degrees.
class LchColorValue : public ColorValue
{
public:
    LchColorValue();
    explicit LchColorValue(const QVector<double>& coordinates);
    LchColorValue(double L, double C, double h, QuvIlluminantType illuminant, QuvObserverType observer);
    LchColorValue(const double* values, unsigned long count);
    LchColorValue(const LchColorValue& other);
    ~LchColorValue() override;

    LchColorValue& operator=(const LchColorValue& other);
    // A colour of another space is refused and the value stays as it was.
    LchColorValue& operator=(_QuvColor* color);
    bool init(_QuvColor* color);
    void copy(const LchColorValue&) {}

    double L() const { return coordinate(0); }
    double c() const { return coordinate(1); }
    double h() const { return coordinate(2); }

    // Lab by plain arithmetic; lab keeps its illuminant and observer, and
    // its own check may refuse the result. True in every case.
    bool convertTo(LabColorValue& lab) const;

    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    using ColorValue::setDisplayRGB;

private:
    QuvIlluminantType m_illuminant = kQuvIlluminant_D50;
    QuvObserverType m_observer = kQuvObserver_CIE1931_2deg;
};

}
