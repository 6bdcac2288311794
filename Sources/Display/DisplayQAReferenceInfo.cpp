/*
 * Implements the run record's housekeeping; the fast mode flag lives in the shared
 * WorkflowSettings rather than in the record, so resetting or copying a record leaves it alone.
 */
#include "DisplayQAReferenceInfo.h"

#include "WorkflowSettings.h"

void DisplayQAReferenceInfo::reset()
{
    const QString keptHardwareId = hardwareId;
    *this = DisplayQAReferenceInfo();
    hardwareId = keptHardwareId;
}

void DisplayQAReferenceInfo::clearPatches()
{
    referencePatches.clear();
    displayMeasurements.clear();
}

void DisplayQAReferenceInfo::setFastModeOn(bool on)
{
    WorkflowSettings::instance()->setFastModeOn(on);
}

bool DisplayQAReferenceInfo::fastModeOn() const
{
    return WorkflowSettings::instance()->fastModeOn();
}
