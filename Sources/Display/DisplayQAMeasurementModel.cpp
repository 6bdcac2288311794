/*
 * Gives the measurement page access to one shared QA record and announces the outcome of a run.
 * The patch lists are returned by reference, so changes made through them land in the record
 * itself.
 */
#include "DisplayQAMeasurementModel.h"

#include "DataAnalysisModel.h"
#include "MeasuredColorValue.h"

namespace QAMeasurementModelLocal {

constexpr int DataSetA = 1;

}

DisplayQAMeasurementModel::DisplayQAMeasurementModel(DisplayQAReferenceInfo* referenceInfo,
                                                     DisplayProfileOptionsInfo* profileOptions)
    : QObject(nullptr)
    , m_referenceInfo(referenceInfo)
    , m_profileOptions(profileOptions)
{
    // The static makes the registration run once however many models are created. Registering the
    // type lets the record travel by value through queued signal connections.
    static const int registered = qRegisterMetaType<DisplayQAReferenceInfo>("DisplayQAReferenceInfo");
    Q_UNUSED(registered)
}

int DisplayQAMeasurementModel::displayIndex() const
{
    return m_referenceInfo->displayIndex;
}

Quvx::PatchList_t& DisplayQAMeasurementModel::referencePatches()
{
    return m_referenceInfo->referencePatches;
}

Quvx::PatchList_t& DisplayQAMeasurementModel::measuredPatches()
{
    return m_referenceInfo->displayMeasurements;
}

// The platform has no measuring hook to call: nothing to do before a run.
void DisplayQAMeasurementModel::beginMeasuring() {}

void DisplayQAMeasurementModel::onMeasurementsDone(bool success)
{
    if (!success) {
        // A cancelled re-measure leaves the last complete run, and its report.
        if (m_referenceInfo->displayMeasurements.isEmpty())
            emit sgClearDisplayQAMeasurements();
        return;
    }
    // Set before the signal goes out, so directly connected receivers already find the data set
    // emissive. Without an analysis model this is skipped and the record is still sent.
    if (DataAnalysisModel* analysis = DataAnalysisModel::applicationModel())
        analysis->setSelectedMeasurementCondition(QAMeasurementModelLocal::DataSetA, ILLUMINATION_EMISSIVE);
    emit sgDisplayQAMeasurements(*m_referenceInfo);
}

void DisplayQAMeasurementModel::onReferenceFileSelected(QString referenceFile)
{
    m_referenceInfo->referenceName = referenceFile;
}
