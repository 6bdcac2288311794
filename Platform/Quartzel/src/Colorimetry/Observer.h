#pragma once

#include "Matrix3.h"

namespace Colorimetry {

// The engine's observer codes.
enum class Observer : int {
    TwoDegree = 0, // CIE 1931
    TenDegree = 1, // CIE 1964
};

bool observerFromCode(int code, Observer& observer);

// Range and step of the colour-matching function tables.
constexpr double observerFirstWavelength = 360.0;
constexpr double observerLastWavelength = 830.0;
constexpr double observerTableInterval = 5.0;

// x-bar, y-bar, z-bar at a wavelength: linear between table entries, zero
// outside the tables.
Triple colorMatchingAt(Observer observer, double wavelength);

}
