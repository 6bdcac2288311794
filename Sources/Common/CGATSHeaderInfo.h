#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What the header and the field list of a CGATS file say.
class CGATSHeaderInfo : public QObject
{
    Q_OBJECT
public:
    CGATSHeaderInfo() = default;

    // 13 RGB, 14 CMYK, 15 to 18 five to eight colours, -1 none.
    int chartType = 13;
    // 0 RGB, 1 CMYK, 2 to 5 CMYK+1 to CMYK+4, -1 none.
    int printerColorSpace = -1;
    // 0 M0, 1 M1, 2 M2, -1 none stated.
    int measurementCondition = -1;
    int calibrationStandard = 1;
    // 0 hand-held, 1 its second generation, 2 and 3 scanning table, 5 chart reader.
    int instrument = 0;
    // The INSTRUMENTATION line names one of the instruments above.
    bool instrumentNamed = false;
    int serialNumber = 0;

    bool hasSampleId = false;
    bool hasSampleName = false;
    bool hasXYZ = false;
    bool hasXyY = false;
    bool hasStdDev = false;
    bool hasDeviceValues = false;
    bool hasLab = false;
    bool hasLch = false;
    bool hasSpectral = false;
    bool spectral380To730 = true;
    bool hasDensity = false;
    bool hasDensityType = false;

    int rowLength = -1;
    int numberOfFields = -1;
    int numberOfStrips = -1;
    int numberOfSets = -1;
    QStringList plusColors;
    bool hasGapToPatchRatio = false;

    // The chart reader's block.
    bool hasChartReaderInfo = false;
    int numberOfRows = 0;
    int numberOfColumns = 0;
    float chartSizeX = 0;
    float barSizeX = 0;
    float barSizeY = 0;
    float distancePaperEdgeToBar = 0;
    float distBarToFirstLine = 0;
    float markersDistance = 0;
    float patchSizeX = 0;
    float patchSizeY = 0;
    float markerPatchDistance = 0;
    QString colorSpaceName;
    QString densityStandard;
    QString illumination;
    QString observer;
    QString chartReaderType;
};
