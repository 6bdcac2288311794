#pragma once

#include "Matrix3.h"

namespace Colorimetry {

// Colour differences of two CIELAB colours. Where a formula weights by the
// standard (reference) colour, lab1 is the standard.

double deltaE76(const Triple& lab1, const Triple& lab2);
// CIE 94 with the graphic-arts constants K1 = 0.045, K2 = 0.015.
double deltaE94(const Triple& lab1, const Triple& lab2, double kL, double kC, double kH);
// CMC l:c.
double deltaECmc(const Triple& lab1, const Triple& lab2, double lightness, double chroma);
// CIEDE2000.
double deltaE2000(const Triple& lab1, const Triple& lab2, double kL, double kC, double kH);

}
