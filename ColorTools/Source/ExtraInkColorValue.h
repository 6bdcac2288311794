#pragma once

#include "CmykColorValue.h"
#include "PlusColorNamer.h"

namespace Quvx {

// What the CMYK values with one to four extra inks share: their colour space
// (13 to 16) decides the coordinate count, the check and the input profile.
class ExtraInkColorValue : public CmykColorValue, public PlusColorNamer
{
public:
    // Refused, with the value unchanged, for an engine colour of another space.
    ExtraInkColorValue& operator=(_QuvColor* color);
    bool init(_QuvColor* color);

    QString inputProfile() const override;
    bool checkColorSpace(QuvColorSpace colorSpace) override;
    bool checkCoordinates(const QVector<double>& coordinates) const override;
    using ColorValue::checkColorSpace;

protected:
    explicit ExtraInkColorValue(QuvColorSpace inkSpace);
    ExtraInkColorValue(QuvColorSpace inkSpace, const QVector<double>& coordinates);
    ExtraInkColorValue(QuvColorSpace inkSpace, const double* values, unsigned long count);
    ExtraInkColorValue(QuvColorSpace inkSpace, _QuvColor* color);
    // Copies have no ink names.
    ExtraInkColorValue(const ExtraInkColorValue& other);
    ExtraInkColorValue& operator=(const ExtraInkColorValue& other);

    double plus1() const { return coordinate(FIVE_COLOR_INDEX); }
    double plus2() const { return coordinate(SIX_COLOR_INDEX); }
    double plus3() const { return coordinate(SEVEN_COLOR_INDEX); }
    double plus4() const { return coordinate(EIGHT_COLOR_INDEX); }

private:
    const QuvColorSpace m_inkSpace;
};

// The constructors every extra-ink class has, for its colour space.
template <QuvColorSpace InkSpace>
class ExtraInkValueOf : public ExtraInkColorValue
{
public:
    ExtraInkValueOf() : ExtraInkColorValue(InkSpace) {}
    explicit ExtraInkValueOf(const QVector<double>& coordinates) : ExtraInkColorValue(InkSpace, coordinates) {}
    ExtraInkValueOf(const double* values, unsigned long count) : ExtraInkColorValue(InkSpace, values, count) {}
    explicit ExtraInkValueOf(_QuvColor* color) : ExtraInkColorValue(InkSpace, color) {}
    ExtraInkValueOf& operator=(_QuvColor* color)
    {
        ExtraInkColorValue::operator=(color);
        return *this;
    }
};

}
