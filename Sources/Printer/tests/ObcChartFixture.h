#pragma once

#include "CmykColorValue.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"

#include <cmath>

// A CMYK chart printed on brightened paper and measured in M0 and M2: black
// sets the lightness, cyan or yellow tilts the blue where the brighteners
// glow. The 0/0/0/0 patch is the paper white.
namespace ObcChartFixture {

inline double glow(int band)
{
    const double wavelength = 380 + 10 * band;
    return std::exp(-std::pow((wavelength - 440) / 20, 2));
}

inline Quvx::Patch printedPatch(int level10, int tilt, bool withM2)
{
    const double level = level10 / 10.0;
    const double t = tilt * 0.05;
    QVector<double> visible(36);
    QVector<double> glowing(36);
    for (int i = 0; i < 36; ++i) {
        visible[i] = level * (1 - t * glow(i));
        glowing[i] = visible[i] + 0.08 * level * glow(i);
    }
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::CmykColorValue(
        QVector<double>{std::max(0.0, -t) / 0.3 * 100, 0, std::max(0.0, t) / 0.3 * 100, (1 - level) * 100}));
    patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(glowing, KOVA));
    if (withM2)
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(visible, KOVA));
    return patch;
}

// levels 1 to 10 (10 is paper white only with tilt 0) unless white is left out.
inline void fill(TestChartInfo& chart, bool withWhite = true, bool withM2 = true)
{
    Quvx::PatchList_t patches;
    for (int level = 1; level <= 10; ++level) {
        for (int tilt = -6; tilt <= 6; ++tilt) {
            if (level == 10 && (tilt != 0 || !withWhite))
                continue;
            patches.append(printedPatch(level, tilt, withM2));
        }
    }
    chart.colorSpace = 1;
    chart.setPatches(patches, Quvx::kPatchCategoryAll);
}

}
