#pragma once

class TestChartInfo;

// The measuring device a chart's pages were last printed or saved for, -1
// while none were: a sheet laid out for another device does not fit the
// chart's rows and columns once the chart is laid out again.
namespace TestChartSheet {
int printedDevice(const TestChartInfo& chart);
void setPrintedDevice(TestChartInfo& chart, int device);
} // namespace TestChartSheet
