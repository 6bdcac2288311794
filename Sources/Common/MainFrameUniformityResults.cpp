// The main window's uniformity results step: made once with its model from
// the display model factory and wired to the workflow bar.
#include "MainFrame.h"

#include "DisplayModelFactory.h"
#include "DisplayUniformityResultsModel.h"
#include "DisplayUniformityResultsView.h"
#include "SlidingStackedWidget.h"
#include "WorkflowView.h"

void MainFrame::buildDisplayUniformityResultsPage()
{
    if (!m_displayModelFactory || !m_displayModelFactory->uniformityRecord())
        return;
    DisplayUniformityResultsModel* model = m_displayModelFactory->displayUniformityResultsModel();
    model->setParent(this);
    m_displayUniformityResultsView = new DisplayUniformityResultsView(model, m_stepArea);
    setStepPage(eWorkflowStep::DisplayUniformityResults, m_displayUniformityResultsView);
    connect(m_displayUniformityResultsView, &DisplayUniformityResultsView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(m_displayUniformityResultsView, &DisplayUniformityResultsView::sgRebuildAssetView, this,
            &MainFrame::sgRebuildAssetView);
}
