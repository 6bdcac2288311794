#pragma once

#include "DisplayInfo.h"
#include "DisplayUniformityInfo.h"
#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>

// The model of the uniformity measurement step, on the shared uniformity
// record (not owned).
class DisplayUniformityMeasurementModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayUniformityMeasurementModel(DisplayUniformityInfo* record);

    DisplayUniformityInfo* uniformityInfo() const { return m_record; }
    // The record's cells, read and filled in place by the uniformity files.
    QList<QMap<int, Quvx::Patch>>& uniformityPatches();
    int displayIndex() const;
    void setDisplay(const DisplayInfo& display);
    void reset();
    // True for exactly 9 patches; otherwise logged and false.
    bool checkMeasurementSet(const Quvx::PatchList_t& patches);
    // Called as the step starts its full-screen run; nothing to prepare here.
    void startMeasurement();

signals:
    void sgUpdateView();
    // The record, measured; a reference, the record is a QObject.
    void sgDisplayUniformityMeasurements(const DisplayUniformityInfo& record);

public slots:
    void onMeasurementsDone(bool success);

private:
    DisplayUniformityInfo* m_record;
};
