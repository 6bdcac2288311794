// The main window's printer profiling steps: the profile settings, the ICC
// profile, the OBC and the linearization pages, made once for the run on the
// model factory's records, and their wiring to the workflow bar, the asset
// browser, the measurement model and the other printer steps.
#include "MainFrame.h"

#include "AssetTreeView.h"
#include "AssetView.h"
#include "CreateProfileWorkflowModel.h"
#include "LightingParametersView.h"
#include "LinearizationView.h"
#include "Logger.h"
#include "MeasurementModel.h"
#include "ModelFactory.h"
#include "OBCParametersModel.h"
#include "OBCParametersView.h"
#include "PatchSetModel.h"
#include "PatchSetView.h"
#include "PrinterIccProfileModel.h"
#include "PrinterIccProfileView.h"
#include "PrinterProfileSettingsModel.h"
#include "PrinterProfileSettingsView.h"
#include "ProfileFileKinds.h"
#include "SlidingStackedWidget.h"
#include "TestChartModel.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"

#include <QFileInfo>

namespace MainFramePrinterProfiling {

// The workflows that build printer profiles or linearize a printer.
bool isProfilingWorkflow(eWorkflowType type)
{
    // A workflow type that is not listed counts as no profiling workflow, as PrinterQA and
    // StavroCalibration do here. A new profiling type must be added, or its iterative button, grey
    // chart reset and file dispatch stay off.
    switch (type) {
    case eWorkflowType::PrinterProfileEasy:
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOptimization:
    case eWorkflowType::PrinterProfileOBC:
    case eWorkflowType::PrinterProfileLinearization:
    case eWorkflowType::StavroProfile:
    case eWorkflowType::NuboPrinterProfile:
        return true;
    default:
        return false;
    }
}

// Reads the type at the moment of the call. The lambdas below use it so that they judge the
// workflow running when the signal arrives, not the one that ran when they were connected.
eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

}

// The ICC profile model and the OBC model are not created here and must be set beforehand; only
// the settings model is made here. If the factory or the ICC profile model is missing, no page is
// built, and the connect, start and dispatch methods below do nothing.
void MainFrame::buildPrinterProfilingPages()
{
    if (!m_modelFactory || !m_printerIccProfileModel)
        return;
    MeasurementModel* measurement = m_modelFactory->measurementModel();
    m_printerProfileSettingsModel = m_modelFactory->createPrinterProfileSettingsModel();
    m_printerProfileSettingsModel->setParent(this);
    m_printerProfileSettingsView = new PrinterProfileSettingsView(m_printerProfileSettingsModel, m_stepArea);
    setStepPage(eWorkflowStep::ProfileSettings, m_printerProfileSettingsView);
    m_printerIccProfileView = new PrinterIccProfileView(m_printerIccProfileModel, m_stepArea);
    setStepPage(eWorkflowStep::IccProfile, m_printerIccProfileView);
    // The OBC and linearization pages are both built on the factory's one measurement model, so
    // they work on the same readings.
    m_obcParametersView = new OBCParametersView(measurement, m_obcParametersModel, m_stepArea);
    setStepPage(eWorkflowStep::OBC, m_obcParametersView);
    m_linearizationView = new LinearizationView(measurement, m_stepArea);
    setStepPage(eWorkflowStep::Linearization, m_linearizationView);
}

// Run this once, after buildPrinterProfilingPages and also after buildPrinterChartPages. The
// connections to the chart and patch set models are skipped silently when those models are null,
// so an earlier call would leave the profile settings deaf to colour space changes.
void MainFrame::connectPrinterProfilingPages()
{
    if (!m_printerProfileSettingsView)
        return;
    MeasurementModel* measurement = m_modelFactory->measurementModel();

    PrinterProfileSettingsView* settings = m_printerProfileSettingsView;
    connect(this, &MainFrame::sgImportButtonPressed, settings, &PrinterProfileSettingsView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, settings, &PrinterProfileSettingsView::onSaveButtonPressed);
    connect(settings, &PrinterProfileSettingsView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    WorkflowButton* settingsButton = m_workflowView->profileSettingsButton();
    connect(settingsButton, &WorkflowButton::sgProfileSettingsDropped, settings,
            &PrinterProfileSettingsView::onProfileSettingsDropped);
    connect(settingsButton, &WorkflowButton::sgIccProfileDropped, settings, &PrinterProfileSettingsView::onIccProfileDropped);
    // The slot is overloaded, and the cast picks the version without arguments; a bare member
    // pointer would be ambiguous. The lighting page is optional, so the settings page must also
    // work without these updates.
    if (m_lightingParametersView)
        connect(m_lightingParametersView, &LightingParametersView::sgUpdateWhitePointValues, settings,
                static_cast<void (PrinterProfileSettingsView::*)()>(&PrinterProfileSettingsView::onUpdateWhitePointValues));
    connect(measurement, &MeasurementModel::sgMeasurementFileLoaded, settings,
            &PrinterProfileSettingsView::onMeasurementFileLoaded);
    // Two models feed the same title slot, the profile workflow model when there is one and the
    // printer ICC profile model, so the title comes from whichever sent last.
    if (m_profileWorkflowModel)
        connect(m_profileWorkflowModel, &CreateProfileWorkflowModel::sgUpdateIndependentTitleString, settings,
                &PrinterProfileSettingsView::onSetProfileSettingsTitleString);
    connect(m_printerIccProfileModel, &IccProfileModel::sgUpdateIndependentTitleString, settings,
            &PrinterProfileSettingsView::onSetProfileSettingsTitleString);
    connect(measurement, &MeasurementModel::sgTestChartInfoUpdated, m_printerProfileSettingsModel,
            &PrinterProfileSettingsModel::onTestChartInfoUpdated);
    connect(m_printerProfileSettingsModel, &PrinterProfileSettingsModel::sgAnimateUpdate, m_workflowView,
            &WorkflowView::onAnimateUpdate);
    // The profile's colour space (and with it its ink limit and black) follows
    // the chart's, also when the basic printer page picks it from the printer.
    if (m_patchSetModel)
        connect(m_patchSetModel, &PatchSetModel::sgWorkFlowTypeChanged, m_printerProfileSettingsModel, [this] {
            const TestChartColorSpace colorSpace = WorkflowModel::getColorSpace();
            // Negative values are ignored, and so is a colour space the settings already have.
            // Without the comparison each signal would restart the profiling state and, in a
            // profiling workflow, reset the grey chart. With settings at 1, a chart at 1 or -1
            // changes nothing, while a chart at 2 restarts with 2.
            if (colorSpace >= 0 && m_printerProfileSettingsModel->profileSettingsInfo()->colorSpace() != colorSpace)
                startPrinterProfilingWorkflow(MainFramePrinterProfiling::currentType(), colorSpace);
        });

    connectPrinterIccProfilePage();

    OBCParametersView* obc = m_obcParametersView;
    OBCParametersModel* obcModel = m_obcParametersModel;
    WorkflowButton* obcButton = m_workflowView->obcButton();
    connect(this, &MainFrame::sgImportButtonPressed, obc, &OBCParametersView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, obc, &OBCParametersView::onSaveButtonPressed);
    connect(obcButton, &WorkflowButton::sgMeasurementDropped, obc, &OBCParametersView::onMeasurementDropped);
    connect(obcButton, &WorkflowButton::sgIccProfileDropped, obc, &OBCParametersView::onProfileDropped);
    connect(obc, &OBCParametersView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(obc, &OBCParametersView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    if (m_profileWorkflowModel)
        connect(m_profileWorkflowModel, &CreateProfileWorkflowModel::sgUpdateView, obc, &OBCParametersView::onUpdateView);
    // While the grey chart is computed the window waits; the step's button shows the end.
    connect(obcModel, &OBCParametersModel::sgRunProgressTimer, this, &MainFrame::onLockUI);
    connect(obcModel, &OBCParametersModel::sgUpdateProgressValue, obcButton, &WorkflowButton::onUpdateProgressValue);
    connect(obcModel, &OBCParametersModel::sgUpdateMetaInfo, obcButton, &WorkflowButton::onUpdateMetaInfo);
    connect(obcModel, &OBCParametersModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    // The OBC and measurement models tell each other about chart changes, so the two connections
    // form a ring. Neither slot may answer by emitting its own signal unconditionally, or the two
    // would call each other without end.
    connect(obcModel, &OBCParametersModel::sgTestChartInfoUpdated, measurement, &MeasurementModel::onTestChartInfoUpdated);
    connect(measurement, &MeasurementModel::sgTestChartInfoUpdated, obcModel, &OBCParametersModel::onTestChartInfoUpdated);
    // Other workflows load through the same signal, so both the success flag and the current type
    // are checked before the OBC model acts. Passing the model as context ends the connection when
    // the model is destroyed.
    connect(m_workflowModel, &WorkflowModel::sgWorkflowLoaded, obcModel, [obcModel](bool success) {
        if (success && MainFramePrinterProfiling::currentType() == eWorkflowType::PrinterProfileOBC)
            obcModel->workflowLoaded();
    });

    LinearizationView* linearization = m_linearizationView;
    connect(this, &MainFrame::sgImportButtonPressed, linearization, &LinearizationView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, linearization, &LinearizationView::onSaveButtonPressed);
    connect(m_workflowView->linearizationButton(), &WorkflowButton::sgLinearizationResultsDropped, linearization,
            &LinearizationView::onLinearizationMeasurementDropped);
    connect(m_workflowView, &WorkflowView::sgIterativeLinearizationProcessButtonClicked, linearization,
            &LinearizationView::onIterativeLinearizationClicked);
    // A status change reported by the patch set page clears the linearization page's message. The
    // patch set page may be absent, and this link is then simply not made.
    if (m_patchSetView)
        connect(m_patchSetView, &PatchSetView::sgWorkflowStepSetGreen, linearization,
                &LinearizationView::onClearLinearizationMessage);
    connect(linearization, &LinearizationView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(linearization, &LinearizationView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    connect(linearization, &LinearizationView::sgEnableIterativeWorkflow, m_workflowView,
            &WorkflowView::onEnableIterativeWorkflow);
    // The linearization page and the ICC profile page both start an iterative profile through this
    // one slot of the window, so a change to it affects both routes.
    connect(linearization, &LinearizationView::sgStartIterativeProfileWithProfileName, this,
            &MainFrame::onStartIterativeProfileWithProfileName);
}

// One model and one page for every printer workflow; the model follows each
// change of the measured chart.
void MainFrame::connectPrinterIccProfilePage()
{
    // The page is used without a check because connectPrinterProfilingPages, which calls this
    // method, has already returned if the pages were not built. Keep that guard ahead of the call.
    PrinterIccProfileModel* model = m_printerIccProfileModel;
    PrinterIccProfileView* page = m_printerIccProfileView;
    MeasurementModel* measurement = m_modelFactory->measurementModel();
    // Three models can report a chart to the same slot: the measurement model, the OBC model and,
    // if it was built, the test-chart model. The slot therefore cannot assume which step a chart
    // came from.
    connect(measurement, &MeasurementModel::sgTestChartInfoUpdated, model, &PrinterIccProfileModel::onTestChartInfoUpdated);
    connect(m_obcParametersModel, &OBCParametersModel::sgTestChartInfoUpdated, model,
            &PrinterIccProfileModel::onTestChartInfoUpdated);
    if (m_testChartModel)
        connect(m_testChartModel, &TestChartModel::sgTestChartInfoUpdated, model,
                &PrinterIccProfileModel::onTestChartInfoUpdated);
    connect(model, &IccProfileModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    connect(measurement, &MeasurementModel::sgSetMeasurementCalibration, page,
            &PrinterIccProfileView::onSetMeasurementCalibration);

    // The bar's iterative button belongs to the device link in its own workflow.
    connect(m_workflowView, &WorkflowView::sgIterativeProcessButtonClicked, page, [page] {
        if (MainFramePrinterProfiling::isProfilingWorkflow(MainFramePrinterProfiling::currentType()))
            page->onIterativeProfileClicked();
    });
    connect(m_workflowView, &WorkflowView::sgDuruvAzovovoProcessButtonClicked, page,
            &PrinterIccProfileView::onDuruvAzovovoClicked);
    connect(page, &PrinterIccProfileView::sgStartIterativeProfileWithProfileName, this,
            &MainFrame::onStartIterativeProfileWithProfileName);
    connect(page, &IccProfileView::sgEnableIterativeWorkflow, m_workflowView, &WorkflowView::onEnableIterativeWorkflow);
    // While the profile builds, the bar and the navigator wait; the step's
    // button shows the build's progress.
    WorkflowButton* stepButton = m_workflowView->iccProfileButton();
    // The same window slot serves the OBC model's progress signal, so both long computations lock
    // the interface in one way.
    connect(page, &IccProfileView::sgRunProgressTimer, this, &MainFrame::onLockUI);
    connect(page, &IccProfileView::sgUpdateProgressValue, stepButton, &WorkflowButton::onUpdateProgressValue);
    connect(page, &IccProfileView::sgUpdateMetaInfo, stepButton, &WorkflowButton::onUpdateMetaInfo);
    connect(page, &PrinterIccProfileView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    // This connects signal to signal: the window emits its own sgRebuildAssetView, which reaches
    // whatever listens to the window. The other profiling pages call the asset view's slot
    // directly.
    connect(page, &PrinterIccProfileView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    // The profile embeds the readings it was built from.
    connect(page, &PrinterIccProfileView::sgWorkflowStepSetGreen, this, [this](eWorkflowStep step, bool made) {
        // Only the pair of the ICC step and true clears the flag. A false for that step, as well
        // as any report for another step, leaves the readings marked as they were, and nothing
        // here ever sets the flag.
        if (step == eWorkflowStep::IccProfile && made)
            m_unsavedMeasurements = false;
    });
}

// Each printer workflow starts without a grey chart; the two models take the
// workflow type and the chart colour space.
void MainFrame::startPrinterProfilingWorkflow(eWorkflowType type, TestChartColorSpace colorSpace)
{
    // The settings model exists only if the ICC profile model did when the pages were built, so
    // this one check covers both. The method also runs in the middle of a workflow, when the patch
    // set's colour space changes, and not just at its start.
    if (!m_printerProfileSettingsModel)
        return;
    m_printerProfileSettingsModel->onWorkflowTypeChanged(type, colorSpace);
    m_printerIccProfileModel->workflowTypeChanged(type, colorSpace);
    // Both models above are told about every type, but the grey chart is reset only for the
    // profiling workflows, so starting any other workflow keeps its state.
    if (MainFramePrinterProfiling::isProfilingWorkflow(type))
        m_obcParametersModel->m_grayChartState = -1;
}

// Offers a file to the profiling pages, by suffix first and then by profile kind. True means the
// path was claimed, not that it loaded. An "a.SXF" goes to the settings page at any step, since
// the suffix is lowered first, while "a.oxf" is taken as a measurement only at the OBC step and
// otherwise ends in false unless it counts as a profile.
bool MainFrame::dispatchPrinterProfilingFile(const QString& path)
{
    if (!m_printerProfileSettingsView || !MainFramePrinterProfiling::isProfilingWorkflow(workflowType()))
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const eWorkflowStep step = m_workflowModel->getWorkflowStep();
    if (suffix == QLatin1String("sxf")) {
        m_printerProfileSettingsView->onProfileSettingsDropped(path);
        return true;
    }
    if (suffix == QLatin1String("rxf")) {
        // Outside the linearization step, results start the patch set's linearization.
        if (step == eWorkflowStep::Linearization)
            m_linearizationView->onLinearizationMeasurementDropped(path);
        else if (m_patchSetModel)
            m_patchSetModel->setLinearizationFile(path);
        return true;
    }
    if (suffix == QLatin1String("oxf") && step == eWorkflowStep::OBC) {
        m_obcParametersView->onMeasurementDropped(path);
        return true;
    }
    // From here on the file has to be a profile. Anything else is given back to the caller,
    // including an oxf file outside the OBC step that is no profile.
    if (!ProfileFileKinds::isProfileFile(path))
        return false;
    // At the OBC step the profile goes to the OBC page alone. The return keeps it from also
    // replacing the one on the settings page below.
    if (step == eWorkflowStep::OBC) {
        m_obcParametersView->onProfileDropped(path);
        return true;
    }
    m_printerProfileSettingsView->onIccProfileDropped(path);
    // In the OBC workflow a profile dropped at another step serves twice: the settings page takes
    // it, then the OBC model reads its data. The && keeps other workflows from trying that load. A
    // failed load is only logged and the result stays true, because the settings page has already
    // been given the file.
    if (workflowType() == eWorkflowType::PrinterProfileOBC && !m_obcParametersModel->loadOBCDataFromProfile(path))
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to load measurements from Profile."));
    return true;
}
