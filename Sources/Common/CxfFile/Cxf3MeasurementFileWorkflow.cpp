/*
 * Saves and loads measurement and workflow documents for a MeasurementModel. The base class only
 * logs and refuses workflows; the 1.1 class writes attributes, targets and measurements, and the
 * measurement-only class leaves out the targets and takes its patches from the running workflow
 * instead. Saving marks the document as a workflow, adds its parts and calls saveFile() last, so a
 * part that fails stops the file from being written. Loading marks the document before reading,
 * then hands the attributes back through the caller's map.
 */
#include "Cxf3MeasurementFile.h"
#include "CurrentWorkflowType.h"
#include "Cxf3MeasurementOnlyFile1_1.h"
#include "Exception.h"
#include "LogStream.h"
#include "MeasurePrintChartWorkflow.h"
#include "Logger.h"
#include "MeasurementModel.h"
#include "PrintingOptionNames.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

namespace {


}

namespace {

// The wedge is recognised by the reference's wedge type together with the exact patch count, so a
// chart with one patch more or less is saved whole.
bool holdsProofWedge(const TestChartInfo& chart)
{
    const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    return reference && reference->controlWedgeType() == ReferenceQASettingsModel::JapanColorProofWedgeType &&
           chart.patchCount() == ReferenceQASettingsModel::WedgeChartPatchCount;
}

// Takes the wedge patches out of the copy's core patches, last first.
void removeWedgePatches(TestChartInfo& copy, const Quvx::PatchList_t& patches)
{
    copy.setCorePatches(patches);
    const QList<int>& positions = ReferenceQASettingsModel::wedgeIndexList();
    // The list counts from 1 and removePatch() from 0. Going from the back keeps earlier positions
    // valid: for entries 3 and 7, indexes 6 and then 2 are removed, whereas removing 2 first would
    // move the other patch to index 5.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        copy.removePatch(*it - 1, QStringLiteral("Core"));
    // The copy's patch list is rebuilt after the core patches have changed, once for all removals.
    copy.rebuildPatchList();
}

}

bool Cxf3MeasurementFile::saveMeasurementFile(MeasurementModel* model, const QMap<QString, QString>&)
{
    return writeTestChart(*model->testChartInfo());
}

bool Cxf3MeasurementFile1_1::saveMeasurementFile(MeasurementModel* model, const QMap<QString, QString>& attributes)
{
    // Works on a copy so that taking out the wedge patches does not alter the chart the model is
    // still using.
    TestChartInfo copy(*model->testChartInfo());
    if (holdsProofWedge(copy))
        removeWedgePatches(copy, model->testChartInfo()->patchesRef());
    return saveMeasurementsAndFile(copy, attributes);
}

bool Cxf3MeasurementFile::saveWorkflow(MeasurementModel*, QMap<QString, QString>&)
{
    logStream()->message(QStringLiteral("[NYI]: Cxf3MeasurementFile::saveWorkflow()."));
    return false;
}

bool Cxf3MeasurementFile::loadWorkflow(MeasurementModel*, QMap<QString, QString>&)
{
    logStream()->message(QStringLiteral("[NYI]: Cxf3MeasurementFile::loadWorkflow()."));
    return false;
}

bool Cxf3MeasurementFile1_1::saveWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes)
{
    if (!model || !model->testChartInfo())
        return false;
    // writeWorkflow() reports failed parts by throwing. They are turned into a log message and
    // false here, so callers need only check the result.
    try {
        return writeWorkflow(model, attributes);
    } catch (const Exception& error) {
        logStream()->message(error.text());
    } catch (...) {
        logStream()->message(QStringLiteral("Cxf3MeasurementFile1_1::saveMeasurements: Unexpected exception."));
    }
    return false;
}

bool Cxf3MeasurementFile1_1::writeWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes)
{
    TestChartInfo& chart = *model->testChartInfo();
    // Must be set before the targets are written, as addTargets() below is given m_patches and not
    // the chart.
    m_patches = chart.patchesRef();
    setWorkflowDocument();
    QMap<QString, QString> chartAttributes = chart.toAttributeMap();
    model->chartReaderChartInfoToMap(chartAttributes);
    // The chart's and chart reader's attributes are combined with the caller's before they are
    // added to the document. The map is passed by reference, so the caller can see the change.
    insertAttributes(attributes, chartAttributes);
    if (!addCustomAttributes(attributes))
        throw Exception(QStringLiteral("%1: Error saving attributes.").arg(LOG_LOCATION));
    if (hasTargetColors()) {
        const auto space = static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(chart.colorSpace));
        if (!addTargets(EngineString(TargetGroup), space, m_patches))
            throw Exception(QStringLiteral("%1 : Error saving targets.").arg(LOG_LOCATION));
    } else {
        // A chart without target colours gets an undefined target as a placeholder, and missing
        // measurements are treated the same way below.
        addUndefinedTarget();
    }
    if (hasMeasurements()) {
        if (!saveMeasurementValues(chart))
            throw Exception(QStringLiteral("%1 : Error saving measurements.").arg(LOG_LOCATION));
    } else {
        addUndefinedMeasurement();
    }
    return saveFile();
}

bool Cxf3MeasurementFile1_1::loadWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes)
{
    if (!model || !model->testChartInfo())
        return false;
    setWorkflowDocument();
    const int workflowType = CurrentWorkflowType::type();
    TestChartInfo& chart = *model->testChartInfo();
    if (!load(chart, workflowType))
        return false;
    // One copy of the file's attributes feeds the chart, the workflow, the chart reader settings
    // and the caller, so all four see the same values. After a failed load the caller's map is
    // untouched.
    const QMap<QString, QString> copy = attributeMap();
    chart.fromAttributeMap(copy, static_cast<eWorkflowType>(workflowType), eWorkflowStep::Measurement);
    passWorkflowAttributes(copy);
    model->setChartReaderChartInfo(copy);
    attributes = copy;
    return true;
}

// The workflow mark must come first, because saveMeasurementValues() checks it to decide how an
// unmeasured chart is written. Failing to add the attributes throws to the caller, while failures
// in the second half return false.
bool Cxf3MeasurementOnlyFile1_1::saveWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes)
{
    setWorkflowDocument();
    if (!addCustomAttributes(attributes))
        throw Exception(QStringLiteral("Cxf3MeasurementOnlyFile1_1::saveMeasurements(): addCustomAttributes() failed."));
    return saveWorkflowMeasurements(model);
}

bool Cxf3MeasurementOnlyFile1_1::saveWorkflowMeasurements(MeasurementModel* model)
{
    addCurrentVersionInfo();
    WorkFlow* workflow = WorkFlow::getInstance();
    QMap<QString, QString> current;
    // The running workflow supplies a second set of attributes, added to those from
    // saveWorkflow(). Without a model, chart or workflow nothing is written to disk.
    if (!model || !model->testChartInfo() || !workflow || !workflow->saveCustomAttributes(current))
        return false;
    if (!addCustomAttributes(current) || !saveMeasurementValues(*model->testChartInfo()))
        return false;
    return saveFile();
}

bool Cxf3MeasurementOnlyFile1_1::loadWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes)
{
    if (!model || !model->testChartInfo())
        return false;
    setWorkflowDocument();
    if (!load(*model->testChartInfo(), CurrentWorkflowType::type()))
        return false;
    passWorkflowAttributes(attributeMap());
    attributes = attributeMap();
    return true;
}

// Takes the chart from the print-and-measure workflow instead of reading patches from the file.
// The whole chart object is replaced, not just its patches; without such a workflow it is left
// alone and the result is still true.
bool Cxf3MeasurementOnlyFile1_1::loadPatches(TestChartInfo& chart)
{
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    if (!workflow)
        return true;
    // Has to run before chart() is read, so that the assigned chart holds the patches just built.
    workflow->buildChartPatches();
    chart = workflow->chart();
    return true;
}
