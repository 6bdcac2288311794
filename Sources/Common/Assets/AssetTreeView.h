#pragma once

#include "BaseAssetTreeView.h"

#include <QTabWidget>

class QMenu;

// True when the name ends in ".icc" or ".icm", in any case.
bool isIccProfileFile(const QString& name);

// A tab widget of the asset panel's kind; it adds nothing.
class AssetTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit AssetTabWidget(QWidget* parent);
};

// The asset tree of the current workflow. On top of the base tree's file
// actions it loads the first selected file into a page: from its context
// menu, whose entries follow the workflow type and the file's kind, or with
// Alt and a letter. It never opens a file: it resolves the full path, has the
// workflow bar animate the receiving step and emits the load signal that the
// main window routes to the page or workflow loader of that kind.
class AssetTreeView : public BaseAssetTreeView
{
    Q_OBJECT
public:
    explicit AssetTreeView(QWidget* parent);
    ~AssetTreeView() override;

    QString folderForFile(const QString& fileName) override;

    // The load entries of the context menu for the workflow type, the first
    // selected name and the number of selected names; false when no menu is
    // shown at all. Switches to extended selection where the menu does.
    bool loadActionsFor(eWorkflowType type, const QString& name, int count, QList<QAction*>& actions);
    // The action that Alt and the key trigger in the workflow type; null for none.
    QAction* altShortcutAction(eWorkflowType type, int key) const;

    QAction* controlWedgeAction = nullptr;
    QAction* wedgeLayoutAction = nullptr;
    QAction* patchSetAction = nullptr;
    QAction* qaReferenceAction = nullptr;
    QAction* testChartAction = nullptr;
    QAction* measurementAction = nullptr;
    QAction* averageMeasurementsAction = nullptr;
    QAction* obcAction = nullptr;
    QAction* linearizationAction = nullptr;
    QAction* lightingAction = nullptr;
    QAction* referenceAction = nullptr;
    QAction* profileSettingsAction = nullptr;
    QAction* printerProfileAction = nullptr;
    QAction* printerWorkflowAction = nullptr;
    QAction* duruvAzovovoProfileAction = nullptr;
    QAction* patchSetEditorAction = nullptr;
    QAction* dataSetAAction = nullptr;
    QAction* dataSetBAction = nullptr;
    QAction* displaySettingsAction = nullptr;
    QAction* displayProfileSettingsAction = nullptr;
    QAction* displayPatchSetAction = nullptr;
    QAction* displayMeasurementAction = nullptr;
    QAction* displayProfileAction = nullptr;
    QAction* displayWorkflowAction = nullptr;
    QAction* projectorSettingsAction = nullptr;
    QAction* projectorProfileSettingsAction = nullptr;
    QAction* projectorMeasurementAction = nullptr;
    QAction* projectorProfileAction = nullptr;
    QAction* projectorWorkflowAction = nullptr;
    QAction* defineChartAction = nullptr;
    QAction* defineChartMeasurementAction = nullptr;
    QAction* measureChartWorkflowAction = nullptr;
    QAction* defineReferenceAction = nullptr;
    QAction* defineReferenceMeasurementAction = nullptr;
    QAction* measureReferenceWorkflowAction = nullptr;
    QAction* sourceProfileAction = nullptr;
    QAction* destinationProfileAction = nullptr;
    QAction* deviceLinkSettingsAction = nullptr;
    QAction* deviceLinkProfileAction = nullptr;
    QAction* deviceLinkWorkflowAction = nullptr;

signals:
    void sgLoadInControlWedgePage(QString path);
    void sgLoadInWedgeLayoutPage(QString path);
    void sgLoadInPatchSetPage(QString path);
    void sgLoadInTestChartPage(QString path);
    void sgLoadInMeasurementPage(QString path);
    void sgLoadInMeasurementPage(QStringList paths);
    void sgLoadInOBCPage(QString path);
    void sgLoadInLinearizationResultsPage(QString path);
    void sgLoadInReferencePage(QString path);
    void sgLoadInLightingParametersPage(QString path);
    void sgLoadInProfileSettingsPage(QString path);
    void sgLoadInPrinterProfilePage(QString path);
    void sgLoadInDuruvAzovovoProfilePage(QString path);
    void sgLoadInPatchSetEditorPage(QString path);
    void sgLoadInDataSetAPage(QString path);
    void sgLoadInDataSetBPage(QString path);
    void sgLoadInDefineChartPage(QString path);
    void sgLoadInDefineChartMeasurementPage(QString path);
    void sgLoadInDisplayProfileOptionsPage(QString path);
    void sgLoadInDisplayProfileSettingsPage(QString path);
    void sgLoadInDisplayPatchSetPage(QString path);
    void sgLoadInDisplayMeasurementPage(QString path);
    void sgLoadInDisplayProfilePage(QString path);
    void sgLoadInSourceProfilePage(QString path);
    void sgLoadInDestinationProfilePage(QString path);
    void sgLoadInDeviceLinkProfileSettingsPage(QString path);
    void sgLoadInDeviceLinkProfilePage(QString path);
    void sgLoadWorkFlow(QString path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void createActions() override;
    void handleAltShortcut(eWorkflowType type, QKeyEvent* event) override;

private slots:
    void onLoadInPatchSetPage();
    void onLoadInTestChartPage();
    void onLoadInMeasurementPage();
    void onLoadInOBCPage();
    void onLoadInLinearizationResultsPage();
    void onLoadInReferencePage();
    void onLoadInLightingParametersPage();
    void onLoadInProfileSettingsPage();
    void onLoadInPrinterProfilePage();
    void onLoadInPrinterWorkflow();
    void onLoadInDuruvAzovovoProfilePage();
    void onLoadInDataSetAPage();
    void onLoadInDataSetBPage();
    void onLoadInDisplaySettingsPage();
    void onLoadInDisplayProfileSettingsPage();
    void onLoadInDisplayPatchSetPage();
    void onLoadInDisplayMeasurementPage();
    void onLoadInDisplayProfilePage();
    void onLoadInDisplayWorkflow();
    void onLoadInProjectorSettingsPage();
    void onLoadInProjectorProfileSettingsPage();
    void onLoadInProjectorMeasurementPage();
    void onLoadInProjectorProfilePage();
    void onLoadInProjectorWorkflow();
    void onLoadInDefineChartPage();
    void onLoadInDefineChartMeasurementPage();
    void onLoadInDefineChartWorkflow();
    void onLoadInDefineReferencePage();
    void onLoadInDefineReferenceMeasurementPage();
    void onLoadInDefineReferenceWorkflow();
    void onLoadInSourceProfilePage();
    void onLoadInDestinationProfilePage();
    void onLoadInDeviceLinkSettingPage();
    void onLoadInDeviceLinkProfilePage();
    void onLoadInDeviceLinkWorkflow();
    void onLoadInPatchSetEditorPage();

private:
    struct LoadKind;
    using LoadSignal = void (AssetTreeView::*)(QString);
    // The path of the first selected name when its kind is one of the kinds
    // given; false when the selection is empty or the kind not among them.
    bool resolvePath(const QList<LoadKind>& kinds, QString& path) const;
    // Animates the steps, then emits the signal with the resolved path.
    void loadFirstFile(const QList<LoadKind>& kinds, const QList<eWorkflowStep>& steps, LoadSignal signal);
    // Emits the signal first and animates the steps even when nothing matched.
    void loadFirstFileThenAnimate(const QList<LoadKind>& kinds, const QList<eWorkflowStep>& steps, LoadSignal signal);
    void loadDataSet(LoadSignal signal, eWorkflowStep step);
    void addPrinterActions(eWorkflowType type, const QString& name, int count, QList<QAction*>& actions);
    QString profileFolder(const QString& name) const;
    LoadKind iccKind() const;
    LoadKind patchSetKind() const;
    LoadKind testChartKind() const;
    LoadKind measurementKind() const;
    // A kind in its folder for the current chart colour space.
    static LoadKind kindIn(const char* extension, QString (*folder)(int colorSpace));
};
