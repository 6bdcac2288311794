/*
 * Keeps the single current workflow object, replaces it on request and gives callers typed access
 * to it, to the shared models and to modal message boxes. createInstance drives the life cycle: it
 * builds the pages, retires the old object, publishes the new one and then runs its hooks, most of
 * which do nothing here and are meant for subclasses. Each object also records the measurement
 * condition selected for two data sets. When both are known and differ, it builds warning texts
 * and may open a dialog whose choices go back to the pages through sgUpdateIllumination. Dialogs
 * run their own event loop, so code after one must allow for this object having been deleted.
 */
#include "WorkFlow.h"

#include "EditionFacts.h"
#include "CGATSLathmark5File.h"
#include "DisplayWorkflow.h"
#include "Exception.h"
#include "LinkProfileWorkflow.h"
#include "Logger.h"
#include "MeasurementConditionNames.h"
#include "MeasurePrintChartWorkflow.h"
#include "MeasurementModel.h"
#include "OverrideCursor.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "ResolveMismatchDialog.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"
#include "WorkflowPages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

WorkFlow* WorkFlow::s_current = nullptr;
WorkFlow::MeasurementPageHost* WorkFlow::s_measurementPageHost = nullptr;
// Set by the constructor and not reset by the destructor, so it keeps the last type even when
// there is no current workflow.
eWorkflowType WorkFlow::s_type = eWorkflowType::Unknown;
MeasurementModel* WorkFlow::s_measurementModel = nullptr;
IccProfileModel* WorkFlow::s_displayProfileModel = nullptr;
IccProfileModel* WorkFlow::s_printerProfileModel = nullptr;

namespace {

// Milliseconds during which the mismatch dialog stays blocked after it has closed.
const int MismatchDialogPause = 2000;

void showMessageBox(QMessageBox::Icon icon, const QString& message, QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton* answer = nullptr,
                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    QMessageBox box(icon, EditionFacts::instance()->applicationName(), message, buttons,
                    QApplication::activeWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowModality(Qt::ApplicationModal);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    if (answer)
        *answer = pressed;
}

QString conditionShortName(int condition)
{
    return MeasurementConditionNames::instance()->names(MeasurementConditionNames::ShortCodes).value(condition);
}

QString colorSpaceName(int colorSpace)
{
    return QCoreApplication::translate("QObject", qPrintable(printerColorSpaceNames.value(colorSpace)));
}

// True at the first condition found in both lists. An empty list shares nothing, so the result is
// then false.
bool sharesCondition(const Quvx::IlluminationModeList& a, const Quvx::IlluminationModeList& b)
{
    for (eIlluminationMode condition : a) {
        if (b.contains(condition))
            return true;
    }
    return false;
}

}

WorkFlow::WorkFlow(eWorkflowType type)
{
    // Set in the base constructor, so the constructor bodies of subclasses already see the new
    // type.
    s_type = type;
    // The legacy CGATS writer asks for the chart as this workflow lays it out.
    static const bool chartSourceInstalled = [] {
        // The static initialiser installs this callback once per process. It reads s_current at
        // each call instead of capturing an object, so it follows every replacement of the
        // workflow.
        CGATSLathmark5File::setLaidOutChartSource([]() -> const TestChartInfo* {
            MeasurementModel* model = s_current ? s_current->measurementModel() : nullptr;
            if (!model || !model->testChartInfo())
                return nullptr;
            // The layout runs first so that the writer gets the chart with its patches placed.
            model->layoutPatches();
            return model->testChartInfo();
        });
        return true;
    }();
    Q_UNUSED(chartSourceInstalled)
    qRegisterMetaType<eIlluminationMode>("eIlluminationMode");
    // These labels end up in the mismatch dialog and, in lower case, in its advice texts.
    if (type == eWorkflowType::DataAnalysis) {
        m_labelA = tr("Data set A");
        m_labelB = tr("Data set B");
    } else if (type == eWorkflowType::PrinterProfileOptimization) {
        m_labelA = tr("Measurements");
        m_labelB = tr("Profile");
    } else {
        m_labelA = tr("Measurements");
        m_labelB = tr("Reference");
    }
}

// When createInstance deletes the current workflow, this clears s_current, so currentInstance
// gives null while the next one is being made.
WorkFlow::~WorkFlow()
{
    // Another workflow going leaves the current one current (and owned).
    if (s_current == this)
        s_current = nullptr;
}

WorkFlow* WorkFlow::createInstance(eWorkflowType type)
{
    // The pages for the new type are made while the old workflow is still the current one.
    WorkflowPages::make(type);
    // The page host is told before the workflow is deactivated and deleted, so the object still
    // exists while the host lets go of it.
    if (s_current && s_measurementPageHost)
        s_measurementPageHost->deactivate();
    if (s_current)
        s_current->deactivate();
    if (s_current)
        delete s_current;
    s_current = EditionFacts::instance()->createWorkflow(type);
    // Without a new workflow there is no current one, and the page host stays deactivated.
    if (!s_current)
        return nullptr;
    WorkFlow* created = s_current;
    // The hooks run after s_current is set, so they can use getInstance. The host comes last and
    // finds an activated workflow.
    created->onCreated();
    created->activate();
    if (s_measurementPageHost)
        s_measurementPageHost->activate();
    return created;
}

MeasurePrintChartWorkflow* WorkFlow::getMeasurePrintChartWorkflow()
{
    // qobject_cast gives null for a null pointer too, so no separate test is needed. Unlike the
    // link, display, editor and calibration getters, this one logs nothing.
    return qobject_cast<MeasurePrintChartWorkflow*>(s_current);
}

WorkFlow* WorkFlow::getInstance()
{
    if (!s_current)
        throw Exception(QStringLiteral("[%1] WorkFlow::getInstance: No WorkFlow object.").arg(LOG_LOCATION));
    return s_current;
}

LinkProfileWorkflow* WorkFlow::getLinkProfileWorkflow()
{
    auto* link = qobject_cast<LinkProfileWorkflow*>(s_current);
    if (!link)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("LinkProfileWorkflow error."));
    return link;
}

ScannerProfileWorkflow* WorkFlow::getScannerProfileWorkflow()
{
    // The object is asked through a virtual method instead of being cast, so the forward
    // declaration of the class is enough here. The editor and load-calibration getters work the
    // same way.
    return s_current ? s_current->asScannerProfileWorkflow() : nullptr;
}

ScannerProfileWorkflow* WorkFlow::asScannerProfileWorkflow()
{
    return nullptr;
}

AdvancedEditorWorkflow* WorkFlow::getAdvancedEditorWorkflow()
{
    AdvancedEditorWorkflow* editor = s_current ? s_current->asAdvancedEditorWorkflow() : nullptr;
    if (!editor)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("AdvancedEditorWorkflow error."));
    return editor;
}

AdvancedEditorWorkflow* WorkFlow::asAdvancedEditorWorkflow()
{
    return nullptr;
}

LoadCalibrationWorkflow* WorkFlow::getLoadCalibrationWorkflow()
{
    LoadCalibrationWorkflow* load = s_current ? s_current->asLoadCalibrationWorkflow() : nullptr;
    if (!load)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("LoadCalibrationWorkflow error."));
    return load;
}

LoadCalibrationWorkflow* WorkFlow::asLoadCalibrationWorkflow()
{
    return nullptr;
}

bool WorkFlow::buildProfile(const QString&, int&)
{
    return false;
}

DisplayWorkflow* WorkFlow::getDisplayWorkflow()
{
    auto* display = dynamic_cast<DisplayWorkflow*>(s_current);
    if (!display)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("DisplayWorkflow error."));
    return display;
}

void WorkFlow::setSharedMeasurementModel(MeasurementModel* model)
{
    s_measurementModel = model;
}

void WorkFlow::setDisplayIccProfileModel(IccProfileModel* model)
{
    s_displayProfileModel = model;
}

void WorkFlow::setPrinterIccProfileModel(IccProfileModel* model)
{
    s_printerProfileModel = model;
}

void WorkFlow::showCriticalMessage(const QString& message)
{
    showMessageBox(QMessageBox::Critical, message, QMessageBox::Ok);
}

void WorkFlow::showInformationMessage(const QString& message)
{
    showMessageBox(QMessageBox::Information, message, QMessageBox::Ok);
}

void WorkFlow::showWarningMessage(const QString& message)
{
    showMessageBox(QMessageBox::Warning, message, QMessageBox::Ok);
}

bool WorkFlow::showQuestionMessage(const QString& message, QMessageBox::StandardButton defaultButton)
{
    // Any result other than Yes counts as a refusal.
    QMessageBox::StandardButton answer = QMessageBox::No;
    showMessageBox(QMessageBox::Question, message, QMessageBox::Yes | QMessageBox::No, &answer, defaultButton);
    return answer == QMessageBox::Yes;
}

void WorkFlow::setCurrentStep(eWorkflowStep)
{
}

// The base version ignores the path and only passes the attributes on. A subclass with a few
// values of its own can override saveCustomAttributes alone; loading is split in the same way.
bool WorkFlow::saveWorkflow(const QString&, AttributeMap& attributes)
{
    return saveCustomAttributes(attributes);
}

bool WorkFlow::saveCustomAttributes(AttributeMap&)
{
    return true;
}

bool WorkFlow::loadWorkflow(const QString&, AttributeMap& attributes)
{
    return loadCustomAttributes(attributes);
}

bool WorkFlow::loadCustomAttributes(AttributeMap&)
{
    return true;
}

MeasurementModel* WorkFlow::measurementModel()
{
    return s_measurementModel;
}

// The display and projector types share one model and the printer types the other. Other types
// give null, and so does a model that has not been set, so callers have to check.
IccProfileModel* WorkFlow::iccProfileModel()
{
    switch (s_type) {
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::DisplayProfileEasy:
    case eWorkflowType::ProjectorProfileEasy:
        return s_displayProfileModel;
    case eWorkflowType::PrinterProfileEasy:
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOBC:
        return s_printerProfileModel;
    default:
        return nullptr;
    }
}

void WorkFlow::setUseLegacyCharts(bool legacy)
{
    MeasurementModel* model = measurementModel();
    if (!model || !model->testChartInfo()) {
        Logger::mainLog()->info(
            QStringLiteral("%1: Internal error - MeasurementModel not defined in Workflow.").arg(LOG_LOCATION));
        return;
    }
    model->testChartInfo()->useLegacyTestChart = legacy;
}

// The first condition of a data set sticks: a later call changes nothing until
// removeIlluminationModes has run. Only the mismatch dialog overwrites it directly. A comparison
// starts once both data sets have a condition.
void WorkFlow::setMeasurementCondition(int dataSet, eIlluminationMode condition)
{
    // Reset even when the call is then ignored, so the flag tells only of a dialog choice made
    // since the last call.
    m_conditionChangedByDialog = false;
    // A stored -1 counts as not selected and may be replaced.
    if (m_selectedConditions.value(dataSet, -1) != -1)
        return;
    m_selectedConditions.insert(dataSet, condition);
    const int other = dataSet == 0 ? 1 : 0;
    if (!m_selectedConditions.contains(other))
        return;
    const int mine = condition;
    const int theirs = m_selectedConditions.value(other);
    if (mine == -1 || theirs == -1)
        return;
    if (mine != theirs) {
        // The texts come first because the dialog shows them. They are also kept when the dialog
        // is blocked or disabled, so mismatchWarning still reports the problem.
        buildMismatchTexts();
        showMismatchDialog();
    } else {
        clearMismatchWarning();
    }
}

bool WorkFlow::hasImportButton(eWorkflowStep)
{
    return false;
}

void WorkFlow::drawChartPreview(QGraphicsScene&, QGraphicsView*, QRectF&)
{
}

void WorkFlow::refreshChart()
{
}

void WorkFlow::setPrinterInfoShown(bool shown)
{
    m_printerInfoShown = shown;
}

bool WorkFlow::isPrinterInfoShown()
{
    return m_printerInfoShown;
}

QString WorkFlow::helpTopic()
{
    return QStringLiteral("Workflow");
}

bool WorkFlow::canImport(TestChartInfo& chart)
{
    // The colour space goes first. If it is refused, the patch size is not checked and the user
    // sees one message only.
    return checkImportColorSpace(chart) && checkImportPatchSize(chart);
}

bool WorkFlow::checkImportColorSpace(TestChartInfo& chart)
{
    if (printerTypeNames().contains(chart.colorSpace))
        return true;
    showCriticalMessage(tr("Cannot import this file.\n\nColorspace setting not found or not supported."));
    return false;
}

// Warns but does not refuse: the result is true in every case. A width of 0 with a height of 8
// brings up the warning, since one missing dimension is enough.
bool WorkFlow::checkImportPatchSize(TestChartInfo& chart)
{
    if (s_type == eWorkflowType::PatchSetEditor)
        return true;
    if (chart.patchHeightValue() < 0.01 || chart.patchWidthValue() < 0.01) {
        showWarningMessage(tr("This file does not contain patch size information.\n\n"
                              "Default values for the patch size will be applied.\n"
                              "All patches will be imported, but the layout on the page may change."));
    }
    return true;
}

// Called by createInstance once the object is complete. Unlike a virtual call in the base
// constructor, this reaches the subclass's version.
void WorkFlow::onCreated()
{
}

void WorkFlow::activate()
{
}

// Runs before the delete, while the object is still whole and current. A virtual call from the
// base destructor would no longer reach the subclass.
void WorkFlow::deactivate()
{
}

void WorkFlow::setDataSetLabels(const QString& labelA, const QString& labelB)
{
    m_labelA = labelA;
    m_labelB = labelB;
}

// Replaces the choices only. The selected condition stays and is not checked against the new list.
void WorkFlow::setIlluminationModes(int dataSet, const Quvx::IlluminationModeList& modes)
{
    m_conditionChoices.insert(dataSet, modes);
}

Quvx::IlluminationModeList WorkFlow::illuminationModes(int dataSet) const
{
    return m_conditionChoices.value(dataSet);
}

int WorkFlow::measurementCondition(int dataSet) const
{
    return m_selectedConditions.value(dataSet, -1);
}

// Opens the data set for a new selection, which setMeasurementCondition would otherwise ignore.
void WorkFlow::removeIlluminationModes(int dataSet)
{
    m_selectedConditions.remove(dataSet);
}

void WorkFlow::setMismatchDialogEnabled(int index, bool enabled)
{
    // Only index 0 has a switch; other indexes are ignored.
    if (index == 0)
        m_mismatchDialogEnabled = enabled;
}

void WorkFlow::clearMismatchWarning()
{
    m_mismatchWarning.clear();
}

// The first standard other than -1 stays for the life of this object, as there is no counterpart
// to removeIlluminationModes for it.
void WorkFlow::setCalibrationStandard(int dataSet, int standard)
{
    if (m_calibrationStandards.value(dataSet, -1) != -1)
        return;
    m_calibrationStandards.insert(dataSet, standard);
}

// Fills the short names, the title, the warning and the advice from the current selections and
// choice lists. It has to run again whenever a selection changes while the mismatch remains.
void WorkFlow::buildMismatchTexts()
{
    m_conditionNameA = conditionShortName(measurementCondition(0));
    m_conditionNameB = conditionShortName(measurementCondition(1));
    m_mismatchTitle = tr("Measurement Condition Mismatch.\n\nThis can increase color deviations on papers "
                         "that contain Optical Brightening Agents.\n");
    m_mismatchWarning = m_mismatchTitle;
    const QString labelA = m_labelA.toLower();
    const QString labelB = m_labelB.toLower();
    const Quvx::IlluminationModeList listA = m_conditionChoices.value(0);
    const Quvx::IlluminationModeList listB = m_conditionChoices.value(1);
    // Without a common condition no selection can resolve the mismatch, so the advice is to change
    // the measurements or the other data. An empty list also ends up here.
    if (!sharesCondition(listA, listB)) {
        m_mismatchAdvice = tr("\nFor best results, either use %1 with a matching measurement condition, "
                              "or select a %2 with a matching measurement condition.")
                               .arg(labelA, labelB);
    } else if (listA.size() >= 2 && listB.size() >= 2) {
        m_mismatchAdvice = tr("\nFor best results, select a pair of measurement conditions that match.");
    } else if (listA.size() >= 2) {
        // Only data set A offers a choice, so label B names the side to be matched. If A offers
        // two conditions and B just one of them, the user has to change A.
        m_mismatchAdvice = tr("\nFor best results, select the measurement condition that matches the %1.").arg(labelB);
    } else if (listB.size() >= 2) {
        // Only data set B offers a choice, so here the same label names the side to be changed.
        m_mismatchAdvice = tr("\nFor best results, select the matching %1 measurement condition.").arg(labelB);
    }
}

void WorkFlow::showMismatchDialog()
{
    // Returning here leaves the warning and the advice in place for the pages to show.
    if (m_mismatchDialogBlocked || !m_mismatchDialogEnabled)
        return;
    const Quvx::IlluminationModeList listA = m_conditionChoices.value(0);
    const Quvx::IlluminationModeList listB = m_conditionChoices.value(1);
    // With no choices on either side the dialog would have nothing to offer, and the warning is
    // dropped as well.
    if (listA.isEmpty() && listB.isEmpty()) {
        clearMismatchWarning();
        return;
    }
    ResolveMismatchDialog dialog(QApplication::activeWindow());
    dialog.setProblemDescription(m_mismatchTitle);
    const Quvx::IlluminationModeList lists[] = {listA, listB};
    const QString labels[] = {m_labelA, m_labelB};
    // The dialog counts its sides from 1 and the data sets count from 0, so side 1 shows data set
    // 0.
    for (int side = 1; side <= 2; ++side) {
        dialog.setChoiceLabel(side, labels[side - 1]);
        dialog.loadChoices(side, lists[side - 1].toStringList(ILLUM_STRING_LABEL));
        // The position is -1 when the selected condition is not among the choices.
        const int position = lists[side - 1].indexOf(static_cast<eIlluminationMode>(measurementCondition(side - 1)));
        dialog.setCurrentChoice(side, position);
    }
    dialog.setRemedyDescription(m_mismatchAdvice);
    {
        OverrideCursor arrow(Qt::ArrowCursor);
        // This workflow may be replaced while the dialog is open, or while
        // the pages take a choice (they may ask again).
        const QPointer<WorkFlow> self(this);
        const int answer = dialog.exec();
        if (!self)
            return;
        // Any other result keeps both selections and the warning as they were.
        if (answer == 1) {
            applyDialogChoice(0, listA, dialog.currentChoice(1));
            // The choice emits a signal, and a receiver may replace this workflow. Members may be
            // used again only after this test.
            if (!self)
                return;
            applyDialogChoice(1, listB, dialog.currentChoice(2));
            if (!self)
                return;
            // The two choices may still differ, in which case the names and the advice are rebuilt
            // for the new pair.
            if (measurementCondition(0) != measurementCondition(1))
                buildMismatchTexts();
            else
                clearMismatchWarning();
        }
    }
    // Blocks the dialog for a while after it closes, so that pages reacting to the choice do not
    // open it again at once. With this object as context, the timer does not fire once the
    // workflow is deleted.
    m_mismatchDialogBlocked = true;
    QTimer::singleShot(MismatchDialogPause, this, &WorkFlow::onUnblockMconditionDialog);
}

// Writes the selection directly, because setMeasurementCondition would refuse to replace an
// existing one. With two choices, 0 and 1 are accepted while -1 and 2 change nothing.
void WorkFlow::applyDialogChoice(int dataSet, const Quvx::IlluminationModeList& choices, int chosen)
{
    if (chosen < 0 || chosen >= choices.size())
        return;
    const eIlluminationMode condition = choices.at(chosen);
    // An unchanged selection sends no signal and leaves the flag alone.
    if (condition == measurementCondition(dataSet))
        return;
    // The flag and the selection are stored before the signal, so receivers can already read them.
    // The signal comes last because this object may be gone afterwards.
    m_conditionChangedByDialog = true;
    m_selectedConditions.insert(dataSet, condition);
    emit sgUpdateIllumination(condition);
}

void WorkFlow::onUnblockMconditionDialog()
{
    m_mismatchDialogBlocked = false;
}

// Returns true or throws; it does not return false. Callers have to treat the exception as the
// refusal.
bool WorkFlow::checkChartColorSpace(TestChartInfo& chart)
{
    const int current = WorkflowModel::getColorSpace();
    int chartSpace = chart.colorSpace;
    // A chart without a setting is judged by its patches. An empty chart stays at -1 and leads to
    // the question below.
    if (chartSpace == -1) {
        QList<Quvx::Patch> list = chart.patchesRef();
        Quvx::PatchVec patches(list);
        chartSpace = list.isEmpty() ? -1 : printerTypeFromEngineColorSpace(patches.targetColorSpace());
    }
    if (chartSpace == -1) {
        const QString question = tr("The colorspace of this workflow is set to %1.\nThe chart does not contain a "
                                    "colorspace setting.\nDoes it contain measurements of %1 patches?")
                                     .arg(colorSpaceName(current));
        // The chart may be this workflow's, which may be replaced under the question.
        const QPointer<WorkFlow> self(this);
        // The test of self comes before the chart is written to, since the chart may have gone
        // together with the workflow.
        if (!showQuestionMessage(question) || !self)
            throw Exception(QStringLiteral("Command canceled."));
        // Only the user's answer is stored in the chart. A colour space derived from the patches
        // is used for the comparison and not written back.
        chart.colorSpace = current;
        chartSpace = current;
    }
    if (chartSpace == current)
        return true;
    showCriticalMessage(tr("Chart not loaded.\n\nChart colorspace (%1) does not match the current workflow "
                           "colorspace (%2).")
                            .arg(colorSpaceName(chartSpace), colorSpaceName(current)));
    throw Exception(QStringLiteral("Command canceled."));
}

namespace WorkflowPages {

namespace {
// A static inside the function is created on first use, so setMaker works even when it is called
// during the start-up of other static objects.
std::function<void(eWorkflowType)>& maker()
{
    static std::function<void(eWorkflowType)> pages;
    return pages;
}
}

void setMaker(std::function<void(eWorkflowType)> makePages)
{
    maker() = std::move(makePages);
}

void make(eWorkflowType type)
{
    // Without a maker this does nothing, so createInstance also works where no pages are
    // installed.
    if (maker())
        maker()(type);
}

}
