#include "ByFirstColorSpace.h"

#include "MeasuredColorValue.h"

namespace Quvx {

bool ByFirstColorSpace::find(const MeasuredColorValue& measured, ColorValue*& out) const
{
    return measured.color().findColorValue(m_colorSpaces, out);
}

bool ByFirstColorSpace::matches(const MeasuredColorValue& measured) const
{
    ColorValue* found = nullptr;
    return find(measured, found);
}

}
