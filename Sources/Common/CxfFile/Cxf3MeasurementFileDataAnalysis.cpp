/*
 * Loads a measurement document into one data set of the data analysis model. Both loaders first
 * refuse an invalid set number or a failed parse, then gather patches in local variables and call
 * fillDataSet() only once reading has succeeded, so an earlier failure leaves the model as it was.
 * The base loader gets everything from one CxfWrapper call, while the 1.1 loader goes through
 * patches, measurements, calibration and conversion in that order.
 */
#include "Cxf3MeasurementFile.h"

#include "CurrentWorkflowType.h"
#include "CxfWrapper.h"
#include "DataAnalysisModel.h"
#include "LogStream.h"
#include "MeasurementModel.h"
#include "Logger.h"
#include "TestChartInfo.h"

void Cxf3MeasurementFile::fillDataSet(DataAnalysisModel* model, int set, const Quvx::PatchList_t& patches,
                                      const QString& name, int standard)
{
    model->patches(set) = patches;
    model->setDataSetName(set, name);
    // Set 1 takes the standard as its measurement calibration, while any other set takes it as the
    // target calibration.
    if (set == 1)
        model->setMeasurementCalibration(standard);
    else
        model->setTargetCalibration(standard);
}

bool Cxf3MeasurementFile::load(DataAnalysisModel* model, int set)
{
    if (!DataAnalysisModel::isDataSet(set) || !parse())
        return false;
    Quvx::PatchList_t patches;
    QMap<QString, QString> attributes;
    auto standard = static_cast<eDeviceCalibrationStandard>(0);
    if (!CxfWrapper::getInstance()->deSerializeMeasurementsFromCxf(streamHandle(), patches, attributes, standard,
                                                                   false, -1, 0)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Error deserializing CxF measurement data from file: %1.").arg(filePath()));
        return false;
    }
    fillDataSet(model, set, patches, filePath(), standard);
    const Quvx::IlluminationModeList choices = MeasurementModel::heldConditions(patches);
    // The last held condition is selected, or -1 if there is none: a list of M0, M1, M2 selects
    // M2. The 1.1 loader selects the first.
    model->setSelectedMeasurementCondition(set, choices.isEmpty() ? -1 : choices.last());
    model->setMeasurementConditionChoices(set, choices);
    return true;
}

bool Cxf3MeasurementFile1_1::load(DataAnalysisModel* model, int set)
{
    if (!DataAnalysisModel::isDataSet(set) || !parse())
        return false;
    TestChartInfo local;
    if (!loadPatches(local))
        return false;
    Quvx::IlluminationModeList conditions;
    QStringList ids;
    if (!findMeasurements(local.patchesRef(), conditions, ids)) {
        // A workflow document may lack measurements, which counts as success and leaves the data
        // set unfilled.
        if (isWorkflowDocument())
            return true;
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3MeasurementFile1_1::load(): Did not find measurements."));
        return false;
    }
    if (!loadCalibration(ids.first(), conditions.first(), local, CurrentWorkflowType::type())) {
        logStream()->error(LOG_LOCATION, QString());
        return false;
    }
    // Conversion has to come before fillDataSet(), which hands these patches to the model labelled
    // with the target calibration.
    if (!CxfWrapper::getInstance()->declareAndConvertCalibration(local.patchesRef(), local.measurementCalibration,
                                                                 local.targetCalibration))
        return false;
    fillDataSet(model, set, local.patchesRef(), filePath(), local.targetCalibration);
    model->setMeasurementConditionChoices(set, conditions);
    model->setSelectedMeasurementCondition(set, conditions.first());
    return true;
}
