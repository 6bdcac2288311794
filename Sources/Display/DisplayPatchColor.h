#pragma once

#include <QColor>

namespace Quvx {
class MeasuredColorValue;
class Patch;
}

// The colours the full-screen pages paint and read back.
namespace DisplayPatchColor {

// The patch's RGB target (0-255) as a colour; false when it has none.
bool rgbTarget(const Quvx::Patch& patch, QColor& color);
// The patch's RGB target, or black.
QColor rgbTargetOrBlack(const Quvx::Patch& patch);
// A patch whose only target is the 8-bit RGB colour.
Quvx::Patch rgbPatch(int red, int green, int blue);
// Whether the value holds a spectrum or XYZ (a display measurement's colour spaces).
bool hasDisplayMeasurement(const Quvx::MeasuredColorValue& value);

}
