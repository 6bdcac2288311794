/*
 * Scales a display reading and its white to white Y = 100, adapts the colour to D50 and converts
 * it to CIELAB.
 */
#include "DisplayMeasurement.h"

#include "ChromaticAdaptation.h"
#include "ColorConversions.h"

namespace Colorimetry {

Status displayMeasurementToD50Lab(const Triple& xyz, const Triple& measuredWhite, const Matrix3* adaptation,
                                  Triple& lab)
{
    if (!isFinite(xyz) || !isFinite(measuredWhite) || (adaptation && !isFinite(*adaptation)))
        return BadValue;
    if (!(measuredWhite[0] > 0.0 && measuredWhite[1] > 0.0 && measuredWhite[2] > 0.0))
        return MathError;
    // One factor serves colour and white, so their ratio is kept: a white Y of 250 gives 0.4, and
    // a colour Y of 50 becomes 20.
    const double scale = 100.0 / measuredWhite[1];
    const Triple relative{xyz[0] * scale, xyz[1] * scale, xyz[2] * scale};
    const Triple relativeWhite{measuredWhite[0] * scale, 100.0, measuredWhite[2] * scale};
    const Matrix3 toD50 =
        adaptation ? *adaptation : adaptationMatrix(AdaptationMethod::Bradford, relativeWhite, iccD50White);
    lab = xyzToLab(toD50.apply(relative), iccD50White);
    return Success;
}

}
