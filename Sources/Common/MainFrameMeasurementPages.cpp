// The main window's pages around printer measurement: the lighting step, the
// define-chart step of the measure-chart workflows, and the measure step's
// container with the instruments' pages.
#include "MainFrame.h"

#include "AssetTreeView.h"
#include "AssetView.h"
#include "CreateProfileWorkflowModel.h"
#include "DefinePatchChartView.h"
#include "LightingParametersModel.h"
#include "LightingParametersView.h"
#include "MeasurementModel.h"
#include "MeasurementViewBase.h"
#include "MeasurementWidgetForm.h"
#include "ModelFactory.h"
#include "ProfileFileKinds.h"
#include "SlidingStackedWidget.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"

#include <QFileInfo>

// Makes the lighting, chart-definition and measuring pages, links them to the window, the workflow
// bar and the asset view, and hands them files. buildMeasurementPages has to come first:
// connectMeasurementPages and dispatchMeasurementFile take a null lighting page to mean that none
// of the three exists. Linking also needs the workflow bar and the asset view in place. Button
// presses and dropped files travel inward to the pages, while signals of a running measurement
// travel outward to the window, as do those that clear the mark for unsaved readings.
void MainFrame::buildMeasurementPages()
{
    if (!m_modelFactory)
        return;
    // The pointer is set without a test, whereas buildPatchSetPages makes this model only if none
    // exists. Running this function first therefore leaves both with one shared model.
    m_lightingParametersModel = m_modelFactory->createLightingParametersModel();
    m_lightingParametersModel->setParent(this);
    m_lightingParametersView = new LightingParametersView(m_lightingParametersModel, 2, m_stepArea);
    setStepPage(eWorkflowStep::LightingParameters, m_lightingParametersView);
    m_definePatchChartView = new DefinePatchChartView(m_stepArea);
    setStepPage(eWorkflowStep::DefineChart, m_definePatchChartView);
    m_measurementWidgetForm = new MeasurementWidgetForm(m_stepArea);
    setStepPage(eWorkflowStep::Measurement, m_measurementWidgetForm);
}

void MainFrame::connectMeasurementPages()
{
    // The three pages are made together or not at all, so one test stands for all of them and for
    // the model factory used further down.
    if (!m_lightingParametersView)
        return;
    LightingParametersView* lighting = m_lightingParametersView;
    connect(this, &MainFrame::sgImportButtonPressed, lighting, &LightingParametersView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, lighting, &LightingParametersView::onSaveButtonPressed);
    // The cast picks the form of the slot that takes a workflow type and a step; a bare pointer to
    // an overloaded slot would not compile.
    connect(lighting, &LightingParametersView::sgRefreshAssetView, m_assetView,
            static_cast<void (AssetView::*)(eWorkflowType, eWorkflowStep)>(&AssetView::onRefreshAssetView));
    connect(lighting, &LightingParametersView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    connect(lighting, &LightingParametersView::sgMeasurementInProgress, this, &MainFrame::onLockUI);
    connect(m_lightingParametersModel, &LightingParametersModel::sgAnimateUpdate, m_workflowView,
            &WorkflowView::onAnimateUpdate);
    // The workflow model is optional: without it the lighting page gets no title from this link.
    if (m_profileWorkflowModel)
        connect(m_profileWorkflowModel, &CreateProfileWorkflowModel::sgUpdateIndependentTitleString, lighting,
                &LightingParametersView::onSetLightingParametersTitleString);
    WorkflowButton* lightingButton = m_workflowView->lightingButton();
    connect(lightingButton, &WorkflowButton::sgLightingParametersDropped, lighting,
            &LightingParametersView::onLightingParametersDropped);
    connect(lightingButton, &WorkflowButton::sgIccProfileDropped, lighting, &LightingParametersView::onIccProfileDropped);

    DefinePatchChartView* define = m_definePatchChartView;
    connect(define, &DefinePatchChartView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(define, &DefinePatchChartView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    connect(m_workflowView->btnDefineChart(), &WorkflowButton::sgDefineChartDropped, define,
            &DefinePatchChartView::onDefineChartDropped);

    // Unlike the lighting model, this one is not given the window as parent here, so its ownership
    // stays as the factory left it.
    MeasurementModel* measurements = m_modelFactory->measurementModel();
    connect(measurements, &MeasurementModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    connectMeasurementContainer();
}

// Called at the end of connectMeasurementPages, whose early return ensures that the container
// exists. A second call would connect the slots again and make them run twice per signal.
void MainFrame::connectMeasurementContainer()
{
    MeasurementWidgetForm* container = m_measurementWidgetForm;
    WorkflowButton* button = m_workflowView->measurementButton();
    connect(this, &MainFrame::sgImportButtonPressed, container, &MeasurementWidgetForm::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, container, &MeasurementWidgetForm::onSaveButtonPressed);
    connect(button, &WorkflowButton::sgIccProfileDropped, container, &MeasurementWidgetForm::onProfileDropped);
    connect(button, &WorkflowButton::sgMeasurementDropped, container, &MeasurementWidgetForm::onMeasurementDropped);
    connect(button, &WorkflowButton::sgMeasurementsDropped, container, &MeasurementWidgetForm::onMeasurementsDropped);
    connect(container, &MeasurementWidgetForm::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(container, &MeasurementWidgetForm::sgRefreshAssetView, m_assetView,
            static_cast<void (AssetView::*)(eWorkflowType, eWorkflowStep)>(&AssetView::onRefreshAssetView));
    // The same signal clears m_unsavedMeasurements below; this link is made first, so the asset
    // view's slot is called before the flag falls.
    connect(container, &MeasurementWidgetForm::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    // Two slots of the window listen to this signal, and onLockUI is called before
    // onChartMeasurementRunning because it is connected first.
    connect(container, &MeasurementWidgetForm::sgMeasurementInProgress, this, &MainFrame::onLockUI);
    connect(container, &MeasurementWidgetForm::sgMeasurementInProgress, this, &MainFrame::onChartMeasurementRunning);
    // A measurement file written (or taken into the assets) holds the readings.
    connect(container, &MeasurementWidgetForm::sgRebuildAssetView, this, [this] { m_unsavedMeasurements = false; });
    // So do readings loaded from a file.
    connect(container, &MeasurementWidgetForm::sgMeasurementsLoaded, this, [this] { m_unsavedMeasurements = false; });
    // The offer to save goes through the window, as it does for the patch-set page, whereas the
    // display measurement page and the patch-set editor switch the save button directly.
    connect(container, &MeasurementWidgetForm::sgEnableSaveButton, this, &MainFrame::onStepPageOffersSave);
    connect(container, &MeasurementWidgetForm::sgEnableWorkflowButton, this, &MainFrame::onEnableWorkflowButton);
}

// Gives the file to the page of the current step and returns whether a page received it. True says
// nothing about whether the content was usable.
bool MainFrame::dispatchMeasurementFile(const QString& path)
{
    if (!m_lightingParametersView)
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool profile = ProfileFileKinds::isProfileFile(path);
    // The step decides before the file type does: a "cmxf" file arriving on the measurement step
    // goes to the container, not to the chart page.
    switch (m_workflowModel->getWorkflowStep()) {
    case eWorkflowStep::LightingParameters:
        // What is not a profile is passed on as lighting parameters, so this step does not refuse
        // a file; judging the content is left to the page.
        if (profile)
            m_lightingParametersView->onIccProfileDropped(path);
        else
            m_lightingParametersView->onLightingParametersDropped(path);
        return true;
    case eWorkflowStep::DefineChart:
        // The suffix was lowered above, so "Chart.CMXF" passes as "cmxf", while "chart.txt"
        // returns false and stays with the caller.
        if (suffix != QLatin1String("cmxf") && suffix != QLatin1String("rmxf"))
            return false;
        m_definePatchChartView->onDefineChartDropped(path);
        return true;
    case eWorkflowStep::Measurement:
        m_measurementWidgetForm->onLoadInMeasurementPage(path);
        return true;
    default:
        return false;
    }
}
