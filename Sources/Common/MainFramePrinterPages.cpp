// The main window's chart pages of the printer workflows: the test-chart
// step, the basic-mode printer page, the reference-chart proof and, in the
// printer maker's edition, the all-in-one device's chart pages.
#include "MainFrame.h"

#include "AssetTreeView.h"
#include "AssetView.h"
#include "ControlWedgeView.h"
#include "Customization.h"
#include "DuruvAzovovoModel.h"
#include "DuruvAzovovoView.h"
#include "EasyModePrinterSelectView.h"
#include "ModelFactory.h"
#include "NuboPatchSetModel.h"
#include "NuboTestChartView.h"
#include "MeasurementModel.h"
#include "PatchSetModel.h"
#include "PatchWedgeView.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "ReferenceQASettingsView.h"
#include "ProfileFileKinds.h"
#include "SlidingStackedWidget.h"
#include "TestChartModel.h"
#include "TestChartView.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"
#include "WorkflowButton.h"

#include <QFileInfo>

namespace MainFrameChartPages {

// Gate for startPrinterChartWorkflow. It compares the raw numbers of eWorkflowType, so inserting
// or reordering enumerators changes which workflows pass, without any compile error. For example 5
// and 9 pass, 4, 10 and 12 fail, and 13 passes through the separate test.
bool isPrinterChartWorkflow(eWorkflowType type)
{
    const int t = static_cast<int>(type);
    return (t >= 5 && t <= 9) || t == 13;
}

}

// Builds the models first and then the pages that take them as constructor arguments. Without the
// model factory it makes nothing. The connect, start and dispatch methods below test the pointers
// set here and return early when they are null, so this has to run before
// connectPrinterChartPages.
void MainFrame::buildPrinterChartPages()
{
    if (!m_modelFactory)
        return;
    // The window becomes the QObject parent of each model made here, so the models are deleted
    // with it and need no delete of their own.
    m_testChartModel = m_modelFactory->createTestChartModel();
    m_testChartModel->setParent(this);
    m_patchSetModel = m_modelFactory->createPatchSetModel();
    m_patchSetModel->setParent(this);
    // The chart model gets its patch set before any page is built on it, so the page constructors
    // below receive a model that is already complete in this respect.
    m_testChartModel->setPatchSetModel(m_patchSetModel);
    m_testChartView = new TestChartView(m_testChartModel, m_stepArea);
    setStepPage(eWorkflowStep::TestChart, m_testChartView);
    // The basic page works on the same chart and patch set models as the test-chart page. A change
    // made through one page therefore acts on the data of the other.
    m_easyModePrinterSelectView = new EasyModePrinterSelectView(m_workflowModel, m_patchSetModel, m_testChartModel, m_stepArea);
    setStepPage(eWorkflowStep::EasyModePrinterSelect, m_easyModePrinterSelectView);
    m_duruvAzovovoModel = new DuruvAzovovoModel;
    m_duruvAzovovoModel->setParent(this);
    m_duruvAzovovoView = new DuruvAzovovoView(m_duruvAzovovoModel, m_stepArea);
    setStepPage(eWorkflowStep::Swatchel, m_duruvAzovovoView);
    // The reference QA model is not created here and must be set beforehand. Without it the three
    // QA pages are left out, and their connect methods then return at once.
    if (m_referenceQASettingsModel) {
        m_patchWedgeView = new PatchWedgeView(m_referenceQASettingsModel, nullptr, m_modelFactory->measurementModel(), m_stepArea);
        m_patchWedgeView->setTestChartModel(m_testChartModel);
        // The two wedge pages go straight into the step area and are not given a step through
        // setStepPage, unlike the reference page below.
        m_stepArea->addWidget(m_patchWedgeView);
        m_controlWedgeView = new ControlWedgeView(m_testChartModel, m_referenceQASettingsModel, m_stepArea);
        m_stepArea->addWidget(m_controlWedgeView);
        m_referenceQASettingsView = new ReferenceQASettingsView(m_referenceQASettingsModel, m_assetsModel, m_stepArea);
        setStepPage(eWorkflowStep::PrinterQAReference, m_referenceQASettingsView);
    }
    // Both device pages share one Nubo patch set model and also use the chart model of the
    // ordinary test-chart step. They are made together, so testing one pointer is enough to know
    // that both exist; printerSelectPage relies on this.
    if (Customization::getInstance()->isPrinterMakerEdition()) {
        m_nuboPatchSetModel = m_modelFactory->createNuboPatchSetModel();
        m_nuboPatchSetModel->setParent(this);
        m_nuboTestChartView = new NuboTestChartView(m_nuboPatchSetModel, m_testChartModel);
        m_stavroCalTestChartView = new StavroCalTestChartView(m_nuboPatchSetModel, m_testChartModel);
        m_stepArea->addWidget(m_nuboTestChartView);
        m_stepArea->addWidget(m_stavroCalTestChartView);
    }
}

QWidget* MainFrame::printerSelectPage() const
{
    // The Nubo page exists only in the printer maker's edition, so its pointer doubles as the
    // edition test. The casts give both branches the common type QWidget*.
    if (m_nuboTestChartView)
        return workflowType() == eWorkflowType::StavroCalibration ? static_cast<QWidget*>(m_stavroCalTestChartView)
                                                                  : static_cast<QWidget*>(m_nuboTestChartView);
    // In the other editions the page registered for the step is returned, or the empty page when
    // none was registered, so the lookup itself does not yield a null for a missing entry.
    return m_stepPages.value(static_cast<int>(eWorkflowStep::EasyModePrinterSelect), m_emptyStepPage);
}

// Call this once, after the pages, the workflow view and the asset view exist. Qt accepts
// duplicate connections, so a second call would make each slot run twice per signal. Testing the
// test-chart page is enough for the basic and DuruvAzovovo pages too, because the build method
// creates them together.
void MainFrame::connectPrinterChartPages()
{
    if (!m_testChartView)
        return;
    TestChartView* chart = m_testChartView;
    // The window's import and save signals are connected to several pages at once, here and in the
    // profiling part. Each emission calls every connected slot, whichever page is shown; this
    // wiring does no filtering by step.
    connect(this, &MainFrame::sgImportButtonPressed, chart, &TestChartView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, chart, &TestChartView::onSaveButtonPressed);
    connect(chart, &TestChartView::sgEnableSaveButton, this, &MainFrame::onStepPageOffersSave);
    // The step's button shows the page count of the chart as laid out last,
    // and hands the charts and profiles dropped on it to the page.
    WorkflowButton* chartStep = m_workflowView->testChartButton();
    connect(chart, &TestChartView::sgUpdatePageNumInfo, chartStep, &WorkflowButton::onUpdateMetaInfo);
    connect(chartStep, &WorkflowButton::sgTestChartDropped, chart, &TestChartView::onTestChartDropped);
    connect(chartStep, &WorkflowButton::sgIccProfileDropped, chart, &TestChartView::onProfileDropped);
    // The cast gives the braced list a single element type, without which the loop would not
    // compile. The signals wired here are those both pages inherit from TestChartView; the page
    // count above is connected for the test-chart page alone.
    for (TestChartView* page : {chart, static_cast<TestChartView*>(m_easyModePrinterSelectView)}) {
        connect(page, &TestChartView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
        connect(page, &TestChartView::sgEnableWorkflowButton, this, &MainFrame::onEnableWorkflowButton);
        connect(page, &TestChartView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    }
    connect(m_easyModePrinterSelectView, &EasyModePrinterSelectView::sgEnableGoNextButton, this,
            &MainFrame::onEnableGoNextButton);
    connect(m_testChartModel, &TestChartModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    // The chart laid out for another instrument has no readings left to show as measured.
    connect(m_testChartModel, &TestChartModel::sgReadingsDropped, m_workflowView,
            [view = m_workflowView] { view->onWorkflowStepSetGreen(eWorkflowStep::Measurement, false); });
    connect(m_workflowModel, &WorkflowModel::sgCheckForSaved, m_testChartModel, &TestChartModel::onCheckForSaved);

    connect(m_duruvAzovovoView, &DuruvAzovovoView::sgEnableWorkflowButton, this, &MainFrame::onEnableWorkflowButton);
    connect(m_duruvAzovovoView, &DuruvAzovovoView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    connect(m_duruvAzovovoModel, &DuruvAzovovoModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);

    // The QA pages may not have been built, so each of these three methods checks for its own page
    // before connecting anything.
    connectPatchWedgePage();
    connectControlWedgePage();
    connectReferenceQAPage();
}

// The printer QA's wedge page: the model takes a dropped wedge before the page.
void MainFrame::connectPatchWedgePage()
{
    if (!m_patchWedgeView || !m_referenceQASettingsModel)
        return;
    PatchWedgeView* page = m_patchWedgeView;
    ReferenceQASettingsModel* model = m_referenceQASettingsModel;
    connect(model, &ReferenceQASettingsModel::sgUpdateView, page, &PatchWedgeView::onUpdateView);
    connect(model, &ReferenceQASettingsModel::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(m_workflowModel, &WorkflowModel::sgPrinterQAInfoChanged, model,
            &ReferenceQASettingsModel::onPrinterQAInfoChanged);
    // For direct connections Qt calls slots in the order they were connected, so the model's
    // connect has to stay ahead of the page's. Swapped, the page would react while the model still
    // held the previous wedge. The same order is kept for the measurement model's signal below.
    connect(m_testChartModel, &TestChartModel::sgControlWedgeLayoutDropped, model,
            &ReferenceQASettingsModel::onControlWedgeMeasurementDropped);
    connect(m_testChartModel, &TestChartModel::sgControlWedgeLayoutDropped, page,
            &PatchWedgeView::onControlWedgeDropped);
    MeasurementModel* measurement = m_modelFactory->measurementModel();
    connect(measurement, &MeasurementModel::sgControlWedgeMeasurementDropped, model,
            &ReferenceQASettingsModel::onControlWedgeMeasurementDropped);
    connect(measurement, &MeasurementModel::sgControlWedgeMeasurementDropped, page,
            &PatchWedgeView::onControlWedgeMeasurementDropped);
    // The step's green state has two sources, the model above and the page here, and both end in
    // the same slot of the workflow bar.
    connect(page, &PatchWedgeView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(page, &PatchWedgeView::sgUpdateMetaInfo, m_workflowView->patchSetButton(),
            &WorkflowButton::onUpdateMetaInfo);
}

// The printer QA's wedge layout step: the chosen wedge's print file.
void MainFrame::connectControlWedgePage()
{
    if (!m_controlWedgeView)
        return;
    ControlWedgeView* page = m_controlWedgeView;
    connect(page, &TestChartView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    connect(page, &TestChartView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    // This page and the test-chart page both write to the test-chart step's button, so the button
    // shows what the last of them sent.
    connect(page, &TestChartView::sgUpdatePageNumInfo, m_workflowView->testChartButton(),
            &WorkflowButton::onUpdateMetaInfo);
    // The wedge page is built just before this one in the same block, so the check above covers it
    // as well.
    connect(page, &TestChartView::sgUpdatePatchWedgeView, m_patchWedgeView, &PatchWedgeView::onUpdateView);
    // The ordinary chart page refreshes the wedge page too. The connection is made here because
    // the wedge page exists only together with the QA model.
    connect(m_testChartView, &TestChartView::sgUpdatePatchWedgeView, m_patchWedgeView, &PatchWedgeView::onUpdateView);
}

// The printer QA's reference page: files dropped on its step button or sent
// from the asset browser, the import button, the model's reference changes.
void MainFrame::connectReferenceQAPage()
{
    if (!m_referenceQASettingsView)
        return;
    ReferenceQASettingsView* page = m_referenceQASettingsView;
    connect(m_referenceQASettingsModel, &ReferenceQASettingsModel::sgReferenceChartNameChanged, page,
            &ReferenceQASettingsView::onReferenceChartNameChanged);
    connect(this, &MainFrame::sgImportButtonPressed, page, &ReferenceQASettingsView::onImportButtonPressed);
    connect(m_workflowView->printerQAReferenceButton(), &WorkflowButton::sgMeasurementDropped, page,
            &ReferenceQASettingsView::onMeasurementDropped);
    connect(page, &ReferenceQASettingsView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(page, &ReferenceQASettingsView::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    connect(page, &ReferenceQASettingsView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
}

// Each printer workflow starts from the patch set of its colour space and a
// fresh test-chart step.
void MainFrame::startPrinterChartWorkflow(eWorkflowType type)
{
    if (!m_testChartModel || !MainFrameChartPages::isPrinterChartWorkflow(type))
        return;
    // The patch set is switched before the chart model starts over, because the chart model holds
    // this patch set. In the reverse order it would initialise while the patch set was still that
    // of the previous workflow.
    m_patchSetModel->updateForWorkflowType(true);
    m_testChartModel->initForWorkflow();
    // The easy bar has shown the basic page before the chart took the
    // paper of the country: the page shows the paper the chart is on.
    if (type == eWorkflowType::PrinterProfileEasy && m_easyModePrinterSelectView
        && m_easyModePrinterSelectView->isVisible())
        m_testChartModel->onUpdateViewAndControls();
    // The wedge page is built only when the reference QA model exists, so testing the page also
    // covers the use of the model below.
    if (type == eWorkflowType::PrinterQA && m_patchWedgeView) {
        m_patchWedgeView->resetWorkflowSteps();
        // A new check starts unmeasured: the last check's readings go, and
        // the wedge chosen then is set up anew, without them or its reference.
        if (PrinterQAInfo* qa = m_referenceQASettingsModel->printerQAInfo())
            qa->controlWedgePatches.clear();
        m_patchWedgeView->fillControlWedgeComboBox();
        // The easy bar has shown the first step before the records were reset.
        if (m_patchWedgeView->isVisible())
            m_patchWedgeView->showWedge();
    }
}

// Offers a file to the page of the current step. True means that a page was given the path, not
// that loading succeeded; false lets the caller try elsewhere. At the test-chart step "a.CXF"
// becomes suffix "cxf" and goes to onTestChartDropped, while at the Swatchel step the same file
// gives false unless it counts as a profile.
bool MainFrame::dispatchPrinterChartFile(const QString& path)
{
    if (!m_testChartView)
        return false;
    const eWorkflowStep step = m_workflowModel->getWorkflowStep();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (step == eWorkflowStep::TestChart) {
        if (ProfileFileKinds::isProfileFile(path))
            m_testChartView->onProfileDropped(path);
        else if (suffix == QLatin1String("txf") || suffix == QLatin1String("cxf"))
            m_testChartView->onTestChartDropped(path);
        else
            return false;
        return true;
    }
    if (step == eWorkflowStep::Swatchel && ProfileFileKinds::isProfileFile(path)) {
        m_duruvAzovovoView->onIccProfileDropped(path);
        return true;
    }
    return false;
}
