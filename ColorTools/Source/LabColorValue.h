#pragma once

#include "ColorChoiceTypes.h"
#include "ColorValue.h"

namespace Quvx {

class LchColorValue;

// A CIELAB colour with the illuminant and observer it refers to (D50 and
// the 2-degree observer unless told otherwise).
class LabColorValue : public ColorValue
{
public:
    LabColorValue();
    explicit LabColorValue(const QVector<double>& coordinates, QuvIlluminantType illuminant = kQuvIlluminant_D50,
                           QuvObserverType observer = kQuvObserver_CIE1931_2deg);
    LabColorValue(const double* values, unsigned long count, QuvIlluminantType illuminant = kQuvIlluminant_D50,
                  QuvObserverType observer = kQuvObserver_CIE1931_2deg);
    LabColorValue(double L, double a, double b, QuvIlluminantType illuminant = kQuvIlluminant_D50,
                  QuvObserverType observer = kQuvObserver_CIE1931_2deg);
    LabColorValue(const LabColorValue& other);
    ~LabColorValue() override;

    LabColorValue& operator=(const LabColorValue& other);
    // An engine Lab colour, labelled D50 and 2 degrees; a colour of another
    // space is refused and the value stays as it was.
    LabColorValue& operator=(_QuvColor* color);
    bool init(_QuvColor* color);
    // Takes illuminant and observer only.
    void copy(const LabColorValue& other);

    double L() const { return coordinate(0); }
    double a() const { return coordinate(1); }
    double b() const { return coordinate(2); }
    void setL(double value) { replaceCoordinate(0, value); }
    void setA(double value) { replaceCoordinate(1, value); }
    void setB(double value) { replaceCoordinate(2, value); }

    QuvIlluminantType illuminant() const { return m_illuminant; }
    QuvObserverType observer() const { return m_observer; }
    // The reference a conversion computed the value for.
    void setIlluminantAndObserver(QuvIlluminantType illuminant, QuvObserverType observer);

    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;
    QString toString() override;
    QString inputProfile() const override;
    bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) override;
    using ColorValue::setDisplayRGB;

    // Colour difference to another value (types 1, 2 and 5); -1.0 on failure.
    double deltaE(eDeltaEType type, LabColorValue* other);
    static bool getDeltaE76(QVector<double> lab1, QVector<double> lab2, double& out);
    static bool getDeltaEAB(QVector<double> lab1, QVector<double> lab2, double& out);
    static bool getDeltaE2000(QVector<double> lab1, QVector<double> lab2, double kL, double kC, double kH, double& out);

    // Lab to a new device value through a device profile; the caller owns it.
    bool convertWithProfile(const QString& deviceProfile, ColorValue*& out);
    bool convertWithProfile(const QString& deviceProfile, QVector<double>& coordinates);
    // Device coordinates through a device profile into this value.
    bool importWithProfile(const QString& deviceProfile, const QVector<double>& coordinates);

    bool convertTo(LchColorValue& lch);
    bool convertTo(XYZColorValue& xyz);

private:
    // This value converted to a colour space under its illuminant and observer.
    _QuvColor* convertUnderOwnIlluminant(QuvColorSpace target, KZRStatus& status);

    QuvIlluminantType m_illuminant = kQuvIlluminant_D50;
    QuvObserverType m_observer = kQuvObserver_CIE1931_2deg;
};

}
