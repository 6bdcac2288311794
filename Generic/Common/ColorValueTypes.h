#pragma once

#include <Quartzel.h>

// Measurement conditions of a measured colour.
enum eIlluminationMode : int {
    ILLUMINATION_NONE = -1,
    ILLUMINATION_M0 = 0,
    ILLUMINATION_M1 = 1,
    ILLUMINATION_M2 = 2,
    ILLUMINATION_CUSTOM = 3,
    ILLUMINATION_AMBIENT = 4,
    ILLUMINATION_EMISSIVE = 5
};

// Which name of a measurement condition is wanted.
enum eIllumStringFormat : int {
    ILLUM_STRING_LABEL = 1,
    ILLUM_STRING_SHORT = 2,
    ILLUM_STRING_BRACKETED = 3
};

// Calibration standard of the instrument that measured a spectrum.
enum eDeviceCalibrationStandard : int {
    CALIBRATION_STANDARD_NONE = -1,
    CALIBRATION_STANDARD_UNKNOWN = 0,
    KOVA = 1,
    PELD = 2,
    VORQ = 3,
    NIST = 4,
    CALIBRATION_STANDARD_REFERENCE = 5
};

namespace Quvx {

// Device colour spaces a QColor can be turned into.
enum DevDependentColorSpace_e : int {
    DEV_DEPENDENT_CMYK = 1,
    DEV_DEPENDENT_RGB = 2
};

}
