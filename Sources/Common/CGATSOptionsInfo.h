#pragma once

#include <QObject>

// What a CGATS export writes and how it formats it. Travels by value: every
// holder keeps its own copy.
class CGATSOptionsInfo : public QObject
{
    Q_OBJECT
public:
    CGATSOptionsInfo() = default;
    CGATSOptionsInfo(const CGATSOptionsInfo& other);
    CGATSOptionsInfo& operator=(const CGATSOptionsInfo& other);

    // 0 own spectral, 1 own L*a*b*, 2 own custom, 3 and 4 legacy suite
    // spectral and L*a*b*, 5 IT8.7, 6 HCT, 7 own Japan Color; -1 read as 2.
    int cgatsVersion = 0;
    // 0 M0, 1 M1, 2 M2, -1 every condition the patches hold.
    int measurementCondition = -1;
    int illuminant = 1;
    int observer = 0;
    bool writeSampleID = true;
    bool writeSampleName = true;
    bool writeSampleNameLocationCode = true;
    bool writeXYZ = false;
    bool writexyY = false;
    bool writeInkColorValues = true;
    bool writeLab = false;
    bool writeLch = false;
    bool writeSpectrum = true;
    bool writeDensity = false;
    bool writeMinusPaper = false;
    bool usePeriodSeparator = true;
    bool use0_1Scale = true;
    bool use380_730Range = true;
    bool m0Only = false;
};
