#pragma once

#include "Patch.h"

// The two charts of the all-in-one printer line as patch lists: the fixed
// first chart the engine supplies for RGB or CMYK printers, and the optimised
// second chart the engine computes from the measured first chart. Failures
// are logged to the main log and answered with false.
class NuboChartGenerator
{
public:
    NuboChartGenerator() = delete;

    // Empties the list and fills it with the first chart.
    static bool generateCmykTestChart(Quvx::PatchList_t& patches);
    static bool generateRgbTestChart(Quvx::PatchList_t& patches);
    // Appends the optimised chart computed from the measured first chart (M2
    // spectra) to the result list.
    static bool generateOptimizedCmykTestChart(Quvx::PatchList_t measured, Quvx::PatchList_t& result);
    static bool generateOptimizedRgbTestChart(Quvx::PatchList_t measured, Quvx::PatchList_t& result);
};
