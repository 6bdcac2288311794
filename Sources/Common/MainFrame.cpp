#include "MainFrame.h"

#include "AdvancedEditorWorkflow.h"
#include "AppLayout.h"
#include "AssetTreeView.h"
#include "AssetView.h"
#include "AssetsModel.h"
#include "CGATSPalimorFile.h"
#include "ColorToolsLogger.h"
#include "ComboPopupDeferral.h"
#include "CreateProfileWorkflowModel.h"
#include "Customization.h"
#include "Cxf3PatchSetFile.h"
#include "CxfWrapper.h"
#include "DataAnalysisModel.h"
#include "DisplayControllers.h"
#include "DisplayIccProfileModel.h"
#include "DisplayMeasurementModel.h"
#include "UniformityCorrectionAdapters.h"
#include "DisplayModelFactory.h"
#include "DisplayPatchSetModel.h"
#include "DisplayPatchSetView.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileOptionsView.h"
#include "DisplayProfileSettingsModel.h"
#include "DisplayProfileSettingsView.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayWorkflowModel.h"
#include "LandingPage.h"
#include "LinkProfileModel.h"
#include "LinkProfileSettingsView.h"
#include "LinkProfileView.h"
#include "LoadCalibrationWorkflow.h"
#include "LogMessageObserver.h"
#include "LogStream.h"
#include "Logger.h"
#include "MeasurementViewBase.h"
#include "ModelFactory.h"
#include "MeasurementModel.h"
#include "OBCParametersModel.h"
#include "PatchSetModel.h"
#include "TestChartModel.h"
#include "PalimorSettings.h"
#include "QuitDisplayHandler.h"
#include "ControlWedgeView.h"
#include "PatchWedgeView.h"
#include "ReferenceQASettingsModel.h"
#include "ScannerIccProfileModel.h"
#include "ScannerIccProfileView.h"
#include "ScannerLoadTargetView.h"
#include "ScannerProfileWorkflow.h"
#include "ScannerReferenceView.h"
#include "ScannerTargetView.h"
#include "SwatchelReferences.h"
#include "SelectProfilesView.h"
#include "SlidingStackedWidget.h"
#include "Utilities.h"
#include "WorkFlow.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "WorkspaceReferenceFiles.h"
#include "WorkspaceUtilities.h"
#include "DataAnalysisView.h"
#include "DefinePatchChartView.h"
#include "DuruvAzovovoView.h"
#include "LightingParametersView.h"
#include "LinearizationView.h"
#include "MeasurementWidgetForm.h"
#include "OBCParametersView.h"
#include "PatchSetEditorView.h"
#include "PatchSetView.h"
#include "PrinterIccProfileModel.h"
#include "PrinterProfileSettingsView.h"
#include "ReferenceChartFiles.h"
#include "StandardReferenceFiles.h"
#include "ReferenceQASettingsView.h"
#include "TestChartView.h"
#include "WorkflowPages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace MainFrameBar {

// The band behind the workflow bar: dark behind its title line, step buttons
// and link panels (their texts are white), light behind the step captions
// (their texts are black).
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("_workflowBarBackdrop"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        int captionTop = height();
        for (const QLabel* label : findChildren<QLabel*>()) {
            if (label->isVisible() && label->styleSheet() == QLatin1String("workflowlabel"))
                captionTop = qMin(captionTop, label->mapTo(this, QPoint()).y() - 2);
        }
        QPainter painter(this);
        QLinearGradient dark(0, 0, 0, captionTop);
        dark.setColorAt(0, QColor(72, 72, 72));
        dark.setColorAt(1, QColor(38, 38, 38));
        painter.fillRect(QRect(0, 0, width(), captionTop), dark);
        painter.fillRect(QRect(0, captionTop, width(), height() - captionTop), QColor(232, 232, 232));
    }
};

// The least size of a stack's page: its own minimum where set, else its
// layout's.
QSize shownPageMinimum(const QWidget* page)
{
    if (!page)
        return QSize(0, 0);
    const QSize hint = page->minimumSizeHint();
    return QSize(page->minimumWidth() > 0 ? page->minimumWidth() : qMax(hint.width(), 0),
                 page->minimumHeight() > 0 ? page->minimumHeight() : qMax(hint.height(), 0));
}

// The window's main pages (home, workflow menu, workflow): sized by the page
// shown, so that a tall step page left for home does not keep the window
// scrolling.
class MainPageStack : public QStackedWidget
{
public:
    explicit MainPageStack(QWidget* parent)
        : QStackedWidget(parent)
    {
        connect(this, &QStackedWidget::currentChanged, this, &QWidget::updateGeometry);
    }

    QSize sizeHint() const override
    {
        const QWidget* page = currentWidget();
        return page ? page->sizeHint() : QStackedWidget::sizeHint();
    }

    QSize minimumSizeHint() const override { return shownPageMinimum(currentWidget()); }
};

// Holds the step pages' stack and takes its size from the page shown. A
// layout that measured the stack would measure, and so style, every page in
// it, also those of workflows not yet walked; a page is styled when it shows.
class StepHolder : public QWidget
{
public:
    StepHolder(QStackedWidget* pages, QWidget* parent)
        : QWidget(parent)
        , m_pages(pages)
    {
        setObjectName(QStringLiteral("_stepHolder"));
        pages->setParent(this);
        connect(pages, &QStackedWidget::currentChanged, this, &QWidget::updateGeometry);
    }

    QSize sizeHint() const override
    {
        const QWidget* page = m_pages->currentWidget();
        return page ? page->sizeHint() : QSize();
    }

    QSize minimumSizeHint() const override { return shownPageMinimum(m_pages->currentWidget()); }

protected:
    // A page whose rows change (a row shown or hidden) asks its stack to lay
    // it out again; the stack asks here, where nothing measures the page
    // unless told. The window takes the page's new size, and no loop of
    // requests follows when nothing changed.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            const QSize hint = sizeHint();
            const QSize minimum = minimumSizeHint();
            if (hint != m_hint || minimum != m_minimum) {
                m_hint = hint;
                m_minimum = minimum;
                updateGeometry();
            }
        }
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        m_pages->setGeometry(rect());
        QWidget::resizeEvent(event);
    }

private:
    QStackedWidget* m_pages;
    QSize m_hint;
    QSize m_minimum;
};

}

namespace {

const QString GeometryKey = QStringLiteral("geometry");
const QString StateKey = QStringLiteral("state");
// The pointer rests this long on a widget before its help topic shows.
constexpr int HelpDelayMs = 500;

eWorkflowType s_workflowType = eWorkflowType::Unknown;
bool s_helpPanelOpen = false;
// The window whose pages new workflows find.
const QObject* s_pageMaker = nullptr;

// The holder of the pages in the window's scroll area. It gives no height
// for a width: the scroll area would then take the pages' preferred height
// (a wrapped text asks for it) and scroll where the pages fit. It scrolls
// only when the window is lower than the pages' minimum.
class PageHolder : public QWidget
{
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }
};

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        // The asset tree drags absolute paths without a scheme.
        if (url.isLocalFile())
            files << url.toLocalFile();
        else if (url.scheme().isEmpty() && QDir::isAbsolutePath(url.path()))
            files << url.path();
    }
    return files;
}

QPushButton* navigatorButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    return button;
}

}

MainFrame::MainFrame(ModelFactory* modelFactory, DisplayModelFactory* displayModelFactory, QWidget* parent)
    : QMainWindow(parent)
    , m_modelFactory(modelFactory)
    , m_displayModelFactory(displayModelFactory)
{
    setObjectName(QStringLiteral("MainFrame"));
    qApp->installEventFilter(new ComboPopupDeferral(this));
    // Other parts find the main window by its menu bar.
    menuBar();
    setAcceptDrops(true);
    resize(1280, 800);
    attachLogObservers();
    createWorkflowState();
    buildPages();
    connectWorkflowBar();
    connectLandingPage();
    connectAssetPanel();
    connectDisplaySettingAssets();
    connectDisplayMeasurementAssets();
    connectLaterPages();
    // From here on a workflow finds its pages made when it is created.
    s_pageMaker = this;
    WorkflowPages::setMaker([this](eWorkflowType type) {
        WorkspaceReferenceFiles::ensureInstalled();
        makePages(pageGroupsOf(type));
        scopePrinterModels(type);
    });
    m_helpTimer.setSingleShot(true);
    m_helpTimer.setTimerType(Qt::PreciseTimer);
    m_helpTimer.setInterval(HelpDelayMs);
    connect(&m_helpTimer, &QTimer::timeout, this, &MainFrame::updateHelp);
    // Moves without a pressed button stop at the first widget without mouse
    // tracking, so the window watches them for the whole application.
    qApp->installEventFilter(this);
    restoreWindowLayout();
}

MainFrame::~MainFrame()
{
    qApp->removeEventFilter(this);
    if (s_pageMaker == this) {
        s_pageMaker = nullptr;
        WorkflowPages::setMaker(nullptr);
    }
    SelectProfilesView::setPageLookup({});
    Cxf3PatchSetFile::setWorkflowAttributesHandler(nullptr);
    CGATSPalimorFile::setControlWedgeTypeSource(nullptr);
    MeasurementViewBase::setPatchViewerSwitch({});
    MeasurementViewBase::setReplaceQuestion({});
    TestChartView::setUnsavedReadings({});
    TestChartView::setReplaceQuestion({});
    deleteDisplayMeasuring();
    deleteDataAnalysisPages();
    if (m_displayIccProfileModel)
        WorkFlow::setDisplayIccProfileModel(nullptr);
    if (m_printerIccProfileModel)
        WorkFlow::setPrinterIccProfileModel(nullptr);
    if (m_modelFactory) {
        // Both unregister themselves as the application's models.
        delete m_dataAnalysisModel;
        m_modelFactory->deleteModel(m_referenceQASettingsModel);
        m_modelFactory->deleteModel(m_obcParametersModel);
        WorkFlow::setSharedMeasurementModel(nullptr);
        m_modelFactory->deleteModel(m_profileWorkflowModel);
    }
}

eWorkflowType MainFrame::workflowType()
{
    return s_workflowType;
}

bool MainFrame::isHelpPanelOpen()
{
    return s_helpPanelOpen;
}

// The printer-side models make a type 6 workflow and the display models a
// type 2 one; the program therefore starts with a projector workflow current.
// Documents read by the CxF3 classes hand their attributes to the model.
void MainFrame::createWorkflowState()
{
    WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
    createPrinterModels();
    WorkFlow::createInstance(eWorkflowType::ProjectorProfile);
    PrinterQAInfo* qaInfo = m_modelFactory ? m_modelFactory->printerQAInfo() : nullptr;
    if (m_displayModelFactory) {
        m_displayWorkflowModel = m_displayModelFactory->displayWorkflowModel();
        m_displayWorkflowModel->setParent(this);
        DisplayControllers::install();
        UniformityCalibrationSteps::setInstance(UniformityCorrectionAdapters::calibratorSteps());
        PatchUniformitySource::setMaker(&UniformityCorrectionAdapters::newPatchSource);
        AdvancedEditorWorkflow::registerWorkflowType();
        LoadCalibrationWorkflow::registerWorkflowType();
        auto* quitHandler = new QuitDisplayHandler(DisplayProfileOptionsInfo::getInstance(), this);
        connect(qApp, &QCoreApplication::aboutToQuit, quitHandler, &QuitDisplayHandler::aboutToQuit);
        createDisplayMeasuring();
    }
    m_workflowModel = new WorkflowModel(qaInfo, m_displayWorkflowModel, m_profileWorkflowModel, this);
    QPointer<WorkflowModel> model = m_workflowModel;
    Cxf3PatchSetFile::setWorkflowAttributesHandler([model](const QMap<QString, QString>& attributes) {
        if (model)
            model->updateFromAttributeMap(attributes);
    });
}

void MainFrame::createPrinterModels()
{
    if (!m_modelFactory)
        return;
    MeasurementModel* measurementModel = m_modelFactory->measurementModel();
    WorkFlow::setSharedMeasurementModel(measurementModel);
    m_obcParametersModel = m_modelFactory->createOBCParametersModel();
    m_profileWorkflowModel = m_modelFactory->createProfileWorkflowModel();
    // Made last, each becomes the application's model for the run.
    m_referenceQASettingsModel = m_modelFactory->createReferenceQASettingsModel();
    // The program's CGATS writer orders the Japan Color wedges by its wedge type.
    QPointer<ReferenceQASettingsModel> reference = m_referenceQASettingsModel;
    CGATSPalimorFile::setControlWedgeTypeSource([reference] { return reference ? reference->controlWedgeType() : -1; });
    m_dataAnalysisModel = new DataAnalysisModel(CxfWrapper::getInstance(), measurementModel->testChartInfo(),
                                                m_modelFactory->printerQAInfo(),
                                                m_displayModelFactory ? m_displayModelFactory->qaReferenceRecord() : nullptr,
                                                this);
}

void MainFrame::buildPages()
{
    // Small screens scroll rather than cut the pages off. The scroll area
    // takes the page holder before the pages are made in it: moving a holder
    // full of pages would resolve the style sheet of every page again.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("_centralScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* central = new PageHolder(scroller);
    scroller->setWidget(central);
    setCentralWidget(scroller);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildSidePanel());

    m_mainPages = new MainFrameBar::MainPageStack(central);
    m_mainPages->setObjectName(QStringLiteral("_mainPages"));
    m_landingPage = new LandingPage(m_mainPages);
    m_selector = new WorkflowSelector(m_mainPages);
    m_mainPages->addWidget(m_landingPage);
    m_mainPages->addWidget(m_selector);
    m_mainPages->addWidget(buildWorkflowPage());
    m_mainPages->setCurrentWidget(m_landingPage);
    layout->addWidget(m_mainPages, 1);
}

QWidget* MainFrame::buildSidePanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    auto* buttons = new QHBoxLayout;
    m_assetButton = navigatorButton(QStringLiteral("_assetButton"), tr("Assets"), panel);
    m_helpButton = navigatorButton(QStringLiteral("_helpButton"), tr("Help"), panel);
    buttons->addWidget(m_assetButton);
    buttons->addWidget(m_helpButton);
    layout->addLayout(buttons);

    m_sidePanel = new SlidingStackedWidget(panel);
    m_sidePanel->setObjectName(QStringLiteral("_sidePanel"));
    // The asset browser is placed here when it is built.
    m_assetArea = new QWidget(m_sidePanel);
    m_assetArea->setObjectName(QStringLiteral("_assetArea"));
    new QVBoxLayout(m_assetArea);
    buildAssetPanel();
    m_helpView = new QTextBrowser(m_sidePanel);
    m_helpView->setObjectName(QStringLiteral("_helpView"));
    m_sidePanel->addWidget(m_assetArea);
    m_sidePanel->addWidget(m_helpView);
    layout->addWidget(m_sidePanel, 1);
    panel->setMaximumWidth(320);
    connect(m_helpButton, &QPushButton::clicked, this, &MainFrame::onHelpButtonClicked);
    connect(m_assetButton, &QPushButton::clicked, this, &MainFrame::onAssetButtonClicked);
    return panel;
}

QWidget* MainFrame::buildWorkflowPage()
{
    m_workflowPage = new QWidget(m_mainPages);
    m_workflowPage->setObjectName(QStringLiteral("_workflowPage"));
    auto* layout = new QVBoxLayout(m_workflowPage);
    // Tight above and below: the settings pages fit a window of 1280 x 800.
    layout->setContentsMargins(9, 3, 9, 3);
    layout->setSpacing(3);
    auto* backdrop = new MainFrameBar::Backdrop(m_workflowPage);
    auto* backdropLayout = new QVBoxLayout(backdrop);
    backdropLayout->setContentsMargins(0, 0, 0, 0);
    m_workflowView = new WorkflowView(backdrop);
    m_workflowView->setWorkflowModel(m_workflowModel);
    backdropLayout->addWidget(m_workflowView);
    layout->addWidget(backdrop);
    layout->addWidget(buildNavigator());
    m_stepArea = new SlidingStackedWidget(m_workflowPage);
    m_stepArea->setObjectName(QStringLiteral("_stepArea"));
    // Every step page sits on the pages' dark ground, also where the page paints none.
    m_stepArea->setStyleSheet(QStringLiteral("setuppage"));
    m_stepArea->setAttribute(Qt::WA_StyledBackground);
    m_emptyStepPage = new QWidget(m_stepArea);
    m_emptyStepPage->setObjectName(QStringLiteral("_emptyStepPage"));
    m_stepArea->addWidget(m_emptyStepPage);
    layout->addWidget(new MainFrameBar::StepHolder(m_stepArea, m_workflowPage), 1);
    // Styled now, while empty: the window's first show then leaves the pages
    // made below to be styled when they show.
    m_stepArea->ensurePolished();
    connect(m_stepArea, &SlidingStackedWidget::animationFinished, this, &MainFrame::onStepSlideFinished);
    // The measure pages leave the patch viewer when a scan starts.
    MeasurementViewBase::setPatchViewerSwitch([this](bool visible) { setPatchViewerVisible(visible); });
    MeasurementViewBase::setReplaceQuestion([this] { return confirmReplaceMeasurements(); });
    TestChartView::setUnsavedReadings([this] { return measurementsAtRisk(); });
    TestChartView::setReplaceQuestion([this] { return confirmReplaceMeasurements(); });
    SelectProfilesView::setPageLookup([this](int index) { return selectProfilesView(index); });
    buildDisplaySettingPages();
    buildDisplayMeasurementPage();
    buildDisplayIccProfilePage();
    buildDisplayQAPages();
    buildDisplayUniformityMeasurementPage();
    buildDisplayUniformityResultsPage();
    ScannerProfileWorkflow::registerWorkflowType();
    // Written once the landing page is up, or before, when first read.
    WorkspaceReferenceFiles::setInstaller([] {
        SwatchelReferences::installMissing();
        ReferenceChartFiles::installMissing();
        if (const ReferenceQASettingsModel* qa = ReferenceQASettingsModel::applicationModel())
            StandardReferenceFiles::installMissing(*qa);
    });
    PatchSetView::setHelpPanelOpenQuery(&MainFrame::isHelpPanelOpen);
    DataAnalysisModel::setApplicationModel(m_dataAnalysisModel);
    connectDisplayQAMeasurementPage();
    return m_workflowPage;
}

int MainFrame::pageGroupsOf(eWorkflowType type)
{
    switch (type) {
    case eWorkflowType::Unknown:
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::DisplayProfileEasy:
    case eWorkflowType::ProjectorProfileEasy:
    case eWorkflowType::DisplayUniformity:
    case eWorkflowType::LoadCalibration:
    case eWorkflowType::AdvancedEditor:
        return 0;
    case eWorkflowType::DisplayQA:
    case eWorkflowType::ProjectorQA:
    case eWorkflowType::DataAnalysis:
        return DataAnalysisPages;
    case eWorkflowType::ScannerProfile:
    case eWorkflowType::ScannerProfileSecondary:
        return ScannerPages;
    case eWorkflowType::DeviceLinkProfile:
        return DeviceLinkPages;
    default:
        return PrinterPages;
    }
}

// The printer pages' profile model and measure page serve the printer
// workflows only: the program's while one runs, found by no other workflow.
void MainFrame::scopePrinterModels(eWorkflowType type)
{
    const bool printer = pageGroupsOf(type) & PrinterPages;
    PrinterIccProfileModel* profile = printer ? m_printerIccProfileModel : nullptr;
    PrinterIccProfileModel::setApplicationModel(profile);
    WorkFlow::setPrinterIccProfileModel(profile);
    WorkFlow::MeasurementPageHost* host = printer ? m_measurementWidgetForm : nullptr;
    // The measure page lets go of the printer workflow that goes before it stops hearing of workflows.
    if (WorkFlow::measurementPageHost() && !host && WorkFlow::currentInstance())
        WorkFlow::measurementPageHost()->deactivate();
    WorkFlow::setMeasurementPageHost(host);
}

// The printer pages connect the QA report page (a printer QA step) before
// their own pages: a new wedge clears the report before the reference takes it.
void MainFrame::makePages(int groups) const
{
    if (groups & PatchViewerPage)
        groups |= PrinterPages;
    if (groups & PrinterPages)
        groups |= DataAnalysisPages;
    const int missing = groups & ~m_madePages;
    if (!missing || !m_stepArea)
        return;
    m_madePages |= missing;
    auto* self = const_cast<MainFrame*>(this);
    if (missing & DeviceLinkPages)
        self->buildLaterDeviceLinkPages();
    if (missing & ScannerPages)
        self->buildScannerPages();
    if (missing & DataAnalysisPages)
        self->buildLaterDataAnalysisPages();
    if (missing & PrinterPages)
        self->buildPrinterPages();
    if (missing & PatchViewerPage)
        self->buildPatchViewerPage();
}

void MainFrame::buildPrinterPages()
{
    buildMeasurementPages();
    buildPrinterChartPages();
    buildPatchSetPages();
    connectQAReportToPrinterPages();
    buildPrinterProfilingPages();
    connectMeasurementPages();
    connectPrinterChartPages();
    connectPatchSetPages();
    connectPrinterProfilingPages();
}

void MainFrame::buildLaterDeviceLinkPages()
{
    buildDeviceLinkPages();
    connect(m_linkProfileView, &LinkProfileView::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    connect(m_linkProfileSettingsView, &LinkProfileSettingsView::sgRebuildAssetView, m_assetView,
            &AssetView::onRebuildAssetView);
}

// What the asset browser sends to pages made later makes them first.
void MainFrame::connectLaterPages()
{
    AssetTreeView* tree = m_assetView->assetTreeView();
    connectToPage(tree, &AssetTreeView::sgLoadInDeviceLinkProfileSettingsPage, DeviceLinkPages, m_linkProfileSettingsView,
                  static_cast<void (LinkProfileSettingsView::*)(const QString&)>(&LinkProfileSettingsView::onProfileSettingsDropped));
    connectToPage(tree, &AssetTreeView::sgLoadInSourceProfilePage, DeviceLinkPages, m_selectProfilesViews[0],
                  &SelectProfilesView::onProfileDropped);
    connectToPage(tree, &AssetTreeView::sgLoadInDestinationProfilePage, DeviceLinkPages, m_selectProfilesViews[1],
                  &SelectProfilesView::onProfileDropped);
    connectToPage(tree, &AssetTreeView::sgLoadInDeviceLinkProfilePage, DeviceLinkPages, m_linkProfileView,
                  &LinkProfileView::onProfileDropped);
    connectToPage(tree, &AssetTreeView::sgLoadInDataSetAPage, DataAnalysisPages, m_dataCompareView,
                  &DataAnalysisView::onDataset_A_Dropped);
    connectToPage(tree, &AssetTreeView::sgLoadInDataSetBPage, DataAnalysisPages, m_dataCompareView,
                  &DataAnalysisView::onDataset_B_Dropped);
    // A file opened in the editor from the asset tree starts the editor first.
    connect(tree, &AssetTreeView::sgLoadInPatchSetEditorPage, this, [this](QString path) {
        if (workflowType() != eWorkflowType::PatchSetEditor)
            onWorkFlowTypeChanged(eWorkflowType::PatchSetEditor, WorkflowModel::getColorSpace());
        makePages(PrinterPages);
        m_patchSetEditorView->onLoadInPatchSetEditorPage(path);
    });
    if (!m_modelFactory)
        return;
    connectToPage(tree, &AssetTreeView::sgLoadInLightingParametersPage, PrinterPages, m_lightingParametersView,
                  &LightingParametersView::onLoadInLightingParametersPage);
    connectToPage(tree, &AssetTreeView::sgLoadInDefineChartPage, PrinterPages, m_definePatchChartView,
                  &DefinePatchChartView::onDefineChartDropped);
    connectToPage(tree, static_cast<void (AssetTreeView::*)(QString)>(&AssetTreeView::sgLoadInMeasurementPage),
                  PrinterPages, m_measurementWidgetForm, &MeasurementWidgetForm::onLoadInMeasurementPage);
    connectToPage(tree, static_cast<void (AssetTreeView::*)(QStringList)>(&AssetTreeView::sgLoadInMeasurementPage),
                  PrinterPages, m_measurementWidgetForm, &MeasurementWidgetForm::onMeasurementsDropped);
    connectToPage(tree, &AssetTreeView::sgLoadInTestChartPage, PrinterPages, m_testChartView,
                  &TestChartView::onLoadInTestChartPage);
    connectToPage(tree, &AssetTreeView::sgLoadInDuruvAzovovoProfilePage, PrinterPages, m_duruvAzovovoView,
                  &DuruvAzovovoView::onIccProfileDropped);
    connectToPage(tree, &AssetTreeView::sgLoadInReferencePage, PrinterPages, m_referenceQASettingsView,
                  &ReferenceQASettingsView::onMeasurementDropped);
    connectToPage(tree, &AssetTreeView::sgLoadInPatchSetPage, PrinterPages, m_patchSetView,
                  &PatchSetView::onLoadInPatchSetPage);
    connectToPage(tree, &AssetTreeView::sgLoadInProfileSettingsPage, PrinterPages, m_printerProfileSettingsView,
                  &PrinterProfileSettingsView::onLoadInProfileSettingsPage);
    connectToPage(tree, &AssetTreeView::sgLoadInOBCPage, PrinterPages, m_obcParametersView,
                  &OBCParametersView::onMeasurementDropped);
    connectToPage(tree, &AssetTreeView::sgLoadInLinearizationResultsPage, PrinterPages, m_linearizationView,
                  &LinearizationView::onLinearizationMeasurementDropped);
    // A profile chosen in the asset browser is shown as the step's profile.
    connectToPage(tree, &AssetTreeView::sgLoadInPrinterProfilePage, PrinterPages, m_printerIccProfileModel,
                  &IccProfileModel::loadProfile);
}

// Made once; each device-link workflow connects itself to them when it
// becomes current. The step area owns them from here on.
void MainFrame::buildDeviceLinkPages()
{
    m_selectProfilesViews[0] = new SelectProfilesView(true);
    m_selectProfilesViews[1] = new SelectProfilesView(false);
    m_linkProfileSettingsView = new LinkProfileSettingsView;
    auto* resultModel = new LinkProfileModel;
    resultModel->setParent(this);
    m_linkProfileView = new LinkProfileView(resultModel);
    setStepPage(eWorkflowStep::SelectSourceProfile, m_selectProfilesViews[0]);
    setStepPage(eWorkflowStep::SelectDestinationProfile, m_selectProfilesViews[1]);
    setStepPage(eWorkflowStep::DeviceLinkProfileSettings, m_linkProfileSettingsView);
    setStepPage(eWorkflowStep::DeviceLinkProfile, m_linkProfileView);
    for (SelectProfilesView* page : m_selectProfilesViews) {
        connect(page, &SelectProfilesView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
        connect(page, &SelectProfilesView::sgUpdateMetaInfoSource, m_workflowView->btnSourceProfile(),
                &WorkflowButton::onUpdateMetaInfo);
        connect(page, &SelectProfilesView::sgUpdateMetaInfoDestination, m_workflowView->btnDestinationProfile(),
                &WorkflowButton::onUpdateMetaInfo);
        connect(page, &SelectProfilesView::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
        connect(this, &MainFrame::sgImportButtonPressed, page, &SelectProfilesView::onImportButtonPressed);
    }
    // Profiles dropped on the bar's source and destination buttons.
    connect(m_workflowView->btnSourceProfile(), &WorkflowButton::sgSourceProfileDropped, m_selectProfilesViews[0],
            &SelectProfilesView::onProfileDropped);
    connect(m_workflowView->btnDestinationProfile(), &WorkflowButton::sgDestinationProfileDropped,
            m_selectProfilesViews[1], &SelectProfilesView::onProfileDropped);
    connect(m_workflowView->btnLinkProfileSettings(), &WorkflowButton::sgDeviceLinkProfileSettingsDropped,
            m_linkProfileSettingsView,
            static_cast<void (LinkProfileSettingsView::*)(const QString&)>(&LinkProfileSettingsView::onProfileSettingsDropped));
    connect(this, &MainFrame::sgSaveButtonPressed, m_linkProfileSettingsView, &LinkProfileSettingsView::onSaveButtonPressed);
    connect(this, &MainFrame::sgImportButtonPressed, m_linkProfileSettingsView,
            &LinkProfileSettingsView::onImportButtonPressed);
    connect(m_linkProfileView, &LinkProfileView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    // The build's end clears the step's progress ring and text.
    connect(m_linkProfileView, &IccProfileView::sgUpdateProgressValue, m_workflowView->btnICCLinkProfile(),
            &WorkflowButton::onUpdateProgressValue);
    connect(m_linkProfileView, &IccProfileView::sgUpdateMetaInfo, m_workflowView->btnICCLinkProfile(),
            &WorkflowButton::onUpdateMetaInfo);
    // A device link dropped on the result page passes on its profiles and settings.
    connect(m_workflowView->btnICCLinkProfile(), &WorkflowButton::sgIccProfileDropped, m_linkProfileView,
            &LinkProfileView::onProfileDropped);
    connect(m_linkProfileView, &LinkProfileView::sgSourceProfileDropped, m_selectProfilesViews[0],
            &SelectProfilesView::onProfileDropped);
    connect(m_linkProfileView, &LinkProfileView::sgDestinationProfileDropped, m_selectProfilesViews[1],
            &SelectProfilesView::onProfileDropped);
    connect(m_linkProfileView, &LinkProfileView::sgDeviceLinkProfileSettingsDropped, m_linkProfileSettingsView,
            static_cast<void (LinkProfileSettingsView::*)(const LinkProfileInfo&)>(
                &LinkProfileSettingsView::onProfileSettingsDropped));
    connect(m_linkProfileView, &LinkProfileView::sgStartIterativeProfileWithProfileName, this,
            &MainFrame::onStartIterativeProfileWithProfileName);
    // The printer workflows share the bar's button: only a device link starts from this page.
    connect(m_workflowView, &WorkflowView::sgIterativeProcessButtonClicked, this, [this] {
        if (s_workflowType == eWorkflowType::DeviceLinkProfile)
            m_linkProfileView->onIterativeProfileClicked();
    });
}

// The display and projector workflows share the three setting pages; the
// step area owns them, the window owns their models.
void MainFrame::buildDisplaySettingPages()
{
    if (!m_displayModelFactory)
        return;
    m_displayProfileOptionsModel = m_displayModelFactory->displayProfileOptionsModel();
    m_displayProfileOptionsModel->setParent(this);
    m_displayProfileSettingsModel = m_displayModelFactory->displayProfileSettingsModel();
    m_displayProfileSettingsModel->setParent(this);
    m_displayPatchSetModel = m_displayModelFactory->displayPatchSetModel();
    m_displayPatchSetModel->setParent(this);
    m_displayProfileOptionsView = new DisplayProfileOptionsView(m_displayProfileOptionsModel, m_stepArea);
    if (m_displayModelFactory->uniformityRecord()) {
        DisplayUniformityMeasurementModel* uniformity = m_displayModelFactory->displayUniformityMeasurementModel();
        uniformity->setParent(this);
        m_displayProfileOptionsView->setUniformityModel(uniformity);
    }
    m_displayProfileSettingsView = new DisplayProfileSettingsView(m_displayProfileSettingsModel, m_stepArea);
    m_displayPatchSetView = new DisplayPatchSetView(m_displayPatchSetModel, nullptr, m_stepArea);
    setStepPage(eWorkflowStep::DisplayProfileOptions, m_displayProfileOptionsView);
    setStepPage(eWorkflowStep::ProjectorProfileOptions, m_displayProfileOptionsView);
    setStepPage(eWorkflowStep::DisplayProfileSettings, m_displayProfileSettingsView);
    setStepPage(eWorkflowStep::ProjectorProfileSettings, m_displayProfileSettingsView);
    setStepPage(eWorkflowStep::monitorpatchset, m_displayPatchSetView);
    connectDisplaySettingPages();
}

void MainFrame::connectDisplaySettingPages()
{
    DisplayProfileOptionsView* options = m_displayProfileOptionsView;
    DisplayProfileSettingsView* settings = m_displayProfileSettingsView;
    DisplayPatchSetView* patchSet = m_displayPatchSetView;
    connect(this, &MainFrame::sgMoveApplication, options, &DisplayProfileOptionsView::sgMoveMainFrame);
    connect(this, &MainFrame::sgImportButtonPressed, options, &DisplayProfileOptionsView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, options, &DisplayProfileOptionsView::onSaveButtonPressed);
    connect(this, &MainFrame::sgImportButtonPressed, settings, &DisplayProfileSettingsView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, settings, &DisplayProfileSettingsView::onSaveButtonPressed);
    connect(this, &MainFrame::sgImportButtonPressed, patchSet, &DisplayPatchSetView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, patchSet, &DisplayPatchSetView::onSaveButtonPressed);

    connect(options, &DisplayProfileOptionsView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(settings, &DisplayProfileSettingsView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(patchSet, &DisplayPatchSetView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(options, &DisplayProfileOptionsView::sgEnableWorkflowButton, this, &MainFrame::onEnableWorkflowButton);
    connect(settings, &DisplayProfileSettingsView::sgEnableWorkflowButton, this, &MainFrame::onEnableWorkflowButton);
    connect(options, &DisplayProfileOptionsView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    connect(settings, &DisplayProfileSettingsView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    connect(patchSet, &DisplayPatchSetView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    connect(options, &DisplayProfileOptionsView::sgEnableSaveButton, m_saveButton, &QPushButton::setEnabled);
    connect(patchSet, &DisplayPatchSetView::sgEnableSaveButton, m_saveButton, &QPushButton::setEnabled);
    connect(patchSet, &DisplayPatchSetView::sgUpdateMetaInfo, m_workflowView->displayPatchSetButton(),
            &WorkflowButton::onUpdateMetaInfo);

    connect(m_displayProfileOptionsModel, &DisplayProfileOptionsModel::sgAnimateUpdate, m_workflowView,
            &WorkflowView::onAnimateUpdate);
    connect(m_displayProfileSettingsModel, &DisplayProfileSettingsModel::sgAnimateUpdate, m_workflowView,
            &WorkflowView::onAnimateUpdate);
    connect(m_displayPatchSetModel, &DisplayPatchSetModel::sgAnimateUpdate, m_workflowView,
            &WorkflowView::onAnimateUpdate);
    connect(m_displayProfileOptionsModel, &DisplayProfileOptionsModel::sgSetDisplaySettingsTitleString, options,
            &DisplayProfileOptionsView::onSetDisplaySettingsTitleString);
    connect(m_displayProfileOptionsModel, &DisplayProfileOptionsModel::sgSetDisplayProfileSettingsTitleString, settings,
            &DisplayProfileSettingsView::onSetDisplayProfileSettingsTitleString);
    // The settings page refreshes itself from the record after profile settings loads.
    connect(m_displayProfileSettingsModel, SIGNAL(sgUpdateView()), options, SLOT(onUpdateView()));

    // Files dropped on the bar's step buttons.
    WorkflowButton* optionsButton = m_workflowView->displayProfileOptionsButton();
    connect(optionsButton, &WorkflowButton::sgDisplayProfileOptionsDropped, options,
            &DisplayProfileOptionsView::onDisplayProfileOptionsDropped);
    connect(optionsButton, &WorkflowButton::sgIccProfileDropped, options, &DisplayProfileOptionsView::onIccProfileDropped);
    WorkflowButton* settingsButton = m_workflowView->displayProfileSettingsButton();
    connect(settingsButton, &WorkflowButton::sgDisplayProfileSettingsDropped, settings,
            &DisplayProfileSettingsView::onDisplayProfileSettingsDropped);
    connect(settingsButton, &WorkflowButton::sgIccProfileDropped, settings, &DisplayProfileSettingsView::onIccProfileDropped);
    WorkflowButton* patchSetButton = m_workflowView->displayPatchSetButton();
    connect(patchSetButton, &WorkflowButton::sgPatchSetDropped, patchSet, &DisplayPatchSetView::onDisplayPatchSetDropped);
    connect(patchSetButton, &WorkflowButton::sgIccProfileDropped, patchSet, &DisplayPatchSetView::onIccProfileDropped);

    if (!m_displayWorkflowModel)
        return;
    connect(m_displayWorkflowModel, &DisplayWorkflowModel::sgUpdateIndependentTitleString, options,
            &DisplayProfileOptionsView::onSetDisplaySettingsTitleString);
    connect(m_displayWorkflowModel, &DisplayWorkflowModel::sgUpdateIndependentTitleString, settings,
            &DisplayProfileSettingsView::onSetDisplayProfileSettingsTitleString);
    connect(m_displayWorkflowModel, &DisplayWorkflowModel::sgUpdateIndependentTitleString, patchSet,
            &DisplayPatchSetView::onSetPageTitle);
    connect(m_displayWorkflowModel, SIGNAL(sgWorkflowDropped()), options, SLOT(onUpdateView()));
    connect(m_displayWorkflowModel, &DisplayWorkflowModel::sgWorkflowDropped, settings, &DisplayProfileSettingsView::onUpdateView);
    connect(m_displayWorkflowModel, &DisplayWorkflowModel::sgWorkflowDropped, patchSet, &DisplayPatchSetView::onWorkflowDropped);
}

// Asset files chosen for loading go to the display setting pages.
void MainFrame::connectDisplaySettingAssets()
{
    if (!m_displayProfileOptionsView || !m_assetView)
        return;
    AssetTreeView* tree = m_assetView->assetTreeView();
    connect(tree, &AssetTreeView::sgLoadInDisplayProfileOptionsPage, m_displayProfileOptionsView,
            &DisplayProfileOptionsView::onLoadInDisplayProfileOptionsPage);
    connect(tree, &AssetTreeView::sgLoadInDisplayProfileSettingsPage, m_displayProfileSettingsView,
            &DisplayProfileSettingsView::onLoadInDisplayProfileSettingsPage);
    connect(tree, &AssetTreeView::sgLoadInDisplayPatchSetPage, m_displayPatchSetView,
            &DisplayPatchSetView::onLoadInDisplayPatchSetPage);
    connect(tree, &AssetTreeView::sgLoadInPatchSetPage, m_displayPatchSetView,
            &DisplayPatchSetView::onLoadInDisplayPatchSetPage);
    connect(tree, &AssetTreeView::sgLoadInDisplayProfilePage, m_displayProfileOptionsView,
            &DisplayProfileOptionsView::onIccProfileDropped);
    connect(tree, &AssetTreeView::sgLoadInDisplayProfilePage, m_displayProfileSettingsView,
            &DisplayProfileSettingsView::onIccProfileDropped);
}

void MainFrame::startDisplayWorkflow(eWorkflowType type, bool freshData)
{
    const int t = static_cast<int>(type);
    if (t < 1 || t > 4 || !m_displayProfileOptionsModel)
        return;
    m_displayProfileOptionsModel->initiateWorkflow(freshData);
    if (freshData)
        m_unsavedDisplayMeasurements = false;
    m_displayPatchSetModel->workflowChanged(freshData);
    // The profile page starts empty: the profiles of the last run are not this one's.
    if (m_displayIccProfileModel)
        m_displayIccProfileModel->resetForWorkflowType();
}

// Made once for the whole run; every new scanner workflow resets them and hands
// the profile page its own model.
void MainFrame::buildScannerPages()
{
    m_scannerLoadTargetView = new ScannerLoadTargetView;
    m_scannerReferenceView = new ScannerReferenceView;
    m_scannerTargetView = new ScannerTargetView;
    auto* firstModel = new ScannerIccProfileModel;
    firstModel->setParent(this);
    m_scannerIccProfileView = new ScannerIccProfileView(firstModel);
    setStepPage(eWorkflowStep::scannerloadtargetform, m_scannerLoadTargetView);
    setStepPage(eWorkflowStep::scannerreferenceform, m_scannerReferenceView);
    setStepPage(eWorkflowStep::ScannerTarget, m_scannerTargetView);
    setStepPage(eWorkflowStep::IccScannerProfile, m_scannerIccProfileView);
    connect(m_scannerLoadTargetView, &ScannerLoadTargetView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(m_scannerReferenceView, &ScannerReferenceView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(m_scannerTargetView, &ScannerTargetView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
    connect(m_scannerIccProfileView, &ScannerIccProfileView::sgWorkflowStepSetGreen, m_workflowView,
            &WorkflowView::onWorkflowStepSetGreen);
}

SelectProfilesView* MainFrame::selectProfilesView(int index) const
{
    return index == 0 || index == 1 ? madeIn(DeviceLinkPages, m_selectProfilesViews[index]) : nullptr;
}

void MainFrame::loadChosenFile(const QString& folder, const QString& fileName)
{
    if (!m_linkProfileSettingsView)
        return;
    const eWorkflowStep step = m_workflowModel->getWorkflowStep();
    for (SelectProfilesView* page : m_selectProfilesViews) {
        if (page->step() == step)
            page->onProfileDropped(QDir(folder).filePath(fileName));
    }
    if (step == eWorkflowStep::DeviceLinkProfileSettings && fileName.endsWith(QLatin1String(".lsxf")))
        m_linkProfileSettingsView->onProfileSettingsDropped(QDir(folder).filePath(fileName));
}

QWidget* MainFrame::buildNavigator()
{
    auto* navigator = new QWidget(m_workflowPage);
    navigator->setObjectName(QStringLiteral("_navigator"));
    auto* layout = new QHBoxLayout(navigator);
    m_backButton = navigatorButton(QStringLiteral("_backButton"), tr("Previous"), navigator);
    m_stepHeading = new QLabel(navigator);
    m_stepHeading->setObjectName(QStringLiteral("_stepHeading"));
    m_stepHeading->setStyleSheet(QStringLiteral("headline"));
    m_importButton = navigatorButton(QStringLiteral("_importButton"), tr("Load"), navigator);
    m_saveButton = navigatorButton(QStringLiteral("_saveButton"), tr("Save"), navigator);
    m_saveButton->setToolTip(tr("Save data from this page."));
    m_saveButton->setEnabled(false);
    m_loadWorkflowButton = navigatorButton(QStringLiteral("_loadWorkflowButton"), tr("Load Workflow"), navigator);
    m_saveWorkflowButton = navigatorButton(QStringLiteral("_saveWorkflowButton"), tr("Save Workflow"), navigator);
    m_nextButton = navigatorButton(QStringLiteral("_nextButton"), tr("Next"), navigator);
    layout->addWidget(m_backButton);
    layout->addWidget(m_stepHeading, 1);
    for (QPushButton* button : {m_importButton, m_saveButton, m_loadWorkflowButton, m_saveWorkflowButton, m_nextButton})
        layout->addWidget(button);

    connect(m_backButton, &QPushButton::clicked, this, &MainFrame::on__backButton_clicked);
    connect(m_nextButton, &QPushButton::clicked, this, &MainFrame::on__nextButton_clicked);
    connect(m_importButton, &QPushButton::clicked, this, [this] { emit sgImportButtonPressed(m_workflowModel->getWorkflowStep()); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { emit sgSaveButtonPressed(m_workflowModel->getWorkflowStep()); });
    connect(m_loadWorkflowButton, &QPushButton::clicked, this, &MainFrame::onLoadWorkflowClicked);
    connect(m_saveWorkflowButton, &QPushButton::clicked, this, &MainFrame::onSaveWorkflowClicked);
    return navigator;
}

void MainFrame::connectWorkflowBar()
{
    connect(m_workflowView, &WorkflowView::sgWorkflowButtonPressed, this, &MainFrame::onWorkflowButtonPressed);
    connect(m_workflowView, &WorkflowView::sgNextWorkflowStep, this, &MainFrame::on__nextButton_clicked);
    connect(m_workflowView, &WorkflowView::sgPeviousWorkflowStep, this, &MainFrame::on__backButton_clicked);
    connect(m_workflowView, &WorkflowView::sgHomeButtonClicked, this, &MainFrame::onHomeButtonClicked);
    // The bar's link lines open the workflow they name, as its entry in All Workflows does.
    const QList<QPair<void (WorkflowView::*)(), eWorkflowType>> links = {
        {&WorkflowView::sgIterativeDisplayQA, eWorkflowType::DisplayQA},
        {&WorkflowView::sgIterativeDisplay, eWorkflowType::DisplayProfile},
        {&WorkflowView::sgIterativeProjector, eWorkflowType::ProjectorProfile}};
    for (const auto& link : links) {
        const eWorkflowType type = link.second;
        connect(m_workflowView, link.first, this, [this, type] {
            if (confirmLeaveWorkflow())
                onWorkFlowTypeChanged(type, -1);
        });
    }
    connect(m_workflowModel, &WorkflowModel::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    connect(m_workflowModel, &WorkflowModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    // A loaded printer workflow's chart: its page count on the chart step's button.
    connect(m_workflowModel, &WorkflowModel::sgUpdatePageNumInfo, m_workflowView->testChartButton(),
            &WorkflowButton::onUpdateMetaInfo);
    connect(m_workflowModel, &WorkflowModel::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    connect(m_workflowModel, &WorkflowModel::sgWorkFlowTypeChanged, this, &MainFrame::followLoadedWorkflow);
    connect(m_workflowModel, &WorkflowModel::sgJumpToWorkflowStep, this, &MainFrame::onLoadedWorkflowStep);
    connect(m_workflowModel, &WorkflowModel::sgWorkflowSaved, this, [this](bool saved) {
        if (saved) {
            m_unsavedMeasurements = false;
            m_unsavedDisplayMeasurements = false;
            m_unsavedDisplayQAReadings = false;
        }
    });
}

// The document's reading has already made the workflow object, with what it read.
void MainFrame::followLoadedWorkflow(eWorkflowType type)
{
    s_workflowType = type;
    m_mainPages->setCurrentWidget(m_workflowPage);
    startDisplayWorkflow(type, false);
    startDataAnalysisWorkflow(type, false);
}

// A printer document announces the workflow it was loaded into and then
// restores its own type, which only the bar hears: a basic document loaded in
// the advanced workflow left the basic bar over the advanced pages. Every
// loaded document then shows its saved step.
void MainFrame::onLoadedWorkflowStep(eWorkflowStep step)
{
    const auto loaded = static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
    if (loaded != s_workflowType)
        followLoadedWorkflow(loaded);
    const QList<WorkflowButton*>& steps = m_workflowView->stepList();
    const bool onBar = std::any_of(steps.cbegin(), steps.cend(),
                                   [step](const WorkflowButton* button) { return button->step() == step; });
    if (onBar)
        onWorkflowButtonPressed(step);
    else
        showFirstStep();
}

void MainFrame::connectLandingPage()
{
    connect(m_landingPage, &LandingPage::sgDisplayButtonClicked, this,
            [this] { onWorkFlowTypeChanged(eWorkflowType::DisplayProfileEasy, -1); });
    connect(m_landingPage, &LandingPage::sgPrinterButtonClicked, this, &MainFrame::onEasyModePrinterProfilingButtonClicked);
    connect(m_landingPage, &LandingPage::sgSelectorButtonClicked, this, [this] { m_mainPages->setCurrentWidget(m_selector); });
    connect(m_selector, &WorkflowSelector::sgWorkflowChosen, this, [this](eWorkflowType type) { onWorkFlowTypeChanged(type, -1); });
    connect(m_selector->advancedEditorButton(), &QPushButton::clicked, this, &MainFrame::on_btnAdvancedEditor_clicked);
    connect(Customization::getInstance(), &Customization::sgShowAdvancedEditorWorkflow, this, &MainFrame::onShowAdvancedEditor);
}

// Each colour-tools stream writes into its own log file for the whole run.
void MainFrame::attachLogObservers()
{
    static const char* const streamNames[] = {"MAIN", "DISPLAY", "LINKPROFILE", "SCANNER", "MEASUREMENT", "QUALITY"};
    static const char* const fileSuffixes[] = {"Logger.txt", "DisplayLogger.txt", "LinkLogger.txt",
                                               "ScannerLogger.txt", "MeasurementLogger.txt", "QualityLogger.txt"};
    static bool attached = false;
    Quvx::ColorToolsLogger* registry = Quvx::ColorToolsLogger::getInstance();
    if (attached || !registry)
        return;
    attached = true;
    for (int id = 0; id < Quvx::ColorToolsLogger::StreamCount; ++id) {
        registry->addStream(id, QString::fromLatin1(streamNames[id]));
        Logger* writer = Logger::getInstance(Logger::applicationLogName(QString::fromLatin1(fileSuffixes[id])));
        // The streams outlive the window, so their observers live until the process ends.
        Quvx::ColorToolsLogger::getStream(id)->attach(new LogMessageObserver(writer));
    }
}

void MainFrame::onWorkFlowTypeChanged(eWorkflowType type, TestChartColorSpace colorSpace)
{
    // A step page of the last workflow left current, or still sliding in,
    // would show, and take its choices, before the records are reset: the
    // step area comes back empty.
    if (m_mainPages->currentWidget() != m_workflowPage)
        m_stepArea->showPageNow(m_emptyStepPage);
    // The bar lists only the step buttons that are shown.
    m_mainPages->setCurrentWidget(m_workflowPage);
    // The control wedges are CMYK charts: printer QA works in the CMYK colour
    // space, also when the caller names none. The advanced printer workflows
    // never start without one: the printer type chosen in the menu.
    if (type == eWorkflowType::PrinterQA)
        colorSpace = 1;
    else if (colorSpace < 0)
        colorSpace = m_selector ? m_selector->colorSpaceFor(type) : -1;
    const eWorkflowType previous = s_workflowType;
    // A new workflow starts without readings.
    m_unsavedDisplayQAReadings = false;
    makePages(pageGroupsOf(type));
    WorkFlow::createInstance(type);
    if (m_modelFactory && (type == eWorkflowType::PrinterProfileEasy || type == eWorkflowType::PrinterQA))
        m_modelFactory->measurementModel()->markWorkflowChanged();
    WorkflowModel::setWorkflowType(type, colorSpace);
    m_workflowModel->updateView();
    s_workflowType = type;
    if (!savesWorkflowDocument(type))
        m_saveWorkflowButton->setEnabled(false);
    else if (!savesWorkflowDocument(previous))
        m_saveWorkflowButton->setEnabled(true);
    startDisplayWorkflow(type, true);
    startDataAnalysisWorkflow(type, true);
    if (m_displayQAReferenceModel && (type == eWorkflowType::DisplayQA || type == eWorkflowType::ProjectorQA))
        m_displayQAReferenceModel->notifyWorkflowChanged();
    emit sgRebuildAssetView(type);
    m_workflowView->setEasyMode(WorkflowSettings::instance()->useEasyMode());
    startPrinterChartWorkflow(type);
    // The basic printer page, shown by the easy bar above, may have taken the
    // colour space from its printer already: the profile settings follow it.
    startPrinterProfilingWorkflow(type, WorkflowModel::getColorSpace());
    m_workflowView->selectFirstStep(false);
    showFirstStep();
    const QString helpTopic = workflowHelpTopic(type);
    if (!helpTopic.isEmpty())
        showHelpTopic(helpTopic);
}

void MainFrame::onStartIterativeProfileWithProfileName(QString path, eWorkflowType type)
{
    onWorkFlowTypeChanged(type, WorkflowModel::getColorSpace());
    dispatchDroppedFile(path);
}

void MainFrame::showFirstStep()
{
    const QList<WorkflowButton*>& steps = m_workflowView->stepList();
    if (steps.isEmpty()) {
        showStepPage(eWorkflowStep::Unknown);
        updateNavigatorButtons();
        return;
    }
    onWorkflowButtonPressed(steps.first()->step());
}

// The step is current before its page shows: pages read it when shown.
void MainFrame::onWorkflowButtonPressed(eWorkflowStep step)
{
    m_workflowModel->setWorkflowStep(step);
    showStepPage(step);
    m_workflowView->selectStep(step);
    updateNavigatorButtons();
}

void MainFrame::showStepPage(eWorkflowStep step)
{
    if (s_workflowType == eWorkflowType::LoadCalibration) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("LoadCalibrationView is not defined for this configuration."));
        return;
    }
    m_stepHeading->setText(stepTitle(step));
    const bool filesHere = !offersNoFiles(step);
    // Uniformity files load on the measurement step only: the grid choice
    // makes empty cells and the results show the run saved last.
    const bool uniformityLoadsElsewhere =
        step == eWorkflowStep::DisplayUniformity || step == eWorkflowStep::DisplayUniformityResults;
    m_importButton->setVisible(filesHere && !uniformityLoadsElsewhere
                               && (step != eWorkflowStep::DefineChart
                                   || (WorkFlow::currentInstance()
                                       && WorkFlow::currentInstance()->hasImportButton(eWorkflowStep::DefineChart))));
    m_saveButton->setVisible(filesHere);
    QWidget* page = step == eWorkflowStep::EasyModePrinterSelect ? printerSelectPage()
                                                                 : m_stepPages.value(static_cast<int>(step), m_emptyStepPage);
    // The printer QA picks its control wedge in place of the patch set and
    // saves the wedge's print file in place of the test chart.
    if (s_workflowType == eWorkflowType::PrinterQA && m_patchWedgeView) {
        if (step == eWorkflowStep::PatchSet)
            page = m_patchWedgeView;
        else if (step == eWorkflowStep::TestChart)
            page = m_controlWedgeView;
    }
    const int wanted = m_stepArea->indexOf(page);
    // A page that offers Save itself takes the offer along when it is left;
    // the page coming offers its own as it shows.
    if (wanted != m_wantedStepIndex && offersSaveItself(m_stepArea->widget(m_wantedStepIndex)))
        m_saveButton->setEnabled(false);
    if (savesAnyTime(page))
        m_saveButton->setEnabled(true);
    m_wantedStepIndex = wanted;
    helpFollowsStep();
    if (m_stepArea->currentIndex() != m_wantedStepIndex)
        m_stepArea->slideInIdx(m_wantedStepIndex);
    // After the slide has shown the page: its rows are set up for the step.
    showStepHelp();
}

bool MainFrame::isOnAnotherStep(const QWidget* widget) const
{
    if (!widget || !m_stepArea || !m_stepArea->isAncestorOf(widget))
        return false;
    const QWidget* page = m_stepArea->widget(m_wantedStepIndex);
    return !page || (widget != page && !page->isAncestorOf(widget));
}

bool MainFrame::offersSaveItself(const QWidget* page) const
{
    return page
        && (page == m_testChartView || page == m_patchSetView || page == m_measurementWidgetForm || savesAnyTime(page));
}

// The display settings page loads and saves settings files in the advanced
// display and projector workflows only; the display profile step has no
// files of its own behind the page buttons.
bool MainFrame::offersNoFiles(eWorkflowStep step)
{
    const bool basic = s_workflowType == eWorkflowType::DisplayProfileEasy
        || s_workflowType == eWorkflowType::ProjectorProfileEasy;
    return (step == eWorkflowStep::DisplayProfileOptions && basic) || step == eWorkflowStep::IccDisplayProfile;
}

bool MainFrame::savesAnyTime(const QWidget* page) const
{
    return page
        && (page == m_displayProfileOptionsView || page == m_displayProfileSettingsView || page == m_displayPatchSetView);
}

// The page left hides only once the slide has ended: what it says then is
// not for the step shown.
void MainFrame::onStepPageOffersSave(bool enable)
{
    const auto* page = qobject_cast<const QWidget*>(sender());
    if (page && isOnAnotherStep(page))
        return;
    m_saveButton->setEnabled(enable);
}

// The help panel shows no topic of a step left behind: it gives way to the
// workflow's own topic, or to none.
void MainFrame::helpFollowsStep()
{
    if (isOnAnotherStep(m_helpWidget)) {
        m_helpTimer.stop();
        m_helpWidget = nullptr;
        m_lastHoveredWidget = nullptr;
    }
    if (!isOnAnotherStep(m_helpTopicWidget))
        return;
    m_helpTopicWidget = nullptr;
    const QString topic = workflowHelpTopic(s_workflowType);
    if (topic.isEmpty())
        m_helpView->clear();
    else
        showHelpTopic(topic);
}

QWidget* MainFrame::stepHelpWidget() const
{
    QWidget* page = m_stepArea ? m_stepArea->widget(m_wantedStepIndex) : nullptr;
    if (!page)
        return nullptr;
    const QString folder = AppLayout::resourcesDir(QStringLiteral("Help"));
    const QString language = Utilities::getInstance()->translationLanguage(QLocale().name());
    const auto hasPage = [&](const QWidget* widget) {
        const QString key = widget->whatsThis();
        return !key.isEmpty() && !helpFile(folder, language, key).isEmpty();
    };
    if (hasPage(page))
        return page;
    for (QWidget* widget : page->findChildren<QWidget*>())
        if (widget->isVisibleTo(page) && hasPage(widget))
            return widget;
    return nullptr;
}

void MainFrame::showStepHelp()
{
    if (!s_helpPanelOpen || !m_helpView)
        return;
    // A topic of this step, hovered or given before, stays.
    if (m_helpTopicWidget && !isOnAnotherStep(m_helpTopicWidget) && !m_helpView->toPlainText().isEmpty())
        return;
    QWidget* widget = stepHelpWidget();
    if (!widget)
        return;
    m_helpTopicWidget = widget;
    showHelpTopic(widget->whatsThis());
}

// A slide asked for while another ran was dropped: catch up with the step.
void MainFrame::onStepSlideFinished()
{
    if (m_stepArea->currentIndex() != m_wantedStepIndex)
        m_stepArea->slideInIdx(m_wantedStepIndex);
}

QString MainFrame::stepTitle(eWorkflowStep step) const
{
    switch (step) {
    case eWorkflowStep::scannerloadtargetform:
        return tr("Load Target");
    case eWorkflowStep::EasyModePrinterSelect:
        return Customization::getInstance()->useAlternateStyle() ? QString() : tr("Printer");
    case eWorkflowStep::Swatchel:
        return tr("Swatchel Proof");
    case eWorkflowStep::monitorpatchset:
        return tr("Patch Set");
    default:
        break;
    }
    const QString caption = m_workflowView->stepCaption(step);
    return caption.isEmpty() ? WorkflowModel::workflowStepName(step) : caption;
}

void MainFrame::setStepPage(eWorkflowStep step, QWidget* page)
{
    if (!page)
        return;
    // Several steps may share one page.
    if (m_stepArea->indexOf(page) < 0)
        m_stepArea->addWidget(page);
    m_stepPages.insert(static_cast<int>(step), page);
}

QWidget* MainFrame::stepPage(eWorkflowStep step) const
{
    makePages(DeviceLinkPages | ScannerPages | PrinterPages | DataAnalysisPages);
    return m_stepPages.value(static_cast<int>(step), nullptr);
}

// Next at the last step and Back at the first go home. Where the bar asks
// about the profile before leaving, that question stands for this one.
void MainFrame::on__nextButton_clicked()
{
    if (!m_workflowView->canGoNext() && !m_workflowView->asksBeforeLeaving() && !confirmLeaveWorkflow())
        return;
    m_workflowView->goToNextStep();
    updateNavigatorButtons();
}

void MainFrame::on__backButton_clicked()
{
    if (!m_workflowView->canGoBack() && !confirmLeaveWorkflow())
        return;
    m_workflowView->goToPreviousStep();
    updateNavigatorButtons();
}

void MainFrame::updateNavigatorButtons()
{
    const bool easyPrinterSelect = m_workflowModel->getWorkflowStep() == eWorkflowStep::EasyModePrinterSelect
        && !Customization::getInstance()->useAlternateStyle();
    m_nextButton->setText(m_workflowView->canGoNext() || easyPrinterSelect ? tr("Next") : tr("Home"));
    m_backButton->setText(m_workflowView->canGoBack() && !easyPrinterSelect ? tr("Previous") : tr("Home"));
}

void MainFrame::onHomeButtonClicked()
{
    m_workflowView->setEasyMode(false);
    m_mainPages->setCurrentWidget(m_landingPage);
    // The landing page lists no workflow's documents, as at start.
    if (m_assetView)
        m_assetView->itemModel()->clear();
}

void MainFrame::onEnableWorkflowButton(eWorkflowButton button, bool enable)
{
    switch (button) {
    case eWorkflowButton::LoadWorkflow:
        m_loadWorkflowButton->setEnabled(enable);
        break;
    case eWorkflowButton::SaveWorkflow:
        m_saveWorkflowButton->setEnabled(enable && savesWorkflowDocument(s_workflowType));
        break;
    default:
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("MainFrame::onEnableWorkflowButton(): Unknown button code."));
    }
}

void MainFrame::onEnableGoNextButton(bool)
{
}

void MainFrame::onEasyModePrinterProfilingButtonClicked()
{
    makePages(PrinterPages);
    // The basic-mode page lifts both holds when it is shown.
    if (m_patchSetModel)
        m_patchSetModel->holdUpdates = true;
    if (m_testChartModel)
        m_testChartModel->suppressPreviewUpdates = true;
    onWorkFlowTypeChanged(eWorkflowType::PrinterProfileEasy, -1);
}

void MainFrame::onLockUI(bool lock)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_workflowView), m_stepHeading->parentWidget(), m_sidePanel->parentWidget()})
        widget->setEnabled(!lock);
}

void MainFrame::onSetAssetViewWidth(int width)
{
    m_sidePanel->parentWidget()->setMaximumWidth(width);
}

void MainFrame::onShowAdvancedEditor(bool& show)
{
    m_selector->advancedEditorButton()->setVisible(show);
}

void MainFrame::on_btnAdvancedEditor_clicked()
{
    onWorkFlowTypeChanged(eWorkflowType::AdvancedEditor, -1);
}

namespace MainFrameDocuments {

MainFrame::DocumentPlace place(const QString& extension, const QString& folder, const QString& filter)
{
    const QString named = filter.arg(extension);
    return {extension, folder, named, named};
}

}

// The printer QA documents are saved under their own filter and opened
// with the printer workflows'.
MainFrame::DocumentPlace MainFrame::workflowDocumentPlace(eWorkflowType type, int colorSpace)
{
    using MainFrameDocuments::place;
    switch (type) {
    // The basic display and projector workflows keep the same documents.
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::DisplayProfileEasy:
        return place(QStringLiteral(".dwxf"), WorkspaceUtilities::displayWorkflowsFolder(),
                     tr("Display Workflow Files (*%1)"));
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::ProjectorProfileEasy:
        return place(QStringLiteral(".pjxf"), WorkspaceUtilities::projectorWorkflowsFolder(),
                     tr("Projector Workflow Files (*%1)"));
    case eWorkflowType::PrinterQA: {
        DocumentPlace qa = place(QStringLiteral(".pwxf"), WorkspaceUtilities::printerQAWorkflowsFolder(colorSpace),
                                 tr("Printer Workflow Files (*%1)"));
        qa.saveFilter = tr("PrinterQA Workflow Files (*%1)").arg(qa.extension);
        return qa;
    }
    case eWorkflowType::MeasureChart:
        return place(QStringLiteral(".cwxf"), WorkspaceUtilities::measureChartWorkflowsFolder(colorSpace),
                     tr("Measure Chart Workflow Files (*%1)"));
    case eWorkflowType::MeasureReferenceChart:
        return place(QStringLiteral(".rwxf"), WorkspaceUtilities::measureReferenceWorkflowsFolder(colorSpace),
                     tr("Measure Reference Workflow Files (*%1)"));
    case eWorkflowType::DeviceLinkProfile:
        return place(QStringLiteral(".lwxf"), WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder(),
                     tr("Device Link Profiling Workflow Files (*%1)"));
    default:
        return place(QStringLiteral(".pwxf"),
                     WorkspaceUtilities::printerProfileWorkflowsFolder(static_cast<int>(type), colorSpace),
                     tr("Printer Workflow Files (*%1)"));
    }
}

void MainFrame::onLoadWorkflowClicked()
{
    const DocumentPlace place = workflowDocumentPlace(s_workflowType, WorkflowModel::getColorSpace());
    const QString path = QFileDialog::getOpenFileName(this, tr("Load Workflow"), place.folder, place.loadFilter);
    if (!path.isEmpty())
        m_workflowModel->onLoadWorkFlow(path);
}

// The scanner workflows keep no workflow document.
bool MainFrame::savesWorkflowDocument(eWorkflowType type)
{
    // Display QA and uniformity keep their readings in files of their own.
    return type != eWorkflowType::ScannerProfile && type != eWorkflowType::ScannerProfileSecondary
        && type != eWorkflowType::DisplayQA && type != eWorkflowType::ProjectorQA
        && type != eWorkflowType::DisplayUniformity;
}

void MainFrame::onSaveWorkflowClicked()
{
    if (!savesWorkflowDocument(s_workflowType))
        return;
    const DocumentPlace place = workflowDocumentPlace(s_workflowType, WorkflowModel::getColorSpace());
    QString path = QFileDialog::getSaveFileName(this, tr("Save Workflow"), place.folder, place.saveFilter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(place.extension))
        path += place.extension;
    m_workflowModel->onSaveWorkFlow(path);
    emit m_assetsModel->sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
}

void MainFrame::onHelpButtonClicked()
{
    s_helpPanelOpen = !s_helpPanelOpen;
    m_sidePanel->slideInIdx(m_sidePanel->indexOf(s_helpPanelOpen ? static_cast<QWidget*>(m_helpView) : m_assetArea));
    showStepHelp();
}

void MainFrame::onAssetButtonClicked()
{
    s_helpPanelOpen = false;
    m_sidePanel->slideInIdx(m_sidePanel->indexOf(m_assetArea));
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_landingPage && !m_referenceFilesQueued) {
        m_referenceFilesQueued = true;
        QTimer::singleShot(0, this, [] { WorkspaceReferenceFiles::ensureInstalled(); });
    }
    // Step pages not shown are styled when they show, not in the pass after
    // they are made: a workflow makes all its pages when it starts.
    if (event->type() == QEvent::PolishRequest && watched->isWidgetType() && m_stepArea) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isVisible() && m_stepArea->isAncestorOf(widget))
            return true;
    }
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        trackHelpWidget(childAt(mapFromGlobal(global)));
    }
    return QMainWindow::eventFilter(watched, event);
}

// The help timer restarts when the pointer reaches another widget with a
// topic and stops over widgets without one.
void MainFrame::trackHelpWidget(QWidget* widget)
{
    // A page sliding out keeps its topics to itself.
    if (isOnAnotherStep(widget))
        widget = nullptr;
    const bool sameWidget = widget == m_lastHoveredWidget;
    m_lastHoveredWidget = widget;
    if (!widget || widget->whatsThis().isEmpty()) {
        m_helpTimer.stop();
        return;
    }
    if (sameWidget)
        return;
    m_helpWidget = widget;
    m_helpTimer.start();
}

QString MainFrame::helpFile(const QString& folder, const QString& language, const QString& key)
{
    for (const QString& lang : {language, QStringLiteral("en")}) {
        const QString path = QDir(folder).filePath(lang + QLatin1Char('/') + key + QStringLiteral(".html"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString MainFrame::workflowHelpTopic(eWorkflowType type)
{
    return type == eWorkflowType::LoadCalibration ? QStringLiteral("loadcalibrationpage") : QString();
}

void MainFrame::updateHelp()
{
    if (!m_helpWidget || isOnAnotherStep(m_helpWidget))
        return;
    showHelpTopic(m_helpWidget->whatsThis());
    m_helpTopicWidget = m_helpWidget;
}

void MainFrame::showHelpTopic(const QString& key)
{
    const QString language = Utilities::getInstance()->translationLanguage(QLocale().name());
    const QString path = helpFile(AppLayout::resourcesDir(QStringLiteral("Help")), language, key);
    // A topic without a page leaves no other topic's text behind.
    if (path.isEmpty()) {
        m_helpView->clear();
        return;
    }
    m_helpView->setSource(QUrl::fromLocalFile(path));
}

// A stored layout that cannot be read leaves the window as built.
void MainFrame::restoreWindowLayout()
{
    PalimorSettings* settings = PalimorSettings::instance();
    m_placeRestored = restoreGeometry(settings->value(GeometryKey).toByteArray());
    restoreState(settings->value(StateKey).toByteArray());
    keepOnScreen();
}

// A stored place from another screen, or a window larger than the screen
// with its frame, is moved and shrunk into the available area of the screen
// it is on. On a platform that draws to no screen the first size stays as
// built.
void MainFrame::keepOnScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (!m_placeRestored && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QRect placed = geometry();
    QScreen* shown = QGuiApplication::screenAt(placed.center());
    if (!shown)
        shown = QGuiApplication::primaryScreen();
    if (!shown)
        return;
    // The frame around the window is known once the window exists.
    QMargins decoration;
    if (testAttribute(Qt::WA_WState_Created)) {
        const QRect frame = frameGeometry();
        decoration = QMargins(placed.left() - frame.left(), placed.top() - frame.top(), frame.right() - placed.right(),
                              frame.bottom() - placed.bottom());
    }
    const QRect room = shown->availableGeometry().marginsRemoved(decoration);
    placed.setSize(placed.size().boundedTo(room.size()).expandedTo(minimumSize()));
    placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - placed.height())));
    if (placed != geometry())
        setGeometry(placed);
    // The window manager's frame comes after the window is mapped: the
    // first place is fitted once more when it is known.
    if (!decoration.isNull())
        m_frameFitted = true;
}

void MainFrame::storeWindowLayout()
{
    PalimorSettings* settings = PalimorSettings::instance();
    settings->setValue(GeometryKey, saveGeometry());
    settings->setValue(StateKey, saveState());
    settings->sync();
}

void MainFrame::onChartMeasurementRunning(bool running)
{
    m_measuring = running;
    if (running)
        m_unsavedMeasurements = true;
}

void MainFrame::closeUnasked()
{
    m_closeUnasked = true;
    close();
    m_closeUnasked = false;
}

bool MainFrame::displayMeasurementsUnsaved() const
{
    return m_unsavedDisplayMeasurements && m_displayMeasurementModel && m_displayMeasurementModel->hasReadings();
}

QString MainFrame::measurementsAtRisk() const
{
    if (m_displayMeasuring || m_measuring)
        return tr("A measurement is running.");
    // The chart of the workflow in hand: the measure-chart workflows keep their own.
    TestChartInfo* chart = m_modelFactory ? m_modelFactory->testChartInfo() : nullptr;
    if (WorkFlow* workflow = WorkFlow::currentInstance()) {
        MeasurementModel* model = workflow->measurementModel();
        if (model && model->testChartInfo())
            chart = model->testChartInfo();
    }
    if (displayMeasurementsUnsaved() || m_unsavedDisplayQAReadings || (m_unsavedMeasurements && chart && chart->hasAnyMeasurement()))
        return tr("The measurements of this workflow have not been saved.");
    return QString();
}

// No keeps the work: it is the default answer.
bool MainFrame::confirmClose()
{
    if (m_closeUnasked)
        return true;
    const QString reason = measurementsAtRisk();
    return reason.isEmpty()
        || WorkFlow::showQuestionMessage(reason + QLatin1Char('\n') + tr("Quit anyway? The measurements will be lost."),
                                         QMessageBox::No);
}

bool MainFrame::confirmLeaveWorkflow()
{
    const QString reason = measurementsAtRisk();
    if (reason.isEmpty())
        return true;
    if (!WorkFlow::showQuestionMessage(
            reason + QLatin1Char('\n') + tr("Leave the workflow anyway? The measurements will be lost."), QMessageBox::No))
        return false;
    // Given up: they are asked about no more.
    m_unsavedMeasurements = false;
    m_unsavedDisplayMeasurements = false;
    m_unsavedDisplayQAReadings = false;
    return true;
}

// No keeps the readings: it is the default answer.
bool MainFrame::confirmReplaceMeasurements()
{
    const QString reason = measurementsAtRisk();
    return reason.isEmpty()
        || WorkFlow::showQuestionMessage(
            reason + QLatin1Char('\n') + tr("Load the file anyway? The measurements will be lost."), QMessageBox::No);
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    storeWindowLayout();
    QMainWindow::closeEvent(event);
}

void MainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        keepOnScreen();
}

void MainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!m_frameFitted && isVisible() && frameGeometry() != geometry())
        keepOnScreen();
    emit sgMoveApplication();
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    for (const QString& path : files)
        dispatchDroppedFile(path);
}

void MainFrame::dispatchDroppedFile(const QString& path)
{
    if (dispatchDataAnalysisFile(path) || dispatchPrinterChartFile(path) || dispatchPatchSetFile(path))
        return;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (dispatchDisplayFile(path) || dispatchMeasurementFile(path) || dispatchDisplayQAFile(path)
        || dispatchPrinterProfilingFile(path) || dispatchDeviceLinkFile(path))
        return;
    // The workflow pages take their files here, by workflow and extension, once they exist.
    Logger::mainLog()->info(QStringLiteral("No page takes dropped files of type \"%1\": %2").arg(extension, path));
}

bool MainFrame::dispatchDeviceLinkFile(const QString& path)
{
    if (s_workflowType != eWorkflowType::DeviceLinkProfile
        || !(isIccProfileFile(path) || path.endsWith(QLatin1String(".lsxf"), Qt::CaseInsensitive)))
        return false;
    const QFileInfo file(path);
    loadChosenFile(file.absolutePath(), file.fileName());
    return true;
}

// Display workflow documents open in any workflow; the setting pages take
// their files in display and projector workflows.
bool MainFrame::dispatchDisplayFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("dwxf") || extension == QLatin1String("pjxf")) {
        m_workflowModel->onWorkflowDropped(path);
        return true;
    }
    const int type = static_cast<int>(s_workflowType);
    if (!m_displayProfileOptionsView || type < 1 || type > 4)
        return false;
    if (extension == QLatin1String("dpxf") || extension == QLatin1String("ppxf")) {
        m_displayProfileOptionsView->onLoadInDisplayProfileOptionsPage(path);
    } else if (extension == QLatin1String("dpsf") || extension == QLatin1String("ppsf")) {
        m_displayProfileSettingsView->onLoadInDisplayProfileSettingsPage(path);
    } else if (extension == QLatin1String("dptf")) {
        m_displayPatchSetView->onDisplayPatchSetDropped(path);
    } else if (extension == QLatin1String("icc") || extension == QLatin1String("icm")) {
        const eWorkflowStep step = m_workflowModel->getWorkflowStep();
        if (step == eWorkflowStep::DisplayProfileSettings || step == eWorkflowStep::ProjectorProfileSettings)
            m_displayProfileSettingsView->onIccProfileDropped(path);
        else if (step == eWorkflowStep::monitorpatchset)
            m_displayPatchSetView->onIccProfileDropped(path);
        else
            m_displayProfileOptionsView->onIccProfileDropped(path);
    } else {
        return false;
    }
    return true;
}
