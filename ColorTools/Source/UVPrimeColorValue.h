#pragma once

#include "ColorValue.h"

namespace Quvx {

// A CIE 1976 chromaticity u', v'.
class UVPrimeColorValue : public ColorValue
{
    Q_OBJECT
public:
    UVPrimeColorValue();
    explicit UVPrimeColorValue(const QVector<double>& coordinates);
    UVPrimeColorValue(const UVPrimeColorValue& other);
    ~UVPrimeColorValue() override;
    UVPrimeColorValue& operator=(const UVPrimeColorValue& other);

    double u() const { return coordinate(0); }
    double v() const { return coordinate(1); }

    // The chromaticity as x, y; false (x, y untouched) when it has none.
    bool convertToxy(double& x, double& y);
    // Appends u', v' of the chromaticity x, y; false (unchanged) when it has none.
    bool fromxy(double x, double y);

    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    // No screen colour: no profile, no transform.
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    using ColorValue::setDisplayRGB;
};

}
