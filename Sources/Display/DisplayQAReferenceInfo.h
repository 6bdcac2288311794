#pragma once

#include "Patch.h"

#include <QList>
#include <QMetaType>
#include <QString>

// What one display QA run carries between its pages: the display under
// test, its active profile, the reference patches and the patches measured.
class DisplayQAReferenceInfo
{
public:
    DisplayQAReferenceInfo() = default;
    DisplayQAReferenceInfo(const DisplayQAReferenceInfo& other) = default;
    DisplayQAReferenceInfo& operator=(const DisplayQAReferenceInfo& other) = default;
    virtual ~DisplayQAReferenceInfo() = default;

    // Every field but the hardware id back to its default.
    void reset();
    void clearPatches();
    void setFastModeOn(bool on);
    bool fastModeOn() const;

    bool canQA = false;
    Quvx::PatchList_t referencePatches;
    Quvx::PatchList_t displayMeasurements;
    int auxCode1 = 6;
    int auxCode2 = 0;
    double auxValue = 1.0;
    int displayIndex = -1;
    QString displayName;
    QString hardwareId;
    QString serialNumber;
    QString manufacturerId;
    QString activeProfilePath;
    QString referenceName;
    QList<double> chromaticAdaptation;
    QList<double> whitePointXYZ;
};

Q_DECLARE_METATYPE(DisplayQAReferenceInfo)
