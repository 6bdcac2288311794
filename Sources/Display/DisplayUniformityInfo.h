#pragma once

#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The display uniformity choices: the display under test, the grid (3 x 3 or
// 5 x 5) and the reference greys of every grid cell, in row-major order.
class DisplayUniformityInfo : public QObject
{
    Q_OBJECT
public:
    DisplayUniformityInfo();

    void reset();
    // Mode 0: white only in every cell; mode 1: the three reference greys.
    bool createUniformityPatches(int mode);
    // Index 1 selects the 5 x 5 grid, anything else 3 x 3.
    void setGridSizeIndex(int index);
    bool hasAllMeasurements() const;
    void setFastMode(bool on);
    bool fastMode() const;

    QList<QMap<int, Quvx::Patch>> uniformityPatches;
    int displayIndex = 0;
    QString profilePath;
    QString patchesDisplayName;
    QString displayName;
    // The file the cells were last saved to or read from; empty once they
    // are rebuilt or cleared for a run.
    QString measurementFile;
    int gridSizeIndex = -1;
    int gridSize = 3;
    bool uniformityCorrection = false;
};

// A grey's reading: the emissive Y measured for the patch and, when kelvin is
// given, the colour temperature kept with it; false when either is missing.
bool uniformityGreyReading(const Quvx::Patch& patch, double& luminance, double* kelvin = nullptr);

QMap<int, QString> uniformityGridSizeNames();
// Reference grey index to its name: 0 white, 1 grey, 2 dark grey.
QMap<int, QString> uniformityPatchColorNames();
// Results-type code to its name: 0 luminance, 6 Delta E 2000, 8 Delta Eab 2000.
QMap<int, QString> uniformityMetricNames();
