#pragma once

#include "DisplayProfileTestSupport.h"
#include "DisplayProfileWrapper.h"
#include "XYZColorValue.h"

namespace DisplayProfileTest {

// Patches of the engine's preview list (the first list, or the grid),
// measured on the simulated display.
inline Quvx::PatchList_t measuredPreviewList(QuvDisplayProfileObjectRef object, bool grid, Colorimeter& colorimeter)
{
    Quvx::PatchList_t patches;
    DisplayProfileWrapper::previewTargets(object, grid, patches);
    for (Quvx::Patch& patch : patches) {
        Quvx::ColorValue* target = nullptr;
        patch.targetColor(kQuvColorSpace_RGB, target);
        const QVector<double> rgb = target->coordinates();
        const Vec3 xyz = colorimeter.measure({rgb[0], rgb[1], rgb[2]});
        patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(xyz[0], xyz[1], xyz[2]));
    }
    return patches;
}

}
