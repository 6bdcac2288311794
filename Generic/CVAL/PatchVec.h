#pragma once

#include "CalibrationPatch.h"

#include <QList>
#include <QVector>

namespace CVAL {

// Turns a caller's patch list into engine colours for the engine's display
// calibration objects; the handles appended belong to the caller.
class CALIBRATION_EXPORT PatchVec
{
public:
    explicit PatchVec(QList<CalibrationPatch>& patches);
    virtual ~PatchVec();

    bool quvTargets(QVector<_QuvColor*>& colors);
    bool quvMeasurements(QVector<_QuvColor*>& colors);

private:
    bool append(QVector<_QuvColor*>& colors, bool targets);

    QList<CalibrationPatch>& m_patches;
};

}
