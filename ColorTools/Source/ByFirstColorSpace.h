#pragma once

#include <Quartzel.h>

#include <QVector>

namespace Quvx {

class ColorValue;
class MeasuredColorValue;

// An ordered list of acceptable colour spaces, without duplicates: callers
// take the first stored colour value whose colour space is on the list.
class ByFirstColorSpace
{
public:
    // Repeated colour spaces of the list are kept once, at their first place.
    explicit ByFirstColorSpace(const QVector<QuvColorSpace>& colorSpaces = QVector<QuvColorSpace>());

    const QVector<QuvColorSpace>& colorSpaces() const { return m_colorSpaces; }
    // Appends the colour space unless it is on the list already.
    ByFirstColorSpace& add(QuvColorSpace colorSpace);
    ByFirstColorSpace& operator<<(QuvColorSpace colorSpace) { return add(colorSpace); }
    bool isEmpty() const { return m_colorSpaces.isEmpty(); }

    // Whether the value's colour space is on the list (false for null).
    bool matches(const ColorValue* value) const;
    // The first matching colour value of the measured colour value.
    bool find(const MeasuredColorValue& measured, ColorValue*& out) const;
    bool matches(const MeasuredColorValue& measured) const;

private:
    QVector<QuvColorSpace> m_colorSpaces;
};

// A selector holding the one colour space.
ByFirstColorSpace singleColorSpaceList(QuvColorSpace colorSpace);

}
