#pragma once

#include "DisplayInfo.h"
#include "DisplayUniformityInfo.h"
#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <optional>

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
    // Called as the step starts its full-screen run: keeps the record's cells
    // (and the file they came from) for a run that does not come to its end.
    void startMeasurement();
    // After a run left before its end: the record's cells back as the run
    // found them; false when no run was started here.
    bool restoreCellsBeforeRun();
    // After a run that ended: the cells kept for it are let go.
    void dropCellsBeforeRun();

signals:
    void sgUpdateView();
    // The record, measured; a reference, the record is a QObject.
    void sgDisplayUniformityMeasurements(const DisplayUniformityInfo& record);

public slots:
    void onMeasurementsDone(bool success);

private:
    DisplayUniformityInfo* m_record;
    struct CellsBeforeRun
    {
        QList<QMap<int, Quvx::Patch>> cells;
        QString file;
    };
    std::optional<CellsBeforeRun> m_cellsBeforeRun;
};
