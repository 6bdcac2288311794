#pragma once

#include "Matrix3.h"

namespace Colorimetry {

// The engine's chromatic adaptation codes.
enum class AdaptationMethod : int {
    Bradford = 2,
    Sharp = 3,
    Cmccat2000 = 4,
    Cat02 = 5,
};

bool adaptationMethodFromCode(int code, AdaptationMethod& method);

// The von Kries transform in the method's cone space that takes colours seen
// under the source white to the colours that match them under the destination
// white (complete adaptation). Whites on any common scale.
Matrix3 adaptationMatrix(AdaptationMethod method, const Triple& sourceWhite, const Triple& destinationWhite);

}
