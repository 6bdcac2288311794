// The main window's display QA and uniformity steps: the QA reference and
// QA measurement pages (display and projector QA), the QA trends page and
// the uniformity grid selection page, each made once with its model from
// the display model factory, and their wiring to the workflow bar, the
// asset browser and the QA report page.
#include "MainFrame.h"

#include "DataAnalysisView.h"
#include "DisplayMeasureQAPatchesModel.h"
#include "DisplayModelFactory.h"
#include "DisplayQAMeasurementModel.h"
#include "DisplayQAMeasurementView.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayQAReferenceView.h"
#include "DisplayQATrendsModel.h"
#include "DisplayQATrendsView.h"
#include "DisplayUniformitySelectModel.h"
#include "DisplayUniformitySelectView.h"
#include "SlidingStackedWidget.h"
#include "WorkflowButton.h"
#include "WorkflowView.h"

#include <QFileInfo>

// Builds the display QA and uniformity pages for which the display model factory has a record, and
// routes their signals. A reference chosen on the reference page goes to the measurement page and
// its model; once the report page exists, those links are taken down and made again so that the
// report page hears it first. A successful run marks its readings as unsaved and a saved report
// takes the mark off. buildDisplayQAPages has to run before the connect functions, which do
// nothing while their pages are null, and connectDisplayQAMeasurementPage has to run before
// connectDisplayQAReportPage, or the reference links would be doubled.
void MainFrame::buildDisplayQAPages()
{
    if (!m_displayModelFactory)
        return;
    // The reference, measurement and trends pages all depend on this record: without it none of
    // them is made, and the functions below find null pages and return early.
    if (m_displayModelFactory->qaReferenceRecord()) {
        m_displayQAReferenceModel = m_displayModelFactory->displayQAReferenceModel();
        // The window becomes the model's QObject parent and so deletes it, while the view is given
        // the step area.
        m_displayQAReferenceModel->setParent(this);
        m_displayQAReferenceView = new DisplayQAReferenceView(m_displayQAReferenceModel, nullptr, m_stepArea);
        setStepPage(eWorkflowStep::DisplayQAReference, m_displayQAReferenceView);
        // Both steps get the same widget, so whatever the page holds is shared by the display and
        // the projector workflow.
        setStepPage(eWorkflowStep::ProjectorQAReference, m_displayQAReferenceView);

        DisplayQAReferenceView* reference = m_displayQAReferenceView;
        connect(reference, &DisplayQAReferenceView::sgWorkflowStepSetGreen, m_workflowView,
                &WorkflowView::onWorkflowStepSetGreen);
        connect(reference, &DisplayQAReferenceView::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
        connect(reference, &DisplayQAReferenceView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
        WorkflowButton* referenceButton = m_workflowView->displayQAReferenceButton();
        connect(reference, &DisplayQAReferenceView::sgUpdateMetaInfo, referenceButton, &WorkflowButton::onUpdateMetaInfo);
        // A drop on the bar's button lands in the same slot that dispatchDisplayQAFile calls
        // directly, so the page treats both ways in alike.
        connect(referenceButton, &WorkflowButton::sgMeasurementDropped, reference,
                &DisplayQAReferenceView::onMeasurementDropped);
        connect(this, &MainFrame::sgImportButtonPressed, reference, &DisplayQAReferenceView::onImportButtonPressed);
        connect(this, &MainFrame::sgSaveButtonPressed, reference, &DisplayQAReferenceView::onSaveButtonPressed);

        // The measurement page is given the full-screen stack, so createDisplayMeasuring has to
        // run before this function. Without a stack the two measurement steps get no page, but the
        // trends page is still made.
        if (m_fullScreenStack) {
            m_displayQAMeasurementModel = m_displayModelFactory->displayQAMeasurementModel();
            m_displayQAMeasurementModel->setParent(this);
            m_displayQAMeasurementView = new DisplayQAMeasurementView(m_displayQAMeasurementModel, m_fullScreenStack, m_stepArea);
            m_displayQAMeasurementView->setObjectName(QStringLiteral("_displayQAMeasurementView"));
            setStepPage(eWorkflowStep::DisplayQAMeasurement, m_displayQAMeasurementView);
            setStepPage(eWorkflowStep::ProjectorQAMeasurement, m_displayQAMeasurementView);
        }

        DisplayQATrendsModel* trendsModel = m_displayModelFactory->displayQATrendsModel();
        trendsModel->setParent(this);
        m_displayQATrendsView = new DisplayQATrendsView(trendsModel);
        setStepPage(eWorkflowStep::trending, m_displayQATrendsView);
        connect(m_displayQATrendsView, &DisplayQATrendsView::sgWorkflowStepSetGreen, m_workflowView,
                &WorkflowView::onWorkflowStepSetGreen);
        connect(m_displayQATrendsView, &DisplayQATrendsView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    }
    // This record is independent of the QA one: the uniformity page can exist without the pages
    // above, and they without it.
    if (m_displayModelFactory->uniformityRecord()) {
        DisplayUniformitySelectModel* selectModel = m_displayModelFactory->displayUniformitySelectModel();
        selectModel->setParent(this);
        m_displayUniformitySelectView = new DisplayUniformitySelectView(selectModel, m_stepArea);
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
    // The suffix is what follows the last dot, in lower case: "day.target.MXF" gives "mxf" and
    // passes, while "target.mxf.txt" gives "txt" and is refused.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("mxf"))
        return false;
    // Returning true means that the path was handed to the page, not that the page could use the
    // file.
    m_displayQAReferenceView->onMeasurementDropped(path);
    return true;
}

// In this order: the QA page's end of run reaches the step model before the
// step page; the step model hands the record to the QA report page; a
// reference announced by the reference page reaches the report page, the
// step page and the step model.
void MainFrame::connectDisplayQAMeasurementPage()
{
    // The view is made only when the factory, the reference record and the stack are there, so
    // this one test also covers the model and the factory used below.
    if (!m_displayQAMeasurementView)
        return;
    DisplayQAMeasurementModel* model = m_displayQAMeasurementModel;
    DisplayQAMeasurementView* view = m_displayQAMeasurementView;
    connect(m_displayModelFactory->displayMeasureQAPatchesModel(), &DisplayMeasureQAPatchesModel::sgMeasurementsDone,
            model, &DisplayQAMeasurementModel::onMeasurementsDone);
    // A finished run's readings are at risk until a report holds them.
    connect(m_displayModelFactory->displayMeasureQAPatchesModel(), &DisplayMeasureQAPatchesModel::sgMeasurementsDone,
            this, [this](bool success) {
                // A run that ends with false leaves the flag as it was, so readings of an earlier
                // successful run stay marked.
                if (success)
                    m_unsavedDisplayQAReadings = true;
            });
    connect(view, &DisplayQAMeasurementView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    // With no report page to pass yet, only the measurement page and its model listen to the
    // reference page.
    connectDisplayQAReference(nullptr);
}

// The report page is made later: the reference reaches it first all the same.
void MainFrame::connectDisplayQAReportPage()
{
    if (!m_displayQAMeasurementView || !m_qaReportView)
        return;
    DisplayQAMeasurementModel* model = m_displayQAMeasurementModel;
    connect(m_qaReportView, &DataAnalysisView::sgQAReportSaved, this, [this] { m_unsavedDisplayQAReadings = false; });
    connect(model, &DisplayQAMeasurementModel::sgClearDisplayQAMeasurements, m_qaReportView,
            &DataAnalysisView::onClearDisplayQAMeasurements);
    connect(model, &DisplayQAMeasurementModel::sgDisplayQAMeasurements, m_qaReportView,
            &DataAnalysisView::onDisplayQAMeasurements);
    if (!m_displayQAReferenceView)
        return;
    // Qt calls the slots of a signal in the order of their connection, so a report page added now
    // would come last. Dropping both links and making all three again puts it in front; without
    // the disconnects the two older slots would run twice for one reference.
    disconnect(m_displayQAReferenceView, &DisplayQAReferenceView::sgReferenceFileSelected, m_displayQAMeasurementView,
               &DisplayQAMeasurementView::onReferenceFileSelected);
    disconnect(m_displayQAReferenceView, &DisplayQAReferenceView::sgReferenceFileSelected, model,
               &DisplayQAMeasurementModel::onReferenceFileSelected);
    connectDisplayQAReference(m_qaReportView);
}

// Adds the reference links without looking for existing ones, so a repeated call needs the old
// links removed first. A null report leaves out the first link.
void MainFrame::connectDisplayQAReference(DataAnalysisView* report)
{
    if (!m_displayQAReferenceView)
        return;
    DisplayQAReferenceView* reference = m_displayQAReferenceView;
    if (report)
        connect(reference, &DisplayQAReferenceView::sgReferenceFileSelected, report,
                &DataAnalysisView::onReferenceFileSelected);
    // The measurement page and its model need no test here, because both callers in this file
    // return when the page is null.
    connect(reference, &DisplayQAReferenceView::sgReferenceFileSelected, m_displayQAMeasurementView,
            &DisplayQAMeasurementView::onReferenceFileSelected);
    connect(reference, &DisplayQAReferenceView::sgReferenceFileSelected, m_displayQAMeasurementModel,
            &DisplayQAMeasurementModel::onReferenceFileSelected);
}
