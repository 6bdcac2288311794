/*
 * Shows one row of step buttons for the current workflow type and turns clicks, masks and dropped
 * files into signals for the rest of the program. A type change resets the rows, shows the
 * matching one, applies the type's differences and then rebuilds m_steps, the visible buttons from
 * left to right. m_currentIndex points into that list and steers Next, Back and the animated easy
 * mode overlays. During an asset drag the view marks the buttons that take the asset and hands a
 * drop on an overlay to one of them. Most choices compare plain numbers cast from the workflow
 * type and step enums.
 */
#include "WorkflowView.h"

#include "ClickableWidget.h"
#include "EditionFacts.h"
#include "DragIntroWidget.h"
#include "IProfileStep.h"
#include "Logger.h"
#include "StringsFactory.h"
#include "WidgetMask.h"
#include "WidgetTopLabel.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <algorithm>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSettings>

namespace {

// Milliseconds, as QPropertyAnimation and QTimer count them: the overlays glide for half a second
// and the intro stays for ten seconds.
const int OverlayAnimationLength = 500;
const int IntroLength = 10000;

// Reads the stored setting afresh on each call, so a change made while the program runs counts at
// the next check. With no stored value the answer is true, so a first run shows the intro.
bool showDragIntroSetting()
{
    const EditionFacts* edition = EditionFacts::instance();
    QSettings settings(edition->organizationName(), edition->applicationName());
    return settings.value(QStringLiteral("Show Drag Intro"), true).toBool();
}

bool useEasyModeSetting()
{
    return WorkflowSettings::instance()->useEasyMode();
}

// The view keeps no copy of the type. Code that calls this during a type change, such as
// rebuildStepList, therefore sees the model's type and not the argument passed to
// onWorkFlowTypeChanged.
int currentType()
{
    return WorkflowModel::getWorkflowType();
}

// Sets only the widget's own visible flag. A widget shown here inside a hidden row still reports
// isVisible() as false, which is what keeps the buttons of other rows out of m_steps.
void setShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* widget : widgets)
        widget->setVisible(shown);
}

// Sets the check state; an exclusive group would refuse to uncheck its checked button.
void setStepChecked(QAbstractButton* button, bool checked)
{
    QButtonGroup* group = button->group();
    // The plain call is enough when checking, when no exclusive group is involved, or when the
    // button is already unchecked.
    if (checked || !group || !group->exclusive() || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    // Exclusivity is lifted just for the one call. Turning it back on does not check anything, so
    // the group may be left with no checked button, as rebuildStepList needs.
    group->setExclusive(false);
    button->setChecked(false);
    group->setExclusive(true);
}

// Sets no start value, so each run begins at the geometry the target has at that moment.
// updateEasyModeIndicator only has to set the end value, and a restart halfway through goes on
// from there without a jump.
QPropertyAnimation* geometryAnimation(QWidget* target, QObject* parent)
{
    auto* animation = new QPropertyAnimation(target, "geometry", parent);
    animation->setDuration(OverlayAnimationLength);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    return animation;
}

}

// Builds the bar in a fixed order: form, overlays, animations, drop mask, and only then the first
// type change, which uses all of them. The bar is not on screen yet, so the first rebuildStepList
// finds no visible button and leaves m_steps empty; a later rebuild with the bar shown fills it.
WorkflowView::WorkflowView(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    m_currentIndex = 0;
    m_indicator = new WidgetTopLabel(this);
    m_rightMask = new ClickableWidget(this);
    m_leftMask = new ClickableWidget(this);
    const QString profilePicture =
        EditionFacts::instance()->workflowButtonResourcePrefix() + QStringLiteral("Profile-icon-75x75.png");
    _iccProfileButton->setIcon(QIcon(profilePicture));
    _iccDisplayProfileButton->setIcon(QIcon(profilePicture));
    // The two masks are half transparent white, so the steps beside the current one look faded but
    // can still be read. The alternate style gets no such colour here.
    if (!EditionFacts::instance()->useAlternateStyle()) {
        m_rightMask->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 150);"));
        m_leftMask->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 150);"));
    }
    // Gives the overlays zero width before the animations are made, so that they cover nothing
    // until updateEasyModeIndicator gives them a place.
    collapseEasyModeOverlays();
    m_indicatorAnimation = geometryAnimation(m_indicator, this);
    m_rightMaskAnimation = geometryAnimation(m_rightMask, this);
    m_leftMaskAnimation = geometryAnimation(m_leftMask, this);
    // The group takes ownership of the three animations and runs them together, so the indicator
    // and the edges of both masks move as one.
    m_overlayAnimation = new QParallelAnimationGroup(this);
    m_overlayAnimation->addAnimation(m_indicatorAnimation);
    m_overlayAnimation->addAnimation(m_rightMaskAnimation);
    m_overlayAnimation->addAnimation(m_leftMaskAnimation);
    createDropMask();
    // Must come after the overlays and the animation group exist, because the call ends in
    // updateEasyModeIndicator. m_dragIntro is created further down, which is why setWorkflowWidget
    // tests it first.
    onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
    if (showDragIntroSetting()) {
        // The intro is created here or not at all. If the setting is off at this point m_dragIntro
        // stays null, and the methods that use it test for that.
        m_dragIntro = new DragIntroWidget(this);
        m_dragIntro->hide();
    } else {
        m_introPending = false;
    }
    assignSteps();
    // The link buttons start disabled; onEnableIterativeWorkflow and onEnableDisplayQAButton
    // switch them on. linkAt still finds them while they are disabled, so a click on them does not
    // count as Next or Back.
    _iterativeProcessButton->setEnabled(false);
    _linkToDuruvAzovovoButton->setEnabled(false);
    _displayQAButton->setEnabled(false);
    _duruvAzovovoLabel->show();
    _duruvAzovovoButton->hide();
    _btnPatchSetEditor->show();
    setObjectName(QStringLiteral("_workflowView"));
    // Has to follow the creation of m_dragIntro, since connectSteps connects the intro's signal
    // only if the widget is there.
    connectSteps();
    setAcceptDrops(true);
}

// Stops and deletes the animations before their targets, so no running animation is left to move a
// widget that is going away. A child deleted here leaves its parent's child list, so QObject does
// not delete it again; the drop mask and the intro are left to that parent cleanup.
WorkflowView::~WorkflowView()
{
    m_overlayAnimation->stop();
    delete m_overlayAnimation;
    delete m_indicator;
    delete m_rightMask;
    delete m_leftMask;
}

// Gives the buttons their step numbers and fixed looks from one table. Numbers are not unique: 8,
// 12 and 15 each belong to two buttons in different rows, so a search by step must also ask which
// button is in the current row, as stepCaption does.
void WorkflowView::assignSteps()
{
    struct StepSetting {
        WorkflowButton* button;
        int step;
        int useCheck;   // -1 leaves the form's value
        int isGreen;    // -1 leaves the form's value
        bool metaInfo;
    };
    // For example, {_duruvAzovovoButton, 4, 0, 0, false} sets step 4, turns the check and the
    // green state off and leaves the meta info alone. The row of _displayQAReportButton has -1
    // twice and so sets just the step.
    const StepSetting settings[] = {
        {_easyModePrinterSelectButton, 5, 1, 0, false}, {_patchSetButton, 6, 1, 1, true},
        {_testChartButton, 7, 1, -1, true}, {_measurementButton, 8, 1, -1, false},
        {_printerQAReferenceButton, 9, 1, 1, true}, {_linearizationButton, 10, 1, 0, false},
        {_obcButton, 11, 1, 1, false}, {_lightingButton, 12, 1, 1, false},
        {_profileSettingsButton, 13, 1, 1, false}, {_iccProfileButton, 14, 1, -1, true},
        {_qaReportButton, 15, 1, 1, false}, {_displayProfileOptionsButton, 16, 1, 1, true},
        {_displayProfileSettingsButton, 17, 1, 1, true}, {_displayPatchSetButton, 18, 1, 1, true},
        {_displayPatchesMeasurementButton, 19, 1, -1, true}, {_iccDisplayProfileButton, 20, 1, -1, true},
        {_displayQAReferenceButton, 26, 1, 1, true}, {_displayQATrendsButton, 28, 1, 1, false},
        {_displayQAReportButton, 15, -1, -1, false}, {_duruvAzovovoButton, 4, 0, 0, false},
        {_dataSetAButton, 36, 1, -1, true}, {_dataSetBButton, 37, 1, -1, true},
        {_comparisonButton, 38, -1, -1, false}, {_displayUniformitySelectButton, 29, 1, 0, false},
        {_displayUniformityMeasurementButton, 30, 1, 0, false}, {_displayUniformityResultsButton, 31, 0, 1, false},
        {_manageProfilesButton, 41, 1, -1, false}, {_btnSourceProfile, 45, 1, 0, true},
        {_btnDestinationProfile, 44, 1, 0, true}, {_btnLinkProfileSettings, 43, 1, 1, false},
        {_btnICCLinkProfile, 42, 1, 0, true}, {_btnDefineChart, 57, 0, -1, false},
        {_btnDefineMeasurement, 8, 1, -1, false}, {_scannerLoadTargetButton, 53, 1, 0, false},
        {_scannerReferenceButton, 54, 1, 0, false}, {_iccScannerProfileButton, 56, 1, 0, false},
        {_lightingWorkflowButton, 12, 0, 0, false}, {_btnPatchSetEditor, 58, 0, 0, true},
    };
    for (const StepSetting& setting : settings) {
        setting.button->setStep(static_cast<eWorkflowStep>(setting.step));
        if (setting.useCheck >= 0)
            setting.button->setUseCheck(setting.useCheck == 1);
        if (setting.isGreen >= 0)
            setting.button->setIsGreen(setting.isGreen == 1);
        // False means "leave as it is", not "switch off"; the table can only turn the meta info
        // on.
        if (setting.metaInfo)
            setting.button->setShowMetaInfo(true);
    }
}

// Called once, at the end of construction. A second call would connect everything twice, and each
// click would then send its step twice.
void WorkflowView::connectSteps()
{
    connect(&m_introTimer, &QTimer::timeout, this, &WorkflowView::onHideIntroWidget);
    connect(m_indicator, &WidgetTopLabel::sgDropFile, this, &WorkflowView::onDropMask);
    connect(m_leftMask, &ClickableWidget::sgClicked, this, &WorkflowView::on_widgetLeftClicked);
    connect(m_rightMask, &ClickableWidget::sgClicked, this, &WorkflowView::on_widgetRightClicked);
    // The view filters the masks' mouse events so that eventFilter can pick out clicks meant for a
    // link underneath before the masks treat them as Next or Back.
    m_leftMask->installEventFilter(this);
    m_rightMask->installEventFilter(this);
    // The slots are tied to clicked, not pressed, despite their names, so QAbstractButton::click()
    // in clickStepAt and selectFirstStep reaches them as a mouse click does. The bool that clicked
    // carries is dropped.
    const QList<QPair<QAbstractButton*, void (WorkflowView::*)()>> stepSlots = {
        {_duruvAzovovoButton, &WorkflowView::onDuruvAzovovoButtonPressed},
        {_easyModePrinterSelectButton, &WorkflowView::onEasyModePrinterSelectButtonPressed},
        {_printerQAReferenceButton, &WorkflowView::onQAReferenceButtonPressed},
        {_patchSetButton, &WorkflowView::onPatchSetButtonPressed},
        {_testChartButton, &WorkflowView::onTestChartButtonPressed},
        {_measurementButton, &WorkflowView::onMeasurementButtonPressed},
        {_linearizationButton, &WorkflowView::onLinearizationButtonPressed},
        {_profileSettingsButton, &WorkflowView::onProfileSettingsButtonPressed},
        {_obcButton, &WorkflowView::onOBCParametersButtonPressed},
        {_lightingButton, &WorkflowView::onLightingParametersButtonPressed},
        {_iccProfileButton, &WorkflowView::onIccProfileButtonPressed},
        {_dataSetAButton, &WorkflowView::onDataSetAButtonPressed},
        {_dataSetBButton, &WorkflowView::onDataSetBButtonPressed},
        {_comparisonButton, &WorkflowView::onComparisonButtonPressed},
        {_btnSourceProfile, &WorkflowView::onSourceProfileButtonPressed},
        {_btnDestinationProfile, &WorkflowView::onDestinationProfileButtonPressed},
        {_btnLinkProfileSettings, &WorkflowView::onLinkProfileSettingsButtonPressed},
        {_btnICCLinkProfile, &WorkflowView::onICCLinkProfileButtonPressed},
        {_displayProfileOptionsButton, &WorkflowView::onDisplayProfileOptionsButtonPressed},
        {_displayProfileSettingsButton, &WorkflowView::onDisplayProfileSettingsButtonPressed},
        {_displayPatchSetButton, &WorkflowView::onDisplayPatchSetButtonPressed},
        {_iccDisplayProfileButton, &WorkflowView::onDisplayIccProfileButtonPressed},
        {_displayQAReferenceButton, &WorkflowView::onDisplayQAReferenceButtonPressed},
        {_displayQATrendsButton, &WorkflowView::onDisplayQATrendsButtonPressed},
        {_displayUniformitySelectButton, &WorkflowView::onDisplayUniformitySelectButtonPressed},
        {_displayUniformityMeasurementButton, &WorkflowView::onDisplayUniformityMeasurementButtonPressed},
        {_displayUniformityResultsButton, &WorkflowView::onDisplayUniformityResultsButtonPressed},
        {_btnDefineChart, &WorkflowView::onDefineChartButtonPressed},
        {_btnDefineMeasurement, &WorkflowView::onDefineMeasurementButtonPressed},
        {_scannerLoadTargetButton, &WorkflowView::onScannerLoadTargetButtonPressed},
        {_scannerReferenceButton, &WorkflowView::onScannerReferenceButtonPressed},
        {_iccScannerProfileButton, &WorkflowView::onScannerIccProfileButtonPressed},
        {_qaReportButton, &WorkflowView::onReportQAButtonPressed},
        {_displayQAReportButton, &WorkflowView::onReportQAButtonPressed},
        {_displayPatchesMeasurementButton, &WorkflowView::onDisplayMeasurementButtonPressed}};
    for (const auto& stepSlot : stepSlots)
        connect(stepSlot.first, &QAbstractButton::clicked, this, stepSlot.second);
    connect(_iterativeProcessButton, &QAbstractButton::clicked, this, &WorkflowView::onIterativeProcessButtonClicked);
    // Signal to signal: this click leaves the view directly and does not pass through pressStep,
    // so m_stepLock has no effect on it.
    connect(_linkToDuruvAzovovoButton, &QAbstractButton::clicked, this,
            &WorkflowView::sgDuruvAzovovoProcessButtonClicked);
    connect(_displayQAButton, &QAbstractButton::clicked, this, &WorkflowView::onDisplayQAButtonClicked);
    connect(_displayButton, &QAbstractButton::clicked, this, &WorkflowView::onDisplayButtonClicked);
    connect(_projectorButton, &QAbstractButton::clicked, this, &WorkflowView::onProjectorButtonClicked);
    for (WorkflowButton* button : {_btnSourceProfile, _btnDestinationProfile, _btnLinkProfileSettings,
                                   _displayProfileOptionsButton, _displayProfileSettingsButton,
                                   _displayPatchesMeasurementButton, _iccDisplayProfileButton, _duruvAzovovoButton,
                                   _patchSetButton, _testChartButton, _measurementButton, _linearizationButton,
                                   _obcButton, _lightingButton, _profileSettingsButton, _iccProfileButton,
                                   _printerQAReferenceButton, _qaReportButton})
        connect(button, &WorkflowButton::sgAnimateUpdate, this, &WorkflowView::onAnimateUpdate);
    if (m_dragIntro)
        connect(m_dragIntro, &DragIntroWidget::sgDragIntroWidgetUpdate, this, &WorkflowView::onDragIntroWidgetUpdate);
}

// The type change signal drives the whole rebuild of the bar. Until a model is set, showEvent
// treats the workflow as having no step and does not start the intro.
void WorkflowView::setWorkflowModel(WorkflowModel* model)
{
    m_workflowModel = model;
    connect(model, &WorkflowModel::sgWorkFlowTypeChangedUpdateView, this, &WorkflowView::onWorkFlowTypeChanged);
    connect(model, &WorkflowModel::sgWorkflowSaved, this, &WorkflowView::onWorkflowSaved);
    connect(model, &WorkflowModel::sgWorkflowLoaded, this, &WorkflowView::onWorkflowLoaded);
}

// Either pointer may be null; the leave question is then skipped for the types it belongs to. The
// view uses the objects but does not delete them, so they must stay alive as long as it may ask.
void WorkflowView::setProfileSteps(IProfileStep* displayStep, IProfileStep* printerStep)
{
    m_displayProfileStep = displayStep;
    m_printerProfileStep = printerStep;
}

// setWorkflowWidget hides exactly these rows before it shows one. A new row must be added here
// too, or it would stay on screen beside the next type's row, and rebuildStepList would not
// refresh its layout.
QList<QWidget*> WorkflowView::rowWidgets() const
{
    return {_printerWorkflowWidget, _displayWorkflowWidget, _loadCalibrationWorkflowWidget,
            _advancedEditorWorkflowWidget, _duruvAzovovoWorkflowWidget, _dataAnalysisWorkflowWidget,
            _displayUniformityWorkflowWidget, _stavroProfilesWidget, _stavrelloWorkflowWidget,
            _printerMeasureChartWidget, _linkProfileWorkflowWidget, _scannerProfileWorkflowWidget,
            _lightingWorkflowWidget, _patchSetEditorWidget};
}

// Hides every row before choosing, so an unknown type is logged and leaves the bar without a row
// rather than with the previous type's. Several types share a row; applyTypeChanges then sorts out
// which of its buttons are seen.
void WorkflowView::setWorkflowWidget(eWorkflowType type)
{
    for (QWidget* row : rowWidgets())
        row->hide();
    QWidget* shown = nullptr;
    switch (static_cast<int>(type)) {
    case 1: case 2: case 3: case 4: case 10: case 12: shown = _displayWorkflowWidget; break;
    case 5: case 6: case 7: case 8: case 9: case 13: case 21: case 22: case 23: shown = _printerWorkflowWidget; break;
    case 11: shown = _displayUniformityWorkflowWidget; break;
    case 14: shown = _duruvAzovovoWorkflowWidget; break;
    case 15: shown = _dataAnalysisWorkflowWidget; break;
    case 16: case 17: shown = _scannerProfileWorkflowWidget; break;
    case 18: case 19: shown = _printerMeasureChartWidget; break;
    case 20: shown = _linkProfileWorkflowWidget; break;
    case 24: shown = _stavroProfilesWidget; break;
    case 25: shown = _lightingWorkflowWidget; break;
    case 26: shown = _patchSetEditorWidget; break;
    case 27: shown = _loadCalibrationWorkflowWidget; break;
    case 28: shown = _advancedEditorWorkflowWidget; break;
    default:
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("WorkflowView::setWorkflowWidget(): unknown workflow type."));
        return;
    }
    shown->show();
    // Puts these rows below the intro in the stacking order, so that a row that has just been
    // shown does not cover it.
    if (m_dragIntro) {
        for (QWidget* row : {_displayWorkflowWidget, _duruvAzovovoWorkflowWidget, _dataAnalysisWorkflowWidget,
                             _printerWorkflowWidget, _displayUniformityWorkflowWidget, _stavroProfilesWidget,
                             _linkProfileWorkflowWidget, _printerMeasureChartWidget})
            row->stackUnder(m_dragIntro);
    }
}

// Restores the common starting state that the apply methods rely on, since they state only how a
// type differs from it. A widget that one type hides must be shown again here, or it stays hidden
// in the types that follow; the same holds for changed texts and icons.
void WorkflowView::resetRows()
{
    setShown({_easyModePrinterSelectButton, _easyModePrinterSelectLabel, _duruvAzovovoButton}, false);
    // Goes through setStepChecked because a plain setChecked(false) has no effect on the checked
    // button of an exclusive group.
    setStepChecked(_duruvAzovovoButton, false);
    setShown({_btnDefineChart, _btnDefineMeasurement, _label_19, _patchSetButton, _patchSetLabel, _label_4,
              _testChartButton, _testChartLabel, _label_1, _measurementButton, _measurementLabel},
             true);
    _patchSetButton->setChecked(true);
    _patchSetLabel->setText(tr("Patch Set"));
    _testChartButton->setIcon(QIcon(QStringLiteral(":/IconTestChart.png")));
    _testChartLabel->setText(tr("Test Chart"));
    setShown({_label_6, _printerQAReferenceButton, _printerQAReferenceLabel, _label_13, _linearizationButton,
              _linearizationLabel, _label_9, _obcButton, _obcParametersLabel, _label_11, _qaReportButton,
              _qaReportLabel},
             false);
    setShown({_label_3, _lightingButton, _lightingLabel, _label_2, _profileSettingsButton, _profileSettingsLabel,
              _label_5, _iccProfileButton, _iccProfileLabel},
             true);
    // Brings back the whole display row, nested widgets included, so applyDisplayType can work by
    // hiding alone. This also undoes the hiding of _displayQAWidget.
    for (QWidget* child : _displayWorkflowWidget->findChildren<QWidget*>())
        child->show();
    setShown({_iterativeProcessButton, _iterativeLabel, _linkToDuruvAzovovoButton, _linkToDuruvAzovovoLabel}, true);
    _iterativeLabel->setText(tr("2nd iteration\nof profile"));
    _btnSourceProfile->setChecked(true);
    for (WorkflowButton* button : {_btnDestinationProfile, _btnLinkProfileSettings, _btnICCLinkProfile})
        button->setChecked(false);
}

// Rebuilds the bar for a type, and the order matters: reset, show the row, set the default icons
// and texts, then let applyTypeChanges override them and collect the steps. Collecting earlier
// would use the visibility of the old type.
void WorkflowView::onWorkFlowTypeChanged(eWorkflowType type, TestChartColorSpace colorSpace)
{
    resetRows();
    // Replaces an existing mask with a new one, so no cut-out shape or fade from an earlier drag
    // is carried into the new type. The pointer is cleared first because createDropMask does
    // nothing while it is set.
    if (m_dropMask) {
        delete m_dropMask;
        m_dropMask = nullptr;
        createDropMask();
    }
    setWorkflowWidget(type);
    // Any colour space other than 0 gets the CMYK picture. It is set before applyTypeChanges
    // because setTitle keeps it when called without an icon: type 6 shows the colour space, while
    // type 13 puts its own icon over it.
    _iconLabel->setPixmap(QPixmap(colorSpace != 0 ? QStringLiteral(":/Printer-CMYK-icon-16x16.png")
                                                  : QStringLiteral(":/Printer-RGB-icon-16x16.png")));
    _patchSetButton->setIcon(
        QIcon(EditionFacts::instance()->workflowButtonResourcePrefix() + QStringLiteral("IconPatchSet.png")));
    _patchSetLabel->setText(tr("Patch Set"));
    applyTypeChanges(type, colorSpace);
}

void WorkflowView::setTitle(const QString& title, const QString& icon)
{
    _titleLabel->setText(title);
    if (!icon.isEmpty())
        _iconLabel->setPixmap(QPixmap(icon));
}

// Sets titles and visibility for the type and chooses the button to start on. The colour space has
// no name here because its icon is already set by the caller. Types without a starting button,
// such as 16 or 25, end with no step checked.
void WorkflowView::applyTypeChanges(eWorkflowType type, int)
{
    const int t = static_cast<int>(type);
    WorkflowButton* first = nullptr;
    // While the lock is on, pressStep returns at once, so clicks on the steps send nothing. It
    // covers types 14 and 24 and any number outside 1 to 28, and is worked out anew at each type
    // change.
    m_stepLock = t == 14 || t == 24 || t < 1 || t > 28;
    if ((t >= 1 && t <= 4) || t == 10 || t == 11 || t == 12) {
        applyDisplayType(type);
        first = t == 11 ? _displayUniformitySelectButton
                        : (t == 10 || t == 12) ? _displayQAReferenceButton : _displayProfileOptionsButton;
    } else if ((t >= 5 && t <= 9) || t == 13 || (t >= 21 && t <= 23)) {
        applyPrinterType(type);
        // Types 5 and 21 to 23 have the patch set button hidden by applyPrinterType, so they start
        // at the printer selection instead.
        first = (t == 5 || t >= 21) ? _easyModePrinterSelectButton : _patchSetButton;
    } else if (t == 14) {
        setTitle(tr("Swatchel Proof Workflow"), QStringLiteral(":/Swatchel-PROOF-icon-16x16.png"));
        _duruvAzovovoButton->show();
        first = _duruvAzovovoButton;
    } else if (t == 15) {
        setTitle(tr("Data Analysis Workflow"), QStringLiteral(":/Data-Comparision-icon-16x16.png"));
        _comparisonButton->show();
        first = _dataSetAButton;
    } else if (t == 16 || t == 17) {
        setTitle(tr("Scanner Profiling Workflow"), QStringLiteral(":/Swatchel-PROOF-icon-16x16.png"));
    } else if (t == 18 || t == 19) {
        setTitle(t == 18 ? tr("Measure Chart Workflow") : tr("Measure Reference Chart Workflow"), QString());
        first = _btnDefineChart;
    } else if (t == 20) {
        setTitle(tr("Device Link Profiling Workflow"), QString());
        first = _btnSourceProfile;
    } else if (t == 25) {
        setTitle(tr("Lighting Workflow"), QStringLiteral(":/Lighting-Param-icon-16x16.png"));
    } else if (t == 26) {
        setTitle(tr("Patch Set Editor Workflow"), QStringLiteral(":/Printer-CMYK-icon-16x16.png"));
    } else if (t == 27) {
        setTitle(tr("Load Calibration Workflow"), QStringLiteral(":/Marsk/Save_Load_C_16x16.png"));
    } else if (t == 28) {
        setTitle(tr("Advanced Calibration Editor Workflow"), QStringLiteral(":/Marsk/Save_Load_C_16x16.png"));
    }
    // Must run before the first button is checked, because it unchecks every step button, and
    // after the branches above, because it collects only what they left visible.
    rebuildStepList();
    if (first)
        first->setChecked(true);
}

// Expects the display row as resetRows left it, with everything shown, and hides what the type
// lacks. Three cases: 11 has its own row and needs only title and pictures, 10 and 12 are the QA
// rows, and 1 to 4 the profiling rows, where 2 and 4 are for projectors.
void WorkflowView::applyDisplayType(eWorkflowType type)
{
    const int t = static_cast<int>(type);
    const QString folder = EditionFacts::instance()->workflowButtonResourcePrefix();
    auto picture = [&folder](WorkflowButton* button, const char* file) {
        button->setIcon(QIcon(folder + QLatin1String(file)));
    };
    const bool projector = t == 2 || t == 4;
    if (t == 11) {
        setTitle(tr("Display Uniformity Workflow"), QStringLiteral(":/DisplayQA-icon-16x16.png"));
        picture(_displayUniformitySelectButton, "PhotoButtonDisplayHover.png");
        picture(_displayUniformityMeasurementButton, "Display-Measurement-75x75.png");
        picture(_displayUniformityResultsButton, "IconQAReport.png");
        return;
    }
    if (t == 10 || t == 12) {
        if (t == 10) {
            setTitle(tr("Display QA Workflow"), QStringLiteral(":/DisplayQA-icon-16x16.png"));
            picture(_displayQAReferenceButton, "PrinterQA-reference-75x75.png");
            picture(_displayPatchesMeasurementButton, "Display-Measurement-75x75.png");
            picture(_displayQAReportButton, "QAreport-icon-75x75.png");
            picture(_displayQATrendsButton, "Trending-icon-75x75.png");
        } else {
            setTitle(tr("Projector QA Workflow"), QStringLiteral(":/Projector-icon-16x16.png"));
            _displayPatchesMeasurementButton->setIcon(QIcon(QStringLiteral(":/miroskin/Projector-Measurement-75x75.png")));
        }
        setShown({_displayProfileOptionsButton, _displayProfileOptionsLabel, _arrowToProfileSettingsImage,
                  _displayProfileSettingsButton, _displayProfileSettingsLabel, _arrowToPatchSetImage,
                  _displayPatchSetButton, _displayPatchSetLabel, _arrowToIccProfileImage, _iccDisplayProfileButton,
                  _iccDisplayProfileLabel},
                 false);
        setShown({_displayQALabel, _displayQAButton}, false);
        setShown({_displayLabel, _displayButton}, true);
        // The link to the projector workflow is shown for type 12 in any edition, but for type 10
        // only if the edition has a projector section.
        setShown({_projectorLabel, _projectorButton}, t == 12 || EditionFacts::instance()->showsProjectorSection());
        return;
    }
    if (projector) {
        setTitle(tr("Projector Profiling Workflow"), QStringLiteral(":/Projector-icon-16x16.png"));
        _displayProfileOptionsButton->setIcon(QIcon(QStringLiteral(":/miroskin/Projector-Profiling-Opt-75x75.png")));
        _displayPatchesMeasurementButton->setIcon(QIcon(QStringLiteral(":/miroskin/Projector-Measurement-75x75.png")));
        _displayProfileOptionsLabel->setText(tr("Projector Settings"));
    } else {
        setTitle(tr("Display Profiling Workflow"), QStringLiteral(":/Display-icon-16x16.png"));
        picture(_displayPatchSetButton, "IconPatchSet.png");
        picture(_displayProfileOptionsButton, "Display-Profiling-Opt-75x75.png");
        // Type 3 also comes through here but hides the settings button below, so it needs no
        // picture for it.
        if (t == 1)
            picture(_displayProfileSettingsButton, "Profile-settings-75x75.png");
        picture(_displayPatchesMeasurementButton, "Display-Measurement-75x75.png");
        _displayProfileOptionsLabel->setText(tr("Display Settings"));
    }
    setShown({_displayQAReferenceButton, _displayQAReferenceLabel, _displayQAReportButton, _displayQAReportLabel,
              _arrowToTrendingImage, _displayQATrendsButton, _displayQATrendsLabel},
             false);
    // Types 3 and 4 are the short rows: with the settings and patch set steps and their arrows
    // gone, the options, measurement and profile buttons remain.
    if (t == 3 || t == 4)
        setShown({_arrowToProfileSettingsImage, _displayProfileSettingsButton, _displayProfileSettingsLabel,
                  _arrowToPatchSetImage, _displayPatchSetButton, _displayPatchSetLabel},
                 false);
    // Type 1 keeps the link to display QA and drops the other two; types 2 to 4 lose the whole
    // link area.
    if (t == 1)
        setShown({_projectorLabel, _projectorButton, _displayLabel, _displayButton}, false);
    else
        _displayQAWidget->hide();
}

// Works on the printer row as resetRows left it. Types 5 and 21 to 23 are handled first and return
// early; the others each adjust the full row, and type 6 changes only the title.
void WorkflowView::applyPrinterType(eWorkflowType type)
{
    const int t = static_cast<int>(type);
    const QList<QWidget*> linkContent = {_iterativeLabel, _iterativeProcessButton, _linkToDuruvAzovovoLabel,
                                         _linkToDuruvAzovovoButton};
    auto hideAll = [](const QList<QWidget*>& widgets) {
        for (QWidget* widget : widgets)
            widget->hide();
    };
    // What remains for type 5 is printer selection, measurement, lighting and ICC profile. Types
    // 21 to 23 lose the lighting step as well, which leaves three buttons.
    if (t == 5 || t >= 21) {
        setTitle(tr("Printer Profiling Workflow"), QString());
        setShown({_easyModePrinterSelectButton, _easyModePrinterSelectLabel}, true);
        setShown({_label_19, _patchSetButton, _patchSetLabel, _label_4, _testChartButton, _testChartLabel, _label_2,
                  _profileSettingsButton, _profileSettingsLabel},
                 false);
        hideAll(linkContent);
        if (t >= 21)
            setShown({_label_3, _lightingButton, _lightingLabel}, false);
        return;
    }
    _label_19->hide();
    if (t == 6) {
        setTitle(tr("Printer Profiling Workflow"), QString());
    } else if (t == 7) {
        setTitle(tr("Printer Profile Optimization Workflow"), QString());
        setShown({_label_3, _lightingButton, _lightingLabel, _label_2, _profileSettingsButton, _profileSettingsLabel},
                 false);
        hideAll(linkContent);
    } else if (t == 8) {
        setTitle(tr("Printer Profiling Workflow - Optical Brightener Correction (OBC)"), QString());
        setShown({_label_9, _obcButton, _obcParametersLabel}, true);
    } else if (t == 9) {
        setTitle(tr("Printer Linearization Workflow"), QString());
        setShown({_label_13, _linearizationButton, _linearizationLabel}, true);
        setShown({_label_3, _lightingButton, _lightingLabel, _label_2, _profileSettingsButton, _profileSettingsLabel,
                  _label_5, _iccProfileButton, _iccProfileLabel, _linkToDuruvAzovovoLabel, _linkToDuruvAzovovoButton},
                 false);
        // The iterative button stays visible for type 9 but leads elsewhere, so its caption
        // changes; onIterativeProcessButtonClicked sends a separate signal for the linearization
        // type. resetRows puts the usual caption back.
        _iterativeLabel->setText(tr("Create profile\n with linearization"));
    } else if (t == 13) {
        setTitle(tr("Printer QA Workflow"), QStringLiteral(":/PrinterQA-icon-16x16.png"));
        // The patch set and test chart buttons are reused under other names and keep their steps 6
        // and 7, so a click still sends the same step as in the profiling types. stepCaption reads
        // the label and thus returns the name shown here.
        _patchSetLabel->setText(StringsFactory::getInstance()->controlWedge);
        _testChartLabel->setText(StringsFactory::getInstance()->wedgeLayout);
        _testChartButton->setIcon(QIcon(QStringLiteral(":/ControlWedge-75x75.png")));
        setShown({_label_6, _label_1, _printerQAReferenceButton, _printerQAReferenceLabel, _label_11, _qaReportButton,
                  _qaReportLabel},
                 true);
        setShown({_label_3, _lightingButton, _lightingLabel, _label_2, _profileSettingsButton, _profileSettingsLabel,
                  _label_5, _iccProfileButton, _iccProfileLabel},
                 false);
        hideAll(linkContent);
    }
}

// Refills m_steps with the visible step buttons, unchecks all step buttons and goes back to the
// first step. It needs the bar on screen: isVisible() is false for every button while a parent is
// hidden, and the list then ends up empty.
void WorkflowView::rebuildStepList()
{
    // Qt lays widgets out later, after the events of a show or hide are handled. Activating the
    // layouts now gives the buttons their new positions; without it the sort below would compare
    // places from the previous type.
    if (layout())
        layout()->activate();
    for (QWidget* row : rowWidgets()) {
        if (row->isVisible() && row->layout())
            row->layout()->activate();
    }
    m_steps.clear();
    m_currentIndex = 0;
    const int type = currentType();
    for (WorkflowButton* button : findChildren<WorkflowButton*>()) {
        if (button->isVisible()) {
            const int step = static_cast<int>(button->step());
            // One measurement button serves several display types, so its step follows the type.
            // After a change from type 1 to type 12 it goes from 19 to 35. A type that is not in
            // the map leaves the step unchanged.
            if (step == 19 || step == 24 || step == 27 || step == 30 || step == 35) {
                const QMap<int, int> byType = {{1, 19}, {3, 19}, {2, 24}, {4, 24}, {10, 27}, {11, 30}, {12, 35}};
                if (byType.contains(type))
                    button->setStep(static_cast<eWorkflowStep>(byType.value(type)));
            }
            m_steps.append(button);
        }
        // Applies to hidden buttons too, so none comes back checked when its row is shown again.
        setStepChecked(button, false);
    }
    // Sorts by the x position in the view's coordinates. mapTo is needed because the buttons may
    // sit in different parents, whose own x values cannot be compared. Next and Back follow this
    // order, so it must match what the user sees.
    std::stable_sort(m_steps.begin(), m_steps.end(), [this](WorkflowButton* a, WorkflowButton* b) {
        return a->mapTo(this, QPoint()).x() < b->mapTo(this, QPoint()).x();
    });
    updateEasyModeIndicator();
}

// Sends the step the button carries now, which rebuildStepList may have changed since assignSteps.
void WorkflowView::pressStep(WorkflowButton* button)
{
    pressStep(button, button->step());
}

// The common end of nearly all step clicks. The button is checked before the signal goes out, so a
// listener already finds the bar in its new state. m_currentIndex is not touched; clickStepAt and
// selectStep look after that.
void WorkflowView::pressStep(WorkflowButton* button, eWorkflowStep step, bool check)
{
    if (m_stepLock)
        return;
    if (check)
        button->setChecked(true);
    emit sgWorkflowButtonPressed(step);
}

// Type 14 shows this button and also sets m_stepLock, so in that workflow pressStep returns before
// it checks the button or sends a signal.
void WorkflowView::onDuruvAzovovoButtonPressed()
{
    pressStep(_duruvAzovovoButton);
}

// Passes false so that the click itself does not check the button; the step is still announced.
void WorkflowView::onEasyModePrinterSelectButtonPressed()
{
    pressStep(_easyModePrinterSelectButton, eWorkflowStep::EasyModePrinterSelect, false);
}

void WorkflowView::onQAReferenceButtonPressed()
{
    pressStep(_printerQAReferenceButton);
}

void WorkflowView::onPatchSetButtonPressed()
{
    pressStep(_patchSetButton);
}

void WorkflowView::onTestChartButtonPressed()
{
    pressStep(_testChartButton);
}

void WorkflowView::onMeasurementButtonPressed()
{
    pressStep(_measurementButton);
}

void WorkflowView::onLinearizationButtonPressed()
{
    pressStep(_linearizationButton);
}

void WorkflowView::onProfileSettingsButtonPressed()
{
    pressStep(_profileSettingsButton);
}

void WorkflowView::onOBCParametersButtonPressed()
{
    pressStep(_obcButton);
}

void WorkflowView::onLightingParametersButtonPressed()
{
    pressStep(_lightingButton);
}

void WorkflowView::onIccProfileButtonPressed()
{
    pressStep(_iccProfileButton);
}

void WorkflowView::onDataSetAButtonPressed()
{
    pressStep(_dataSetAButton);
}

void WorkflowView::onDataSetBButtonPressed()
{
    pressStep(_dataSetBButton);
}

void WorkflowView::onComparisonButtonPressed()
{
    pressStep(_comparisonButton);
}

void WorkflowView::onSourceProfileButtonPressed()
{
    pressStep(_btnSourceProfile);
}

void WorkflowView::onDestinationProfileButtonPressed()
{
    pressStep(_btnDestinationProfile);
}

void WorkflowView::onLinkProfileSettingsButtonPressed()
{
    pressStep(_btnLinkProfileSettings);
}

void WorkflowView::onICCLinkProfileButtonPressed()
{
    pressStep(_btnICCLinkProfile);
}

void WorkflowView::onDisplayProfileOptionsButtonPressed()
{
    pressStep(_displayProfileOptionsButton);
}

void WorkflowView::onDisplayProfileSettingsButtonPressed()
{
    pressStep(_displayProfileSettingsButton);
}

void WorkflowView::onDisplayPatchSetButtonPressed()
{
    pressStep(_displayPatchSetButton);
}

void WorkflowView::onDisplayIccProfileButtonPressed()
{
    pressStep(_iccDisplayProfileButton);
}

void WorkflowView::onDisplayQAReferenceButtonPressed()
{
    pressStep(_displayQAReferenceButton);
}

void WorkflowView::onDisplayQATrendsButtonPressed()
{
    pressStep(_displayQATrendsButton);
}

void WorkflowView::onDisplayUniformitySelectButtonPressed()
{
    pressStep(_displayUniformitySelectButton);
}

void WorkflowView::onDisplayUniformityMeasurementButtonPressed()
{
    pressStep(_displayUniformityMeasurementButton);
}

void WorkflowView::onDisplayUniformityResultsButtonPressed()
{
    pressStep(_displayUniformityResultsButton);
}

void WorkflowView::onDefineChartButtonPressed()
{
    pressStep(_btnDefineChart);
}

// Sends step 8, the same as _measurementButton in the printer row. A listener that has to tell the
// two apart must look at the workflow type.
void WorkflowView::onDefineMeasurementButtonPressed()
{
    pressStep(_btnDefineMeasurement);
}

void WorkflowView::onScannerLoadTargetButtonPressed()
{
    pressStep(_scannerLoadTargetButton);
}

void WorkflowView::onScannerReferenceButtonPressed()
{
    pressStep(_scannerReferenceButton);
}

void WorkflowView::onScannerIccProfileButtonPressed()
{
    pressStep(_iccScannerProfileButton);
}

// Both report buttons are connected here, and the type decides which one gets checked: the display
// one for types 10 and 12, otherwise the printer one. The step sent is the same for both.
void WorkflowView::onReportQAButtonPressed()
{
    const int type = currentType();
    pressStep(type == 10 || type == 12 ? _displayQAReportButton : _qaReportButton, eWorkflowStep::QAReport);
}

// Takes the step from the workflow type instead of from the button, so it is right even if the
// button still carries an older step. Type 2 sends 24 and type 10 sends 27; for a type outside the
// map the button is checked but nothing is sent.
void WorkflowView::onDisplayMeasurementButtonPressed()
{
    if (m_stepLock)
        return;
    _displayPatchesMeasurementButton->setChecked(true);
    const QMap<int, int> byType = {{1, 19}, {3, 19}, {2, 24}, {4, 24}, {10, 27}, {11, 30}, {12, 35}};
    const int type = currentType();
    if (byType.contains(type))
        emit sgWorkflowButtonPressed(static_cast<eWorkflowStep>(byType.value(type)));
}

// Moves the selection without a click, so no sgWorkflowButtonPressed goes out and a listener can
// call it without starting a loop. If no button in the row has the step, all are unchecked and
// m_currentIndex keeps its value.
void WorkflowView::selectStep(eWorkflowStep step)
{
    for (int i = 0; i < m_steps.size(); ++i) {
        const bool match = m_steps.at(i)->step() == step;
        setStepChecked(m_steps.at(i), match);
        if (match)
            m_currentIndex = i;
    }
    updateEasyModeIndicator();
}

// The caption under the step's button in the current row, else in any row.
QString WorkflowView::stepCaption(eWorkflowStep step) const
{
    // The order counts only for the fallback: when no button with the step is in the current row,
    // the first one with a caption wins. For step 8 that is _measurementLabel, ahead of
    // lblMeasurement.
    const QList<QPair<WorkflowButton*, QLabel*>> captions = {
        {_easyModePrinterSelectButton, _easyModePrinterSelectLabel},
        {_patchSetButton, _patchSetLabel},
        {_testChartButton, _testChartLabel},
        {_measurementButton, _measurementLabel},
        {_printerQAReferenceButton, _printerQAReferenceLabel},
        {_linearizationButton, _linearizationLabel},
        {_obcButton, _obcParametersLabel},
        {_lightingButton, _lightingLabel},
        {_profileSettingsButton, _profileSettingsLabel},
        {_iccProfileButton, _iccProfileLabel},
        {_qaReportButton, _qaReportLabel},
        {_displayQAReferenceButton, _displayQAReferenceLabel},
        {_displayProfileOptionsButton, _displayProfileOptionsLabel},
        {_displayProfileSettingsButton, _displayProfileSettingsLabel},
        {_displayPatchSetButton, _displayPatchSetLabel},
        {_displayPatchesMeasurementButton, _displayMeasurementLabel},
        {_iccDisplayProfileButton, _iccDisplayProfileLabel},
        {_displayQAReportButton, _displayQAReportLabel},
        {_displayQATrendsButton, _displayQATrendsLabel},
        {_duruvAzovovoButton, _duruvAzovovoLabel},
        {_dataSetAButton, _dataAnalysisLabel_3},
        {_dataSetBButton, _dataAnalysisLabel_2},
        {_comparisonButton, _dataAnalysisLabel},
        {_displayUniformitySelectButton, _dataAnalysisLabel_4},
        {_displayUniformityMeasurementButton, _dataAnalysisLabel_5},
        {_displayUniformityResultsButton, _dataAnalysisLabel_6},
        {_manageProfilesButton, _duruvAzovovoLabel_2},
        {_btnDefineChart, lblDefineChart},
        {_btnDefineMeasurement, lblMeasurement},
        {_btnSourceProfile, lblDefineChart_2},
        {_btnDestinationProfile, lblMeasurement_2},
        {_btnLinkProfileSettings, lblMeasurement_3},
        {_btnICCLinkProfile, lblMeasurement_4},
        {_scannerLoadTargetButton, _scanTargetLabel_2},
        {_scannerReferenceButton, _selectReferenceLabel},
        {_iccScannerProfileButton, _createScannerProfileLabel},
        {_lightingWorkflowButton, _lightingLabel_2},
        {_btnPatchSetEditor, lblPatchSetEditor},
    };
    QString anyRow;
    for (const auto& caption : captions) {
        if (caption.first->step() != step)
            continue;
        // Settles steps that two buttons share. For step 15 in a display QA row, m_steps holds
        // _displayQAReportButton, so its caption is returned although _qaReportButton comes first
        // in the table. simplified() turns the line breaks of a caption into single spaces.
        if (m_steps.contains(caption.first))
            return caption.second->text().simplified();
        if (anyRow.isEmpty())
            anyRow = caption.second->text().simplified();
    }
    // Empty if no button in the table carries the step.
    return anyRow;
}

// Maps step numbers to buttons by hand instead of asking each button for its step, because steps
// such as 19, 24, 27 and 35 all mean the one display measurement button, whichever of them it
// carries at the moment. Step 8 colours the button in both rows. Steps without a case, such as 12
// and 15, are ignored.
void WorkflowView::onWorkflowStepSetGreen(eWorkflowStep step, bool setGreen)
{
    QList<WorkflowButton*> buttons;
    switch (static_cast<int>(step)) {
    case 5: buttons = {_easyModePrinterSelectButton}; break;
    case 6: buttons = {_patchSetButton}; break;
    case 7: buttons = {_testChartButton}; break;
    case 8: buttons = {_measurementButton, _btnDefineMeasurement}; break;
    case 9: buttons = {_printerQAReferenceButton}; break;
    case 10: buttons = {_linearizationButton}; break;
    case 11: buttons = {_obcButton}; break;
    case 13: buttons = {_profileSettingsButton}; break;
    case 14: buttons = {_iccProfileButton}; break;
    case 16: case 21: buttons = {_displayProfileOptionsButton}; break;
    case 17: buttons = {_displayProfileSettingsButton}; break;
    case 18: case 23: buttons = {_displayPatchSetButton}; break;
    case 19: case 24: case 27: case 35: buttons = {_displayPatchesMeasurementButton}; break;
    case 20: case 25: buttons = {_iccDisplayProfileButton}; break;
    case 29: buttons = {_displayUniformitySelectButton}; break;
    case 30: buttons = {_displayUniformityMeasurementButton}; break;
    case 36: buttons = {_dataSetAButton}; break;
    case 37: buttons = {_dataSetBButton}; break;
    case 42: buttons = {_btnICCLinkProfile}; break;
    case 44: buttons = {_btnDestinationProfile}; break;
    case 45: buttons = {_btnSourceProfile}; break;
    case 53: buttons = {_scannerLoadTargetButton}; break;
    case 54: buttons = {_scannerReferenceButton}; break;
    case 56: buttons = {_iccScannerProfileButton}; break;
    default: break;
    }
    for (WorkflowButton* button : buttons)
        button->setIsGreen(setGreen);
}

void WorkflowView::onIterativeProcessButtonClicked()
{
    if (currentType() == static_cast<int>(eWorkflowType::PrinterProfileLinearization))
        emit sgIterativeLinearizationProcessButtonClicked();
    else
        emit sgIterativeProcessButtonClicked();
}

void WorkflowView::onDisplayQAButtonClicked()
{
    emit sgIterativeDisplayQA();
}

void WorkflowView::onDisplayButtonClicked()
{
    emit sgIterativeDisplay();
}

void WorkflowView::onProjectorButtonClicked()
{
    emit sgIterativeProjector();
}

// Finds the link whose caption or button lies under a point given in the view's coordinates.
// Disabled links are returned as well, so that the caller can swallow a click on them; hidden ones
// are passed over.
QAbstractButton* WorkflowView::linkAt(const QPoint& at) const
{
    const QList<QPair<QWidget*, QAbstractButton*>> links = {
        {_iterativeLabel, _iterativeProcessButton}, {_linkToDuruvAzovovoLabel, _linkToDuruvAzovovoButton},
        {_displayQALabel, _displayQAButton}, {_displayLabel, _displayButton}, {_projectorLabel, _projectorButton}};
    for (const auto& link : links) {
        for (QWidget* part : {link.first, static_cast<QWidget*>(link.second)}) {
            if (part->isVisible() && QRect(part->mapTo(this, QPoint(0, 0)), part->size()).contains(at))
                return link.second;
        }
    }
    return nullptr;
}

// The easy mode's masks lie over the link lines: a click there is the
// link's (nothing while it is disabled), never Next or Back.
bool WorkflowView::eventFilter(QObject* watched, QEvent* event)
{
    // Press, release and double click are all taken, so a mask does not see half of a click that
    // belongs to a link.
    const QEvent::Type type = event->type();
    if ((watched == m_rightMask || watched == m_leftMask)
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The event's position is relative to the mask, and the masks move and change size, so it
        // is converted to the view's coordinates before the hit test.
        const QPoint at = static_cast<QWidget*>(watched)->mapTo(this, mouse->pos());
        if (QAbstractButton* link = linkAt(at)) {
            // The link fires on release of the left button over the button itself. A click on the
            // caption is swallowed without any effect.
            const bool onButton = link->rect().contains(link->mapFrom(this, at));
            if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && onButton
                && link->isEnabled())
                link->click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void WorkflowView::onEnableIterativeWorkflow(bool enable)
{
    for (QWidget* widget : {static_cast<QWidget*>(_iterativeProcessButton), static_cast<QWidget*>(_iterativeLabel),
                            static_cast<QWidget*>(_linkToDuruvAzovovoButton),
                            static_cast<QWidget*>(_linkToDuruvAzovovoLabel)})
        widget->setEnabled(enable);
}

void WorkflowView::onEnableDisplayQAButton(bool enable)
{
    _displayQAButton->setEnabled(enable);
    _displayQALabel->setEnabled(enable);
}

// Compares against the list as last rebuilt. With four steps and index 3 it tests 4 < 4 and gives
// false; with an empty list it is false too, so goToNextStep then goes on to the leave question.
bool WorkflowView::canGoNext() const
{
    return m_currentIndex + 1 < m_steps.size();
}

bool WorkflowView::canGoBack() const
{
    return m_currentIndex > 0;
}

// Searches the whole tree below the view, so it covers the overlay animations as well as any that
// child widgets have among their own children.
bool WorkflowView::isAnimating() const
{
    const auto animations = findChildren<QAbstractAnimation*>();
    return std::any_of(animations.begin(), animations.end(), [](const QAbstractAnimation* animation) {
        return animation->state() == QAbstractAnimation::Running;
    });
}

// The index must be valid for m_steps; callers check it first. It is set before the click, so
// whatever the click sets off already finds the new position. While m_stepLock is on the position
// still moves, but no step is sent.
void WorkflowView::clickStepAt(int index)
{
    m_currentIndex = index;
    updateEasyModeIndicator();
    m_steps.at(index)->click();
}

// Beyond the last step, Next means leaving for home. If the user chooses to create the missing
// profile first, the home signal is held back and the view stays where it is.
void WorkflowView::goToNextStep()
{
    if (canGoNext()) {
        clickStepAt(m_currentIndex + 1);
        return;
    }
    if (confirmLeaveWithoutProfile())
        emit sgHomeButtonClicked();
}

void WorkflowView::goToPreviousStep()
{
    if (m_currentIndex <= 0) {
        emit sgHomeButtonClicked();
        return;
    }
    clickStepAt(m_currentIndex - 1);
}

// Tells whether leaving this type can bring up the question at all. It does not look at the
// measurement data or the saved state, so true does not mean that confirmLeaveWithoutProfile will
// open its box.
bool WorkflowView::asksBeforeLeaving() const
{
    const int type = currentType();
    return ((type == 3 || type == 4) && m_displayProfileStep) || (type == 5 && m_printerProfileStep);
}

// True means the caller may leave. The question comes up only for types 3, 4 and 5, and only when
// the data is complete and no profile has been saved. Yes starts the creation and returns false;
// any other answer lets the user go.
bool WorkflowView::confirmLeaveWithoutProfile()
{
    const int type = currentType();
    IProfileStep* step = nullptr;
    if (type == 3 || type == 4)
        step = m_displayProfileStep;
    else if (type == 5)
        step = m_printerProfileStep;
    if (!step || !step->isDataComplete() || step->isProfileSaved())
        return true;
    QMessageBox box(QMessageBox::Question, EditionFacts::instance()->applicationName(),
                    tr("A profile file has not yet been created from your measurement data.\n"
                       "Do you want to create a profile before leaving this workflow?"),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::NoButton);
    if (box.exec() == QMessageBox::Yes) {
        step->onCreateAndSaveProfile();
        return false;
    }
    return true;
}

// Clicks the first step only when a second one follows; a lone step is just checked, without
// sending a signal. The index goes to 0 even if the list is empty.
void WorkflowView::selectFirstStep(bool click)
{
    m_currentIndex = 0;
    if (m_steps.isEmpty())
        return;
    updateEasyModeIndicator();
    if (click && m_steps.size() >= 2)
        m_steps.first()->click();
    else
        m_steps.first()->setChecked(true);
}

// Turns the overlays on or off and starts again at the first step. updateEasyModeIndicator reads
// the stored setting and not this argument, so outside the alternate style the setting must
// already be changed for the overlays to move into place.
void WorkflowView::setEasyMode(bool on)
{
    if (on) {
        // The row may have been shown since the last rebuild, and the click on the first step
        // below needs a filled list.
        rebuildStepList();
        if (m_dragIntro)
            m_dragIntro->hide();
        // The order of these calls is the stacking order: the right mask lowest, then the
        // indicator, the drop mask, and the left mask on top.
        m_rightMask->raise();
        m_indicator->raise();
        setShown({m_leftMask, m_rightMask, m_indicator}, true);
        if (m_dropMask)
            m_dropMask->raise();
        m_leftMask->raise();
        selectFirstStep(true);
    } else {
        // In the alternate style the indicator is used without easy mode too, so it stays on top
        // unless the intro is showing.
        if (EditionFacts::instance()->useAlternateStyle() && !m_introShowing)
            m_indicator->raise();
        if (m_dragIntro && m_introPending && showDragIntroSetting()) {
            m_indicator->lower();
            m_dragIntro->show();
            m_dragIntro->raise();
        }
        // Besides being hidden, the overlays are cut to zero width, so the next switch to easy
        // mode lets them grow from the left edge instead of from an old position.
        collapseEasyModeOverlays();
        m_leftMask->hide();
        m_rightMask->hide();
        m_leftMask->lower();
        m_rightMask->lower();
    }
    m_currentIndex = 0;
    updateEasyModeIndicator();
}

// Aims the overlays at the current step: the indicator centred on the button, one mask to its left
// and one to its right. Does nothing if neither easy mode nor the alternate style is on, or if
// there are no steps.
void WorkflowView::updateEasyModeIndicator()
{
    const bool alternate = EditionFacts::instance()->useAlternateStyle();
    if ((!useEasyModeSetting() && !alternate) || m_steps.isEmpty())
        return;
    // If the index lies outside the list, the first step is used instead.
    WorkflowButton* button = m_steps.value(m_currentIndex, m_steps.first());
    const QSize picture = m_indicator->pixmap() ? m_indicator->pixmap()->size() : m_indicator->sizeHint();
    const int left = button->mapTo(this, QPoint(alternate ? 10 : 0, 0)).x();
    const int right = button->geometry().right();
    const int cx = (left + right) / 2;
    const int hw = picture.width() / 2;
    const int barRight = geometry().right();
    const int h = picture.height();
    // With cx at 200 and a picture of 100 by 90, hw is 50: the indicator starts at x 150, the left
    // mask ends at 159 and the right one starts at 248. The small overlaps close any gap beside
    // the indicator. The right mask runs 100 pixels past the bar's right edge, and both masks are
    // 78 pixels high.
    m_leftMaskAnimation->setEndValue(QRect(QPoint(0, m_maskTop), QPoint(cx - hw + 9, m_maskTop + h - 13)));
    m_rightMaskAnimation->setEndValue(QRect(QPoint(cx + hw - 2, m_maskTop), QPoint(barRight + 2 * hw, m_maskTop + h - 13)));
    m_indicatorAnimation->setEndValue(QRect(QPoint(cx - hw, m_indicatorTop), picture));
    // The restart is needed because a change of end value should count from where the overlays are
    // now. Fast clicks therefore turn the movement towards the newest step instead of queueing up.
    m_overlayAnimation->stop();
    m_overlayAnimation->start();
}

// QRect counts its corner points as inside, so a left edge of 0 with a right edge of -1 gives a
// width of 0. The overlays then cover nothing but keep a usable top and height for the next
// animation.
void WorkflowView::collapseEasyModeOverlays()
{
    const QRect bar = geometry();
    const int b = bar.bottom() - 2 * bar.top();
    m_leftMask->setGeometry(QRect(QPoint(0, 30), QPoint(-1, b - 30)));
    m_rightMask->setGeometry(QRect(QPoint(0, 28), QPoint(-1, b)));
    m_indicator->setGeometry(QRect(QPoint(0, 30), QPoint(-1, b - 30)));
}

// Only passes the request on. The step itself changes when goToNextStep is called, which is also
// where the leave question is asked.
void WorkflowView::on_widgetRightClicked()
{
    emit sgNextWorkflowStep();
}

void WorkflowView::on_widgetLeftClicked()
{
    emit sgPeviousWorkflowStep();
}

// Does nothing while a mask exists, so there is only one at a time and its drop signal is
// connected once.
void WorkflowView::createDropMask()
{
    if (m_dropMask)
        return;
    m_dropMask = new WidgetMask(this);
    m_dropMask->setAttribute(Qt::WA_MouseTracking);
    connect(m_dropMask, &WidgetMask::sgDropFile, this, &WorkflowView::onDropMask);
}

void WorkflowView::showDragIntro(bool show)
{
    if (!m_dragIntro)
        return;
    show ? m_dragIntro->fadeIn() : m_dragIntro->fadeOut();
}

// Starts the intro on request, without looking at m_introPending as showEvent does. Easy mode has
// its own overlays in the same place, so nothing starts there.
void WorkflowView::onLaunchIntroWidget()
{
    if (useEasyModeSetting())
        return;
    if (m_dragIntro)
        m_dragIntro->fadeIn();
    m_introTimer.start(IntroLength);
}

// The timer repeats by default; stopping it here makes each start count once. It also ends the
// wait early if this is called before the time is up.
void WorkflowView::onHideIntroWidget()
{
    if (m_dragIntro)
        m_dragIntro->fadeOut();
    m_introTimer.stop();
}

// Keeps the indicator below the intro while that is showing. Afterwards only the alternate style
// brings it back up, and setEasyMode reads m_introShowing for the same purpose.
void WorkflowView::onDragIntroWidgetUpdate(bool isShowing)
{
    m_introShowing = isShowing;
    if (!isShowing && EditionFacts::instance()->useAlternateStyle())
        m_indicator->raise();
    else
        m_indicator->lower();
}

// Callers pass only types 15, 18, 19 and 26, so the last line stands for type 26.
QList<WorkflowButton*> WorkflowView::analysisAndChartTargets(int type) const
{
    if (type == 15)
        return {_dataSetAButton, _dataSetBButton};
    if (type == 18 || type == 19)
        return {_btnDefineChart, _btnDefineMeasurement};
    return {_btnPatchSetEditor};
}

// Names the buttons that may take an asset in the current type, whether or not they are visible;
// onAssetDragged leaves out the hidden ones. That is why one list can hold buttons of the printer
// row and the display row together. A measurement goes to the display patch set button in type 1,
// but to patch set, test chart and measurement in type 6.
QList<WorkflowButton*> WorkflowView::dragTargets(AssetType asset) const
{
    const int type = currentType();
    switch (asset) {
    case AssetType::DisplayProfile: return {_btnSourceProfile};
    case AssetType::PrinterProfile: return {_btnSourceProfile, _btnDestinationProfile};
    case AssetType::DeviceLinkProfile: return {_btnICCLinkProfile};
    case AssetType::ProfileOrWorkflow:
        if (type == 1)
            return {_displayProfileOptionsButton, _displayProfileSettingsButton, _displayPatchSetButton,
                    _displayPatchesMeasurementButton, _iccDisplayProfileButton};
        if (type == 7)
            return {_patchSetButton};
        if (type == 14)
            return {_duruvAzovovoButton};
        if (type == 15 || type == 18 || type == 19 || type == 26)
            return analysisAndChartTargets(type);
        return {_patchSetButton, _testChartButton, _measurementButton, _obcButton, _lightingButton,
                _profileSettingsButton, _displayProfileOptionsButton, _displayProfileSettingsButton,
                _displayPatchSetButton, _displayPatchesMeasurementButton, _iccProfileButton, _iccDisplayProfileButton,
                _printerQAReferenceButton, _qaReportButton};
    case AssetType::PatchSet: return {type == 26 ? _btnPatchSetEditor : _patchSetButton};
    case AssetType::TestChart:
        if (type == 26)
            return {_btnPatchSetEditor};
        if (type == 13)
            return {_testChartButton};
        return {_patchSetButton, _testChartButton};
    case AssetType::Measurement:
        if (type == 1)
            return {_displayPatchSetButton};
        if (type == 10 || type == 12)
            return {_displayQAReferenceButton};
        if (type == 15 || type == 18 || type == 19 || type == 26)
            return analysisAndChartTargets(type);
        return {_patchSetButton, _testChartButton, _measurementButton};
    case AssetType::ReferenceMeasurement: return {_printerQAReferenceButton};
    case AssetType::LinearizationResult: return {_linearizationButton};
    case AssetType::OBCParameters: return {_patchSetButton, _testChartButton, _measurementButton, _obcButton};
    case AssetType::LightingParameters: return {_lightingButton};
    case AssetType::ProfileSettings: return {_profileSettingsButton};
    case AssetType::DeviceLinkSettings: return {_btnLinkProfileSettings};
    case AssetType::DisplayProfileOptions: return {_displayProfileOptionsButton};
    case AssetType::DisplayProfileSettings: return {_displayProfileSettingsButton};
    case AssetType::DisplayPatchSet: return {_displayPatchSetButton};
    case AssetType::DisplayMeasurement: return {_displayPatchesMeasurementButton};
    default: return {};
    }
}

// Covers the bar with the drop mask except for the buttons that can take the asset. An asset
// without targets returns before anything changes, so the mask does not appear for it.
void WorkflowView::onAssetDragged(AssetType asset)
{
    const QList<WorkflowButton*> targets = dragTargets(asset);
    if (targets.isEmpty())
        return;
    const QRect whole(QPoint(0, 0), geometry().bottomRight());
    QRegion region(whole);
    m_openTargets.clear();
    for (WorkflowButton* button : targets) {
        if (!button->isVisible())
            continue;
        m_openTargets << button;
        // The hole is a rectangle with corners rounded to a radius of 10, made of two crossing
        // rectangles and a circle of 20 in each corner. For a button spanning x 100 to 174, the
        // first rectangle covers 110 to 164 and the right circles 155 to 174; the 19 is there
        // because the corner pixel itself counts.
        const QRect r(button->mapTo(this, QPoint()), button->geometry().size());
        QRegion hole(r.adjusted(10, 0, -10, 0));
        hole += QRegion(r.adjusted(0, 10, 0, -10));
        hole += QRegion(QRect(r.topLeft(), QSize(20, 20)), QRegion::Ellipse);
        hole += QRegion(QRect(r.topRight() - QPoint(19, 0), QSize(20, 20)), QRegion::Ellipse);
        hole += QRegion(QRect(r.bottomLeft() - QPoint(0, 19), QSize(20, 20)), QRegion::Ellipse);
        hole += QRegion(QRect(r.bottomRight() - QPoint(19, 19), QSize(20, 20)), QRegion::Ellipse);
        region -= hole;
        // The last visible target is kept, so a drop beside the holes still has a button to go to
        // in onDropMask.
        m_dropTarget = button;
    }
    if (m_dropMask) {
        m_dropMask->setGeometry(whole);
        m_dropMask->raise();
        m_dropMask->fadeInAt(whole);
        // A widget mask limits input as well as painting, so in the holes the mouse and the drop
        // reach what lies beneath the drop mask.
        m_dropMask->setMask(region);
    }
}

// Forgets the open buttons, so a later drop is not matched against the targets of this drag, and
// removes the holes before the mask fades out.
void WorkflowView::onAssetReleased()
{
    m_openTargets.clear();
    if (!m_dropMask)
        return;
    m_dropMask->clearMask();
    m_dropMask->fadeOut();
}

// Expects the point in the view's coordinates and gives the drop to the first open button that
// contains it. The event is passed on unchanged, so its position does not refer to the button.
// False means the caller has to find another taker.
bool WorkflowView::dropOnOpenTarget(const QPoint& at, QDropEvent* event)
{
    for (WorkflowButton* button : qAsConst(m_openTargets)) {
        if (button && button->isVisible() && QRect(button->mapTo(this, QPoint()), button->size()).contains(at)) {
            button->dropEvent(event);
            return true;
        }
    }
    return false;
}

// A drop on a step the easy-mode masks cover reaches the bar.
void WorkflowView::dropEvent(QDropEvent* event)
{
    // The position is already in the view's coordinates here. The result is not needed: a drop
    // that hits no open button has no effect.
    dropOnOpenTarget(event->pos(), event);
}

void WorkflowView::onDropMask(QDropEvent* event)
{
    // An overlay that lies over an open button (the easy-mode indicator stands
    // over the current step) hands the drop to that button.
    auto* overlay = qobject_cast<QWidget*>(sender());
    // The sender is the overlay that received the drop, and its position is relative to that
    // overlay, so it is mapped first. Called without a sending widget, the position is taken as
    // the view's own.
    if (dropOnOpenTarget(overlay ? overlay->mapTo(this, event->pos()) : event->pos(), event))
        return;
    // No open button lies under the point, so the drop goes to the target remembered from the
    // drag. The search below runs only when there is none.
    if (m_dropTarget) {
        m_dropTarget->dropEvent(event);
        return;
    }
    const QPoint position = event->posF().toPoint();
    for (WorkflowButton* button : findChildren<WorkflowButton*>()) {
        if (button->isVisible() && button->geometry().contains(position)) {
            m_dropTarget = button;
            button->dropEvent(event);
        }
    }
}

// Starts an animation on the button of the updated step and, for some steps, on the buttons that
// lead up to it. The numbers go to startAnimateUpdate as they are: they rise along the row and the
// step's own button gets 1600. For step 8 that gives 960, 1280 and 1600. Visibility is not
// checked, so step 14 also addresses buttons that only some types show.
void WorkflowView::onAnimateUpdate(eWorkflowStep workflowStep)
{
    using Wave = QList<QPair<WorkflowButton*, int>>;
    Wave wave;
    switch (static_cast<int>(workflowStep)) {
    case 4: wave = {{_duruvAzovovoButton, 1600}}; break;
    case 6: wave = {{_patchSetButton, 1600}}; break;
    case 7: wave = {{_patchSetButton, 1200}, {_testChartButton, 1600}}; break;
    case 8: wave = {{_patchSetButton, 960}, {_testChartButton, 1280}, {_measurementButton, 1600}}; break;
    case 10:
        wave = {{_patchSetButton, 1120}, {_testChartButton, 1280}, {_measurementButton, 1440}, {_linearizationButton, 1600}};
        break;
    case 11:
        wave = {{_patchSetButton, 1120}, {_testChartButton, 1280}, {_measurementButton, 1440}, {_obcButton, 1600}};
        break;
    case 12: wave = {{_lightingButton, 1600}}; break;
    case 13: wave = {{_profileSettingsButton, 1600}}; break;
    case 14:
        wave = {{_patchSetButton, 640}, {_testChartButton, 800}, {_measurementButton, 960}, {_obcButton, 1120},
                {_lightingButton, 1280}, {_profileSettingsButton, 1440}, {_iccProfileButton, 1600},
                {_printerQAReferenceButton, 1440}, {_qaReportButton, 1600}};
        break;
    case 16: case 21: wave = {{_displayProfileOptionsButton, 1600}}; break;
    case 17: case 22: wave = {{_displayProfileSettingsButton, 1600}}; break;
    case 18: case 23: wave = {{_displayPatchSetButton, 1600}}; break;
    case 19: case 24: case 27: case 35: wave = {{_displayPatchesMeasurementButton, 1600}}; break;
    case 20: case 25:
        wave = {{_displayProfileOptionsButton, 960}, {_displayProfileSettingsButton, 1120},
                {_displayPatchSetButton, 1280}, {_displayPatchesMeasurementButton, 1440},
                {_iccDisplayProfileButton, 1600}};
        break;
    case 26: case 34: wave = {{_displayQAReferenceButton, 1600}}; break;
    case 36: wave = {{_dataSetAButton, 1600}}; break;
    case 37: wave = {{_dataSetBButton, 1600}}; break;
    case 42:
        wave = {{_btnSourceProfile, 960}, {_btnDestinationProfile, 1120}, {_btnLinkProfileSettings, 1280},
                {_btnICCLinkProfile, 1600}};
        break;
    case 43: wave = {{_btnLinkProfileSettings, 1600}}; break;
    case 44: wave = {{_btnDestinationProfile, 1600}}; break;
    case 45: wave = {{_btnSourceProfile, 1600}}; break;
    default: break;
    }
    for (const auto& entry : wave)
        entry.first->startAnimateUpdate(entry.second);
}

// Reports failure only; a successful save changes nothing in the view.
void WorkflowView::onWorkflowSaved(bool success)
{
    if (!success)
        QMessageBox::critical(QApplication::activeWindow(), tr("Workflow"), tr("Error saving workflow"));
}

// A loaded workflow gets a fresh step list, which also unchecks the steps and returns to the first
// one. On failure the list and the current position stay as they were.
void WorkflowView::onWorkflowLoaded(bool success)
{
    if (success)
        rebuildStepList();
    else
        QMessageBox::critical(QApplication::activeWindow(), tr("Workflow"), tr("Error loading workflow"));
}

// Waits 50 milliseconds so that the layouts can place the buttons at the new size before the
// overlays are aimed at them. With the view as context the call is dropped if the view is
// destroyed first.
void WorkflowView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    QTimer::singleShot(50, this, &WorkflowView::updateEasyModeIndicator);
}

// Takes any drag, because Qt delivers no drop to a widget that refused the enter event. What
// becomes of the file is decided when it is dropped.
void WorkflowView::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

// Aims the overlays now that positions are known, then starts the intro at most once. Returning
// early leaves m_introPending set, so types 3 to 5, or a workflow without a step, only put the
// intro off until a later show.
void WorkflowView::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    updateEasyModeIndicator();
    const int type = currentType();
    const bool stepShown = m_workflowModel && m_workflowModel->getWorkflowStep() != eWorkflowStep::Unknown;
    if (type == 3 || type == 4 || type == 5 || !stepShown || !m_introPending || !showDragIntroSetting())
        return;
    if (m_dragIntro) {
        // These two types do without the intro, yet showing one of them uses up the pending start,
        // as does a show in easy mode.
        if (type == 11 || type == 27) {
            m_dragIntro->hide();
        } else if (!useEasyModeSetting()) {
            m_dragIntro->fadeIn();
            m_introTimer.start(IntroLength);
        }
    }
    m_introPending = false;
}
