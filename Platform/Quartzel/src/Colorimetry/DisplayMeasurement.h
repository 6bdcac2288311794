#pragma once

#include "ColorimetryStatus.h"
#include "Matrix3.h"

namespace Colorimetry {

// D50 CIELAB of a display measurement: the colour is taken relative to the
// measured white (white Y = 100), adapted to D50 with the given matrix (a
// profile's 'chad' tag: measured white to D50) or, without one, with Bradford,
// and expressed against the ICC D50 white. Colour and white share one scale,
// usually cd/m2. Values that are not finite give BadValue, a white that is not
// positive MathError.
Status displayMeasurementToD50Lab(const Triple& xyz, const Triple& measuredWhite, const Matrix3* adaptation,
                                  Triple& lab);

}
