#pragma once

#include "VideoLut.h"

typedef struct _XDisplay Display;

namespace QuartzelDisplay {

// The gamma ramps of one RandR CRTC. Callers hold an XErrorTrap.
class CrtcGamma
{
public:
    // Entries per channel; 0 when the CRTC has no gamma ramp.
    static int size(::Display* display, unsigned long crtc);
    static bool read(::Display* display, unsigned long crtc, GammaRamp& ramp);
    // The ramp must have the CRTC's size.
    static bool write(::Display* display, unsigned long crtc, const GammaRamp& ramp);
};

}
