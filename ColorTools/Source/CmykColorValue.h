#pragma once

#include "DeviceDependentColorValue.h"

#include <QColor>

namespace Quvx {

// A CMYK colour in percent (0-100); the base of the values with extra inks.
class CmykColorValue : public DeviceDependentColorValue
{
public:
    static const double MAX_CMYK_CHANNEL_VALUE;

    CmykColorValue();
    explicit CmykColorValue(const QVector<double>& coordinates);
    CmykColorValue(const double* values, unsigned long count);
    CmykColorValue(QuvColorSpace colorSpace, const QVector<double>& coordinates);
    CmykColorValue(QuvColorSpace colorSpace, const double* values, unsigned long count);
    explicit CmykColorValue(_QuvColor* color);
    explicit CmykColorValue(const QColor& colour);
    CmykColorValue(const CmykColorValue& other);
    ~CmykColorValue() override;

    // Refused, with the value unchanged, for an engine colour of another space.
    CmykColorValue& operator=(_QuvColor* color);
    CmykColorValue& operator=(const CmykColorValue& other);
    CmykColorValue& operator=(const QColor& colour);
    bool init(_QuvColor* color);
    void copy(const CmykColorValue&) {}

    double C() const { return coordinate(0); }
    double M() const { return coordinate(1); }
    double Y() const { return coordinate(2); }
    double K() const { return coordinate(3); }

    // The colour at C/100, M/100, Y/100, K/100; a value with a channel
    // missing or outside the scale leaves the last colour made (invalid at first).
    operator QColor();

    QString toString() override;
    bool isWhite() const override;
    QString inputProfile() const override;
    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;

    // The coordinate check of a CMYK-family colour space: the engine's count
    // of coordinates, each in 0-100.
    bool checkCmykCoordinates(QuvColorSpace colorSpace, const QVector<double>& coordinates) const;

protected:
    // Empty value of an extra-ink colour space.
    explicit CmykColorValue(QuvColorSpace colorSpace);

private:
    QColor m_colour;
};

}
