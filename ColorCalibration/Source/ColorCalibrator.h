#pragma once

// The calibration library's entry point for the program. This header carries
// the enumerations that the whole library and the program share.

#include "CalibrationExport.h"

// X11 defines None as a macro; keep it away from the enumerations.
#pragma push_macro("None")
#undef None

class CALIBRATION_EXPORT ColorCalibrator
{
public:
    // Target colour space.
    enum eDisplayColorSpace : int {
        None = -1,
        Custom = 0,
        AdobeRGB = 1,
        sRGB = 2,
        Rec601 = 3,
        Rec709 = 4,
        DCIP3 = 5,
        SMPTEC = 6,
        Native = 7,
        NTSC = 8,
        PALSECAM = 9
    };

    // Target white by CIE daylight illuminant; -1 stands for none.
    enum eCIEIlluminant : int { D50 = 0, D55 = 1, D65 = 2, D75 = 3 };

    // The monitor preset that calibration writes to.
    enum eDisplayPreset : int { NoPreset = -1, Calibration1 = 5, Calibration2 = 6, Calibration3 = 7 };

    // Axis of the six-axis hue and saturation controls.
    enum eAxisColor : int { Red = 0, Green = 1, Blue = 2, Cyan = 3, Magenta = 4, Yellow = 5 };

    // Which scaler of a monitor built with several receives the commands.
    enum eScalarSelect : int { Right = 0, Left = 1, FrontHDMI = 2 };

    // The four settle delays of a display connection (100, 250, 1000, 4000 ms by default).
    enum eDelayTime : int { Short = 0, Medium = 1, Long = 2, ExtraLong = 3 };

    // Format of uniformity data (taken and ignored).
    enum eUniformityDataFormat : int { DefaultUniformityFormat = 0 };
};

#pragma pop_macro("None")
