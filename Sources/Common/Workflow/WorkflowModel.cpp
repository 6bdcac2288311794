/*
 * Keeps the workflow state of the program and turns workflow documents into it and back. The type
 * and colour space live in CurrentWorkflowType, outside the object, while the step is a member.
 * Saving gathers the state into a text map and hands it to the writer that serves the current
 * type. Loading picks a reader by file extension, lets it fill such a map and passes it to
 * applyLoadedState, which restores type, step and QA data and then informs the views through an
 * ordered run of signals. The state has to be restored first, because those signals carry it.
 */
#include "WorkflowModel.h"

#include "CurrentWorkflowType.h"

#include "IDisplayWorkflowDocuments.h"
#include "IPrinterWorkflowDocuments.h"
#include "OverrideCursor.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkspaceUtilities.h"

#include <QFileInfo>

#include <memory>


namespace {

// Texts stored in workflow documents; identifiers, never translated.
const QMap<int, QString> workflowTypeNames = {
    {0, QStringLiteral("Unknown")},
    {1, QStringLiteral("DisplayProfile")},
    {2, QStringLiteral("ProjectorProfile")},
    {5, QStringLiteral("PrinterProfileEasy")},
    {6, QStringLiteral("PrinterProfilePro")},
    {7, QStringLiteral("PrinterProfileOptimization")},
    {8, QStringLiteral("PrinterProfileOBC")},
    {9, QStringLiteral("PrinterProfileLinearization")},
    {10, QStringLiteral("DisplayQA")},
    {11, QStringLiteral("DisplayUniformity")},
    {12, QStringLiteral("ProjectorQA")},
    {13, QStringLiteral("PrinterQA")},
    {14, QStringLiteral("SwatchelProof")},
    {15, QStringLiteral("DataAnalysis")},
    {18, QStringLiteral("MeasureChart")},
    {19, QStringLiteral("MeasureReferenceChart")},
    {20, QStringLiteral("DeviceLinkProfile")},
    {27, QStringLiteral("LoadCalibration")},
};

// Projector steps share the texts of their display steps.
const QMap<int, QString> workflowStepNames = {
    {0, QStringLiteral("Unknown")},
    {2, QStringLiteral("LandingsPage")},
    {3, QStringLiteral("PalimorSettings")},
    {4, QStringLiteral("Swatchel")},
    {5, QStringLiteral("EasyModePrinterSelect")},
    {6, QStringLiteral("PatchSet")},
    {7, QStringLiteral("TestChart")},
    {8, QStringLiteral("Measurement")},
    {9, QStringLiteral("PrinterQAReference")},
    {10, QStringLiteral("Linearization")},
    {11, QStringLiteral("OBC")},
    {12, QStringLiteral("LightingParameters")},
    {13, QStringLiteral("ProfileSettings")},
    {14, QStringLiteral("IccProfile")},
    {15, QStringLiteral("QA Report")},
    {16, QStringLiteral("DisplayProfileOptions")},
    {17, QStringLiteral("DisplayProfileSettings")},
    {18, QStringLiteral("monitorpatchset")},
    {19, QStringLiteral("DisplayMeasurement")},
    {20, QStringLiteral("IccDisplayProfile")},
    {21, QStringLiteral("DisplayProfileOptions")},
    {22, QStringLiteral("DisplayProfileSettings")},
    {24, QStringLiteral("DisplayMeasurement")},
    {25, QStringLiteral("IccDisplayProfile")},
    {26, QStringLiteral("DisplayQAReference")},
    {27, QStringLiteral("DisplayQAMeasurement")},
    {28, QStringLiteral("trending")},
    {29, QStringLiteral("DisplayUniformity")},
    {30, QStringLiteral("DisplayUniformityMeasurement")},
    {31, QStringLiteral("DisplayUniformityResults")},
    {34, QStringLiteral("DisplayQAReference")},
    {35, QStringLiteral("DisplayQAMeasurement")},
    {36, QStringLiteral("DataSetA")},
    {37, QStringLiteral("DataSetB")},
    {38, QStringLiteral("Comparison")},
    {42, QStringLiteral("DeviceLinkProfile")},
    {43, QStringLiteral("DeviceLinkProfileSettings")},
    {44, QStringLiteral("SelectDestinationProfile")},
    {45, QStringLiteral("SelectSourceProfile")},
    {46, QStringLiteral("DisplayProfileLink")},
    {47, QStringLiteral("RgbPrinterProfileLink")},
    {48, QStringLiteral("CmykPrinterProfileLink")},
    {53, QStringLiteral("scannerloadtargetform")},
    {54, QStringLiteral("scannerreferenceform")},
    {55, QStringLiteral("ScannerTarget")},
    {56, QStringLiteral("IccScannerProfile")},
    {57, QStringLiteral("DefineChart")},
};

// The keys end up in saved documents, so a changed text leaves the type or step of existing
// documents unread.
const QString KeyWorkflowType = QStringLiteral("WorkflowType");
const QString KeyWorkflowStep = QStringLiteral("WorkflowStep");
const QString CoreCategory = QStringLiteral("Core");

// Control-wedge layouts 1 to 15: rows and columns.
const int wedgeRows[] = {3, 3, 50, 49, 25, 2, 2, 3, 3, 6, 2, 2, 2, 27, 35};
// Runs parallel to wedgeRows: both need an entry for each layout, and the bound of 15 in
// controlWedgeRows and controlWedgeColumns has to move with them.
const int wedgeColumns[] = {28, 28, 33, 33, 12, 27, 27, 24, 24, 12, 27, 27, 27, 31, 24};

// QMap iterates in ascending key order, so a text shared by two keys gives the lower one:
// "DisplayMeasurement" is stored for 19 and 24 and comes back as 19. A name that matches nothing
// gives 0, the same key as "Unknown".
int firstKeyWithName(const QMap<int, QString>& table, const QString& name)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return 0;
}

// Goes through the public getWorkflowType, because currentType is private and this helper is not a
// member.
bool isType(eWorkflowType type)
{
    return WorkflowModel::getWorkflowType() == static_cast<int>(type);
}

}

WorkflowModel::WorkflowModel(PrinterQAInfo* printerQAInfo, IDisplayWorkflowDocuments* displayDocuments,
                             IPrinterWorkflowDocuments* printerDocuments, QObject* parent)
    : QObject(parent)
    , m_displayDocuments(displayDocuments)
    , m_printerDocuments(printerDocuments)
    , m_printerQAInfo(printerQAInfo)
{
    // These types travel as signal arguments, and Qt can copy them through a queued connection
    // only once they are registered.
    qRegisterMetaType<eWorkflowType>("eWorkflowType");
    qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
    qRegisterMetaType<TestChartColorSpace>("TestChartColorSpace");
}

eWorkflowType WorkflowModel::currentType()
{
    return static_cast<eWorkflowType>(CurrentWorkflowType::type());
}

int WorkflowModel::getWorkflowType()
{
    return static_cast<int>(currentType());
}

int WorkflowModel::getColorSpace()
{
    return CurrentWorkflowType::colorSpace();
}

void WorkflowModel::setWorkflowType(eWorkflowType type, int colorSpace)
{
    CurrentWorkflowType::set(static_cast<int>(type), colorSpace);
}

QString WorkflowModel::workflowTypeName(eWorkflowType type)
{
    return workflowTypeNames.value(static_cast<int>(type));
}

QString WorkflowModel::workflowStepName(eWorkflowStep step)
{
    return workflowStepNames.value(static_cast<int>(step));
}

eWorkflowType WorkflowModel::workflowTypeFromName(const QString& name)
{
    return static_cast<eWorkflowType>(firstKeyWithName(workflowTypeNames, name));
}

eWorkflowStep WorkflowModel::workflowStepFromName(const QString& name)
{
    return static_cast<eWorkflowStep>(firstKeyWithName(workflowStepNames, name));
}

QString WorkflowModel::currentMeasurementsFolder()
{
    // Four types keep their measurements apart; the others, Unknown included, share the general
    // folder. The colour space is handed on as stored, so it is still -1 if none was chosen.
    switch (currentType()) {
    case eWorkflowType::PrinterProfileOptimization:
        return WorkspaceUtilities::optimizationMeasurementsFolder(CurrentWorkflowType::colorSpace());
    case eWorkflowType::PrinterProfileLinearization:
        return WorkspaceUtilities::linearizationMeasurementsFolder(CurrentWorkflowType::colorSpace());
    case eWorkflowType::PrinterQA:
        return WorkspaceUtilities::qaMeasurementsFolder(CurrentWorkflowType::colorSpace());
    case eWorkflowType::MeasureChart:
        return WorkspaceUtilities::measureChartMeasurementsFolder(CurrentWorkflowType::colorSpace());
    default:
        return WorkspaceUtilities::measurementsFolder(CurrentWorkflowType::colorSpace());
    }
}

void WorkflowModel::updateView()
{
    emit sgWorkFlowTypeChangedUpdateView(currentType(), CurrentWorkflowType::colorSpace());
}

TestChartInfo* WorkflowModel::printerTestChartInfo() const
{
    return m_printerDocuments ? m_printerDocuments->testChartInfo() : nullptr;
}

WorkflowModel::AttributeMap WorkflowModel::buildAttributeMap() const
{
    AttributeMap attributes;
    attributes.insert(KeyWorkflowType, workflowTypeName(currentType()));
    attributes.insert(KeyWorkflowStep, workflowStepName(m_step));
    // Without QA data the map holds just the two workflow keys. On equal keys the QA value would
    // replace the one inserted above.
    if (m_printerQAInfo)
        attributes.insert(m_printerQAInfo->toAttributeMap());
    return attributes;
}

int WorkflowModel::controlWedgeRows(int wedgeType)
{
    // Layouts count from 1 and the array from 0: type 3 reads index 2 and gives 50 rows. A type
    // outside 1 to 15, such as 0 or 16, gives 2 rows, which pairs with the 27 columns
    // controlWedgeColumns falls back to.
    return (wedgeType >= 1 && wedgeType <= 15) ? wedgeRows[wedgeType - 1] : 2;
}

int WorkflowModel::controlWedgeColumns(int wedgeType)
{
    return (wedgeType >= 1 && wedgeType <= 15) ? wedgeColumns[wedgeType - 1] : 27;
}

void WorkflowModel::onSaveWorkFlow(QString filePath)
{
    // Declared outside the block, whose end destroys the wait cursor object before the signals
    // below reach their receivers.
    bool saved = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        saved = saveDocument(filePath);
    }
    // Both signals go out after a failed save too; only the second one carries the result.
    emit sgRebuildWorkflowSelector(true);
    emit sgWorkflowSaved(saved);
}

// The current type picks the writer, not the extension of filePath. Display and projector types go
// to m_displayDocuments, charts and device links to the workflow object, and the rest, Unknown
// included, to m_printerDocuments. A null collaborator makes the result false.
bool WorkflowModel::saveDocument(const QString& filePath)
{
    AttributeMap attributes = buildAttributeMap();
    switch (currentType()) {
    // Left alone, the map would carry an empty type name. On loading, that name would come back as
    // Unknown, which applyLoadedState refuses.
    case eWorkflowType::DisplayProfileEasy:
    case eWorkflowType::ProjectorProfileEasy:
        // The basic workflows have no name of their own: their documents
        // name the advanced workflow of the same kind, which reads them.
        attributes.insert(KeyWorkflowType, workflowTypeName(isType(eWorkflowType::DisplayProfileEasy)
                                                                ? eWorkflowType::DisplayProfile
                                                                : eWorkflowType::ProjectorProfile));
        Q_FALLTHROUGH();
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::ProjectorProfile: {
        const bool saved = m_displayDocuments && m_displayDocuments->saveWorkflow(filePath, attributes);
        emit sgRebuildAssetView(currentType());
        return saved;
    }
    // This writer takes the QA record itself besides the map, so both collaborators are required
    // here, while the default branch manages with the printer documents alone.
    case eWorkflowType::PrinterQA: {
        AttributeMap fresh = buildAttributeMap();
        return m_printerDocuments && m_printerQAInfo
            && m_printerDocuments->saveQAWorkflow(filePath, *m_printerQAInfo, fresh);
    }
    case eWorkflowType::MeasureChart:
    case eWorkflowType::MeasureReferenceChart:
    case eWorkflowType::DeviceLinkProfile:
        // The workflow object writes these documents itself, and no rebuild of the asset view is
        // announced for them.
        return WorkFlow::getInstance()->saveWorkflow(filePath, attributes);
    default: {
        const bool saved = m_printerDocuments && m_printerDocuments->saveWorkflow(filePath, attributes);
        emit sgRebuildAssetView(currentType());
        return saved;
    }
    }
}

void WorkflowModel::onLoadWorkFlow(QString filePath)
{
    onWorkflowDropped(filePath);
}

void WorkflowModel::onWorkflowDropped(QString filePath)
{
    OverrideCursor wait(Qt::WaitCursor);
    // suffix() is the text after the last dot, so "job.v2.pwxf" gives ".pwxf". The comparison is
    // case-sensitive, and an extension not listed here changes no state and sends no signal.
    const QString extension = QLatin1Char('.') + QFileInfo(filePath).suffix();
    if (extension == QLatin1String(".dwxf") || extension == QLatin1String(".pjxf"))
        loadDisplayDocument(filePath);
    else if (extension == QLatin1String(".pwxf"))
        loadPrinterDocument(filePath);
    else if (extension == QLatin1String(".cwxf"))
        loadOwnDocument(filePath, eWorkflowType::MeasureChart, {eWorkflowStep::Measurement});
    else if (extension == QLatin1String(".rwxf"))
        loadOwnDocument(filePath, eWorkflowType::MeasureReferenceChart, {eWorkflowStep::Measurement});
    else if (extension == QLatin1String(".lwxf"))
        loadOwnDocument(filePath, eWorkflowType::DeviceLinkProfile,
                        {eWorkflowStep::DeviceLinkProfileSettings, eWorkflowStep::SelectDestinationProfile,
                         eWorkflowStep::SelectSourceProfile});
}

void WorkflowModel::loadDisplayDocument(const QString& filePath)
{
    WorkFlow::createInstance(eWorkflowType::DisplayProfile);
    // The document is read as display profiling; its attributes restore its own type.
    CurrentWorkflowType::set(static_cast<int>(eWorkflowType::DisplayProfile), CurrentWorkflowType::colorSpace());
    AttributeMap attributes;
    if (!m_displayDocuments || !m_displayDocuments->loadWorkflow(filePath, attributes)) {
        emit sgWorkflowLoaded(false);
        return;
    }
    // The type is kept and the colour space becomes 0, because applyLoadedState refuses these
    // types while it is still -1.
    CurrentWorkflowType::set(CurrentWorkflowType::type(), 0);
    applyLoadedState(attributes, false);
}

// Reads the document twice: first just its attributes, to learn which type of workflow object to
// create, then in full into that object's surroundings.
void WorkflowModel::loadPrinterDocument(const QString& filePath)
{
    for (eWorkflowStep step : {eWorkflowStep::PatchSet, eWorkflowStep::TestChart, eWorkflowStep::Measurement,
                               eWorkflowStep::OBC, eWorkflowStep::PrinterQAReference, eWorkflowStep::IccProfile})
        emit sgAnimateUpdate(step);
    // The read puts the document's measurement conditions on the workflow
    // object: it is the one of the document's own type, which stays.
    AttributeMap named;
    // Stays Unknown if the printer documents are null, the read fails or the stored name matches
    // nothing; the workflow object is then made for the current type.
    eWorkflowType documentType = eWorkflowType::Unknown;
    if (m_printerDocuments && m_printerDocuments->readAttributes(filePath, named))
        documentType = workflowTypeFromName(named.value(KeyWorkflowType));
    WorkFlow::createInstance(documentType != eWorkflowType::Unknown ? documentType : currentType());
    // Goes out before the full read, which is why applyLoadedState is called with typeChangeSent
    // true and does not repeat it.
    emit sgWorkFlowTypeChanged(currentType(), CurrentWorkflowType::colorSpace());
    AttributeMap attributes;
    const bool loaded = m_printerDocuments && m_printerQAInfo
        && m_printerDocuments->loadWorkflow(filePath, *m_printerQAInfo, attributes);
    // Looked up after the load, so that the colour space comes from the chart of the document just
    // read. It must be stored before applyLoadedState, which refuses -1.
    TestChartInfo* chart = printerTestChartInfo();
    if (loaded && chart)
        CurrentWorkflowType::set(CurrentWorkflowType::type(), chart->colorSpace);
    // Sent for a failed load as well; without a chart the text is "1".
    emit sgUpdatePageNumInfo(QString::number(chart ? chart->pageCount() : 1));
    if (loaded)
        applyLoadedState(attributes, true);
    else
        emit sgWorkflowLoaded(false);
}

void WorkflowModel::loadOwnDocument(const QString& filePath, eWorkflowType type,
                                    std::initializer_list<eWorkflowStep> animated)
{
    // The workflow object is both created for the type and used as the reader, so a null result
    // counts as a failed load.
    WorkFlow* workflow = WorkFlow::createInstance(type);
    for (eWorkflowStep step : animated)
        emit sgAnimateUpdate(step);
    AttributeMap attributes;
    if (workflow && workflow->loadWorkflow(filePath, attributes))
        applyLoadedState(attributes, false);
    else
        emit sgWorkflowLoaded(false);
}

// Common end of every successful read. It ends in exactly one sgWorkflowLoaded, true or false, and
// typeChangeSent tells whether the caller has already announced the type.
void WorkflowModel::applyLoadedState(const AttributeMap& attributes, bool typeChangeSent)
{
    // Comes first because the checks and signals below read the type and step it restores.
    updateFromAttributeMap(attributes);
    if (isType(eWorkflowType::PrinterQA))
        CurrentWorkflowType::set(CurrentWorkflowType::type(), 1);
    // Device links join two profiles and have no chart colour space of their own.
    const bool needsColorSpace = !isType(eWorkflowType::DeviceLinkProfile);
    // Catches a document whose type text is not in the table, since that becomes Unknown. The
    // refusal comes before any view is told, but the restored values stay in place.
    if (currentType() == eWorkflowType::Unknown || (needsColorSpace && CurrentWorkflowType::colorSpace() == -1)) {
        emit sgWorkflowLoaded(false);
        return;
    }
    // Sent with false before the views change and with true after sgWorkflowLoaded, so the view
    // updates lie between the two.
    emit sgInitializePatches(false);
    // Receivers of the signals below may call setWorkflowStep while they update, so the document's
    // step is set aside here and put back before the jump.
    const eWorkflowStep restoredStep = m_step;
    if (!typeChangeSent)
        emit sgWorkFlowTypeChanged(currentType(), CurrentWorkflowType::colorSpace());
    emit sgWorkFlowTypeChangedUpdateView(currentType(), CurrentWorkflowType::colorSpace());
    emit sgRebuildAssetView(currentType());
    emit sgWorkflowLoaded(true);
    emit sgInitializePatches(true);
    emit sgCheckForSaved();
    if (isType(eWorkflowType::PrinterProfileLinearization))
        emit sgWorkflowStepSetGreen(eWorkflowStep::Linearization, true);
    else if (isType(eWorkflowType::PrinterQA))
        applyPrinterQAWorkflow();
    // Steps 0 and 1 do not count as a stored step; for these m_step keeps whatever it holds after
    // the signals.
    if (static_cast<int>(restoredStep) > 1)
        m_step = restoredStep;
    emit sgJumpToWorkflowStep(m_step);
}

// Copies the loaded QA record into the printer chart, then announces its reference.
// applyLoadedState calls it after sgWorkflowLoaded, once the record has been filled from the
// attributes.
void WorkflowModel::applyPrinterQAWorkflow()
{
    TestChartInfo* chart = printerTestChartInfo();
    if (chart && m_printerQAInfo) {
        chart->colorSpace = 1;
        chart->setPatches(m_printerQAInfo->controlWedgePatches, CoreCategory);
        // The record stores only the layout type, and the size is derived from it: type 4 gives 49
        // rows and 33 columns.
        chart->setNumberOfRows(controlWedgeRows(m_printerQAInfo->controlWedgeType));
        chart->setNumberOfColumns(controlWedgeColumns(m_printerQAInfo->controlWedgeType));
        emit sgPrinterQAInfoChanged();
    }
    // Needs the record but not the printer chart, so the reference is announced even when the
    // block above was skipped.
    if (m_printerQAInfo)
        selectQAReference(*m_printerQAInfo);
    emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
}

// Works on two local charts, so the printer chart is untouched. The file name is announced before
// the wedge is checked and therefore shows even if the mapping fails; the chart and the green
// steps follow only on success.
void WorkflowModel::selectQAReference(const PrinterQAInfo& qaInfo)
{
    TestChartInfo wedgeChart;
    wedgeChart.colorSpace = 1;
    wedgeChart.setPatches(qaInfo.controlWedgePatches, CoreCategory);
    emit sgReferenceFileSelected(QFileInfo(qaInfo.referenceFileName).fileName());
    TestChartInfo referenceChart;
    referenceChart.colorSpace = 1;
    referenceChart.setPatches(qaInfo.referencePatches, CoreCategory);

    Quvx::PatchList_t wedge = wedgeChart.patches();
    Quvx::PatchList_t reference = referenceChart.patches();
    QHash<int, int> mapping;
    if (!ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping))
        return;
    // Puts back the list that went through the mapping, so the announced chart carries the patches
    // as the mapping left them.
    wedgeChart.setPatches(wedge, CoreCategory);
    emit sgQAReferenceFileSelected(wedgeChart);
    for (eWorkflowStep step : {eWorkflowStep::Measurement, eWorkflowStep::PrinterQAReference, eWorkflowStep::TestChart})
        emit sgWorkflowStepSetGreen(step, true);
}

// Keys missing from the map leave the type or step as it was. The step and type do not depend on
// each other, so the order of the keys does not matter.
void WorkflowModel::updateFromAttributeMap(QMap<QString, QString> attributes)
{
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (it.key() == KeyWorkflowType) {
            // Only the type is replaced; the colour space is written back unchanged because the
            // two are stored as a pair.
            CurrentWorkflowType::set(static_cast<int>(workflowTypeFromName(it.value())), CurrentWorkflowType::colorSpace());
        } else if (it.key() == KeyWorkflowStep) {
            m_step = workflowStepFromName(it.value());
        }
    }
    if (m_printerQAInfo)
        m_printerQAInfo->fromAttributeMap(attributes);
}
