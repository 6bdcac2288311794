/*
 * Keeps a duplicate-free list of colour spaces and tests colour values against it. A search of a
 * measured value is handed to Color, which calls back into matches() for its stored values.
 */
#include "ByFirstColorSpace.h"

#include "ColorValue.h"
#include "MeasuredColorValue.h"

namespace Quvx {

ByFirstColorSpace::ByFirstColorSpace(const QVector<QuvColorSpace>& colorSpaces)
{
    for (QuvColorSpace colorSpace : colorSpaces)
        add(colorSpace);
}

ByFirstColorSpace& ByFirstColorSpace::add(QuvColorSpace colorSpace)
{
    if (!m_colorSpaces.contains(colorSpace))
        m_colorSpaces.append(colorSpace);
    return *this;
}

bool ByFirstColorSpace::matches(const ColorValue* value) const
{
    return value && m_colorSpaces.contains(value->colorSpace());
}

bool ByFirstColorSpace::find(const MeasuredColorValue& measured, ColorValue*& out) const
{
    // The stored order decides, not the list order: with Lab before CMYK on the list, a CMYK value
    // stored first is still the one found.
    return Color::findColorValue(measured.color(), *this, out);
}

bool ByFirstColorSpace::matches(const MeasuredColorValue& measured) const
{
    ColorValue* found = nullptr;
    return find(measured, found);
}

ByFirstColorSpace singleColorSpaceList(QuvColorSpace colorSpace)
{
    ByFirstColorSpace selector;
    selector.add(colorSpace);
    return selector;
}

}
