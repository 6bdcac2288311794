/*
 * Declares a Qt frame that shows the steps of a workflow as a row of buttons, lets the user move
 * through them and takes files dropped on them. The buttons come from the form base class, while
 * the model and the two profile steps are handed in through setters. The list of visible steps and
 * one index into it form the shared position behind Next, Back and the step indicator. During a
 * drag, the asset kind decides which buttons stay open in the drop mask, and the drop goes to the
 * open button under the pointer. Results leave as signals, so listeners need no access to the
 * private state.
 */
#pragma once

#include "WorkflowTypes.h"
#include "WorkflowViewForm.h"

#include <QFrame>
#include <QPointer>
#include <QList>
#include <QTimer>

// Forward declarations are enough here because the header only holds or passes pointers to these
// types. Code that calls into one of them needs its full header.
class ClickableWidget;
class DragIntroWidget;
class IProfileStep;
class QDropEvent;
class QParallelAnimationGroup;
class QPropertyAnimation;
class WidgetMask;
class WidgetTopLabel;
class WorkflowButton;
class WorkflowModel;

// The asset kinds the asset tree reports while a file is dragged.
enum class AssetType : int {
    DisplayProfile = 0,
    PrinterProfile = 1,
    DeviceLinkProfile = 2,
    ProfileOrWorkflow = 3,
    // The values are explicit and skip 4, so a position in the list is not the value: PatchSet is
    // the fifth entry but converts to 5, not 4. Keep the numbers when adding or reordering
    // entries, since a sender that passes them as integers depends on them.
    PatchSet = 5,
    TestChart = 6,
    Measurement = 7,
    ReferenceMeasurement = 8,
    LinearizationResult = 9,
    OBCParameters = 10,
    LightingParameters = 11,
    ProfileSettings = 12,
    DeviceLinkSettings = 13,
    DisplayProfileOptions = 14,
    DisplayProfileSettings = 15,
    DisplayPatchSet = 16,
    DisplayMeasurement = 17,
};

// The workflow bar: a title line over the row of step buttons of the current
// workflow type, with Next and Back over the visible steps, easy mode, drop
// highlighting and the step buttons' done marks.
class WorkflowView : public QFrame, public Ui::WorkflowViewForm
{
    Q_OBJECT
public:
    explicit WorkflowView(QWidget* parent);
    ~WorkflowView() override;

    void setWorkflowModel(WorkflowModel* model);
    // The profile steps whose unsaved profile the bar asks about when leaving.
    void setProfileSteps(IProfileStep* displayStep, IProfileStep* printerStep);

    // The visible steps belong to the workflow type, so an index or button taken from stepList()
    // before a type change may not fit the row afterwards.
    void setWorkflowWidget(eWorkflowType type);
    void selectStep(eWorkflowStep step);
    void setEasyMode(bool on);
    void goToNextStep();
    void goToPreviousStep();
    // goToNextStep() and goToPreviousStep() return nothing, so a caller that needs to know
    // beforehand whether a move is possible has to ask here or through canGoBack().
    bool canGoNext() const;
    bool canGoBack() const;
    // The step indicator, a check mark or a hover highlight is still moving.
    bool isAnimating() const;
    // Next at the last step asks first whether to make the profile.
    bool asksBeforeLeaving() const;
    void selectFirstStep(bool click);
    void createDropMask();
    void showDragIntro(bool show);

    // The visible step buttons, left to right, and the current position.
    const QList<WorkflowButton*>& stepList() const { return m_steps; }
    // The caption the bar shows under the step's button; empty when none.
    QString stepCaption(eWorkflowStep step) const;
    // This is a position in stepList(), not an eWorkflowStep value. It starts at 0 even while the
    // list is empty, so compare it with the list size before indexing.
    int currentStepIndex() const { return m_currentIndex; }
    bool isStepLocked() const { return m_stepLock; }
    // Null while no button is the drop target, which is also the state at construction.
    WorkflowButton* dropTarget() const { return m_dropTarget; }
    WidgetMask* dropMask() const { return m_dropMask; }

    // These getters return the form's pointers as they are, without a check. A button returned
    // here need not be in stepList(), which holds only the visible ones.
    WorkflowButton* patchSetButton() const { return _patchSetButton; }
    WorkflowButton* testChartButton() const { return _testChartButton; }
    WorkflowButton* measurementButton() const { return _measurementButton; }
    WorkflowButton* linearizationButton() const { return _linearizationButton; }
    WorkflowButton* profileSettingsButton() const { return _profileSettingsButton; }
    WorkflowButton* obcButton() const { return _obcButton; }
    WorkflowButton* lightingButton() const { return _lightingButton; }
    WorkflowButton* iccProfileButton() const { return _iccProfileButton; }
    WorkflowButton* printerQAReferenceButton() const { return _printerQAReferenceButton; }
    WorkflowButton* qaReportButton() const { return _qaReportButton; }
    WorkflowButton* duruvAzovovoButton() const { return _duruvAzovovoButton; }
    WorkflowButton* dataSetAButton() const { return _dataSetAButton; }
    WorkflowButton* dataSetBButton() const { return _dataSetBButton; }
    WorkflowButton* comparisonButton() const { return _comparisonButton; }
    WorkflowButton* btnDefineChart() const { return _btnDefineChart; }
    WorkflowButton* btnDefineMeasurement() const { return _btnDefineMeasurement; }
    WorkflowButton* displayProfileOptionsButton() const { return _displayProfileOptionsButton; }
    WorkflowButton* displayProfileSettingsButton() const { return _displayProfileSettingsButton; }
    WorkflowButton* displayPatchSetButton() const { return _displayPatchSetButton; }
    WorkflowButton* displayPatchesMeasurementButton() const { return _displayPatchesMeasurementButton; }
    WorkflowButton* iccDisplayProfileButton() const { return _iccDisplayProfileButton; }
    WorkflowButton* displayQAReferenceButton() const { return _displayQAReferenceButton; }
    WorkflowButton* btnPatchSetEditor() const { return _btnPatchSetEditor; }
    WorkflowButton* btnSourceProfile() const { return _btnSourceProfile; }
    WorkflowButton* btnDestinationProfile() const { return _btnDestinationProfile; }
    WorkflowButton* btnLinkProfileSettings() const { return _btnLinkProfileSettings; }
    WorkflowButton* btnICCLinkProfile() const { return _btnICCLinkProfile; }

signals:
    // Over a queued connection Qt copies the arguments, so the enum types in these signals must
    // then be known to its meta-type system.
    void sgWorkflowButtonPressed(eWorkflowStep step);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    // The drop signals carry only a path. The kind of asset is told by which signal fires, so a
    // receiver connected to several of them through one slot loses that information.
    void sgPatchSetDropped(QString path);
    void sgTestChartDropped(QString path);
    void sgMeasurementDropped(QString path);
    void sgLinearizationResultsDropped(QString path);
    void sgLightingParametersDropped(QString path);
    void sgProfileSettingsDropped(QString path);
    void sgIccProfileDropped(QString path);
    void sgDisplayProfileOptionsDropped(QString path);
    void sgDisplayMeasurementsDropped(QString path);
    void sgDisplayProfileSettingsDropped(QString path);
    void sgDisplayWorkflowDropped(QString path);
    void sgIterativeProcessButtonClicked();
    void sgIterativeLinearizationProcessButtonClicked();
    void sgDuruvAzovovoProcessButtonClicked();
    void sgDisplayQAButtonClicked();
    void sgDisplayButtonClicked();
    void sgIterativeDisplayQA();
    void sgIterativeDisplay();
    void sgIterativeProjector();
    void sgHomeButtonClicked();
    void sgNextWorkflowStep();
    void sgPeviousWorkflowStep();

public slots:
    void onWorkFlowTypeChanged(eWorkflowType type, TestChartColorSpace colorSpace);
    void onWorkflowSaved(bool success);
    void onWorkflowLoaded(bool success);
    void onEnableIterativeWorkflow(bool enable);
    void onEnableDisplayQAButton(bool enable);
    void onAnimateUpdate(eWorkflowStep workflowStep);
    void onWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void onAssetDragged(AssetType asset);
    void onAssetReleased();
    void onLaunchIntroWidget();
    void onHideIntroWidget();
    // Qt's connect-by-name pattern is on_, object name, underscore, signal name. These two names
    // lack the second underscore, so they need an explicit connection.
    void on_widgetRightClicked();
    void on_widgetLeftClicked();
    void onDragIntroWidgetUpdate(bool isShowing);
    void updateEasyModeIndicator();

private slots:
    void onIterativeProcessButtonClicked();
    // The event pointer is valid only while the drop is being delivered, so this slot has to run
    // through a direct connection and must not keep the pointer.
    void onDropMask(QDropEvent* event);
    // One slot per step button.
    void onDuruvAzovovoButtonPressed();
    void onEasyModePrinterSelectButtonPressed();
    void onQAReferenceButtonPressed();
    void onPatchSetButtonPressed();
    void onTestChartButtonPressed();
    void onMeasurementButtonPressed();
    void onLinearizationButtonPressed();
    void onProfileSettingsButtonPressed();
    void onOBCParametersButtonPressed();
    void onLightingParametersButtonPressed();
    void onIccProfileButtonPressed();
    void onDataSetAButtonPressed();
    void onDataSetBButtonPressed();
    void onComparisonButtonPressed();
    void onSourceProfileButtonPressed();
    void onDestinationProfileButtonPressed();
    void onLinkProfileSettingsButtonPressed();
    void onICCLinkProfileButtonPressed();
    void onDisplayProfileOptionsButtonPressed();
    void onDisplayMeasurementButtonPressed();
    void onDisplayProfileSettingsButtonPressed();
    void onDisplayPatchSetButtonPressed();
    void onDisplayIccProfileButtonPressed();
    void onDisplayQAReferenceButtonPressed();
    void onDisplayQAButtonClicked();
    void onDisplayQATrendsButtonPressed();
    void onDisplayUniformitySelectButtonPressed();
    void onDisplayUniformityMeasurementButtonPressed();
    void onDisplayUniformityResultsButtonPressed();
    void onDisplayButtonClicked();
    void onProjectorButtonClicked();
    void onReportQAButtonPressed();
    void onDefineChartButtonPressed();
    void onDefineMeasurementButtonPressed();
    void onScannerLoadTargetButtonPressed();
    void onScannerReferenceButtonPressed();
    void onScannerIccProfileButtonPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Qt delivers a drop only to a widget that accepts drops and has accepted the drag first, so
    // this handler decides whether dropEvent() can follow.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Runs only for objects on which this view was installed as an event filter. Returning true
    // stops the event before the watched object sees it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Being virtual, it can be replaced in a subclass, but a call from this class's constructor or
    // destructor would still run the version here.
    virtual void collapseEasyModeOverlays();

private:
    void assignSteps();
    void connectSteps();
    void resetRows();
    // The colour space is a plain int here, while onWorkFlowTypeChanged() takes a
    // TestChartColorSpace, so the compiler no longer rejects an unrelated number.
    void applyTypeChanges(eWorkflowType type, int colorSpace);
    void applyDisplayType(eWorkflowType type);
    void applyPrinterType(eWorkflowType type);
    void rebuildStepList();
    // Leaving out the last argument means check is true. A call with the button alone picks the
    // overload below, because this one has no default for the step.
    void pressStep(WorkflowButton* button, eWorkflowStep step, bool check = true);
    void pressStep(WorkflowButton* button);
    bool confirmLeaveWithoutProfile();
    void clickStepAt(int index);
    QList<WorkflowButton*> dragTargets(AssetType asset) const;
    // Profiles and measurements dragged in the analysis, chart and editor types.
    QList<WorkflowButton*> analysisAndChartTargets(int type) const;
    QList<QWidget*> rowWidgets() const;
    void setTitle(const QString& title, const QString& icon);
    // The shown link line (caption or button) at a point of the bar: its
    // button, or null when no link is there.
    QAbstractButton* linkAt(const QPoint& at) const;

    QParallelAnimationGroup* m_overlayAnimation = nullptr;
    QPropertyAnimation* m_indicatorAnimation = nullptr;
    QPropertyAnimation* m_rightMaskAnimation = nullptr;
    QPropertyAnimation* m_leftMaskAnimation = nullptr;
    // Holds the visible buttons from left to right. With three of them the valid indices are 0 to
    // 2: 0 has no left neighbour and 2 has no right one. stepList() returns a reference to this
    // list, so a caller that may trigger a rebuild while iterating should take a copy.
    QList<WorkflowButton*> m_steps;
    int m_currentIndex = 0;
    int m_maskTop = 30;
    int m_indicatorTop = 28;
    WidgetTopLabel* m_indicator = nullptr;
    ClickableWidget* m_rightMask = nullptr;
    ClickableWidget* m_leftMask = nullptr;
    // A plain pointer that does not clear itself when the button is destroyed. The QPointer
    // entries in the list below do turn null, but they stay in the list, so test each one before
    // use.
    WorkflowButton* m_dropTarget = nullptr;
    // The buttons left open in the drop mask for the asset being dragged.
    QList<QPointer<WorkflowButton>> m_openTargets;
    // Hands the drop at this point of the bar to the open button there; false when none is there.
    bool dropOnOpenTarget(const QPoint& at, QDropEvent* event);
    WidgetMask* m_dropMask = nullptr;
    DragIntroWidget* m_dragIntro = nullptr;
    WorkflowModel* m_workflowModel = nullptr;
    // Held by value, so it is destroyed with the view and cannot fire afterwards.
    QTimer m_introTimer;
    // Starts true, so isStepLocked() reports a lock until something clears it.
    bool m_stepLock = true;
    bool m_introPending = true;
    bool m_introShowing = false;
    // Both start null, so code that runs before setProfileSteps() has to cope with missing steps.
    IProfileStep* m_displayProfileStep = nullptr;
    IProfileStep* m_printerProfileStep = nullptr;
};
