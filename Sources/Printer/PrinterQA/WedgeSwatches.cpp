/*
 * Fills a chart scene with one square swatch per patch, in near-square rows. Each swatch is built
 * from its own copy of the target colour, optionally decorated, then placed and added to the
 * scene.
 */
#include "WedgeSwatches.h"

#include "ColorChart.h"
#include "ColorSample.h"
#include "Logger.h"

#include <cmath>
#include <memory>

void WedgeSwatches::draw(ColorChart* scene, const Quvx::PatchList_t& patches, const QString& caller,
                         const std::function<void(ColorSample&, const Quvx::Patch&)>& decorate)
{
    const int count = patches.size();
    if (count == 0)
        return;
    const int side = int(std::sqrt(double(count)));
    const int cell = SceneSize / (side + 1);
    int column = 0;
    int row = 0;
    for (int i = 0; i < count; ++i) {
        // Columns run from 0 to side inclusive: 10 patches give side 3, cells of 2500 and rows of
        // four.
        if (column > side) {
            column = 0;
            ++row;
        }
        Quvx::ColorValue* target = nullptr;
        std::unique_ptr<Quvx::ColorValue> copy(patches.at(i).targetColor(target) && target
                                                   ? Quvx::ColorValue::colorValueFactory(target)
                                                   : nullptr);
        Quvx::Patch swatch;
        if (!copy || !swatch.setTargetColor(copy.get())) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("%1: Couldn't set target color %2.").arg(caller).arg(i));
            // Skipping the increment of column lets the next good patch take this place, so rows
            // have no gaps.
            continue;
        }
        auto* sample = new ColorSample(swatch, cell);
        if (decorate)
            decorate(*sample, patches.at(i));
        sample->setPos(column * cell, row * cell);
        scene->addItem(sample);
        ++column;
    }
}
