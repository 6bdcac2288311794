#pragma once

#include "Patch.h"

#include <QColor>
#include <QList>
#include <QObject>

class DisplayQAReferenceInfo;

namespace Quvx {
class MeasuredColorValue;
}

// The run of the full-screen QA page: working copies of the reference
// patches, the readings as they arrive and, after the last patch, their
// conversion to D50 L*a*b* with the white ('lumi') and the chromatic
// adaptation ('chad') of the display's active profile. The converted
// patches become the QA record's measured list.
class DisplayMeasureQAPatchesModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayMeasureQAPatchesModel(DisplayQAReferenceInfo* referenceInfo);

    // The colour of the current patch; black (logged) when it has no RGB
    // target or the list has no such patch.
    QColor nextPatchColor();
    // Stores a copy on the current patch; false after the last patch (the
    // Lab values are then computed), true when another follows.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured);
    int displayIndex() const;
    // Ends the run; a failed one leaves the record the readings of the last
    // complete run, as it had them before.
    void finishMeasurements(bool success);
    void reset();

    const QList<Quvx::Patch>& patches() const { return m_patches; }
    int currentIndex() const { return m_currentIndex; }
    int patchCount() const { return m_patchCount; }
    DisplayQAReferenceInfo* referenceInfo() const { return m_referenceInfo; }

signals:
    void sgMeasurementsDone(bool success);
    void sgStatusMessage(const QString& message);

public slots:
    // Prepares a run: fresh copies of the reference patches, the record's
    // measured list emptied (and given back when the run fails).
    virtual void onPageShown();

private:
    void reportProgress();
    void computeLabValues(QList<Quvx::Patch> patches);
    void logResults();

    DisplayQAReferenceInfo* m_referenceInfo;
    QList<Quvx::Patch> m_patches;
    Quvx::PatchList_t m_earlierMeasurements;
    int m_patchCount = 0;
    int m_processedCount = 0;
    int m_currentIndex = 0;
};
