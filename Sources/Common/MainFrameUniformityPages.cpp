// The main window's uniformity measurement step: made once on the one page
// stack, with its wiring to the workflow bar, the Import and Save buttons
// and the asset browser. The grid page's correction reads its primary
// measurements from the display measurement step's model.
#include "MainFrame.h"

#include "DisplayModelFactory.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayUniformityMeasurementView.h"
#include "DisplayUniformityPageModel.h"
#include "WorkflowView.h"

#include <QPushButton>

void MainFrame::buildDisplayUniformityMeasurementPage()
{
    if (!m_displayModelFactory || !m_displayModelFactory->uniformityRecord() || !m_fullScreenStack)
        return;
    DisplayUniformityPageModel::setSharedMeasurementModel(m_displayMeasurementModel);
    DisplayUniformityMeasurementModel* model = m_displayModelFactory->displayUniformityMeasurementModel();
    model->setParent(this);
    auto* view = new DisplayUniformityMeasurementView(model, m_fullScreenStack, m_stepArea);
    m_displayUniformityMeasurementView = view;
    setStepPage(eWorkflowStep::DisplayUniformityMeasurement, view);
    connect(this, &MainFrame::sgImportButtonPressed, view, &DisplayUniformityMeasurementView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, view, &DisplayUniformityMeasurementView::onSaveButtonPressed);
    connect(view, &DisplayUniformityMeasurementView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(view, &DisplayUniformityMeasurementView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    connect(view, &DisplayUniformityMeasurementView::sgEnableSaveButton, m_saveButton, &QPushButton::setEnabled);
}
