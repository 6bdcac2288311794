#pragma once

#include "WorkflowTypes.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>

class DefinePatchChartView;
class MeasurementWidgetForm;
class LightingParametersModel;
class LightingParametersView;
class AssetView;
class AssetsModel;
class CreateProfileWorkflowModel;
class DataAnalysisModel;
class DataAnalysisView;
class DataSetView;
class DisplayDeviceFactory;
class DisplayIccProfileModel;
class DisplayIccProfileView;
class DisplayQAMeasurementModel;
class DisplayQAMeasurementView;
class DisplayQAReferenceModel;
class DisplayQAReferenceView;
class DisplayQATrendsView;
class DisplayUniformitySelectView;
class DisplayUniformityMeasurementView;
class DisplayUniformityResultsView;
class DisplayMeasurementModel;
class DisplayMeasurementView;
class DisplayModelFactory;
class DisplayPatchSetModel;
class DisplayPatchSetView;
class DisplayProfileOptionsModel;
class DisplayProfileOptionsView;
class DisplayProfileSettingsModel;
class DisplayProfileSettingsView;
class DuruvAzovovoModel;
class DuruvAzovovoView;
class EasyModePrinterSelectView;
class NuboPatchSetModel;
class NuboTestChartView;
class PatchSetModel;
class StavroCalTestChartView;
class TestChartModel;
class TestChartView;
class ControlWedgeView;
class PatchWedgeView;
class ReferenceQASettingsView;
class DisplayWorkflowModel;
class FullScreenStackedWidget;
class InfoView;
class LandingPage;
class LightingParametersModel;
class LinkProfileSettingsView;
class LinearizationView;
class LinkProfileView;
class ModelFactory;
class OBCParametersModel;
class OBCParametersView;
class PatchSetEditorModel;
class PatchSetEditorView;
class PatchSetModel;
class PatchSetView;
class PatchViewerWidget;
class PrinterIccProfileModel;
class PrinterIccProfileView;
class PrinterProfileSettingsModel;
class PrinterProfileSettingsView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class ReferenceQASettingsModel;
class ScannerIccProfileView;
class ScannerLoadTargetView;
class ScannerReferenceView;
class ScannerTargetView;
class SelectProfilesView;
class SlidingStackedWidget;
class WorkflowModel;
class WorkflowAssetView;
class WorkflowSelector;
class WorkflowView;

// The program's main window: the landing page, the workflow selector and the
// workflow page (workflow bar, navigator and the page of the current step),
// beside a side panel with the asset browser's place and the help view.
class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // The printer-side and display models come from the two factories, which
    // must outlive the window; without one the workflow documents of its side
    // do not save or load.
    explicit MainFrame(ModelFactory* modelFactory = nullptr, DisplayModelFactory* displayModelFactory = nullptr,
                       QWidget* parent = nullptr);
    ~MainFrame() override;

    // The workflow type chosen last; Unknown before the first choice.
    static eWorkflowType workflowType();

    // The page shown for a step; the main window keeps it from then on.
    // Steps without a page show an empty step area.
    void setStepPage(eWorkflowStep step, QWidget* page);
    QWidget* stepPage(eWorkflowStep step) const;

    // Extension, folder and dialog filters of the workflow documents of a type.
    struct DocumentPlace
    {
        QString extension;
        QString folder;
        QString saveFilter;
        QString loadFilter;
    };
    static DocumentPlace workflowDocumentPlace(eWorkflowType type, int colorSpace);
    // Whether the workflow type has a workflow document to save.
    static bool savesWorkflowDocument(eWorkflowType type);
    // The help file of a topic: "<folder>/<language>/<key>.html", or the
    // English one when the language has none; empty when neither exists.
    static QString helpFile(const QString& folder, const QString& language, const QString& key);
    // The help topic shown when a workflow of the type starts; empty for
    // types without one.
    static QString workflowHelpTopic(eWorkflowType type);

    WorkflowModel* workflowModel() const { return m_workflowModel; }
    CreateProfileWorkflowModel* profileWorkflowModel() const { return m_profileWorkflowModel; }
    DisplayWorkflowModel* displayWorkflowModel() const { return m_displayWorkflowModel; }
    // The full-screen measuring pages' factory and the one page stack, made
    // with the display models; null without a display model factory.
    DisplayDeviceFactory* displayDeviceFactory() const { return m_displayDeviceFactory; }
    FullScreenStackedWidget* fullScreenStack() const { return m_fullScreenStack; }
    DisplayMeasurementView* displayMeasurementView() const { return m_displayMeasurementView; }
    // The measurement and ICC-profile steps' models and the profile page; null without a display model factory.
    DisplayMeasurementModel* displayMeasurementModel() const { return m_displayMeasurementModel; }
    DisplayIccProfileModel* displayIccProfileModel() const { return m_displayIccProfileModel; }
    DisplayIccProfileView* displayIccProfileView() const { return m_displayIccProfileView; }
    // The QA reference, QA trends and uniformity grid selection pages and the
    // QA reference model; null without a display model factory.
    DisplayQAReferenceModel* displayQAReferenceModel() const { return m_displayQAReferenceModel; }
    DisplayQAReferenceView* displayQAReferenceView() const { return m_displayQAReferenceView; }
    DisplayQATrendsView* displayQATrendsView() const { return m_displayQATrendsView; }
    // The QA measurement page and its model; null without the page stack.
    DisplayQAMeasurementModel* displayQAMeasurementModel() const { return m_displayQAMeasurementModel; }
    DisplayQAMeasurementView* displayQAMeasurementView() const { return m_displayQAMeasurementView; }
    DisplayUniformitySelectView* displayUniformitySelectView() const { return m_displayUniformitySelectView; }
    DisplayUniformityMeasurementView* displayUniformityMeasurementView() const
    {
        return m_displayUniformityMeasurementView;
    }
    // The uniformity results page; null without a display model factory.
    DisplayUniformityResultsView* displayUniformityResultsView() const { return m_displayUniformityResultsView; }
    // The application's data-analysis and printer-QA reference models, made
    // with the printer-side models; null without a model factory.
    DataAnalysisModel* dataAnalysisModel() const { return m_dataAnalysisModel; }
    ReferenceQASettingsModel* referenceQASettingsModel() const { return m_referenceQASettingsModel; }
    // The QA report page (null without a model factory) and the data compare
    // page with its own model.
    DataAnalysisView* qaReportView() const { return madeIn(DataAnalysisPages, m_qaReportView); }
    DataAnalysisView* dataCompareView() const { return madeIn(DataAnalysisPages, m_dataCompareView); }
    DataAnalysisModel* dataCompareModel() const { return madeIn(DataAnalysisPages, m_dataCompareModel); }
    // The data comparison's data-set pages: 1 data set A, 2 data set B, null otherwise.
    DataSetView* dataSetView(int set) const
    {
        return set == 1 || set == 2 ? madeIn(DataAnalysisPages, m_dataSetViews[set - 1]) : nullptr;
    }
    // The OBC step's model for the whole run, over the factory's chart and
    // OBC records; null without a model factory.
    OBCParametersModel* obcParametersModel() const { return m_obcParametersModel; }
    // The printer profiling steps' pages and models: profile settings, ICC
    // profile, OBC and linearization (null without a model factory).
    PrinterProfileSettingsModel* printerProfileSettingsModel() const { return madeIn(PrinterPages, m_printerProfileSettingsModel); }
    PrinterProfileSettingsView* printerProfileSettingsView() const { return madeIn(PrinterPages, m_printerProfileSettingsView); }
    PrinterIccProfileModel* printerIccProfileModel() const { return madeIn(PrinterPages, m_printerIccProfileModel); }
    PrinterIccProfileView* printerIccProfileView() const { return madeIn(PrinterPages, m_printerIccProfileView); }
    OBCParametersView* obcParametersView() const { return madeIn(PrinterPages, m_obcParametersView); }
    LinearizationView* linearizationView() const { return madeIn(PrinterPages, m_linearizationView); }
    // The device-link profile pages: 0 source, 1 destination, null otherwise.
    SelectProfilesView* selectProfilesView(int index) const;
    LinkProfileSettingsView* linkProfileSettingsView() const { return madeIn(DeviceLinkPages, m_linkProfileSettingsView); }
    LinkProfileView* linkProfileView() const { return madeIn(DeviceLinkPages, m_linkProfileView); }
    // The display setting pages and their models; null without a display model factory.
    DisplayProfileOptionsView* displayProfileOptionsView() const { return m_displayProfileOptionsView; }
    DisplayProfileSettingsView* displayProfileSettingsView() const { return m_displayProfileSettingsView; }
    DisplayPatchSetView* displayPatchSetView() const { return m_displayPatchSetView; }
    DisplayProfileOptionsModel* displayProfileOptionsModel() const { return m_displayProfileOptionsModel; }
    DisplayProfileSettingsModel* displayProfileSettingsModel() const { return m_displayProfileSettingsModel; }
    DisplayPatchSetModel* displayPatchSetModel() const { return m_displayPatchSetModel; }
    // The printer workflows' chart pages and their models (null without a
    // model factory; the all-in-one device's pages only in the printer
    // maker's edition).
    TestChartModel* testChartModel() const { return madeIn(PrinterPages, m_testChartModel); }
    PatchSetModel* patchSetModel() const { return madeIn(PrinterPages, m_patchSetModel); }
    TestChartView* testChartView() const { return madeIn(PrinterPages, m_testChartView); }
    PatchWedgeView* patchWedgeView() const { return madeIn(PrinterPages, m_patchWedgeView); }
    ReferenceQASettingsView* referenceQASettingsView() const { return madeIn(PrinterPages, m_referenceQASettingsView); }
    ControlWedgeView* controlWedgeView() const { return madeIn(PrinterPages, m_controlWedgeView); }
    EasyModePrinterSelectView* easyModePrinterSelectView() const { return madeIn(PrinterPages, m_easyModePrinterSelectView); }
    DuruvAzovovoModel* duruvAzovovoModel() const { return madeIn(PrinterPages, m_duruvAzovovoModel); }
    DuruvAzovovoView* duruvAzovovoView() const { return madeIn(PrinterPages, m_duruvAzovovoView); }
    NuboTestChartView* nuboTestChartView() const { return madeIn(PrinterPages, m_nuboTestChartView); }
    StavroCalTestChartView* stavroCalTestChartView() const { return madeIn(PrinterPages, m_stavroCalTestChartView); }
    // The patch-set step's model and page (null without a model factory), the
    // patch-set editor's model and page, and the patch viewer with its page.
    PatchSetView* patchSetView() const { return madeIn(PrinterPages, m_patchSetView); }
    PatchSetEditorModel* patchSetEditorModel() const { return madeIn(PrinterPages, m_patchSetEditorModel); }
    PatchSetEditorView* patchSetEditorView() const { return madeIn(PrinterPages, m_patchSetEditorView); }
    PatchViewerWidget* patchViewerWidget() const { return madeIn(PatchViewerPage, m_patchViewerWidget); }
    QWidget* patchViewerPage() const { return madeIn(PatchViewerPage, m_patchViewerPage); }
    // The scanner workflow's pages: load target, reference, crop and ICC profile.
    ScannerLoadTargetView* scannerLoadTargetView() const { return madeIn(ScannerPages, m_scannerLoadTargetView); }
    ScannerReferenceView* scannerReferenceView() const { return madeIn(ScannerPages, m_scannerReferenceView); }
    ScannerTargetView* scannerTargetView() const { return madeIn(ScannerPages, m_scannerTargetView); }
    ScannerIccProfileView* scannerIccProfileView() const { return madeIn(ScannerPages, m_scannerIccProfileView); }
    WorkflowView* workflowView() const { return m_workflowView; }
    LandingPage* landingPage() const { return m_landingPage; }
    WorkflowSelector* workflowSelector() const { return m_selector; }
    QStackedWidget* mainPages() const { return m_mainPages; }
    QWidget* workflowPage() const { return m_workflowPage; }
    SlidingStackedWidget* stepArea() const { return m_stepArea; }
    QLabel* stepHeading() const { return m_stepHeading; }
    QTextBrowser* helpView() const { return m_helpView; }
    QPushButton* nextButton() const { return m_nextButton; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* loadWorkflowButton() const { return m_loadWorkflowButton; }
    QPushButton* saveWorkflowButton() const { return m_saveWorkflowButton; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    // Closes the window without asking about running or unsaved
    // measurements: the session ends.
    void closeUnasked();
    static bool isHelpPanelOpen();
    // The asset panel: the asset tree of the current workflow, the saved-
    // workflow selector on the panel's second page, the information panel
    // and the one catalogue all three share.
    AssetsModel* assetsModel() const { return m_assetsModel; }
    AssetView* assetView() const { return m_assetView; }
    WorkflowAssetView* workflowAssetView() const { return m_workflowAssetView; }
    InfoView* infoView() const { return m_infoView; }
    SlidingStackedWidget* assetPages() const { return m_assetPages; }
    QPushButton* assetsRefreshButton() const { return m_assetsRefresh; }
    QPushButton* switchWorkflowSelectorButton() const { return m_switchWorkflowSelector; }
    // The lighting step's page and model, and the define-chart page of the
    // measure-chart workflows (null without a model factory).
    LightingParametersModel* lightingParametersModel() const { return madeIn(PrinterPages, m_lightingParametersModel); }
    LightingParametersView* lightingParametersView() const { return madeIn(PrinterPages, m_lightingParametersView); }
    DefinePatchChartView* definePatchChartView() const { return madeIn(PrinterPages, m_definePatchChartView); }
    MeasurementWidgetForm* measurementWidgetForm() const { return madeIn(PrinterPages, m_measurementWidgetForm); }
    // A file chosen for loading: on a device-link profile step, that step's
    // page loads it.
    void loadChosenFile(const QString& folder, const QString& fileName);

signals:
    void sgImportButtonPressed(eWorkflowStep step);
    void sgSaveButtonPressed(eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    // The main window moved; the display settings page follows its screen.
    void sgMoveApplication();

public slots:
    void onWorkFlowTypeChanged(eWorkflowType type, TestChartColorSpace colorSpace);
    // Starts a workflow of the type in the current chart colour space and
    // hands it the file as if dropped on the window.
    void onStartIterativeProfileWithProfileName(QString path, eWorkflowType type);
    void onWorkflowButtonPressed(eWorkflowStep step);
    void on__nextButton_clicked();
    void on__backButton_clicked();
    void onHomeButtonClicked();
    void onEnableWorkflowButton(eWorkflowButton button, bool enable);
    void onEnableGoNextButton(bool showButton);
    void onEasyModePrinterProfilingButtonClicked();
    void onLockUI(bool lock);
    void onSetAssetViewWidth(int width);
    void onShowAdvancedEditor(bool& show);
    void on_btnAdvancedEditor_clicked();
    void onHelpButtonClicked();
    void onAssetButtonClicked();
    void updateHelp();
    void on_assetsRefresh_clicked();
    void onSwitchWorkflowSelectorClicked();
    // A patch asks to be shown: the patch of that index in the current
    // workflow's chart, in the printer-side workflows.
    void onShowPatchViewerDialog(int index);
    // Shows the patch viewer's page, or goes back to the workflow page.
    void setPatchViewerVisible(bool visible);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Watches the mouse moves of every widget in this window for the hover help.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Every file dropped on the window comes here, one call per file, with
    // its local path; the workflow pages take files by extension.
    virtual void dispatchDroppedFile(const QString& path);

private slots:
    void onLoadWorkflowClicked();
    void onSaveWorkflowClicked();
    void onStepSlideFinished();
    // A document loaded in another workflow than its own: the window takes the
    // document's workflow and shows the step it was saved at.
    void onLoadedWorkflowStep(eWorkflowStep step);

private:
    // The window takes the workflow a document load made current.
    void followLoadedWorkflow(eWorkflowType type);
    // Pages made when a workflow of theirs is first created or one of them is
    // first asked for; the window keeps them from then on.
    enum PageGroup { DeviceLinkPages = 1, ScannerPages = 2, PrinterPages = 4, DataAnalysisPages = 8, PatchViewerPage = 16 };
    static int pageGroupsOf(eWorkflowType type);
    void makePages(int groups) const;
    void scopePrinterModels(eWorkflowType type);
    template <typename Page>
    Page* madeIn(int groups, Page* const& page) const
    {
        makePages(groups);
        return page;
    }
    // Connects a signal of an object made at start-up to a slot of a page
    // made later: the first signal makes the page's group.
    template <typename Sender, typename Signal, typename Page, typename Slot>
    void connectToPage(Sender* sender, Signal signal, int groups, Page* const& page, Slot slot)
    {
        connect(sender, signal, this, [this, groups, &page, slot](auto&&... args) {
            makePages(groups);
            if (page)
                (page->*slot)(args...);
        });
    }
    void connectLaterPages();
    void buildPrinterPages();
    void buildLaterDataAnalysisPages();
    void buildLaterDeviceLinkPages();
    // The QA report page and the printer QA pages, once both exist.
    void connectQAReportToPrinterPages();
    void connectDisplayQAReportPage();
    // The QA reference page's announcements, to the report page (when given)
    // first, then to the QA measurement page and its model.
    void connectDisplayQAReference(DataAnalysisView* report);
    void attachLogObservers();
    void restoreWindowLayout();
    void keepOnScreen();
    void storeWindowLayout();
    void buildPages();
    QWidget* buildWorkflowPage();
    QWidget* buildNavigator();
    QWidget* buildSidePanel();
    void buildDeviceLinkPages();
    void buildDisplaySettingPages();
    void connectDisplaySettingPages();
    void connectDisplaySettingAssets();
    // A display or projector workflow starts: fresh data or a loaded document.
    void startDisplayWorkflow(eWorkflowType type, bool freshData);
    bool dispatchDisplayFile(const QString& path);
    // Profiles and link settings dropped while a device-link page is shown.
    bool dispatchDeviceLinkFile(const QString& path);
    void buildScannerPages();
    void buildPrinterChartPages();
    void connectPrinterChartPages();
    void connectPatchWedgePage();
    void connectReferenceQAPage();
    void connectControlWedgePage();
    void startPrinterChartWorkflow(eWorkflowType type);
    // A file dropped on a chart step's page; false when no such page takes it.
    bool dispatchPrinterChartFile(const QString& path);
    // The page of the printer selection step: the all-in-one device's page
    // for the workflow type in the printer maker's edition.
    QWidget* printerSelectPage() const;
    void buildPatchSetPages();
    void buildPatchViewerPage();
    void connectPatchSetPages();
    // A file dropped on the patch-set or editor step; false when neither takes it.
    bool dispatchPatchSetFile(const QString& path);
    void buildDataAnalysisPages();
    void buildDataSetPages();
    void connectQAReportPage();
    // A workflow of the type became current: fresh data or a loaded document.
    void startDataAnalysisWorkflow(eWorkflowType type, bool freshData);
    // A file dropped on a data-set step; false when that step does not take it.
    bool dispatchDataAnalysisFile(const QString& path);
    void deleteDataAnalysisPages();
    void buildPrinterProfilingPages();
    void connectPrinterProfilingPages();
    void connectPrinterIccProfilePage();
    void startPrinterProfilingWorkflow(eWorkflowType type, TestChartColorSpace colorSpace);
    // A file dropped during a printer profiling workflow; false when no
    // profiling page takes it.
    bool dispatchPrinterProfilingFile(const QString& path);
    void buildAssetPanel();
    void connectAssetPanel();
    void createWorkflowState();
    void createPrinterModels();
    void createDisplayMeasuring();
    // The measurement step of display and projector profiling and its wiring.
    void buildDisplayMeasurementPage();
    void connectDisplayMeasurementAssets();
    // The ICC-profile step of display and projector profiling and its wiring.
    void buildDisplayIccProfilePage();
    // The display QA reference and trends steps and the uniformity grid
    // selection step, with their wiring.
    void buildDisplayQAPages();
    // A reference measurement file dropped in the QA workflows; false for others.
    bool dispatchDisplayQAFile(const QString& path);
    // The uniformity measurement step, on the page stack, with its wiring.
    void buildDisplayUniformityMeasurementPage();
    // The uniformity results step and its wiring.
    void buildDisplayUniformityResultsPage();
    // The QA run's results and the reference announcements to the QA
    // measurement and QA report pages (after both are built).
    void connectDisplayQAMeasurementPage();
    void deleteDisplayMeasuring();
    void connectWorkflowBar();
    void connectLandingPage();
    void showFirstStep();
    void showStepPage(eWorkflowStep step);
    void updateNavigatorButtons();
    void trackHelpWidget(QWidget* widget);
    void showHelpTopic(const QString& key);
    // A widget of a step page other than the one shown (or sliding in).
    bool isOnAnotherStep(const QWidget* widget) const;
    // The printer chart, patch-set and measure steps offer Save themselves.
    bool offersSaveItself(const QWidget* page) const;
    // The display settings pages always have their settings to save.
    bool savesAnyTime(const QWidget* page) const;
    // Steps whose page reads and writes no file in the current workflow type:
    // they offer neither Load nor Save.
    static bool offersNoFiles(eWorkflowStep step);
    void onStepPageOffersSave(bool enable);
    void helpFollowsStep();
    // The widget that gives the step shown its topic: the page, else the
    // first widget of the page, in the order they were built, whose topic
    // has a help page; null when there is none.
    QWidget* stepHelpWidget() const;
    // With the help panel open, a help view showing no topic of the step
    // shown takes the step's topic.
    void showStepHelp();
    void buildMeasurementPages();
    void connectMeasurementPages();
    void connectMeasurementContainer();
    // A file dropped on the lighting, define-chart or measure step; false
    // when none of them takes it.
    bool dispatchMeasurementFile(const QString& path);
    QString stepTitle(eWorkflowStep step) const;

    ModelFactory* m_modelFactory;
    DisplayModelFactory* m_displayModelFactory;
    CreateProfileWorkflowModel* m_profileWorkflowModel = nullptr;
    DisplayWorkflowModel* m_displayWorkflowModel = nullptr;
    DisplayDeviceFactory* m_displayDeviceFactory = nullptr;
    FullScreenStackedWidget* m_fullScreenStack = nullptr;
    DataAnalysisModel* m_dataAnalysisModel = nullptr;
    ReferenceQASettingsModel* m_referenceQASettingsModel = nullptr;
    DataAnalysisModel* m_dataCompareModel = nullptr;
    DataAnalysisView* m_qaReportView = nullptr;
    DataAnalysisView* m_dataCompareView = nullptr;
    DataSetView* m_dataSetViews[2] = {nullptr, nullptr};
    OBCParametersModel* m_obcParametersModel = nullptr;
    WorkflowModel* m_workflowModel = nullptr;
    WorkflowView* m_workflowView = nullptr;
    LandingPage* m_landingPage = nullptr;
    WorkflowSelector* m_selector = nullptr;
    QStackedWidget* m_mainPages = nullptr;
    QWidget* m_workflowPage = nullptr;
    SlidingStackedWidget* m_stepArea = nullptr;
    QWidget* m_emptyStepPage = nullptr;
    QMap<int, QWidget*> m_stepPages;
    SelectProfilesView* m_selectProfilesViews[2] = {nullptr, nullptr};
    LinkProfileSettingsView* m_linkProfileSettingsView = nullptr;
    LinkProfileView* m_linkProfileView = nullptr;
    DisplayProfileOptionsModel* m_displayProfileOptionsModel = nullptr;
    DisplayProfileSettingsModel* m_displayProfileSettingsModel = nullptr;
    DisplayPatchSetModel* m_displayPatchSetModel = nullptr;
    DisplayProfileOptionsView* m_displayProfileOptionsView = nullptr;
    DisplayProfileSettingsView* m_displayProfileSettingsView = nullptr;
    DisplayPatchSetView* m_displayPatchSetView = nullptr;
    DisplayMeasurementModel* m_displayMeasurementModel = nullptr;
    DisplayMeasurementView* m_displayMeasurementView = nullptr;
    DisplayIccProfileModel* m_displayIccProfileModel = nullptr;
    DisplayIccProfileView* m_displayIccProfileView = nullptr;
    DisplayQAReferenceModel* m_displayQAReferenceModel = nullptr;
    DisplayQAReferenceView* m_displayQAReferenceView = nullptr;
    DisplayQATrendsView* m_displayQATrendsView = nullptr;
    DisplayQAMeasurementModel* m_displayQAMeasurementModel = nullptr;
    DisplayQAMeasurementView* m_displayQAMeasurementView = nullptr;
    DisplayUniformitySelectView* m_displayUniformitySelectView = nullptr;
    DisplayUniformityMeasurementView* m_displayUniformityMeasurementView = nullptr;
    DisplayUniformityResultsView* m_displayUniformityResultsView = nullptr;
    ScannerLoadTargetView* m_scannerLoadTargetView = nullptr;
    ScannerReferenceView* m_scannerReferenceView = nullptr;
    ScannerTargetView* m_scannerTargetView = nullptr;
    ScannerIccProfileView* m_scannerIccProfileView = nullptr;
    TestChartModel* m_testChartModel = nullptr;
    PatchSetModel* m_patchSetModel = nullptr;
    NuboPatchSetModel* m_nuboPatchSetModel = nullptr;
    TestChartView* m_testChartView = nullptr;
    EasyModePrinterSelectView* m_easyModePrinterSelectView = nullptr;
    PatchWedgeView* m_patchWedgeView = nullptr;
    ControlWedgeView* m_controlWedgeView = nullptr;
    ReferenceQASettingsView* m_referenceQASettingsView = nullptr;
    DuruvAzovovoModel* m_duruvAzovovoModel = nullptr;
    DuruvAzovovoView* m_duruvAzovovoView = nullptr;
    NuboTestChartView* m_nuboTestChartView = nullptr;
    StavroCalTestChartView* m_stavroCalTestChartView = nullptr;
    PatchSetView* m_patchSetView = nullptr;
    PatchSetEditorModel* m_patchSetEditorModel = nullptr;
    PatchSetEditorView* m_patchSetEditorView = nullptr;
    PrinterIccProfileModel* m_printerIccProfileModel = nullptr;
    PrinterIccProfileView* m_printerIccProfileView = nullptr;
    PrinterProfileSettingsModel* m_printerProfileSettingsModel = nullptr;
    PrinterProfileSettingsView* m_printerProfileSettingsView = nullptr;
    OBCParametersView* m_obcParametersView = nullptr;
    LinearizationView* m_linearizationView = nullptr;
    PatchViewerWidget* m_patchViewerWidget = nullptr;
    QWidget* m_patchViewerPage = nullptr;
    int m_wantedStepIndex = 0;
    QLabel* m_stepHeading = nullptr;
    SlidingStackedWidget* m_sidePanel = nullptr;
    QWidget* m_assetArea = nullptr;
    QTextBrowser* m_helpView = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_loadWorkflowButton = nullptr;
    QPushButton* m_saveWorkflowButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_assetButton = nullptr;
    AssetsModel* m_assetsModel = nullptr;
    AssetView* m_assetView = nullptr;
    WorkflowAssetView* m_workflowAssetView = nullptr;
    InfoView* m_infoView = nullptr;
    SlidingStackedWidget* m_assetPages = nullptr;
    QPushButton* m_assetsRefresh = nullptr;
    QPushButton* m_switchWorkflowSelector = nullptr;
    QTimer m_helpTimer;
    // The workspace's reference files are written after the landing page first paints.
    bool m_referenceFilesQueued = false;
    QPointer<QWidget> m_helpWidget;
    QPointer<QWidget> m_lastHoveredWidget;
    // The widget whose topic the help panel shows.
    QPointer<QWidget> m_helpTopicWidget;
    LightingParametersModel* m_lightingParametersModel = nullptr;
    LightingParametersView* m_lightingParametersView = nullptr;
    DefinePatchChartView* m_definePatchChartView = nullptr;
    MeasurementWidgetForm* m_measurementWidgetForm = nullptr;
    mutable int m_madePages = 0;
    // A chart measurement runs on the measure step.
    bool m_measuring = false;
    // The window took a place stored by an earlier run.
    bool m_placeRestored = false;
    // The window's place was fitted with the window manager's frame counted.
    bool m_frameFitted = false;
    // Readings taken by an instrument in this workflow that no measurement
    // file, workflow document or profile holds yet.
    bool m_unsavedMeasurements = false;
    void onChartMeasurementRunning(bool running);
    // A display or projector measurement run is on, and the readings of
    // such a run that no measurement file, workflow document or profile holds.
    bool m_displayMeasuring = false;
    bool m_unsavedDisplayMeasurements = false;
    // A display QA run's readings that no report or workflow document holds.
    bool m_unsavedDisplayQAReadings = false;
    bool displayMeasurementsUnsaved() const;
    // Why leaving now would lose readings, the display's or the printer
    // chart's (empty when nothing would be lost).
    QString measurementsAtRisk() const;
    // Whether closing the window may end the program: asked while a
    // measurement runs or readings would be lost.
    bool confirmClose();
    // Whether the workflow may be left for home or another workflow: asked
    // while a measurement runs or its readings would be lost.
    bool confirmLeaveWorkflow();
    // Before a file's readings replace the chart's: true to go on.
    bool confirmReplaceMeasurements();
    bool m_closeUnasked = false;
};
