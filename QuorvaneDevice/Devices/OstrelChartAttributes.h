#pragma once

#include <cstdint>

namespace QuorvaneDevice {

// The layout of a chart for the chart reader, in the units of the chart geometry.
struct OstrelChartAttributes
{
    bool barcodeChart = false;
    bool dualScan = false;
    int32_t numberOfRows = 0;
    int32_t numberOfColumns = 0;
    float chartWidth = 0;
    float largeBarWidth = 0;
    float largeBarHeight = 0;
    float distanceToLargeBar = 0;
    float distanceToFirstLineY = 0;
    float markerDistance = 0;
    float patchWidth = 0;
    float patchHeight = 0;
    float distanceToFirstField = 0;
};

}
