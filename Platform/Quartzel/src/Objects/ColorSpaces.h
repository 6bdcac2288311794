#pragma once

#include "Quartzel/QuartzelTypes.h"

namespace Quartzel {

// Default spectral sampling: 380-730 nm in 10 nm steps, 36 values.
constexpr double DefaultSpectralStart = 380.0;
constexpr double DefaultSpectralInterval = 10.0;
constexpr int DefaultSpectralCount = 36;

// Coordinate count of a colour space; -1 for a space the engine does not
// know. Spectral colours report the default count.
int coordinateCount(QuvColorSpace colorSpace) noexcept;
bool isKnownColorSpace(QuvColorSpace colorSpace) noexcept;
// Whether a colour of the space may hold count coordinates.
bool acceptsCoordinateCount(QuvColorSpace colorSpace, int count) noexcept;

}
