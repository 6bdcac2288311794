#pragma once

#include "Patch.h"

#include <QList>
#include <QString>

// The printer QA choice: control-wedge layout, reference file and the patch
// lists of wedge and reference.
class PrinterQAInfo
{
public:
    int controlWedgeType = 0;
    QString referenceFileName;
    QList<Quvx::Patch> wedgePatches;
    QList<Quvx::Patch> referencePatches;
};
