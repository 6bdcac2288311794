#pragma once

#include "Quartzel/QuartzelTypes.h"

namespace Quartzel {

inline constexpr double Pi = 3.14159265358979323846;

// RGB, CMYK and CMYK with one to four extra inks.
inline bool isPrinterSpace(QuvColorSpace space)
{
    return space == kQuvColorSpace_RGB || space == kQuvColorSpace_CMYK
        || (space >= kQuvColorSpace_CMYKPlus1 && space <= kQuvColorSpace_CMYKPlus4);
}

}
