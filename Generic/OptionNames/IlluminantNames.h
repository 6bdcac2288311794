#pragma once

#include "OptionTable.h"

// Where a viewing illuminant comes from (0 standard illuminants, 1 daylight
// temperature, 2 saved measurements, 3 measure, 4 from a measurement).
OptionNameTable illuminantSourceNames();
// CIE standard illuminants under the colour engine's illuminant codes.
OptionNameTable standardIlluminantNames();
// Short forms of the standard illuminants ("D50", "F7", "Tungsten").
OptionNameTable standardIlluminantShortNames();
