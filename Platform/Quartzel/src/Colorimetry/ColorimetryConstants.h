#pragma once

namespace Colorimetry {

inline constexpr double pi = 3.14159265358979323846;
// Second radiation constant c2 of Planck's law, in metre kelvin.
inline constexpr double radiationConstant = 1.4388e-2;

}
