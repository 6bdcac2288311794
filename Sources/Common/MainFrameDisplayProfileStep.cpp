// The main window's ICC-profile step of display and projector profiling:
// one model for the run, one page for both steps, and their wiring to the
// setting and measurement steps, the workflow bar and the asset browser.
#include "MainFrame.h"

#include "DisplayIccProfileModel.h"
#include "DisplayIccProfileView.h"
#include "DisplayMeasurementModel.h"
#include "DisplayModelFactory.h"
#include "DisplayPatchSetView.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileOptionsView.h"
#include "DisplayProfileSettingsModel.h"
#include "DisplayProfileSettingsView.h"
#include "DisplayWorkflowModel.h"
#include "SlidingStackedWidget.h"
#include "WorkFlow.h"
#include "WorkflowButton.h"
#include "WorkflowView.h"

void MainFrame::buildDisplayIccProfilePage()
{
    if (!m_displayModelFactory || !m_displayProfileOptionsModel)
        return;
    m_displayIccProfileModel = m_displayModelFactory->displayIccProfileModel();
    m_displayIccProfileModel->setParent(this);
    WorkFlow::setDisplayIccProfileModel(m_displayIccProfileModel);
    m_displayIccProfileView = new DisplayIccProfileView(m_displayIccProfileModel, m_stepArea);
    setStepPage(eWorkflowStep::IccDisplayProfile, m_displayIccProfileView);
    setStepPage(eWorkflowStep::IccProjectorProfile, m_displayIccProfileView);

    DisplayIccProfileModel* model = m_displayIccProfileModel;
    DisplayIccProfileView* view = m_displayIccProfileView;
    connect(m_displayProfileOptionsModel, &DisplayProfileOptionsModel::sgDisplayNameChanged, model,
            &DisplayIccProfileModel::onDisplayNameChanged);
    // The name field shows the name the display gives: leaving the field
    // would otherwise write the name it held before back.
    connect(m_displayProfileOptionsModel, &DisplayProfileOptionsModel::sgDisplayNameChanged, view,
            [view, model] { view->form().profileNameLineEdit->setText(model->profileName()); });
    if (m_displayMeasurementModel)
        connect(m_displayMeasurementModel, &DisplayMeasurementModel::sgDisplayMeasurementsUpdated, model,
                &DisplayIccProfileModel::onDisplayMeasurementsUpdated);
    connect(model, &IccProfileModel::sgUpdateIndependentTitleString, m_displayProfileOptionsView,
            &DisplayProfileOptionsView::onSetDisplaySettingsTitleString);
    connect(model, &IccProfileModel::sgUpdateIndependentTitleString, m_displayProfileSettingsView,
            &DisplayProfileSettingsView::onSetDisplayProfileSettingsTitleString);
    connect(model, &IccProfileModel::sgUpdateIndependentTitleString, m_displayPatchSetView,
            &DisplayPatchSetView::onSetPageTitle);
    connect(model, &IccProfileModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);

    // While the profile builds, the bar and the navigator wait; the step's
    // button shows the build's progress.
    WorkflowButton* stepButton = m_workflowView->iccDisplayProfileButton();
    connect(view, &IccProfileView::sgRunProgressTimer, this, &MainFrame::onLockUI);
    connect(view, &IccProfileView::sgUpdateProgressValue, stepButton, &WorkflowButton::onUpdateProgressValue);
    connect(view, &IccProfileView::sgUpdateMetaInfo, stepButton, &WorkflowButton::onUpdateMetaInfo);
    connect(view, &IccProfileView::sgEnableIterativeWorkflow, m_workflowView, &WorkflowView::onEnableDisplayQAButton);
    connect(view, &DisplayIccProfileView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(view, &DisplayIccProfileView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    // The saved profile holds the run's readings.
    connect(view, &DisplayIccProfileView::sgRebuildAssetView, this, [this] { m_unsavedDisplayMeasurements = false; });

    connect(m_displayProfileOptionsModel, &DisplayProfileOptionsModel::sgUpdateView, view,
            &DisplayIccProfileView::onUpdateView);
    connect(m_displayProfileSettingsModel, &DisplayProfileSettingsModel::sgUpdateView, view,
            &DisplayIccProfileView::onUpdateView);
    if (m_displayMeasurementModel)
        connect(m_displayMeasurementModel, &DisplayMeasurementModel::sgUpdateView, view,
                &DisplayIccProfileView::onUpdateView);
    if (m_displayWorkflowModel)
        connect(m_displayWorkflowModel, &DisplayWorkflowModel::sgWorkflowDropped, view,
                &DisplayIccProfileView::onUpdateView);
    connect(m_displayProfileOptionsModel, &DisplayProfileOptionsModel::sgResetProfile, view,
            &DisplayIccProfileView::onResetView);
}
