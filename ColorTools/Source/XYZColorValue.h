#pragma once

#include "ColorChoiceTypes.h"
#include "ColorValue.h"

class LightingInfo;

namespace Quvx {

class LabColorValue;
class UVPrimeColorValue;
class YxyColorValue;

// A CIE XYZ colour, the space of display measurements and the hub of the
// tristimulus conversions. Owns the white points that decide how XYZ values
// are painted on each screen.
class XYZColorValue : public ColorValue
{
public:
    XYZColorValue();
    XYZColorValue(double X, double Y, double Z);
    explicit XYZColorValue(const QVector<double>& coordinates);
    XYZColorValue(const double* values, unsigned long count);
    XYZColorValue(const XYZColorValue& other);
    ~XYZColorValue() override;

    XYZColorValue& operator=(const XYZColorValue& other);
    // A colour of another space is refused and the value stays as it was.
    XYZColorValue& operator=(_QuvColor* color);
    void init(_QuvColor*) {}
    void copy(const XYZColorValue&) {}

    double X() const { return coordinate(0); }
    double Y() const { return coordinate(1); }
    double Z() const { return coordinate(2); }

    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    QString toString() override;
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    // sRGB relative to the screen's white point.
    bool setDisplayRGB(int display, QColor& colour) override;

    // Lab under a standard illuminant and observer.
    bool convertTo(LabColorValue& lab, QuvIlluminantType illuminant, QuvObserverType observer);
    // D50 Lab of the colour seen under a viewing illuminant; adaptation 4 or
    // above converts without chromatic adaptation.
    bool convertTo(LabColorValue& lab, LightingInfo& lighting, ChromaticAdaptationType adaptation);
    bool convertTo(YxyColorValue& yxy);
    bool convertTo(UVPrimeColorValue& uv);
    // X + Y + Z; false when it is zero at four decimals.
    bool xyzSum(double& sum);
    bool colorTemperature(double& cct) const;
    // Euclidean distance in XYZ.
    double deltaE(XYZColorValue* other) const;
    // D50 Lab of a display measurement relative to the display's absolute
    // white, with an optional 3x3 adaptation matrix.
    bool convertToD50(LabColorValue& lab, XYZColorValue& white, QVector<double>& matrix);

    // The white point of a screen, else the default (95, 100, 108.9).
    static XYZColorValue* whitePoint(int display);
    // Stores a copy as the white point of the screen.
    static bool setWhitePoint(const XYZColorValue* white, int display);

    bool convertToSRGB(QColor& colour, ColorValue* white, bool emissive);
    bool convertToDisplayRGB(int display, QColor& colour);

private:
    // Writes its conversion in place, whatever the check says.
    friend class YxyColorValue;

    // Logs the count message when fewer than three coordinates are held.
    bool hasThreeCoordinates() const;
    _QuvColor* convertWithDefinition(QuvColorSpaceDefinitionRef definition, KZRStatus& status);
};

}
