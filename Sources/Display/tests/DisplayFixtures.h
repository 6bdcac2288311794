/*
 * Supplies repeatable display patches without an instrument. rgbPatches() makes targets from the
 * index and a seed, measureEmissive() adds computed readings to the same list, and the two readers
 * return coordinates, or an empty vector when the value is missing. useDisplay() changes the
 * shared DisplaySelector, so its choice outlasts the call.
 */
#pragma once

#include "DisplaySelector.h"
#include "MeasuredColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"

#include <QVector>

// Small display patch sets for the display record and file tests.
namespace DisplayTest {

// One display, chosen, with its name and colorimeter correction set.
inline void useDisplay(const QString& name, const QString& technology = QString())
{
    DisplayInfo display;
    display.name = name;
    display.displayId = 0;
    display.technologyType = technology;
    DisplaySelector::getInstance()->setDisplays({display});
    DisplaySelector::getInstance()->currentIndex = 0;
}

inline Quvx::PatchList_t rgbPatches(int count, int seed = 0)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < count; ++i) {
        Quvx::Patch patch;
        // Index 1 with seed 0 gives RGB 37, 218, 13; the modulo keeps the channels within 0 to
        // 255.
        const double level = (i * 37 + seed * 11) % 256;
        patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{level, 255 - level, double((i * 13) % 256)}));
        patches.append(patch);
    }
    return patches;
}

inline void measureEmissive(Quvx::PatchList_t& patches, int seed = 1)
{
    for (int i = 0; i < patches.size(); ++i) {
        // Index 1 with the default seed gives a base of 14.25 and so XYZ 13.5375, 14.25, 15.39.
        const double base = 10.0 + i * 3.25 + seed;
        patches[i].addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(base * 0.95, base, base * 1.08));
    }
}

inline QVector<double> emissiveXYZ(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
        || !measured->color().colorValue(kQuvColorSpace_XYZ, value) || !value)
        return {};
    return value->coordinates();
}

inline QVector<double> targetOf(const Quvx::Patch& patch, QuvColorSpace space)
{
    Quvx::ColorValue* value = nullptr;
    if (!patch.targetColor(space, value) || !value)
        return {};
    return value->coordinates();
}

}
