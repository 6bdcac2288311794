#pragma once

// The chart geometry a chart reader needs: rows and columns, then sizes and
// distances in millimetres.
struct ChartReaderChartInfo
{
    int numberOfRows = 0;
    int numberOfColumns = 0;
    float chartSizeX = 0.0f;
    float barSizeX = 0.0f;
    float barSizeY = 0.0f;
    float distancePaperEdgeToBar = 0.0f;
    float distBarToFirstLine = 0.0f;
    float markersDistance = 0.0f;
    float patchSizeX = 0.0f;
    float patchSizeY = 0.0f;
    float markerPatchDistance = 0.0f;
};
