#pragma once

#include <Quartzel.h>

#include <QVector>

namespace Quvx {

class ColorValue;
class MeasuredColorValue;

// Selects, in a measured colour value, its first colour value whose colour
// space is in the list.
class ByFirstColorSpace
{
public:
    explicit ByFirstColorSpace(const QVector<QuvColorSpace>& colorSpaces = QVector<QuvColorSpace>())
        : m_colorSpaces(colorSpaces)
    {
    }

    const QVector<QuvColorSpace>& colorSpaces() const { return m_colorSpaces; }
    // The first matching colour value of the measured colour value.
    bool find(const MeasuredColorValue& measured, ColorValue*& out) const;
    bool matches(const MeasuredColorValue& measured) const;

private:
    QVector<QuvColorSpace> m_colorSpaces;
};

}
