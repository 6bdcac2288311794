/*
 * Reads and writes version 1.1 measurement documents, in which each measurement condition has its
 * own colour group, tied to a measurement record by an id made from the group name. Saving runs
 * from saveMeasurements() through saveMeasurementValues() to save(), which adds one condition at a
 * time to the stream; the file is written afterwards. Loading parses, reads targets and
 * attributes, then collects the conditions found and converts their values from the declared
 * calibration standard to the target one. m_patches and m_calibrationStandard carry state between
 * the loading steps, so their order matters.
 */
#include "Cxf3MeasurementFile.h"

#include "ColorValue.h"
#include "ColorValueRules.h"
#include "CurrentWorkflowType.h"
#include "CxfEngineText.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "Exception.h"
#include "LogStream.h"
#include "Logger.h"
#include "MeasurementConditionNames.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "WorkflowSettings.h"

#include <QCoreApplication>

namespace {

// In this workflow saveMeasurements() carries on when no targets can be added, and it leaves out
// the spot colour names.
constexpr int MeasureChartWorkflow = 18;
// In this workflow loadCalibration() takes the standard as the document declares it and does not
// run the import.
constexpr int OptimisationWorkflow = 7;

// Engine filter type of a measurement record by condition: M0, M1, M2.
int filterTypeOf(int condition)
{
    // Indexed without a range check, so the condition must be 0, 1 or 2. save() refuses anything
    // outside M0 to M2 before it calls this; condition 1 gives 5.
    static const int filters[] = {1, 5, 2};
    return filters[condition];
}

// Device class of the measurement type by the chart's measuring device.
int deviceClassOf(int device)
{
    // Device 8 gives 2, device 9 gives 1, and 12 or a negative number falls through to 0.
    if (device >= 0 && device <= 8)
        return 2;
    if (device >= 9 && device <= 11)
        return 1;
    return 0;
}

}

Cxf3MeasurementFile1_1::Cxf3MeasurementFile1_1(LogStream* log)
    : Cxf3MeasurementFile(log)
{
}

bool Cxf3MeasurementFile1_1::loadTestChartAttributes(TestChartInfo& chart)
{
    // The attributes are read into the document's own map first, so they stay available there
    // after the chart has taken its copy.
    if (!getCustomAttributes(attributes()))
        return false;
    const QMap<QString, QString> copy = attributeMap();
    chart.fromAttributeMap(copy, static_cast<eWorkflowType>(CurrentWorkflowType::type()), eWorkflowStep::Measurement);
    return true;
}

bool Cxf3MeasurementFile1_1::colorGroupName(int condition, const QString& objectType, EngineString& out)
{
    // M1 with the type "Measurement" gives "M1_Measurement". For a condition without a name, out
    // stays as it was and the answer is false.
    if (condition >= ILLUMINATION_M0 && condition <= ILLUMINATION_M2)
        out = QStringLiteral("M%1_%2").arg(condition).arg(objectType);
    else if (condition == ILLUMINATION_CUSTOM)
        out = QStringLiteral("Custom_%1").arg(objectType);
    else if (condition == ILLUMINATION_AMBIENT)
        out = QStringLiteral("Ambient_%1").arg(objectType);
    else
        return false;
    return true;
}

bool Cxf3MeasurementFile1_1::hasMeasurements()
{
    // Looks at the first patch alone and takes it as representative of the whole set, as
    // saveMeasurementValues() does too.
    if (m_patches.isEmpty())
        return false;
    Quvx::MeasuredColorValue* measured = nullptr;
    return m_patches.first().measuredColorByIndex(0, measured);
}

void Cxf3MeasurementFile1_1::storeSettingPair(int first, int second)
{
    // The pair takes the two middle slots of m_settings; storeSetting() and storeSecondSetting()
    // write slots 0 and 3.
    m_settings[1] = first;
    m_settings[2] = second;
}

bool Cxf3MeasurementFile1_1::save(int condition, EngineString objectType, Quvx::PatchList_t& patches,
                                  TestChartInfo& chart)
{
    if (condition < ILLUMINATION_M0 || condition > ILLUMINATION_M2) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Cxf3MeasurementFile1_1::save(): unsupported measurement condition %1").arg(condition));
        return false;
    }
    EngineString group;
    if (!colorGroupName(condition, objectType, group))
        return false;
    QString idText;
    measurementIdOf(group, idText);
    EngineString id(idText);
    // Missing patches and failed conversions throw, while an unsupported condition or a refused
    // group answers false, so callers have to be ready for both.
    if (patches.isEmpty())
        throw Exception(QStringLiteral("%1 -> no target patches available").arg(LOG_LOCATION));
    KZRStatus status = KZR_SUCCESS;
    // The measurement record comes first because the colours added below refer to it by this id.
    QuvCxf3AddMeasurementCondition(streamHandle(), id.uniString(), &status);
    QVector<_QuvColor*> colors;
    if (!measuredHandles(patches, condition, colors))
        throw Exception(QStringLiteral("%1 -> Error converting Patch Info to QuvColor Array").arg(LOG_LOCATION));
    QuvUniStringRef message = nullptr;
    const bool added = QuvCxf3AddMeasuredColors(streamHandle(), group.uniString(), id.uniString(), colors.constData(),
                                                colors.size(), &message, &status);
    // The text is taken out before the handle is released, since the log line below still needs
    // it.
    const QString messageText = EngineString(message).text();
    if (message)
        QuvUniStringRelease(message);
    if (!added) {
        logStream()->error(LOG_LOCATION, QStringLiteral("QuvCxf3AddMeasuredColors(): %1.").arg(messageText));
        return false;
    }
    // The illumination, type and filter are attached to the measurement id, whereas the
    // calibration standard further down is stored by group name.
    QuvCxf3SetMeasurementIllumination(streamHandle(), id.uniString(), condition, &status);
    QuvCxf3SetMeasurementType(streamHandle(), id.uniString(), 1, deviceClassOf(chart.measurementDevice()), &status);
    QuvCxf3SetMeasurementFilterType(streamHandle(), id.uniString(), filterTypeOf(condition), &status);
    if (!CxfWrapper::getInstance()->setCalibrationStandard(streamHandle(), group, chart.measurementCalibration))
        throw Exception(QStringLiteral("Error in setCalibrationStandard(%1).").arg(group.text()));
    return true;
}

bool Cxf3MeasurementFile1_1::saveMeasurementValues(TestChartInfo& chart)
{
    Quvx::PatchList_t& patches = chart.patchesRef();
    Quvx::MeasuredColorValue* first = nullptr;
    // first is filled by this test and used again after the loop for the group name, so the check
    // has to stay ahead of both.
    if (patches.isEmpty() || !patches.first().measuredColorByIndex(0, first)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("No measurements to save."));
        return false;
    }
    const QVector<QuvColorSpace>& spaces = Quvx::ColorValue::printMeasurementColorSpaces();
    // The first patch decides which conditions are written for the whole chart; a condition that
    // only later patches hold is not saved.
    const int measuredCount = patches.first().measuredColors().size();
    for (int i = 0; i < measuredCount; ++i) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        // A condition without a value in a print measurement colour space is passed over without
        // failing the save. If the first patch holds M0, M1 and M2 and M1 has no such value, two
        // groups are written.
        if (!patches.first().measuredColorByIndex(static_cast<unsigned long>(i), measured) ||
            !measured->color().findColorValue(spaces, value))
            continue;
        const int condition = measured->measurementCondition();
        if (!save(condition, EngineString(MeasurementType), patches, chart)) {
            logStream()->error(LOG_LOCATION, QStringLiteral("Error saving measurements (condition=%1).").arg(condition));
            return false;
        }
    }
    EngineString group;
    if (!colorGroupName(first->measurementCondition(), MeasurementType, group)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error getting color group ID."));
        return false;
    }
    if (!CxfWrapper::getInstance()->setCalibrationStandard(streamHandle(), group, chart.measurementCalibration)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Error adding calibration to %1 in measurement file.").arg(group.text()));
        return false;
    }
    return true;
}

bool Cxf3MeasurementFile1_1::saveMeasurements(TestChartInfo& chart, const QMap<QString, QString>& given)
{
    KZRStatus status = KZR_SUCCESS;
    // Releases the parameters of an earlier save before the member is overwritten, so saving the
    // same document twice does not leak them.
    QuvProfilePrinterParamsRelease(m_profileParams);
    m_profileParams =
        QuartzelSDKWrapper::instance()->createDefaultPrinterProfileParams(chart.colorSpace, chart.plusNColorInfo());
    if (m_profileParams) {
        CxfWrapper::getInstance()->setNColorNames(m_profileParams, chart);
        QuvCxf3AddProfileParams(streamHandle(), m_profileParams, &status);
        if (status != KZR_SUCCESS) {
            throw Exception(QStringLiteral("Cxf3MeasurementFile1_1::saveMeasurements(): QuvCxf3AddProfileParams() "
                                           "failed. Error = %1.")
                                .arg(static_cast<int>(status)));
        }
    }
    QMap<QString, QString> attributes = chart.toAttributeMap();
    // The caller's attributes go in second and therefore replace chart attributes of the same key.
    insertAttributes(attributes, given);
    if (!addCustomAttributes(attributes))
        throw Exception(QStringLiteral("Cxf3MeasurementFile1_1::saveMeasurements(): saveCustomAttributes() failed."));
    // A chart without patches gets the placeholder target and the save ends here; no measurements
    // are looked for and the last test chart is not updated.
    if (chart.patchCount() == 0)
        return addUndefinedTarget();
    const int workflowType = CurrentWorkflowType::type();
    const auto space = static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(chart.colorSpace));
    // addTargets() stands first in the condition so that it runs in every workflow; only the
    // reaction to its failure depends on the workflow.
    if (!addTargets(EngineString(TargetGroup), space, chart.patchesRef()) && workflowType != MeasureChartWorkflow)
        return false;
    if (m_profileParams && workflowType != MeasureChartWorkflow) {
        EngineString target(TargetGroup);
        QuvCxf3AddSpotColorNames(streamHandle(), target.uniString(), m_profileParams, &status);
        if (status != KZR_SUCCESS) {
            logStream()->error(LOG_LOCATION, QStringLiteral("%1 -> Error adding spot color names. Error code: %2")
                                                 .arg(LOG_LOCATION)
                                                 .arg(static_cast<int>(status)));
            return false;
        }
    }
    // A workflow document may be saved before anything is measured, so missing measurements are an
    // error only for other documents. The attempt is made in both cases.
    if (!saveMeasurementValues(chart) && !isWorkflowDocument()) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error saving measurements."));
        return false;
    }
    WorkflowSettings::instance()->setLastTestChart(workflowType, filePath());
    return true;
}

bool Cxf3MeasurementFile1_1::saveMeasurementsAndFile(TestChartInfo& chart, const QMap<QString, QString>& attributes)
{
    // The file is written only when the stream was filled completely, so a false result from
    // saveMeasurements() leaves the disk untouched.
    return saveMeasurements(chart, attributes) && saveFile();
}

bool Cxf3MeasurementFile1_1::readConditionMeasurements(int condition, const QString& objectType,
                                                       Quvx::PatchList_t& patches, QString& id)
{
    EngineString group;
    if (!colorGroupName(condition, objectType, group))
        return false;
    // The id is set before the engine is asked, so it is filled even when the condition turns out
    // to be absent. Callers should use it only after a true result.
    measurementIdOf(group, id);
    EngineString measurement(id);
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3GetColorsByMeasurementID(streamHandle(), measurement.uniString(), &colors, &count, &status) ||
        status != KZR_SUCCESS)
        return false;
    Quvx::PatchVec vec(patches);
    const auto mode = static_cast<eIlluminationMode>(condition);
    // An empty list gets its patches from the colours. A filled list, usually the targets read
    // before, keeps its patches and has the measured values set on them.
    if (patches.isEmpty())
        return vec.quvAddMeasurements(mode, colors, static_cast<unsigned long>(count));
    return vec.quvSetMeasurements(mode, colors, static_cast<unsigned long>(count));
}

bool Cxf3MeasurementFile1_1::findMeasurements(Quvx::PatchList_t& patches, Quvx::IlluminationModeList& conditions,
                                              QStringList& ids)
{
    // Both lists are filled side by side: the id at index i belongs to the condition at index i,
    // which loadMeasurements() depends on.
    conditions.clear();
    ids.clear();
    for (int condition : MeasurementConditionNames::instance()->conditions()) {
        QString id;
        // Conditions the document does not hold are simply skipped. When patches starts empty, the
        // first condition found creates the entries and the later ones are set on them.
        if (readConditionMeasurements(condition, MeasurementType, patches, id)) {
            conditions.append(static_cast<eIlluminationMode>(condition));
            ids << id;
        }
    }
    return !ids.isEmpty();
}

bool Cxf3MeasurementFile1_1::groupOfMeasurement(const QString& id, QString& group)
{
    EngineString measurement(id);
    QuvUniStringRef name = nullptr;
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3GetColorGroupForMeasurement(streamHandle(), measurement.uniString(), &name, &status))
        return false;
    // The group changes only when the engine knows the id, and the name is copied before its
    // handle is released.
    group = EngineString(name).text();
    if (name)
        QuvUniStringRelease(name);
    return true;
}

bool Cxf3MeasurementFile1_1::getCalibrationStandardOnly(const QString& id, TestChartInfo& chart)
{
    // No exception leaves this method. A failed read is logged and shown to the user, anything
    // unforeseen is logged, and both end as false with the chart's standard unchanged.
    try {
        QString groupName;
        if (!groupOfMeasurement(id, groupName))
            return false;
        QString read;
        const KZRStatus status = readCalibrationText(streamHandle(), groupName, read);
        if (status != KZR_SUCCESS) {
            throw Exception(QCoreApplication::translate("CxfWrapper", "Error reading the calibration standard from the CxF "
                                                                      "file.\nError: %1")
                                .arg(static_cast<int>(status)));
        }
        chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(calibrationStandardFromName(read)), static_cast<eWorkflowType>(CurrentWorkflowType::type()));
        return true;
    } catch (const Exception& error) {
        logStream()->error(LOG_LOCATION, error.text());
        CxfMessages::critical(error.text());
        return false;
    } catch (...) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Unexpected error processing the CxF calibration standard."));
        return false;
    }
}

bool Cxf3MeasurementFile1_1::importCalibration(const QString& id, int condition, TestChartInfo& chart, int workflowType)
{
    Q_UNUSED(condition)
    QString group;
    if (!groupOfMeasurement(id, group))
        return false;
    // Works on local copies because the import can change both standards; the chart takes them
    // over only after it succeeded.
    int target = chart.targetCalibration;
    auto declared = static_cast<eDeviceCalibrationStandard>(chart.measurementCalibration);
    if (!CxfWrapper::getInstance()->importCalibrationStandard(streamHandle(), group, target, declared, false,
                                                              workflowType))
        return false;
    chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(declared), static_cast<eWorkflowType>(CurrentWorkflowType::type()));
    chart.setTargetCalibration(static_cast<eDeviceCalibrationStandard>(target));
    return true;
}

bool Cxf3MeasurementFile1_1::loadCalibration(const QString& id, int condition, TestChartInfo& chart, int workflowType)
{
    // Here the declared standard is read for each id in turn, so with several conditions the last
    // one read remains in the chart.
    if (isWorkflowDocument() || workflowType == OptimisationWorkflow) {
        if (!getCalibrationStandardOnly(id, chart))
            return false;
    } else {
        // Once a standard is known, further ids return at once. With three conditions and a
        // standard of -1 at the start, the first id runs the import and the other two are skipped,
        // provided that the import yields something other than -1.
        if (m_calibrationStandard != -1)
            return true;
        if (!importCalibration(id, condition, chart, workflowType))
            return false;
    }
    m_calibrationStandard = chart.measurementCalibration;
    return true;
}

bool Cxf3MeasurementFile1_1::loadMeasurements(TestChartInfo& chart, int workflowType)
{
    Quvx::IlluminationModeList conditions;
    QStringList ids;
    if (!findMeasurements(m_patches, conditions, ids)) {
        // A workflow document may have been saved before measuring, so an empty result counts as
        // success there and the chart's patches are not replaced.
        if (isWorkflowDocument())
            return true;
        logStream()->error(LOG_LOCATION, QStringLiteral("No measurements found."));
        return false;
    }
    // The chart gets the patches before the calibration steps, which work on the chart, and gets
    // them again below once the values have been converted.
    chart.setPatches(m_patches, QStringLiteral("All"));
    for (int i = 0; i < ids.size(); ++i) {
        if (!loadCalibration(ids.at(i), conditions.at(i), chart, workflowType))
            return false;
    }
    // Read after the loop on purpose, since loadCalibration() can change both standards of the
    // chart.
    const int from = chart.measurementCalibration;
    const int to = chart.targetCalibration;
    if (!CxfWrapper::getInstance()->declareAndConvertCalibration(m_patches, from, to)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("tciLocal.getAnchorCalibration()(): convertCalibration from %1 to %2 failed.")
                               .arg(from)
                               .arg(to));
        return false;
    }
    // The values are now in the target standard, so the measured standard has to follow; otherwise
    // a later conversion would be applied to values already converted.
    chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(to), static_cast<eWorkflowType>(workflowType));
    // The conversion changed m_patches and not what the chart was given earlier, so the converted
    // values are handed over again.
    chart.setPatches(m_patches, QStringLiteral("All"));
    return true;
}

// Read into a copy: the chart changes only when the whole document reads and
// every colour value in it is usable.
bool Cxf3MeasurementFile1_1::load(TestChartInfo& chart, int workflowType)
{
    TestChartInfo loaded(chart);
    // The order counts: the targets must be there before measurements are set on them, and the
    // calibration steps read standards from the chart that the attributes may have set.
    if (!parse() || !loadPatches(loaded) || !loadTestChartAttributes(loaded))
        return false;
    if (loadsMeasurements() && !loadMeasurements(loaded, workflowType))
        return false;
    // Runs after the measurements were read and converted, so it judges the values the chart would
    // really receive.
    if (!usableValues(loaded.patchesRef()))
        return false;
    // Set after the attributes, so the document's name wins over a title among them.
    loaded.setTitle(name());
    chart = loaded;
    return true;
}

bool Cxf3MeasurementFile1_1::usableValues(const Quvx::PatchList_t& patches)
{
    // An empty text means that no problem was found.
    const QString problem = Quvx::patchValuesProblem(patches);
    if (problem.isEmpty())
        return true;
    refuseValue(problem);
    return false;
}

void Cxf3MeasurementFile1_1::refuseValue(const QString& problem)
{
    // Lets the caller tell a document refused for its values, which the user has already been told
    // about, from one that could not be read.
    m_refusedValue = true;
    logStream()->error(LOG_LOCATION, problem);
    CxfMessages::unusableValue(filePath(), problem);
}

bool Cxf3MeasurementFile1_1::readPatches(Quvx::PatchList_t& patches, QMap<QString, QString>& attributes)
{
    if (!parse() || !getTargetPatches(patches))
        return false;
    bool found = false;
    for (int condition : {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2}) {
        QString id;
        // The read stands left of the || so that it runs for each of the three conditions. With
        // found on the left, a hit for M0 would keep M1 and M2 from being read.
        found = readConditionMeasurements(condition, MeasurementType, patches, id) || found;
    }
    return found && getCustomAttributes(attributes);
}

bool Cxf3MeasurementFile1_1::measurementCondition(int& condition)
{
    Quvx::MeasuredColorValue* first = nullptr;
    // Even a recorded selection counts only when the first patch holds a measurement; condition is
    // left untouched otherwise.
    if (m_patches.isEmpty() || !m_patches.first().measuredColorByIndex(0, first))
        return false;
    QString name;
    if (customAttribute(QStringLiteral("SelectedMeasurementCondition"), name)) {
        // Looks the condition up by its bracketed name. A name outside the table gives -1 together
        // with true, so callers must check the value.
        condition = MeasurementConditionNames::instance()->names(MeasurementConditionNames::Bracketed).key(name, -1);
        return true;
    }
    Quvx::MeasuredColorValue* m2 = nullptr;
    // Without a recorded selection M2 is preferred when there are at least two conditions: M0 and
    // M2 give M2, M0 and M1 give whichever is stored first, and a lone M0 gives M0.
    if (m_patches.first().measuredColors().size() >= 2 && m_patches.first().measuredColor(ILLUMINATION_M2, m2))
        condition = ILLUMINATION_M2;
    else
        condition = first->measurementCondition();
    return true;
}
