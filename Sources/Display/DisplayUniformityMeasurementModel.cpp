/*
 * Gives the uniformity measurement step access to the shared record and can undo a run that was
 * broken off. startMeasurement copies the cells and their file name; afterwards either
 * restoreCellsBeforeRun puts them back or dropCellsBeforeRun discards them.
 */
#include "DisplayUniformityMeasurementModel.h"

#include "DisplayUniformityInfo.h"
#include "Logger.h"

DisplayUniformityMeasurementModel::DisplayUniformityMeasurementModel(DisplayUniformityInfo* record)
    : QObject(nullptr)
    , m_record(record)
{
}

// Returns the record's own list, so changes made through it reach everyone who uses the record.
// References to single cells do not outlive a rebuild of the list.
QList<QMap<int, Quvx::Patch>>& DisplayUniformityMeasurementModel::uniformityPatches()
{
    return m_record->uniformityPatches;
}

int DisplayUniformityMeasurementModel::displayIndex() const
{
    return m_record->displayIndex;
}

void DisplayUniformityMeasurementModel::setDisplay(const DisplayInfo& display)
{
    // The cells and patchesDisplayName still belong to the former display until
    // createUniformityPatches runs.
    m_record->displayIndex = display.displayId;
    m_record->displayName = display.name;
}

void DisplayUniformityMeasurementModel::reset()
{
    m_record->reset();
}

bool DisplayUniformityMeasurementModel::checkMeasurementSet(const Quvx::PatchList_t& patches)
{
    const int expected = 9;
    if (patches.size() == expected)
        return true;
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Uniformity measurement set: expected %1 measurements, got %2.")
                                               .arg(expected)
                                               .arg(patches.size()));
    return false;
}

void DisplayUniformityMeasurementModel::startMeasurement()
{
    // Held by value, so new cells in the record do not alter it. A second start replaces the
    // earlier copy.
    m_cellsBeforeRun = CellsBeforeRun{m_record->uniformityPatches, m_record->measurementFile};
}

bool DisplayUniformityMeasurementModel::restoreCellsBeforeRun()
{
    if (!m_cellsBeforeRun)
        return false;
    m_record->uniformityPatches = m_cellsBeforeRun->cells;
    m_record->measurementFile = m_cellsBeforeRun->file;
    // Makes a second call return false, so one run cannot be undone twice.
    m_cellsBeforeRun.reset();
    return true;
}

void DisplayUniformityMeasurementModel::dropCellsBeforeRun()
{
    m_cellsBeforeRun.reset();
}

void DisplayUniformityMeasurementModel::onMeasurementsDone(bool success)
{
    if (success)
        emit sgDisplayUniformityMeasurements(*m_record);
}
