#pragma once

#include "Color.h"
#include "ColorValueTypes.h"
#include "XYZColorValue.h"

#include <QColor>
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

// The value a reading is shown by: its spectrum, else its L*a*b*, else its
// XYZ, else its first value (a density has no display colour; an XYZ's
// scale is its source's). False when the colour holds none.
inline bool shownReadingValue(const Color& color, ColorValue*& out)
{
    static const QVector<QuvColorSpace> shown{kQuvColorSpace_Spectral, kQuvColorSpace_Lab, kQuvColorSpace_XYZ};
    return preferredColorValue(color, shown, out) || color.colorValue(out);
}

// The screen colour of a value read under the condition. An XYZ read off a
// print (any condition but ambient and emissive light) is a reflectance
// relative to a perfect white: it is shown as the L*a*b* it gives under D50,
// as the print's own L*a*b* would be, not as a screen's light.
inline QColor readingDisplayColor(eIlluminationMode condition, ColorValue* value)
{
    if (condition != ILLUMINATION_AMBIENT && condition != ILLUMINATION_EMISSIVE) {
        if (auto* xyz = dynamic_cast<XYZColorValue*>(value)) {
            QColor colour;
            if (xyz->convertToDisplayRGB(-1, colour))
                return colour;
        }
    }
    return value->displayRGB(-1);
}

}
