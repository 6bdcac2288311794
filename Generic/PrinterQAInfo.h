#pragma once

#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The printer-QA choice carried between the QA steps and into their files:
// the measured control wedge, the reference it is judged against and the
// patches of both.
class PrinterQAInfo : public QObject
{
    Q_OBJECT
public:
    PrinterQAInfo();
    ~PrinterQAInfo() override;
    // Copies the four fields; the QObject part stays.
    PrinterQAInfo& operator=(const PrinterQAInfo& other);

    void reset();

    // "ControlWedgeType" by its (translated) name, "ReferenceFileName".
    QMap<QString, QString> toAttributeMap() const;
    // A wedge name that is not in the table reads as type 0; other keys and
    // the patch lists are left alone. Always true.
    bool fromAttributeMap(const QMap<QString, QString>& attributes);

    // A key of the control-wedge name table; -1 none chosen.
    int controlWedgeType = -1;
    QList<Quvx::Patch> controlWedgePatches;
    // File name without its folder.
    QString referenceFileName;
    QList<Quvx::Patch> referencePatches;
};
