// The main window's data-analysis pages: the QA report page of the display,
// projector and printer QA workflows and the data compare page of the data
// analysis workflow, each over its own data-analysis model.
#include "MainFrame.h"

#include "AssetTreeView.h"
#include "AssetView.h"
#include "CriteriaWidgets.h"
#include "CxfWrapper.h"
#include "DataAnalysisModel.h"
#include "DataAnalysisView.h"
#include "DataSetView.h"
#include "DisplayQAReferenceModel.h"
#include "MeasurementModel.h"
#include "ModelFactory.h"
#include "ProfileFileKinds.h"
#include "QADataReportWriter.h"
#include "ReferenceQASettingsModel.h"
#include "ReferenceQASettingsView.h"
#include "SlidingStackedWidget.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"

#include <QFileInfo>

namespace MainFrameDataAnalysis {

// The files the data-set steps take: ICC profiles and measurement files.
bool isDataSetFile(const QString& path)
{
    if (ProfileFileKinds::isProfileFile(path))
        return true;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mxf") || suffix == QLatin1String("txt") || suffix == QLatin1String("cmxf")
           || suffix == QLatin1String("rmxf");
}

void connectPageToBar(DataAnalysisView* page, WorkflowView* bar, MainFrame* frame)
{
    QObject::connect(page, &DataAnalysisView::sgWorkflowStepSetGreen, bar, &WorkflowView::onWorkflowStepSetGreen);
    QObject::connect(page, &DataAnalysisView::sgAnimateUpdate, bar, &WorkflowView::onAnimateUpdate);
    QObject::connect(page, &DataAnalysisView::sgUpdateMetaInfoA, bar->dataSetAButton(), &WorkflowButton::onUpdateMetaInfo);
    QObject::connect(page, &DataAnalysisView::sgUpdateMetaInfoB, bar->dataSetBButton(), &WorkflowButton::onUpdateMetaInfo);
    QObject::connect(page, &DataAnalysisView::sgRebuildAssetView, frame, &MainFrame::sgRebuildAssetView);
}

}

// Made once for the whole run. The QA page's model stays the application's
// data-analysis model: the printer and display QA steps feed it their
// measurements and conditions. The compare model is made first and keeps a
// chart record of its own, so that loading data sets to compare never
// touches the printer chart's calibration standards.
void MainFrame::buildDataAnalysisPages()
{
    auto* compareChart = new TestChartInfo;
    compareChart->setParent(this);
    m_dataCompareModel = new DataAnalysisModel(CxfWrapper::getInstance(), compareChart, nullptr, nullptr, this);
    // A new model makes itself the application's: the QA page's stays it.
    DataAnalysisModel::setApplicationModel(m_dataAnalysisModel);

    m_dataCompareView = new DataAnalysisView(m_dataCompareModel, m_stepArea);
    m_dataCompareView->setObjectName(QStringLiteral("_dataCompareView"));
    m_dataCompareView->setCriteriaWidget(new CriteriaSelectorWidget);
    m_dataCompareView->selectDefaultCriteria();
    m_dataCompareView->showDataCompareSelector(true);
    m_dataCompareView->setReportMode(0);
    m_dataCompareView->showAnalyzeButton(true);
    m_dataCompareView->setWorkflowModel(m_workflowModel);
    setStepPage(eWorkflowStep::Comparison, m_dataCompareView);
    buildDataSetPages();
    MainFrameDataAnalysis::connectPageToBar(m_dataCompareView, m_workflowView, this);
    connect(m_workflowView->dataSetAButton(), &WorkflowButton::sgDataA_Dropped, m_dataCompareView,
            &DataAnalysisView::onDataset_A_Dropped);
    connect(m_workflowView->dataSetBButton(), &WorkflowButton::sgDataB_Dropped, m_dataCompareView,
            &DataAnalysisView::onDataset_B_Dropped);

    if (m_dataAnalysisModel) {
        m_qaReportView = new DataAnalysisView(m_dataAnalysisModel, m_stepArea);
        m_qaReportView->setObjectName(QStringLiteral("_qaReportView"));
        m_qaReportView->setCriteriaWidget(new CriteriaPassFailWidget);
        m_qaReportView->setReportMode(1);
        m_qaReportView->selectDefaultCriteria();
        m_qaReportView->showAnalyzeButton(false);
        m_qaReportView->showDataCompareSelector(false);
        m_qaReportView->setWorkflowModel(m_workflowModel);
        setStepPage(eWorkflowStep::QAReport, m_qaReportView);
        MainFrameDataAnalysis::connectPageToBar(m_qaReportView, m_workflowView, this);
        connectQAReportPage();
    }
    QADataReportWriter::setApplicationPages(m_qaReportView, m_dataCompareView);
    QADataReportWriter::setDisplayQAReferenceSource([this](QADataReportWriter::DisplayQAReference& reference) {
        if (!m_displayQAReferenceModel)
            return false;
        reference.record = m_displayQAReferenceModel->record();
        reference.target = m_displayQAReferenceModel->standardName();
        reference.referenceName = m_displayQAReferenceModel->patchSetName();
        return true;
    });
}

// The data comparison's two data-set pages show the compare model's sets and
// hand the files picked there to the compare page.
void MainFrame::buildDataSetPages()
{
    for (int set : {1, 2}) {
        auto* page = new DataSetView(m_dataCompareModel, set, m_stepArea);
        page->setObjectName(set == 1 ? QStringLiteral("_dataSetAView") : QStringLiteral("_dataSetBView"));
        m_dataSetViews[set - 1] = page;
        setStepPage(page->step(), page);
        connect(page, &DataSetView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
        WorkflowButton* button = set == 1 ? m_workflowView->dataSetAButton() : m_workflowView->dataSetBButton();
        connect(page, &DataSetView::sgUpdateMetaInfo, button, &WorkflowButton::onUpdateMetaInfo);
        connect(this, &MainFrame::sgImportButtonPressed, page, &DataSetView::onImportButtonPressed);
        connect(this, &MainFrame::sgSaveButtonPressed, page, &DataSetView::onSaveButtonPressed);
    }
    connect(m_dataSetViews[0], &DataSetView::sgLoadInDataSetAPage, m_dataCompareView, &DataAnalysisView::onDataset_A_Dropped);
    connect(m_dataSetViews[1], &DataSetView::sgLoadInDataSetBPage, m_dataCompareView, &DataAnalysisView::onDataset_B_Dropped);
}

// The printer QA's reference and wedges reach the QA report page; a new
// wedge clears the page's results before the reference model takes it.
void MainFrame::connectQAReportPage()
{
    DataAnalysisView* page = m_qaReportView;
    connect(m_workflowModel, &WorkflowModel::sgReferenceFileSelected, page, &DataAnalysisView::onReferenceFileSelected);
    connect(m_workflowModel, &WorkflowModel::sgQAReferenceFileSelected, page, &DataAnalysisView::onQAReferenceFileSelected);
    if (m_referenceQASettingsModel) {
        connect(m_referenceQASettingsModel, &ReferenceQASettingsModel::sgQAReferenceFileSelected, page,
                &DataAnalysisView::onQAReferenceFileSelected);
        connect(m_referenceQASettingsModel, &ReferenceQASettingsModel::sgResetReferenceChart, page,
                &DataAnalysisView::onClearResults);
    }
    if (m_modelFactory)
        connect(m_modelFactory->measurementModel(), &MeasurementModel::sgControlWedgeMeasurementDropped, page,
                &DataAnalysisView::onClearResults);
}

void MainFrame::connectQAReportToPrinterPages()
{
    if (!m_qaReportView)
        return;
    if (m_referenceQASettingsView)
        connect(m_referenceQASettingsView, &ReferenceQASettingsView::sgReferenceFileSelected, m_qaReportView,
                &DataAnalysisView::onReferenceFileSelected);
    if (m_testChartModel)
        connect(m_testChartModel, &TestChartModel::sgControlWedgeLayoutDropped, m_qaReportView,
                &DataAnalysisView::onClearResults);
}

void MainFrame::buildLaterDataAnalysisPages()
{
    buildDataAnalysisPages();
    connectDisplayQAReportPage();
}

// The workflow type is already kept; a fresh data comparison starts from two
// empty sets and no results.
void MainFrame::startDataAnalysisWorkflow(eWorkflowType type, bool freshData)
{
    if (!m_dataCompareView)
        return;
    if (freshData && type == eWorkflowType::DataAnalysis) {
        for (DataSetView* page : m_dataSetViews)
            page->resetView();
        m_dataCompareModel->clearDataSetA();
        m_dataCompareModel->clearDataSetB();
        m_dataCompareView->onClearResults();
        m_dataCompareView->selectDefaultCriteria();
    }
    m_dataCompareView->setWorkflowType(type);
    if (!m_qaReportView)
        return;
    m_qaReportView->setWorkflowType(type);
    if (type == eWorkflowType::PrinterQA) {
        // A new check's report has no results until its wedge is read.
        if (freshData) {
            m_qaReportView->onClearResults();
            m_qaReportView->selectDefaultCriteria();
        }
        m_qaReportView->selectCriteriaByWedgeType();
    }
    else if (type == eWorkflowType::DisplayQA || type == eWorkflowType::ProjectorQA)
        m_qaReportView->selectDisplayQualityCriteria();
}

// In the data analysis workflow the data-set steps take profiles and
// measurement files dropped on the window.
bool MainFrame::dispatchDataAnalysisFile(const QString& path)
{
    if (workflowType() != eWorkflowType::DataAnalysis || !MainFrameDataAnalysis::isDataSetFile(path))
        return false;
    const eWorkflowStep step = m_workflowModel->getWorkflowStep();
    if (step == eWorkflowStep::DataSetA)
        m_dataCompareView->onDataset_A_Dropped(path);
    else if (step == eWorkflowStep::DataSetB)
        m_dataCompareView->onDataset_B_Dropped(path);
    else
        return false;
    return true;
}

// The pages go before the models they show.
void MainFrame::deleteDataAnalysisPages()
{
    QADataReportWriter::setApplicationPages(nullptr, nullptr);
    QADataReportWriter::setDisplayQAReferenceSource(nullptr);
    delete m_qaReportView;
    m_qaReportView = nullptr;
    delete m_dataCompareView;
    m_dataCompareView = nullptr;
    for (DataSetView*& page : m_dataSetViews) {
        delete page;
        page = nullptr;
    }
}
