// The main window's display QA and uniformity steps: the QA reference page
// (display and projector QA), the QA trends page and the uniformity grid
// selection page, each made once with its model from the display model
// factory, and their wiring to the workflow bar and the asset browser.
#include "MainFrame.h"

#include "DisplayModelFactory.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayQAReferenceView.h"
#include "DisplayQATrendsModel.h"
#include "DisplayQATrendsView.h"
#include "DisplayUniformitySelectModel.h"
#include "DisplayUniformitySelectView.h"
#include "WorkflowButton.h"
#include "WorkflowView.h"

#include <QFileInfo>

void MainFrame::buildDisplayQAPages()
{
    if (!m_displayModelFactory)
        return;
    if (m_displayModelFactory->qaReferenceRecord()) {
        m_displayQAReferenceModel = m_displayModelFactory->displayQAReferenceModel();
        m_displayQAReferenceModel->setParent(this);
        m_displayQAReferenceView = new DisplayQAReferenceView(m_displayQAReferenceModel, nullptr, nullptr);
        setStepPage(eWorkflowStep::DisplayQAReference, m_displayQAReferenceView);
        setStepPage(eWorkflowStep::ProjectorQAReference, m_displayQAReferenceView);

        DisplayQAReferenceView* reference = m_displayQAReferenceView;
        connect(reference, &DisplayQAReferenceView::sgWorkflowStepSetGreen, m_workflowView,
                &WorkflowView::onWorkflowStepSetGreen);
        connect(reference, &DisplayQAReferenceView::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
        connect(reference, &DisplayQAReferenceView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
        WorkflowButton* referenceButton = m_workflowView->displayQAReferenceButton();
        connect(reference, &DisplayQAReferenceView::sgUpdateMetaInfo, referenceButton, &WorkflowButton::onUpdateMetaInfo);
        connect(referenceButton, &WorkflowButton::sgMeasurementDropped, reference,
                &DisplayQAReferenceView::onMeasurementDropped);
        connect(this, &MainFrame::sgImportButtonPressed, reference, &DisplayQAReferenceView::onImportButtonPressed);
        connect(this, &MainFrame::sgSaveButtonPressed, reference, &DisplayQAReferenceView::onSaveButtonPressed);

        DisplayQATrendsModel* trendsModel = m_displayModelFactory->displayQATrendsModel();
        trendsModel->setParent(this);
        m_displayQATrendsView = new DisplayQATrendsView(trendsModel);
        setStepPage(eWorkflowStep::trending, m_displayQATrendsView);
        connect(m_displayQATrendsView, &DisplayQATrendsView::sgWorkflowStepSetGreen, m_workflowView,
                &WorkflowView::onWorkflowStepSetGreen);
        connect(m_displayQATrendsView, &DisplayQATrendsView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    }
    if (m_displayModelFactory->uniformityRecord()) {
        DisplayUniformitySelectModel* selectModel = m_displayModelFactory->displayUniformitySelectModel();
        selectModel->setParent(this);
        m_displayUniformitySelectView = new DisplayUniformitySelectView(selectModel);
        setStepPage(eWorkflowStep::DisplayUniformity, m_displayUniformitySelectView);
        connect(m_displayUniformitySelectView, &DisplayUniformitySelectView::sgWorkflowStepSetGreen, m_workflowView,
                &WorkflowView::onWorkflowStepSetGreen);
    }
}

bool MainFrame::dispatchDisplayQAFile(const QString& path)
{
    const eWorkflowType type = workflowType();
    if (!m_displayQAReferenceView || (type != eWorkflowType::DisplayQA && type != eWorkflowType::ProjectorQA))
        return false;
    if (QFileInfo(path).suffix().toLower() != QLatin1String("mxf"))
        return false;
    m_displayQAReferenceView->onMeasurementDropped(path);
    return true;
}
