/*
 * Saves and loads printer-QA workflows as version 1.1 documents, while the 1.0 base class refuses
 * both. Saving puts the attributes of the QA record, the caller and the measured chart into the
 * document, then targets and measurements for the wedge and reference lists, and writes the file
 * last. Loading runs the other way: parse, attributes, QA record, chart, then the two patch lists.
 * Both need a measured chart, set on the object or found through the application's reference
 * model. While loading, the condition of each list that was read goes to one handler shared by the
 * whole process.
 */
#include "Cxf3ControlWedgeMeasurementFile.h"

#include "ColorValue.h"
#include "CxfVersionedDocument.h"
#include "LogStream.h"
#include "Logger.h"
#include "MeasurementConditionNames.h"
#include "PatchVec.h"
#include "PrinterQAInfo.h"
#include "PrintingOptionNames.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"

const QString Cxf3ControlWedgeMeasurementFile::ControlWedgeTargetGroup = QStringLiteral("ControlWedgeTarget");
const QString Cxf3ControlWedgeMeasurementFile::ControlWedgeMeasurementType = QStringLiteral("ControlWedgeMeasurement");
const QString Cxf3ControlWedgeMeasurementFile::ReferenceTargetGroup = QStringLiteral("ReferenceTarget");
const QString Cxf3ControlWedgeMeasurementFile::ReferenceMeasurementType = QStringLiteral("ReferenceMeasurement");

namespace {

// As the live check holds them: the measured wedge data set 1, the reference 2.
constexpr int ControlWedgeDataSet = 1;
constexpr int WedgeReferenceDataSet = 2;

// Built on first use and shared by all documents. It is an empty function until
// setDataSetConditionHandler() fills it, so it must be tested before it is called.
Cxf3ControlWedgeMeasurementFile::ConditionHandler& conditionHandler()
{
    static Cxf3ControlWedgeMeasurementFile::ConditionHandler handler;
    return handler;
}

using WedgeVersions = CxfVersionedDocument<Cxf3ControlWedgeMeasurementFile, Cxf3ControlWedgeMeasurementFile1_1>;

// The print measurement value of a patch's measured value, or null.
Quvx::ColorValue* printMeasurement(const Quvx::Patch& patch, int index, int& condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // condition is written only when a value is found. Callers start it at -1 and use it only
    // after a non-null answer.
    if (!patch.measuredColorByIndex(static_cast<unsigned long>(index), measured)
        || !measured->color().findColorValue(Quvx::ColorValue::printMeasurementColorSpaces(), value))
        return nullptr;
    condition = measured->measurementCondition();
    return value;
}

}

Cxf3ControlWedgeMeasurementFile::Cxf3ControlWedgeMeasurementFile(LogStream* log)
    : Cxf3MeasurementFile1_1(log)
{
}

Cxf3ControlWedgeMeasurementFile* Cxf3ControlWedgeMeasurementFile::create(const QString& path, int version)
{
    return WedgeVersions::create(path, version);
}

Cxf3ControlWedgeMeasurementFile* Cxf3ControlWedgeMeasurementFile::open(const QString& path, int& version)
{
    return WedgeVersions::open(path, version);
}

TestChartInfo* Cxf3ControlWedgeMeasurementFile::measuredChart() const
{
    if (m_measuredChart)
        return m_measuredChart;
    // Looked up again on each call rather than stored, so a change of the application model shows
    // at once. Callers must test for null before they dereference the result.
    const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    return reference ? reference->testChartInfo() : nullptr;
}

bool Cxf3ControlWedgeMeasurementFile::saveWedgeWorkflow(PrinterQAInfo&, const QMap<QString, QString>&)
{
    logStream()->error(LOG_LOCATION, QStringLiteral("Saving v1.0 workflow is not supported."));
    return false;
}

// Unlike saving, this refuses without a log entry and leaves both arguments untouched.
bool Cxf3ControlWedgeMeasurementFile::loadWedgeWorkflow(PrinterQAInfo&, QMap<QString, QString>&)
{
    return false;
}

// Replaces the previous handler for all documents; an empty function turns the notification off.
void Cxf3ControlWedgeMeasurementFile::setDataSetConditionHandler(ConditionHandler handler)
{
    conditionHandler() = std::move(handler);
}

bool Cxf3ControlWedgeMeasurementFile::selectDataSetCondition(Quvx::PatchList_t& patches, int set)
{
    int condition = -1;
    if (patches.isEmpty() || !printMeasurement(patches.first(), 0, condition))
        return false;
    // A missing handler is no failure: the result tells only whether the first patch has a print
    // measurement at index 0.
    if (conditionHandler())
        conditionHandler()(set, condition);
    return true;
}

Cxf3ControlWedgeMeasurementFile1_1::Cxf3ControlWedgeMeasurementFile1_1(LogStream* log)
    : Cxf3ControlWedgeMeasurementFile(log)
{
}

bool Cxf3ControlWedgeMeasurementFile1_1::saveWedgeWorkflow(PrinterQAInfo& qaInfo,
                                                           const QMap<QString, QString>& attributes)
{
    setWorkflowDocument();
    // Checked before anything is added, because the chart is dereferenced below and again in
    // savePatchList().
    if (!measuredChart()) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3ControlWedgeMeasurementFile1_1::saveWorkflow: no measured chart."));
        return false;
    }
    if (!addCustomAttributes(qaInfo.toAttributeMap()) || !addCustomAttributes(attributes)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Cxf3ControlWedgeMeasurementFile1_1::saveWorkflow: addCustomAttributes() failed."));
        return false;
    }
    if (!addCustomAttributes(measuredChart()->toAttributeMap()))
        return false;
    // Marks a document in which both lists are empty, so that readTargetGroup() can tell "no
    // targets" from a group that is missing. With 24 wedge patches and no reference patches no
    // marker is written, and the reference group is simply absent.
    if (qaInfo.controlWedgePatches.isEmpty() && qaInfo.referencePatches.isEmpty() && !addUndefinedTarget())
        return false;
    // The chain stops at the first failure, so saveFile() runs only when both lists went into the
    // document. An empty list counts as success and doesn't break the chain.
    return savePatchList(qaInfo.controlWedgePatches, EngineString(ControlWedgeTargetGroup),
                         EngineString(ControlWedgeMeasurementType))
        && savePatchList(qaInfo.referencePatches, EngineString(ReferenceTargetGroup),
                         EngineString(ReferenceMeasurementType))
        && saveFile();
}

bool Cxf3ControlWedgeMeasurementFile1_1::savePatchList(Quvx::PatchList_t& patches, EngineString targetGroup,
                                                       EngineString measurementType)
{
    if (patches.isEmpty())
        return true;
    // Dereferenced without a test: saveWedgeWorkflow() has already made sure that there is a
    // chart, and another caller must do the same.
    TestChartInfo& chart = *measuredChart();
    const auto space = static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(chart.colorSpace));
    if (!addTargets(targetGroup, space, patches)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Cxf3ControlWedgeMeasurementFile1_1::savePatchList(): Error saving targets."));
        return false;
    }
    // The first patch stands for the whole list: its measured values decide which conditions are
    // saved. With three values of which the second is no print measurement, save() runs for the
    // conditions of indices 0 and 2. With no measured values only the targets are written, and the
    // result is still true.
    const int measuredCount = patches.first().measuredColors().size();
    for (int i = 0; i < measuredCount; ++i) {
        int condition = -1;
        if (!printMeasurement(patches.first(), i, condition))
            continue;
        if (!save(condition, measurementType, patches, chart)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Cxf3ControlWedgeMeasurementFile1_1::savePatchList(): "
                                                                  "Error saving measurements (condition=%1).")
                                                       .arg(condition));
            return false;
        }
    }
    return true;
}

bool Cxf3ControlWedgeMeasurementFile1_1::loadWedgeWorkflow(PrinterQAInfo& qaInfo, QMap<QString, QString>& attributes)
{
    setWorkflowDocument();
    // The custom attributes come out of the parsed document, so parse() has to succeed first.
    if (!parse() || !getCustomAttributes(this->attributes()))
        return false;
    // From here on the caller's attributes are replaced, even if a later step fails and the result
    // is false.
    attributes = attributeMap();
    readPrinterQAInfo(qaInfo);
    // The chart is filled from the document in place. Without a chart set on this object, that
    // changes the application model's own chart.
    if (!measuredChart() || !loadTestChartAttributes(*measuredChart()) || !loadWorkflowAttributes())
        return false;
    // Workflow documents may hold either list incomplete or not at all.
    Quvx::PatchList_t wedge;
    // A list that can't be read doesn't end the load; it only keeps its condition from being
    // announced. Its targets may already be in the list, for example when they were read but no
    // condition was.
    if (readPatchList(wedge, EngineString(ControlWedgeTargetGroup), EngineString(ControlWedgeMeasurementType)))
        selectDataSetCondition(wedge, ControlWedgeDataSet);
    Quvx::PatchList_t reference;
    if (readPatchList(reference, EngineString(ReferenceTargetGroup), EngineString(ReferenceMeasurementType)))
        selectDataSetCondition(reference, WedgeReferenceDataSet);
    // Both lists are checked whether or not their reading succeeded, and the caller's patch lists
    // are assigned only once both pass.
    if (!usableValues(wedge) || !usableValues(reference))
        return false;
    qaInfo.controlWedgePatches = wedge;
    qaInfo.referencePatches = reference;
    return true;
}

bool Cxf3ControlWedgeMeasurementFile1_1::readPatchList(Quvx::PatchList_t& patches, EngineString targetGroup,
                                                       EngineString measurementType)
{
    if (!readTargetGroup(targetGroup, patches))
        return false;
    bool read = false;
    for (int condition : MeasurementConditionNames::instance()->conditions()) {
        QString id;
        // The call stands left of the || so that each condition is read even after one has
        // succeeded. Swapped round, reading would stop at the first condition found and the others
        // would be lost.
        read = readConditionMeasurements(condition, measurementType.text(), patches, id) || read;
    }
    return read;
}

bool Cxf3ControlWedgeMeasurementFile1_1::readTargetGroup(EngineString targetGroup, Quvx::PatchList_t& patches)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    EngineString undefined(UndefinedTargetGroup);
    // The marker is tried before the requested group. If it is there, the result is true with no
    // patches added, so a document saved with two empty lists isn't taken for a broken one.
    if (readGroup(undefined, colors, count, status))
        return true;
    if (!readGroup(targetGroup, colors, count, status))
        return false;
    // The wrapper works on the caller's list, so the targets added through it end up in patches.
    Quvx::PatchVec vec(patches);
    return vec.quvAddTargets(colors, static_cast<unsigned long>(count));
}

// Works from the attribute map, so the custom attributes must have been read before. It reports
// success in every case.
bool Cxf3ControlWedgeMeasurementFile1_1::readPrinterQAInfo(PrinterQAInfo& qaInfo)
{
    qaInfo.fromAttributeMap(attributeMap());
    return true;
}
