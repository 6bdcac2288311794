#pragma once

#include <QString>

class TestChartInfo;

// The four reference charts of the display QA's standard patch sets, as
// test-chart documents in the CMYK folders of the workspace: the
// IDEAlliance ISO 12647-7 2009 strip and the Ugra/Fogra Media Wedge V3 (AED
// order) from the program's wedge tables, the IT8.7/4 and IT8.7/3 charts
// from the engine's standard charts. Written when missing.
namespace ReferenceChartFiles {

// 0 the 2009 strip, 1 the Media Wedge V3, 2 the IT8.7/4 chart, 3 the IT8.7/3 chart.
constexpr int ChartCount = 4;
QString path(int chart);
// The chart record of a reference chart: title, CMYK colour space, measuring
// device and patches; false when its patches cannot be made.
bool makeChart(int chart, TestChartInfo& info);
// Writes the charts whose files are missing; false when one could not be
// written (logged).
bool installMissing();

}
