#pragma once

namespace Colorimetry {

// Results of the colour maths. The numbers are the engine's status codes, so
// the C interface hands them on unchanged.
enum Status : int {
    Success = 0,
    WrongIlluminant = 15,
    SpectralParamsMismatch = 16,
    NumCoordsMismatch = 17,
    ColorSpaceNotSupported = 19,
    WrongNumSpectrals = 20,
    MathError = 23,
    BadParameter = 27,
    BadValue = 46,
    OutOfRange = 48,
};

}
