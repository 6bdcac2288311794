#pragma once

#include "Patch.h"

#include <QString>

#include <functional>

class ColorChart;
class ColorSample;

namespace WedgeSwatches {

// The side of the square scene the swatches are laid out on.
constexpr int SceneSize = 10000;

// Adds a swatch of each patch's target colour to the scene, row by row in
// k + 1 columns of SceneSize / (k + 1), k the integer square root of the
// count. A patch whose target colour cannot be copied is logged as
// "<caller>: Couldn't set target color <i>." and takes no cell. Each swatch
// made is handed to decorate with its patch before it is placed.
void draw(ColorChart* scene, const Quvx::PatchList_t& patches, const QString& caller,
          const std::function<void(ColorSample&, const Quvx::Patch&)>& decorate = {});

}
