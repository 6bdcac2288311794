#pragma once

#include "DisplayQAReferenceInfo.h"

#include <QObject>

class DisplayProfileOptionsInfo;

// The model of the display QA measurement step: the QA record's lists for
// the page, and at the end of a run the hand-over of a copy of the record
// (its measured list filled by the QA patch page) to the QA report page.
class DisplayQAMeasurementModel : public QObject
{
    Q_OBJECT
public:
    DisplayQAMeasurementModel(DisplayQAReferenceInfo* referenceInfo, DisplayProfileOptionsInfo* profileOptions);

    int displayIndex() const;
    Quvx::PatchList_t& referencePatches();
    Quvx::PatchList_t& measuredPatches();
    DisplayQAReferenceInfo* referenceInfo() const { return m_referenceInfo; }
    DisplayProfileOptionsInfo* profileOptions() const { return m_profileOptions; }
    void beginMeasuring();

signals:
    void sgClearDisplayQAMeasurements();
    void sgDisplayQAMeasurements(DisplayQAReferenceInfo referenceInfo);

public slots:
    // Success: the report page's set A becomes emissive and gets a copy of
    // the record; failure: the report page drops its display QA data.
    void onMeasurementsDone(bool success);
    void onReferenceFileSelected(QString referenceFile);

private:
    DisplayQAReferenceInfo* m_referenceInfo;
    DisplayProfileOptionsInfo* m_profileOptions;
};
