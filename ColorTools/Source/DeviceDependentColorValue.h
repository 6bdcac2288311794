#pragma once

#include "ColorValue.h"

namespace Quvx {

// Base of the device colour values (RGB, CMYK, CMYK with extra inks).
class DeviceDependentColorValue : public ColorValue
{
public:
    explicit DeviceDependentColorValue(QuvColorSpace colorSpace);
    DeviceDependentColorValue(QuvColorSpace colorSpace, const QVector<double>& coordinates);
    DeviceDependentColorValue(QuvColorSpace colorSpace, const double* values, unsigned long count);
    explicit DeviceDependentColorValue(_QuvColor* color);
    DeviceDependentColorValue(const DeviceDependentColorValue& other);

    // sRGB through the value's input profile and the sRGB profile.
    bool convertToSrgb(RgbColorValue& rgb) override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    using ColorValue::setDisplayRGB;

    bool isWhite() const override = 0;
};

}
