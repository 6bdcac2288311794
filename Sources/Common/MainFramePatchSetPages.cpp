// The main window's patch-set pages: the printer workflows' patch-set step,
// the patch-set editor tool and the patch viewer.
#include "MainFrame.h"

#include "AssetTreeView.h"
#include "AssetView.h"
#include "CxfWrapper.h"
#include "LightingParametersModel.h"
#include "MeasurementModel.h"
#include "ModelFactory.h"
#include "PatchSetEditorModel.h"
#include "PatchSetEditorView.h"
#include "PatchSetModel.h"
#include "ProfileFileKinds.h"
#include "PatchSetView.h"
#include "DataAnalysisModel.h"
#include "PatchViewerWidget.h"
#include "PrinterIccProfileModel.h"
#include "ReferenceChartFiles.h"
#include "SlidingStackedWidget.h"
#include "TestChartModel.h"
#include "WorkFlow.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"

#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace MainFramePatchSets {

// The workflows whose chart patches the patch viewer shows.
bool showsChartPatches(eWorkflowType type)
{
    // The caller casts a plain int to this enum, so a value that matches no case also ends in the
    // default branch and shows no patch.
    switch (type) {
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOptimization:
    case eWorkflowType::PrinterProfileOBC:
    case eWorkflowType::PrinterProfileLinearization:
    case eWorkflowType::PrinterQA:
    case eWorkflowType::DataAnalysis:
    case eWorkflowType::MeasureChart:
    case eWorkflowType::MeasureReferenceChart:
        return true;
    default:
        return false;
    }
}

// Judges by the suffix alone, in any letter case, without opening the file: "Set.PXF" counts,
// while "set.pxf.bak" has the suffix "bak" and does not.
bool isPatchSetPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("pxf") || suffix == QLatin1String("txt") || suffix == QLatin1String("cxf")
           || suffix == QLatin1String("xml");
}

}

// The patch-set step's page needs the model factory, but the editor is made in any case. That is
// why connectPatchSetPages tests m_patchSetView and uses the editor without a test.
void MainFrame::buildPatchSetPages()
{
    if (m_modelFactory) {
        // A model made earlier is kept, since replacing it would put this page on a different
        // model from whatever already holds the first one.
        if (!m_patchSetModel) {
            m_patchSetModel = m_modelFactory->createPatchSetModel();
            m_patchSetModel->setParent(this);
        }
        m_patchSetView = new PatchSetView(m_patchSetModel, m_stepArea);
        setStepPage(eWorkflowStep::PatchSet, m_patchSetView);
        m_printerIccProfileModel = m_modelFactory->createPrinterIccProfileModel();
        m_printerIccProfileModel->setParent(this);
        // buildMeasurementPages may have made this model already. Keeping it lets the lighting
        // page and the patch viewer, which takes the same pointer, work on one set of parameters.
        if (!m_lightingParametersModel) {
            m_lightingParametersModel = m_modelFactory->createLightingParametersModel();
            m_lightingParametersModel->setParent(this);
        }
    }
    m_patchSetEditorModel = new PatchSetEditorModel(CxfWrapper::getInstance(), this);
    m_patchSetEditorView = new PatchSetEditorView(m_patchSetEditorModel, m_stepArea);
    setStepPage(eWorkflowStep::PatchSetEditor, m_patchSetEditorView);
}

// The patch viewer's page is made when a patch is first shown in it.
void MainFrame::buildPatchViewerPage()
{
    m_patchViewerPage = new QWidget(m_mainPages);
    m_patchViewerPage->setObjectName(QStringLiteral("_patchViewerPage"));
    auto* layout = new QVBoxLayout(m_patchViewerPage);
    auto* back = new QPushButton(tr("Back"), m_patchViewerPage);
    back->setObjectName(QStringLiteral("_patchViewerBackButton"));
    back->setStyleSheet(QStringLiteral("mac_btn_single"));
    layout->addWidget(back, 0, Qt::AlignLeft);
    // The viewer receives the lighting model as it stands at this moment, so the pointer has to be
    // set before the page is built; one set later does not reach the viewer from here.
    m_patchViewerWidget = new PatchViewerWidget(m_lightingParametersModel, 0);
    // The stretch of 1 against the button's 0 gives the viewer the spare height and keeps the
    // button at its own size.
    layout->addWidget(m_patchViewerWidget, 1);
    // Adding a page to a stack that already shows one does not switch to it; setPatchViewerVisible
    // does that.
    m_mainPages->addWidget(m_patchViewerPage);
    connect(back, &QPushButton::clicked, this, [this] { setPatchViewerVisible(false); });
}

// Links the editor first, then the patch-set step's page if there is one. It should run once per
// set of pages, because a second call would make the slots run twice.
void MainFrame::connectPatchSetPages()
{
    PatchSetEditorView* editor = m_patchSetEditorView;
    connect(this, &MainFrame::sgImportButtonPressed, editor, &PatchSetEditorView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, editor, &PatchSetEditorView::onSaveButtonPressed);
    connect(editor, &PatchSetEditorView::sgEnableSaveButton, m_saveButton, &QPushButton::setEnabled);
    connect(editor, &PatchSetEditorView::sgUpdateMetaInfo, m_workflowView->btnPatchSetEditor(),
            &WorkflowButton::onUpdateMetaInfo);
    connect(editor, &PatchSetEditorView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    // The cast chooses the form of onPatchSetDropped that takes a QString, as the signal delivers
    // a path.
    connect(m_workflowView->btnPatchSetEditor(), &WorkflowButton::sgPatchSetDropped, editor,
            static_cast<void (PatchSetEditorView::*)(QString)>(&PatchSetEditorView::onPatchSetDropped));
    connect(m_workflowView->btnPatchSetEditor(), &WorkflowButton::sgIccProfileDropped, editor,
            &PatchSetEditorView::onProfileDropped);
    // A missing page means that there was no model factory when the pages were built, so this test
    // also guards m_patchSetModel and m_modelFactory below.
    if (!m_patchSetView)
        return;
    PatchSetView* page = m_patchSetView;
    // This string form of connect is resolved at run time: if the slot is renamed, the build still
    // succeeds and Qt only prints a warning, leaving the help button without this link.
    connect(m_helpButton, SIGNAL(clicked()), page, SLOT(onHelpButtonClicked()));
    connect(this, &MainFrame::sgImportButtonPressed, page, &PatchSetView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, page, &PatchSetView::onSaveButtonPressed);
    connect(page, &PatchSetView::sgEnableSaveButton, this, &MainFrame::onStepPageOffersSave);
    connect(page, &PatchSetView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(page, &PatchSetView::sgEnableWorkflowButton, this, &MainFrame::onEnableWorkflowButton);
    connect(page, &PatchSetView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    connect(page, &PatchSetView::sgUpdateMetaInfo, m_workflowView->patchSetButton(), &WorkflowButton::onUpdateMetaInfo);
    // The page count appears on the test-chart button, not on the patch-set step's own button.
    connect(page, &PatchSetView::sgUpdatePageNumInfo, m_workflowView->testChartButton(), &WorkflowButton::onUpdateMetaInfo);
    connect(m_workflowView->patchSetButton(), &WorkflowButton::sgPatchSetDropped, page, &PatchSetView::onPatchSetDropped);
    connect(m_workflowView->patchSetButton(), &WorkflowButton::sgIccProfileDropped, page, &PatchSetView::onProfileDropped);
    connect(m_patchSetModel, &PatchSetModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    connect(m_workflowModel, &WorkflowModel::sgInitializePatches, m_patchSetModel, &PatchSetModel::onInitializePatches);
    // The links run both ways: chart information goes into the patch-set model, and its request
    // for a chart image goes back to the measurement model. A change to one direction has to be
    // weighed against the other.
    if (MeasurementModel* measurement = m_modelFactory->measurementModel()) {
        connect(measurement, &MeasurementModel::sgTestChartInfoUpdated, m_patchSetModel,
                &PatchSetModel::onTestChartInfoUpdated);
        connect(measurement, &MeasurementModel::sgWorkflowLoaded, m_patchSetModel, &PatchSetModel::onWorkflowLoaded);
        connect(m_patchSetModel, &PatchSetModel::sgGenerateTestChartPixmap, measurement,
                &MeasurementModel::onUpdateViewAndControls);
    }
    // The test-chart model gets the same pair of links, but only if it exists by now, so it has to
    // be made before this function runs.
    if (m_testChartModel) {
        connect(m_testChartModel, &TestChartModel::sgTestChartInfoUpdated, m_patchSetModel,
                &PatchSetModel::onTestChartInfoUpdated);
        connect(m_patchSetModel, &PatchSetModel::sgGenerateTestChartPixmap, m_testChartModel,
                &TestChartModel::onUpdateViewAndControls);
    }
    // A workflow file loaded by the workflow model refreshes the extra inks' display colours too.
    connect(m_workflowModel, &WorkflowModel::sgWorkflowLoaded, m_patchSetModel, [this] {
        // Arguments of the signal are ignored here. The link ends with the patch-set model that
        // was its context object, while the call itself goes through the member pointer.
        m_patchSetModel->onWorkflowLoaded();
    });
}

// Each printer workflow starts from the default patch set of its type and colour space.
bool MainFrame::dispatchPatchSetFile(const QString& path)
{
    // Only the two patch-set steps take files here. False, for another step, a missing page or an
    // unsuitable file, tells the caller that nothing was handed over.
    const eWorkflowStep step = m_workflowModel->getWorkflowStep();
    if (step == eWorkflowStep::PatchSet && m_patchSetView) {
        // The profile test comes first, so a file that passed both tests would be treated as a
        // profile.
        if (ProfileFileKinds::isProfileFile(path))
            m_patchSetView->onProfileDropped(path);
        else if (MainFramePatchSets::isPatchSetPath(path))
            m_patchSetView->onPatchSetDropped(path);
        else
            return false;
        return true;
    }
    if (step == eWorkflowStep::PatchSetEditor && m_patchSetEditorView) {
        if (ProfileFileKinds::isProfileFile(path))
            m_patchSetEditorView->onProfileDropped(path);
        else if (MainFramePatchSets::isPatchSetPath(path))
            m_patchSetEditorView->onPatchSetDropped(path);
        else
            return false;
        return true;
    }
    return false;
}

// Shows one patch from the list that belongs to the current step. An index outside that list
// leaves the visible page as it is: with 24 patches, 0 to 23 are shown, while -1 and 24 return.
void MainFrame::onShowPatchViewerDialog(int index)
{
    // The page is requested before the other tests because showPatch needs its widget; it may
    // therefore be made even when one of those tests then returns.
    makePages(PatchViewerPage);
    if (!MainFramePatchSets::showsChartPatches(eWorkflowType(WorkflowModel::getWorkflowType())))
        return;
    // The data set pages show the data sets, not the workflow's chart.
    const eWorkflowStep step = m_workflowModel->getWorkflowStep();
    // Only steps DataSetA and DataSetB of the data analysis workflow read from the compare model.
    // Its other steps fall through to the measurement model's chart.
    if (m_dataCompareModel && WorkflowModel::getWorkflowType() == int(eWorkflowType::DataAnalysis)
        && (step == eWorkflowStep::DataSetA || step == eWorkflowStep::DataSetB)) {
        const QList<Quvx::Patch>& set = m_dataCompareModel->patches(step == eWorkflowStep::DataSetA ? DataSetA : DataSetB);
        if (index < 0 || index >= set.size())
            return;
        m_patchViewerWidget->showPatch(set.at(index));
        setPatchViewerVisible(true);
        // Without this return the chart's patch of the same index would replace the data set's
        // patch.
        return;
    }
    WorkFlow* workflow = WorkFlow::currentInstance();
    MeasurementModel* measurement = workflow ? workflow->measurementModel() : nullptr;
    // With no current workflow, measurement model or chart information there is no chart to take a
    // patch from, and the viewer stays closed.
    if (!measurement || !measurement->testChartInfo())
        return;
    const Quvx::PatchList_t& patches = measurement->patchList();
    if (index < 0 || index >= patches.size())
        return;
    // The patch is set before the page is switched, so the viewer does not come up with the
    // previous one.
    m_patchViewerWidget->showPatch(patches.at(index));
    setPatchViewerVisible(true);
}

// Switches the main pages between the viewer and the workflow page; the viewer's Back button calls
// it with false.
void MainFrame::setPatchViewerVisible(bool visible)
{
    // The viewer's page is made on demand, so it has to be requested before its pointer is read
    // below. Hiding needs no such step, since it only goes to the workflow page.
    if (visible)
        makePages(PatchViewerPage);
    m_mainPages->setCurrentWidget(visible ? m_patchViewerPage : m_workflowPage);
}
