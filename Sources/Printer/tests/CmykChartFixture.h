#pragma once

#include <CmykColorValue.h>
#include <Patch.h>
#include <TestChartInfo.h>

namespace CmykChartFixture {

// n CMYK patches of distinct values.
inline Quvx::PatchList_t distinctTargets(int n)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < n; ++i) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(
            QVector<double>{double(i % 11) * 10, double((i / 11) % 11) * 10, double(i % 3) * 50, double((i / 121) % 5) * 25}));
        patches.append(patch);
    }
    return patches;
}

// A CMYK chart of n such patches.
inline void fill(TestChartInfo& chart, int n)
{
    chart.colorSpace = 1;
    chart.setCorePatches(distinctTargets(n));
}

}
