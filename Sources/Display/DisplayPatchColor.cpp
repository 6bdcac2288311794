/*
 * Converts between patches and the colours painted on screen, and tells whether a measured value
 * holds display data.
 */
#include "DisplayPatchColor.h"

#include "MeasuredColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"

namespace DisplayPatchColor {

// On every false return color is left untouched; rgbTargetOrBlack() relies on this to keep its
// black.
bool rgbTarget(const Quvx::Patch& patch, QColor& color)
{
    Quvx::ColorValue* value = nullptr;
    Quvx::RgbColorValue* rgb = nullptr;
    if (!patch.targetColor(kQuvColorSpace_RGB, value) || !value || !value->toRgb(rgb))
        return false;
    const QColor converted = *rgb;
    if (!converted.isValid())
        return false;
    color = converted;
    return true;
}

QColor rgbTargetOrBlack(const Quvx::Patch& patch)
{
    QColor color(Qt::black);
    rgbTarget(patch, color);
    return color;
}

Quvx::Patch rgbPatch(int red, int green, int blue)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(red, green, blue));
    return patch;
}

bool hasDisplayMeasurement(const Quvx::MeasuredColorValue& value)
{
    Quvx::ColorValue* found = nullptr;
    // The pointer is tested as well, so a reported match without a value counts as none.
    return value.color().findColorValue(Quvx::ColorValue::displayMeasurementColorSpaces(), found) && found;
}

}
