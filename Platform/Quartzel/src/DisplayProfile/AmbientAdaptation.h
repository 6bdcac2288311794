#pragma once

#include "DisplayProfileTypes.h"

#include <lcms2.h>

// Appearance under the room's light: a colour seen on the display in a room
// of E lux is taken through CIECAM02 forward under those conditions (adapting
// luminance E / 5 pi, surround from E / pi against the white) and back under
// the reference viewing of a display (dim surround, adapting luminance 20 %
// of the white), giving the colour that looks the same there. Adaptation to
// the display's white is complete in both.
namespace Quartzel::DisplayProfile {

class AmbientAdaptation {
public:
    // white: the display's white, absolute XYZ; lux >= 0.
    AmbientAdaptation(cmsContext context, const Vec3& white, double lux);
    ~AmbientAdaptation();
    AmbientAdaptation(const AmbientAdaptation&) = delete;
    AmbientAdaptation& operator=(const AmbientAdaptation&) = delete;

    bool isValid() const { return m_actual && m_reference; }
    // Absolute XYZ in, absolute XYZ out.
    Vec3 apply(const Vec3& xyz) const;

private:
    Vec3 m_white;
    cmsHANDLE m_actual = nullptr;
    cmsHANDLE m_reference = nullptr;
};

}
