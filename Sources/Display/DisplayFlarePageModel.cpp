/*
 * Collects a fixed number of flare readings and passes them on together. Readings without usable
 * display data are refused; the others are copied and held here until finishRun gives them to the
 * engine and then to the store.
 */
#include "DisplayFlarePageModel.h"

#include "DisplayMeasurementInfo.h"
#include "DisplayPatchColor.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileWrapper.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "WorkflowModel.h"

DisplayFlarePageModel::DisplayFlarePageModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements)
    : QObject(nullptr)
    , m_options(options)
    , m_measurements(measurements)
{
}

DisplayFlarePageModel::~DisplayFlarePageModel()
{
    qDeleteAll(m_values);
}

void DisplayFlarePageModel::reset()
{
    m_count = 0;
    m_values.clear();
}

bool DisplayFlarePageModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    if (!DisplayPatchColor::hasDisplayMeasurement(measured)) {
        Logger::displayInfo(QStringLiteral("Data measurement data not contain any XYZ or spectral data"));
        return false;
    }
    // The signal carries the count before this reading, so a run reports 0 to 4 of 5. The sixth
    // usable reading is not stored; it only triggers finishRun.
    if (m_count < MeasurementsPerRun) {
        emit sgMeasureInProgress(m_count, MeasurementsPerRun);
        m_values.append(new Quvx::MeasuredColorValue(measured));
        ++m_count;
        return true;
    }
    if (m_count == MeasurementsPerRun)
        finishRun();
    return false;
}

// The readings go to the engine with the ambient illuminance and to the
// store, which owns them from now on.
void DisplayFlarePageModel::finishRun()
{
    QuvDisplayProfileObjectRef object = m_options->displayProfileObject(WorkflowModel::getWorkflowType());
    DisplayProfileWrapper::addFlareMeasurements(object, 0, m_values, m_options->ambientLux());
    m_measurements->setFlareMeasurements(m_values);
    // Only the pointers are dropped. Left in the list, they would be deleted by this destructor
    // although the store owns them.
    m_values.clear();
    m_count = 0;
    emit sgFlareMeasurementCompleted(true);
}

int DisplayFlarePageModel::displayIndex() const
{
    return m_options->displayIndex();
}
