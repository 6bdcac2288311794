/*
 * Loads reference measurements into a test chart or the reference settings model and brings the
 * workflow, the printer measurement chart and the analysis model into line with them. Each load()
 * first reads and checks the file through readAnchorMeasurements() or, for 1.1, readReference(),
 * and then passes on the calibration standard and measurement conditions found. The patches travel
 * through the member m_patches, so applyReferenceChart() must run after the read. In the 1.1 path
 * the printer's own measurements are also converted to the reference's standard, so that the two
 * can be compared.
 */
#include "Cxf3MeasurementFile.h"

#include "CurrentWorkflowType.h"
#include "CxfWrapper.h"
#include "DataAnalysisModel.h"
#include "LogStream.h"
#include "Logger.h"
#include "MeasurementModel.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <QFileInfo>

namespace {

constexpr int ReferenceDataSet = 1;

Quvx::IlluminationModeList only(eIlluminationMode condition)
{
    Quvx::IlluminationModeList conditions;
    conditions << condition;
    return conditions;
}

eWorkflowType currentWorkflowType()
{
    return static_cast<eWorkflowType>(CurrentWorkflowType::type());
}

// The chart of the printer measurement model; null without one.
TestChartInfo* printerMeasurementChart()
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    MeasurementModel* model = workflow ? workflow->measurementModel() : nullptr;
    return model ? model->testChartInfo() : nullptr;
}

}

// Replaces the reference data set's illumination modes and selects the first one. Without a
// workflow or with an empty list nothing changes, so the earlier modes survive.
void Cxf3MeasurementFile::selectReferenceConditions(const Quvx::IlluminationModeList& conditions)
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (!workflow || conditions.isEmpty())
        return;
    // The old modes are removed first so that conditions of a previous reference do not stay among
    // the new ones.
    workflow->removeIlluminationModes(ReferenceDataSet);
    workflow->setIlluminationModes(ReferenceDataSet, conditions);
    workflow->setMeasurementCondition(ReferenceDataSet, conditions.first());
}

// Fills m_patches and the attributes from the file. The output argument is written only on
// success, so a caller that starts with -1 still has -1 after a failure.
bool Cxf3MeasurementFile::readAnchorMeasurements(int& standard)
{
    if (!parse())
        return false;
    // The stored standard goes in as the starting value, and the variable is read back after the
    // call for the standard to report.
    auto read = static_cast<eDeviceCalibrationStandard>(m_calibrationStandard);
    if (!CxfWrapper::getInstance()->deSerializeMeasurementsFromCxf(streamHandle(), m_patches, attributes(), read, true,
                                                                   -1, 0)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Failed to deSerialize and update from file: %1").arg(filePath()));
        return false;
    }
    standard = read;
    return true;
}

// Expects m_patches and the attribute map to be filled already. The patches and target calibration
// are set after fromAttributeMap(), so the values read from the file have the last word over
// anything the attributes put there.
void Cxf3MeasurementFile::applyReferenceChart(TestChartInfo& chart, int standard)
{
    chart.setTitle(QFileInfo(filePath()).fileName());
    const QMap<QString, QString> copy = attributeMap();
    chart.fromAttributeMap(copy, currentWorkflowType(), eWorkflowStep::Measurement);
    chart.setPatches(m_patches, QStringLiteral("Core"));
    chart.setTargetCalibration(static_cast<eDeviceCalibrationStandard>(standard));
}

bool Cxf3MeasurementFile::load(ReferenceQASettingsModel* model)
{
    int standard = -1;
    return readAnchorMeasurements(standard) && applyReferenceData(model, standard);
}

bool Cxf3MeasurementFile::applyReferenceData(ReferenceQASettingsModel* model, int standard)
{
    applyReferenceChart(model->referenceChart(), standard);
    TestChartInfo* measured = model->testChartInfo();
    // The measured chart gets the same target calibration as the reference, so both sides aim at
    // one standard.
    if (measured)
        measured->setTargetCalibration(static_cast<eDeviceCalibrationStandard>(standard));
    if (DataAnalysisModel* analysis = DataAnalysisModel::applicationModel()) {
        analysis->setSelectedMeasurementCondition(DataSetB, ILLUMINATION_M2);
        // Data set A follows the measured chart's own selection, with -1 standing for no chart,
        // while the reference in data set B is fixed to M2.
        analysis->setSelectedMeasurementCondition(DataSetA, measured ? measured->selectedMeasurementCondition() : -1);
    }
    model->takeWorkflowConditions();
    return true;
}

bool Cxf3MeasurementFile::load(TestChartInfo& chart)
{
    int standard = -1;
    if (!readAnchorMeasurements(standard))
        return false;
    // One standard serves as both target and measurement calibration, because the reference is
    // already in the standard it defines. The patches themselves stay in m_patches here.
    chart.setTargetCalibration(static_cast<eDeviceCalibrationStandard>(standard));
    chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard), currentWorkflowType());
    selectReferenceConditions(only(ILLUMINATION_M2));
    return true;
}

// Shared first half of both 1.1 loaders. It reads patches, attributes, conditions and calibration,
// converts the printer's measurements, and fills the chart last. Each step relies on the one
// before: the first id from findMeasurements(), for example, is what the calibration is looked up
// by.
bool Cxf3MeasurementFile1_1::readReference(TestChartInfo& chart, Quvx::IlluminationModeList& conditions, int& standard)
{
    if (!parse() || !loadPatches(chart) || !loadTestChartAttributes(chart))
        return false;
    QStringList ids;
    if (!findMeasurements(m_patches, conditions, ids)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3MeasurementFile1_1::load(): Did not find measurements."));
        return false;
    }
    if (!getCalibrationStandardOnly(ids.first(), chart)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Cxf3MeasurementFile1_1::load(): getCalibrationStandardOnly(%1) failed.")
                               .arg(ids.first()));
        return false;
    }
    standard = chart.measurementCalibration;
    chart.setTargetCalibration(static_cast<eDeviceCalibrationStandard>(standard));
    // Both 0 and -1 count as an unknown calibration. Stopping here keeps the printer's
    // measurements from being converted to a standard that does not exist.
    if (standard == 0 || standard == -1) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3MeasurementFile1_1::load(): Reference measurements do not "
                                                        "have a known calibration."));
        return false;
    }
    if (!convertPrinterMeasurements(standard))
        return false;
    applyReferenceChart(chart, standard);
    return true;
}

// Converts the printer chart's patches in place from their present calibration to the reference's.
// Having no printer chart is a success, since a reference can be loaded before anything is
// measured.
bool Cxf3MeasurementFile1_1::convertPrinterMeasurements(int standard)
{
    TestChartInfo* measured = printerMeasurementChart();
    if (!measured)
        return true;
    const int from = measured->measurementCalibration;
    if (!CxfWrapper::getInstance()->declareAndConvertCalibration(measured->patchesRef(), from, standard)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3MeasurementFile1_1::load(): convertCalibration from %1 to "
                                                        "%2 failed.")
                                             .arg(from)
                                             .arg(standard));
        return false;
    }
    // Set only after the conversion succeeded, so a failed one does not leave the chart claiming
    // the new target.
    measured->setTargetCalibration(static_cast<eDeviceCalibrationStandard>(standard));
    return true;
}

bool Cxf3MeasurementFile1_1::load(TestChartInfo& chart)
{
    Quvx::IlluminationModeList conditions;
    int standard = -1;
    if (!readReference(chart, conditions, standard))
        return false;
    // The printer patches were converted inside readReference(), so their measurement calibration
    // is now relabelled to match.
    if (TestChartInfo* measured = printerMeasurementChart())
        measured->setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard), currentWorkflowType());
    const int selected = chart.selectedMeasurementCondition();
    // A negative selection means the chart has no condition chosen, and the workflow then keeps
    // its modes. Otherwise just the chosen condition is passed on, not the whole list read from
    // the file.
    if (selected >= 0)
        selectReferenceConditions(only(static_cast<eIlluminationMode>(selected)));
    return true;
}

// Without the application's data-analysis model the reference is read but
// the answer is false.
bool Cxf3MeasurementFile1_1::load(ReferenceQASettingsModel* model)
{
    Quvx::IlluminationModeList conditions;
    int standard = -1;
    if (!readReference(model->referenceChart(), conditions, standard))
        return false;
    // All conditions found in the file are offered here, and the workflow starts on the first.
    // This must precede takeWorkflowConditions(), which would otherwise pick up the old ones.
    selectReferenceConditions(conditions);
    // The mismatch dialog may have changed the measured wedge's condition too.
    model->takeWorkflowConditions();
    WorkFlow* workflow = WorkFlow::currentInstance();
    // Read back from the workflow instead of taken from the list, so that the models agree with
    // what the workflow ended up with; -1 if there is no workflow.
    const int condition = workflow ? workflow->measurementCondition(ReferenceDataSet) : -1;
    model->setSelectedReferenceCondition(condition);
    DataAnalysisModel* analysis = DataAnalysisModel::applicationModel();
    if (!analysis)
        return false;
    analysis->setSelectedMeasurementCondition(DataSetB, condition);
    TestChartInfo* measured = printerMeasurementChart();
    // These patches have already been converted by readReference(), so the control wedge is in the
    // reference's standard, the same one set on the analysis model below.
    if (measured && analysis->printerQAInfo())
        analysis->printerQAInfo()->controlWedgePatches = measured->patchesRef();
    analysis->setMeasurementCalibration(standard);
    return true;
}
