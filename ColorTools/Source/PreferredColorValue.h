#pragma once

#include "Color.h"

#include <QVector>

namespace Quvx {

// The value of the earliest colour space of the list that the colour holds:
// the list's order decides, not the colour's. False, out untouched, when none.
inline bool preferredColorValue(const Color& color, const QVector<QuvColorSpace>& preference, ColorValue*& out)
{
    for (QuvColorSpace colorSpace : preference) {
        if (color.colorValue(colorSpace, out))
            return true;
    }
    return false;
}

}
