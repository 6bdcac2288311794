/*
 * Shows the patch-set step of the printer workflows and passes the user's choices on to
 * PatchSetModel. Signals from the model come back to slots that read the values again, with
 * onUpdateView as the full refresh that ends in redrawing the patches as ColorSample tiles. Which
 * sections appear depends on the workflow type and colour space: onWorkFlowTypeChanged first shows
 * everything, then hides what the type lacks, and lets onColorSpaceChanged set ranges and ink
 * labels before the refresh. Each time the page is shown it refills its lists, and it schedules a
 * warning if the workflow already holds measurements.
 */
#include "PatchSetView.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "ConfirmationMessage.h"
#include "HeadsUpHelpWidget.h"
#include "LockLabel.h"
#include "MeasurementModel.h"
#include "OverrideCursor.h"
#include "PatchSetModel.h"
#include "PatchSetScene.h"
#include "PrinterIccProfileModel.h"
#include "QuvGlossyButton.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "TestChartInfo.h"
#include "Utilities.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <cmath>

namespace PatchSetViewDetail {

// Side length in scene units of the square given to every scene here. Tiles are sized by integer
// division of it, so a large value keeps the rounding loss small.
constexpr int SceneSize = 10000;
// The warning shows only above this count: 3000 patches pass without it, 3001 bring it up.
constexpr int WarningPatchCount = 3000;
constexpr int HelpShownMs = 20000;
constexpr int WarningRepeatMs = 20000;

int workflowType()
{
    return WorkflowModel::getWorkflowType();
}

bool isAdvancedOrObc(int type)
{
    return type == int(eWorkflowType::PrinterProfilePro) || type == int(eWorkflowType::PrinterProfileOBC);
}

// The query lives in a function-local static, so all views share one. Returning a reference lets
// setHelpPanelOpenQuery replace it in place.
std::function<bool()>& helpPanelQuery()
{
    static std::function<bool()> query;
    return query;
}

}

// An empty function is accepted: onHelpButtonClicked tests the query before calling it and then
// takes the panel as closed.
void PatchSetView::setHelpPanelOpenQuery(std::function<bool()> query)
{
    PatchSetViewDetail::helpPanelQuery() = std::move(query);
}

// Builds the scenes and views first, then the form, since everything after setupUi works on
// widgets the form creates. The model is connected last, so none of its signals reaches a
// half-built page.
PatchSetView::PatchSetView(PatchSetModel* model, QWidget* parent)
    : QWidget(parent)
    , imageRect()
    , model(model)
{
    setObjectName(QStringLiteral("_patchSetView"));
    allChart = new ColorChart(this);
    generatedChart = new ColorChart(this);
    spotChart = new ColorChart(this);
    patchSetScene = new PatchSetScene(this);
    imageScene = new QGraphicsScene(this);
    allChartView = new ColorChartView(this);
    generatedChartView = new ColorChartView(this);
    setupUi(this);

    helpWidget = new HeadsUpHelpWidget(_displayWidget);
    helpWidget->settingsKey = QStringLiteral("ShowOptimizeGuiHint");
    helpWidget->lblTitle->setText(tr("Optimizing a profile"));
    helpWidget->lblLine1->setText(tr("Choose the profile to optimize, or drop it on this page."));
    helpWidget->lblLine2->setText(tr("Set the number of patches the chart adds to the profile's own."));
    helpWidget->lblLine3->setText(tr("Add spot colors and colors taken from an image with the buttons above."));
    helpWidget->hide();
    // Marks the help as not yet shown; onHelpButtonClicked clears it once the help has appeared.
    helpPending = true;
    _spotPatchView->setAcceptDrops(false);
    _imgImageView->setAcceptDrops(false);
    // The two chart views go in front of the pages already in the stack, which move up by two. The
    // returned indexes are kept so that the buttons need no fixed numbers for these pages.
    allPageIndex = _stackWidget->insertWidget(0, allChartView);
    generatedPageIndex = _stackWidget->insertWidget(1, generatedChartView);
    setupGraphicsView(allChart, allChartView);
    setupGraphicsView(generatedChart, generatedChartView);
    setupGraphicsView(imageScene, _imgImageView);
    setupGraphicsView(patchSetScene, _imgPatchView);
    setupGraphicsView(spotChart, _spotPatchView);
    _reflectionContainerWidget->setWidget(_stackWidget);
    // The start pages are chosen before currentChanged is connected, so this does not trigger a
    // fit of the views.
    _stackWidget->setCurrentIndex(allPageIndex);
    _spotStackWidget->setCurrentIndex(spotHintPage);
    _imgStackWidget->setCurrentIndex(imageHintPage);

    // The slider is centred on zero while the model's weighting is centred on 50. Refreshing
    // subtracts 50 and a user change adds it: weighting 70 shows as 20, and slider -50 is stored
    // as 0.
    _darkLightRatioTss->setLowerLimit(-50);
    _darkLightRatioTss->setUpperLimit(50);
    _spotColorSlider->setLowerLimit(0);
    _spotColorSlider->setUpperLimit(3);
    _spotColorSlider->setData(0);
    _imagesSlider->setLowerLimit(6);
    _imagesSlider->setUpperLimit(30);
    initInkControls();

    connect(model, &PatchSetModel::sgWorkFlowTypeChanged, this, &PatchSetView::onWorkFlowTypeChanged);
    connect(model, &PatchSetModel::sgUpdateColorPatchesView, this, &PatchSetView::onUpdateColorPatchesView);
    connect(model, &PatchSetModel::sgUpdateView, this, &PatchSetView::onUpdateView);
    connect(model, &PatchSetModel::sgUpdateSpotColorView, this, &PatchSetView::onUpdateSpotColorView);
    connect(model, &PatchSetModel::sgUpdateColorGroupsView, this, &PatchSetView::onUpdateColorGroupsView);
    connect(model, &PatchSetModel::sgUpdateWriteProtection, this, &PatchSetView::onUpdateWriteProtection);
    connect(&helpTimer, &QTimer::timeout, this, &PatchSetView::onHideHelpWidget);
    connect(_stackWidget, &QStackedWidget::currentChanged, this, &PatchSetView::onOptimizeStackChanged);

    setAcceptDrops(false);
    _plusNColorWidget->hide();
    _plusNColorNameLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    _lblNumberOfPatches->hide();
    _patchAmountWarningIcon->hide();
    _patchAmountWarningLabel->hide();
}

PatchSetView::~PatchSetView() = default;

// Gives a scene and its view the common square and look. The scene's own background is
// transparent, so the view's black brush shows between the tiles. setScene does not take
// ownership; the scenes made here belong to this widget.
void PatchSetView::setupGraphicsView(QGraphicsScene* scene, QGraphicsView* view)
{
    using PatchSetViewDetail::SceneSize;
    view->setInteractive(true);
    view->setAlignment(Qt::AlignCenter);
    view->setFrameShape(QFrame::NoFrame);
    scene->setSceneRect(0, 0, SceneSize, SceneSize);
    scene->setBackgroundBrush(QBrush(Qt::transparent));
    view->setScene(scene);
    view->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    view->setRenderHint(QPainter::Antialiasing);
}

// Rebuilds the view's scene from the model's patches of one category, laid out row by row in a
// square grid. A missing or empty list leaves the scene cleared and returns before the views are
// fitted.
void PatchSetView::drawPatches(QGraphicsView* view, const QString& category)
{
    QGraphicsScene* scene = view->scene();
    // Items added since the last return to the event loop wait in the scene's
    // polish list, which the removal of every item searches: the scene takes
    // them first, so that redrawing a large chart several times in one go does
    // not grow quadratically.
    QCoreApplication::sendPostedEvents(scene, QEvent::MetaCall);
    // Deletes the old tiles along with removing them, so no pointer to a ColorSample may be kept
    // across a redraw.
    scene->clear();
    QList<Quvx::Patch>* patches = model->patchesOfCategory(category);
    const int n = patches ? patches->size() : 0;
    if (n < 1)
        return;
    // Rounding down and adding one makes the square of the column count larger than n, so every
    // patch finds a cell. With 99 patches this gives 10 columns of 1000 units; with 100 it gives
    // 11 columns of 909.
    const int columns = int(std::sqrt(double(n))) + 1;
    const int cell = PatchSetViewDetail::SceneSize / columns;
    for (int i = 0; i < n; ++i) {
        // The tile is made from a copy whose measurements are cleared, so it is built from the
        // patch without its measured values.
        Quvx::Patch copy(patches->at(i));
        copy.clearMeasurements();
        auto* sample = new ColorSample(copy, cell, this);
        // The remainder picks the column and the quotient the row: with 10 columns of 1000 units,
        // patch 25 lands at (5000, 2000).
        sample->setPos((i % columns) * cell, (i / columns) * cell);
        // The scene takes ownership of the tile, which is why clearing it at the next redraw is
        // enough to free it.
        scene->addItem(sample);
    }
    fitViews();
}

// Scales the four patch views to the common square and the picture view to imageRect. The scale
// depends on the size of the viewport, so this has to run again after a resize, a page change or a
// redraw.
void PatchSetView::fitViews()
{
    using PatchSetViewDetail::SceneSize;
    for (QGraphicsView* view : {static_cast<QGraphicsView*>(allChartView), static_cast<QGraphicsView*>(generatedChartView),
                                static_cast<QGraphicsView*>(_spotPatchView), _imgPatchView})
        view->fitInView(QRectF(0, 0, SceneSize, SceneSize), Qt::KeepAspectRatio);
    _imgImageView->fitInView(QRectF(imageRect.x(), imageRect.y(), imageRect.right() - imageRect.x() + 1,
                                    imageRect.bottom() - imageRect.y() + 1),
                             Qt::KeepAspectRatio);
}

// Keeps header, body and count label in step. The count stands in for the body and is therefore
// visible only while the section is closed.
void PatchSetView::showSection(QPushButton* header, QWidget* body, QLabel* count, bool open)
{
    header->setChecked(open);
    body->setVisible(open);
    count->setVisible(!open);
}

void PatchSetView::showStacksForPatches()
{
    _spotStackWidget->setCurrentIndex(model->spotPatchCount() > 0 ? spotDisplayPage : spotHintPage);
    _imgStackWidget->setCurrentIndex(model->imagePatchCount() > 0 ? imageDisplayPage : imageHintPage);
}

// Undoes the hiding done for an earlier workflow type. Headers and lines come back
// unconditionally, while each body follows the checked state of its header, so a closed section
// stays closed.
void PatchSetView::showAllSections()
{
    for (QWidget* shown : {static_cast<QWidget*>(line), static_cast<QWidget*>(lineInkSetup),
                           static_cast<QWidget*>(_inkSetupLabel), static_cast<QWidget*>(_inkSetupWidget),
                           static_cast<QWidget*>(_numberOfPatchesButton), static_cast<QWidget*>(lineGeneric),
                           static_cast<QWidget*>(_additionalPatchesButton), static_cast<QWidget*>(lineOptimization),
                           static_cast<QWidget*>(_inkLimitingButton), static_cast<QWidget*>(lineInkLimiting),
                           static_cast<QWidget*>(_linearizationButton)})
        shown->show();
    _numberOfPatchesWidget->setVisible(_numberOfPatchesButton->isChecked());
    _additionalPatchesWidget->setVisible(_additionalPatchesButton->isChecked());
    _inkLimitingWidget->setVisible(_inkLimitingButton->isChecked());
    _linearizationWidget->setVisible(_linearizationButton->isChecked());
}

// Only ever hides widgets, so showAllSections must run first or sections hidden for the previous
// type would stay hidden. Types without a case, such as PrinterProfileEasy, lose nothing here.
void PatchSetView::hideForWorkflowType(int type)
{
    QList<QWidget*> hidden;
    const QList<QWidget*> afterLinearization = {_additionalPatchesButton, _additionalPatchesWidget, lineOptimization,
                                                _inkLimitingButton,       _inkLimitingWidget,       lineInkLimiting,
                                                _linearizationButton,     _linearizationWidget,     lineLinearization};
    switch (eWorkflowType(type)) {
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOBC:
        hidden = {_additionalPatchesButton, _additionalPatchesWidget, lineOptimization};
        break;
    case eWorkflowType::PrinterProfileOptimization:
        hidden = {_inkLimitingButton,   _inkLimitingWidget,   lineInkLimiting,
                  _linearizationButton, _linearizationWidget, lineLinearization};
        // Puts the profile list back to its first entry; the next refresh selects the chart's
        // profile again if it exists.
        cbSourceProfiles->setCurrentIndex(0);
        break;
    case eWorkflowType::PrinterProfileLinearization:
        hidden = afterLinearization;
        break;
    case eWorkflowType::PrinterQA:
        hidden = {line, lineGeneric, lineInkSetup, _inkSetupLabel, _inkSetupWidget, _numberOfPatchesWidget,
                  _numberOfPatchesButton, _lblNumberOfPatches};
        hidden += afterLinearization;
        break;
    default:
        break;
    }
    for (QWidget* target : qAsConst(hidden))
        target->hide();
}

// Rebuilds the page for a new workflow type. The order matters: selecting the overall page changes
// the visibility of section bodies, so hideForWorkflowType has to come after it. The picture and
// spot colours are dropped before the colour space is applied, so the closing refresh no longer
// counts them.
void PatchSetView::onWorkFlowTypeChanged()
{
    const int type = PatchSetViewDetail::workflowType();
    const bool optimization = type == int(eWorkflowType::PrinterProfileOptimization);
    updateWorkflowSteps();
    showAllSections();
    _selectorWidget->setVisible(optimization);
    _patchesFromImageBtn->setVisible(optimization);
    on__allBtn_clicked(true);
    showStacksForPatches();
    _colorSpaceIndicatorWidget->setVisible(!optimization);
    hideForWorkflowType(type);
    model->removeImage();
    model->removeSpotColors();
    onColorSpaceChanged(WorkflowModel::getColorSpace(), false);
}

// Sets slider ranges, labels and ink controls for the colour space. The extra-ink widget and the
// locks follow the workflow's current colour space, the ranges and the channel labels follow the
// argument. The easy workflow leaves early, and a colour space of -1 ends before the channel
// labels and the refresh.
void PatchSetView::onColorSpaceChanged(TestChartColorSpace colorSpace, bool)
{
    using PatchSetViewDetail::isAdvancedOrObc;
    const int type = PatchSetViewDetail::workflowType();
    const int current = WorkflowModel::getColorSpace();
    _plusNColorWidget->setVisible(current >= 2 && isAdvancedOrObc(type));
    if (current >= 2)
        _plusNColorWidget->setBackgroundPicture(QStringLiteral(":/1.png"));
    _plusNColorWidget->setPaintsBackgroundPicture(current >= 2);
    // From colour space 2 on, the four base inks are shown as locked beside the extra inks.
    for (LockLabel* label : {lblC, lblM, lblY, lblK})
        label->setLocked(current >= 2);
    const int minimum = model->minimumPatchCount();
    // This setter only stores the flag; the controls take it up when onUpdateView runs at the end.
    model->setWriteProtected(false);
    // Only the optimization workflow can go without generated patches, as its chart may consist of
    // spot and picture colours; its slider therefore offers zero below the lower limit.
    _numberPatchesTss->setUseZeroValueAsFirstValue(type == int(eWorkflowType::PrinterProfileOptimization));
    if (type == int(eWorkflowType::PrinterProfileEasy))
        return;
    if (type == int(eWorkflowType::PrinterQA)) {
        emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, false);
    } else if (type == int(eWorkflowType::PrinterProfileLinearization)) {
        _numberOfPatchesLabel->setText(tr("Number of steps per channel:"));
        _numberOfPatchesLabel->setWhatsThis(QStringLiteral("totalnumberofsteps"));
        _numberPatchesTss->setWhatsThis(QStringLiteral("totalnumberofsteps"));
        // Here the slider counts steps per channel and not patches, hence the much smaller upper
        // limit; the total is shown in a label of its own.
        _numberPatchesTss->setLowerLimit(minimum);
        _numberPatchesTss->setUpperLimit(100);
        _numberOfPatchesLabel_2->show();
        _totalNumberOfStepsLabel->show();
        _5Button->hide();
    } else {
        _numberOfPatchesLabel->setText(tr("Number of generated patches:"));
        _numberOfPatchesLabel->setWhatsThis(QStringLiteral("totalnumberofpatches"));
        _numberPatchesTss->setWhatsThis(QStringLiteral("totalnumberofpatches"));
        _numberPatchesTss->setLowerLimit(minimum);
        _numberPatchesTss->setUpperLimit(6000);
        _inkLimitingTss->setLowerLimit(120);
        // The ceiling rises by 100 per colour space step: 300 for colour space 0, 400 for 1 and
        // 500 for 2.
        _inkLimitingTss->setUpperLimit(300 + 100 * colorSpace);
        _numberOfPatchesLabel_2->hide();
        _totalNumberOfStepsLabel->hide();
    }
    if (colorSpace == -1)
        return;
    lblR->setVisible(colorSpace == 0);
    lblG->setVisible(colorSpace == 0);
    lblB->setVisible(colorSpace == 0);
    for (LockLabel* label : {lblC, lblM, lblY, lblK})
        label->setVisible(colorSpace > 0);
    // Ink limiting, dark/light ratio and linearization need an ink-based colour space and one of
    // the two profile workflows that isAdvancedOrObc accepts. The refresh below then adjusts the
    // section bodies to the write protection.
    const bool inkSections = colorSpace > 0 && isAdvancedOrObc(type);
    for (QWidget* target : {static_cast<QWidget*>(_inkLimitingButton), static_cast<QWidget*>(_inkLimitingWidget),
                            static_cast<QWidget*>(lineInkLimiting), static_cast<QWidget*>(_darkLightRatioLabel),
                            static_cast<QWidget*>(_darkLightRatioTss), static_cast<QWidget*>(_linearizationButton),
                            static_cast<QWidget*>(_linearizationWidget), static_cast<QWidget*>(lineLinearization)})
        target->setVisible(inkSections);
    onUpdateView();
}

// Full refresh of the page from the model. It sets the general state first, then the controls of
// the workflow type, the extra inks and finally the patch drawings.
void PatchSetView::onUpdateView()
{
    OverrideCursor cursor(Qt::WaitCursor);
    const int type = PatchSetViewDetail::workflowType();
    const int colorSpace = WorkflowModel::getColorSpace();
    onShowPatchAmountWarning(model->patchCount() > PatchSetViewDetail::WarningPatchCount);
    onUpdateWriteProtection(model->lockWriteProtection(), model->writeProtected());
    // Must come before refreshForWorkflowType, which disables this widget again when an
    // optimization has no existing profile.
    _numberOfPatchesWidget->setEnabled(true);
    refreshForWorkflowType(type, colorSpace);
    QList<PlusNColor> inks;
    // Colour space 1 has no extra inks and each step above it adds one, up to four. Colour space 3
    // therefore reads inks 1 and 2, while 0 and 1 leave the list empty.
    for (int ink = 1; ink <= colorSpace - 1 && ink <= 4; ++ink)
        inks << model->plusNColor(ink);
    setupInkButtons(inks);
    // isVisible is false while any parent is hidden, so the first ink is selected only when the
    // page is really on screen.
    if (!inks.isEmpty() && _plusNColorWidget->isVisible()) {
        selectInk(1, false);
        _5Button->setEnabled(true);
    }
    onUpdateColorPatchesView();
    emit sgEnableWorkflowButton(eWorkflowButton::LoadWorkflow, true);
    emit sgEnableWorkflowButton(eWorkflowButton::SaveWorkflow, true);
}

// The controls of the workflow type read again from the model.
void PatchSetView::refreshForWorkflowType(int type, int colorSpace)
{
    const int core = model->corePatchCount();
    const QString title = model->testChartInfo()->title();
    if (PatchSetViewDetail::isAdvancedOrObc(type)) {
        _darkLightRatioTss->setData(model->patchWeighting() - 50);
        _inkLimitingTss->setData(model->inkLimit());
        _linearizationComboBox->setEnabled(colorSpace == 1);
        // findText gives -1 for a name that is not in the list; qMax turns that into index 0, the
        // "None" entry which fillLinearizationComboBox puts first.
        if (colorSpace == 1)
            _linearizationComboBox->setCurrentIndex(qMax(0, _linearizationComboBox->findText(model->linearizationFile(),
                                                                                             Qt::MatchExactly | Qt::MatchCaseSensitive)));
        _numberPatchesTss->setData(core);
        _scrambleCheckBox->setChecked(model->scramblePatches());
        _patchSetLabel->setText(title);
    } else if (type == int(eWorkflowType::PrinterProfileOptimization)) {
        const bool profile = model->optimizeProfileExists();
        if (profile) {
            // The list is refilled only when it is empty or was built for another colour space,
            // which spares reading the profiles at each refresh.
            if (cbSourceProfiles->count() == 0 || profileListColorSpace != colorSpace)
                fillSourceProfiles();
            // Entries are matched by file name without the folder. If the name is not found, index
            // -1 leaves the list without a selection.
            cbSourceProfiles->setCurrentIndex(cbSourceProfiles->findText(QFileInfo(model->optimizeProfile()).fileName(),
                                                                         Qt::MatchExactly | Qt::MatchCaseSensitive));
        } else {
            cbSourceProfiles->setCurrentIndex(0);
        }
        // Without an existing profile there is nothing to add patches to, so the counts, the spot
        // section and the page selectors stay disabled.
        for (QWidget* target : {static_cast<QWidget*>(_numberOfPatchesWidget),
                                static_cast<QWidget*>(_additionalPatchesWidget), static_cast<QWidget*>(_allBtn),
                                static_cast<QWidget*>(_genBtn), static_cast<QWidget*>(_imgBtn),
                                static_cast<QWidget*>(_spotBtn)})
            target->setEnabled(profile);
        _imagesSlider->setData(model->imageColorCount());
        _imagesSlider->setEnabled(model->imageFileExists());
        _spotColorSlider->setData(model->colorCorrectionPatchCount());
        _spotColorSlider->setEnabled(model->spotPatchCount() > 0);
        _numberPatchesTss->setData(core);
        _scrambleCheckBox->setChecked(model->scramblePatches());
        _patchSetLabel->setText(title);
        _removeSpotBtn->setEnabled(model->spotPatchCount() > 0);
        _removeImgBtn->setEnabled(model->imageFileExists());
    } else if (type == int(eWorkflowType::PrinterProfileLinearization)) {
        // The slider shows the steps per channel, this label the patches of the whole chart.
        _totalNumberOfStepsLabel->setText(QStringLiteral("%1").arg(model->patchCount()));
        _numberPatchesTss->setData(core);
        _scrambleCheckBox->setChecked(model->scramblePatches());
        _patchSetLabel->setText(title);
    }
}

// Redraws the patches and refreshes every count derived from them, without touching the sliders.
// The separate spot and generated pages are drawn only for optimization, where the count label
// shows the generated patches alone and not the total.
void PatchSetView::onUpdateColorPatchesView()
{
    OverrideCursor cursor(Qt::WaitCursor);
    const int total = model->patchCount();
    drawPatches(allChartView, QStringLiteral("All"));
    _lblSpotColorTotal->setText(QStringLiteral("%1").arg(model->spotPatchCount()));
    _lblImageColorTotal->setText(QStringLiteral("%1").arg(model->imagePatchCount()));
    if (PatchSetViewDetail::workflowType() == int(eWorkflowType::PrinterProfileOptimization)) {
        drawPatches(_spotPatchView, QStringLiteral("Spot"));
        _lblNumberOfPatches->setText(QStringLiteral("%1").arg(model->corePatchCount()));
        drawPatches(generatedChartView, QStringLiteral("Core"));
    } else {
        _lblNumberOfPatches->setText(QStringLiteral("%1").arg(total));
    }
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(total));
    // Reports at least one page, even for a chart without patches.
    emit sgUpdatePageNumInfo(QStringLiteral("%1").arg(qMax(1, model->numberOfPages())));
    _patchSetLabel->setText(model->testChartInfo()->title());
    updateWorkflowSteps();
    fitViews();
    _reflectionContainerWidget->repaintReflection();
}

// Reports to the workflow bar which steps are complete, judged by the chart's patches and
// measurements. It only emits signals, so it can be called at any point of a refresh.
void PatchSetView::updateWorkflowSteps()
{
    const int total = model->patchCount();
    // Measurements count only while the chart has patches, so an emptied chart also resets the
    // steps that depend on them.
    const bool measured = total > 0 && model->hasMeasurements();
    const bool optimization = PatchSetViewDetail::workflowType() == int(eWorkflowType::PrinterProfileOptimization);
    emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, optimization && !model->optimizeProfile().isEmpty());
    emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, total > 0);
    emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, total > 0);
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, measured);
    // This method can only take the linearization mark away; measurements alone do not set it.
    if (!measured)
        emit sgWorkflowStepSetGreen(eWorkflowStep::Linearization, false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, measured);
}

// Makes the page selectors exclusive and opens the section that belongs to the chosen one. The
// overall button matches no row of the table, so choosing it closes all three sections.
void PatchSetView::openCategorySection(QPushButton* button)
{
    // Ties a page selector to the section it opens, so that the loop below can treat the three
    // categories alike.
    struct Category
    {
        QPushButton* selector;
        QPushButton* header;
        QWidget* body;
        QLabel* count;
    };
    const Category categories[] = {
        {_genBtn, _numberOfPatchesButton, _numberOfPatchesWidget, _lblNumberOfPatches},
        {_imgBtn, _patchesFromImageBtn, _patchesFromImageWidget, _lblImageColorTotal},
        {_spotBtn, _additionalPatchesButton, _additionalPatchesWidget, _lblSpotColorTotal},
    };
    _allBtn->setChecked(button == _allBtn);
    for (const Category& category : categories) {
        // setChecked does not emit clicked, so changing the other selectors here does not call
        // their click slots.
        category.selector->setChecked(category.selector == button);
        showSection(category.header, category.body, category.count, category.selector == button);
    }
}

// A click that unchecks the button leaves the sections as they are but still shows the page. The
// other three selector slots work the same way, and code that wants the full switch passes true.
void PatchSetView::on__allBtn_clicked(bool clicked)
{
    if (clicked)
        openCategorySection(_allBtn);
    _stackWidget->setCurrentIndex(allPageIndex);
}

void PatchSetView::on__genBtn_clicked(bool clicked)
{
    if (clicked)
        openCategorySection(_genBtn);
    _stackWidget->setCurrentIndex(generatedPageIndex);
}

void PatchSetView::on__imgBtn_clicked(bool clicked)
{
    if (clicked)
        openCategorySection(_imgBtn);
    _stackWidget->setCurrentIndex(imagePageIndex);
}

void PatchSetView::on__spotBtn_clicked(bool clicked)
{
    if (clicked)
        openCategorySection(_spotBtn);
    _stackWidget->setCurrentIndex(spotPageIndex);
}

// Opens or closes this one section and leaves the page and the other sections alone, unlike the
// page selectors.
void PatchSetView::on__numberOfPatchesButton_clicked(bool checked)
{
    showSection(_numberOfPatchesButton, _numberOfPatchesWidget, _lblNumberOfPatches, checked);
}

void PatchSetView::on__patchesFromImageBtn_clicked(bool checked)
{
    showSection(_patchesFromImageBtn, _patchesFromImageWidget, _lblImageColorTotal, checked);
}

void PatchSetView::on__additionalPatchesButton_clicked(bool checked)
{
    showSection(_additionalPatchesButton, _additionalPatchesWidget, _lblSpotColorTotal, checked);
}

// This section has no count label, so only its body follows the header.
void PatchSetView::on__inkLimitingButton_clicked(bool checked)
{
    _inkLimitingWidget->setVisible(checked);
}

void PatchSetView::on__linearizationButton_clicked(bool checked)
{
    _linearizationWidget->setVisible(checked);
}

// Switches the optimization controls on or off without the rest of onWorkFlowTypeChanged: colours
// and ranges stay as they are.
void PatchSetView::showOptimizePatches(bool show)
{
    _selectorWidget->setVisible(show);
    _patchesFromImageBtn->setVisible(show);
    on__allBtn_clicked(true);
    showStacksForPatches();
}

void PatchSetView::onShowPatchAmountWarning(bool bShow)
{
    _patchAmountWarningIcon->setVisible(bShow);
    _patchAmountWarningLabel->setVisible(bShow);
}

// Redraws the colour groups after spot or picture colours have changed. The picture's patches are
// drawn only here, as the refresh at the end does not cover them. A group without colours goes
// back to its hint page.
void PatchSetView::onUpdateColorGroupsView(bool showSpotColors, bool showImageColors)
{
    drawPatches(generatedChartView, QStringLiteral("Core"));
    if (showSpotColors)
        drawPatches(_spotPatchView, QStringLiteral("Spot"));
    _spotStackWidget->setCurrentIndex(showSpotColors ? spotDisplayPage : spotHintPage);
    if (showImageColors)
        drawPatches(_imgPatchView, QStringLiteral("Image"));
    _imgStackWidget->setCurrentIndex(showImageColors ? imageDisplayPage : imageHintPage);
    _imgFilenameLbl->hide();
    _imgImageView->hide();
    _imgPatchView->setBackgroundBrush(QBrush(Qt::transparent));
    onUpdateView();
}

// A stacked page gets its size when it becomes current, so a view hidden during a resize has to be
// fitted again once it is shown.
void PatchSetView::onOptimizeStackChanged(int)
{
    fitViews();
}

// Closes and disables the sections that would change a protected chart, and opens them otherwise.
// Every full refresh runs this, so the sections follow the protection and not the user's last
// click. Optimization charts are left alone, and the QA workflow only loses its spot section.
void PatchSetView::onUpdateWriteProtection(bool, bool isWriteProtected)
{
    const int type = PatchSetViewDetail::workflowType();
    if (type == int(eWorkflowType::PrinterProfileOptimization))
        return;
    if (type == int(eWorkflowType::PrinterQA)) {
        _additionalPatchesWidget->hide();
        _additionalPatchesButton->hide();
        return;
    }
    _numberOfPatchesButton->setChecked(!isWriteProtected);
    _numberOfPatchesButton->setEnabled(!isWriteProtected);
    _numberOfPatchesWidget->setVisible(!isWriteProtected);
    // A locked section is closed, so the count label takes over from the slider.
    _lblNumberOfPatches->setVisible(isWriteProtected);
    _lblSpotColorTotal->hide();
    _lblImageColorTotal->hide();
    if (!PatchSetViewDetail::isAdvancedOrObc(type))
        return;
    const int colorSpace = WorkflowModel::getColorSpace();
    if (colorSpace >= 1 && colorSpace <= 5) {
        _inkLimitingButton->setChecked(!isWriteProtected);
        _inkLimitingWidget->setVisible(!isWriteProtected);
        _inkLimitingButton->setEnabled(!isWriteProtected);
    }
    // Linearization is offered for colour space 1 alone, while the ink limit applies to 1 through
    // 5.
    if (colorSpace == 1) {
        _linearizationButton->setChecked(!isWriteProtected);
        _linearizationWidget->setVisible(!isWriteProtected);
        _linearizationButton->setEnabled(!isWriteProtected);
    }
}

// Regenerates the chart for a new slider value. Values too small for a useful set clear the
// generated patches instead and put the slider at zero: below 50 patches in general, below 28
// steps for linearization. So 49 clears the set and 50 generates it.
void PatchSetView::on__numberPatchesTss_dataChanged(float data)
{
    OverrideCursor cursor(Qt::WaitCursor);
    const bool linearization = PatchSetViewDetail::workflowType() == int(eWorkflowType::PrinterProfileLinearization);
    bool warning = false;
    if ((!linearization && data < 50) || (linearization && data < 28)) {
        model->clearCorePatches();
        _numberPatchesTss->setData(0);
    } else {
        model->setPatchCount(int(data));
        warning = data > PatchSetViewDetail::WarningPatchCount;
    }
    onShowPatchAmountWarning(warning);
    // There may be no profile model yet, hence the test. A changed chart no longer fits the
    // profile name held there.
    if (PrinterIccProfileModel* profileModel = PrinterIccProfileModel::applicationModel())
        profileModel->clearProfileName();
    // Read after the model has changed, because the total comes from the regenerated chart and not
    // from the slider.
    _totalNumberOfStepsLabel->setText(QStringLiteral("%1").arg(model->patchCount()));
    drawPatches(generatedChartView, QStringLiteral("Core"));
    drawPatches(allChartView, QStringLiteral("All"));
}

void PatchSetView::on__darkLightRatioTss_dataChanged(float data)
{
    OverrideCursor cursor(Qt::WaitCursor);
    // The 50 is added before the cut to an integer, so the value is never negative and always
    // rounds down: -0.5 becomes 49, whereas cutting first would give 50.
    model->setPatchWeighting(int(data + 50));
}

void PatchSetView::on__inkLimitingTss_dataChanged(float data)
{
    OverrideCursor cursor(Qt::WaitCursor);
    model->setInkLimit(int(data));
}

// Bound to released and not to a change of state, so the setChecked calls of a refresh do not
// regenerate the chart.
void PatchSetView::on__scrambleCheckBox_released()
{
    OverrideCursor cursor(Qt::WaitCursor);
    model->setScramblePatches(_scrambleCheckBox->isChecked());
}

// activated comes only from a choice by the user, so selecting the stored file during a refresh
// does not apply it again.
void PatchSetView::on__linearizationComboBox_activated(QString linearizationFile)
{
    model->applyLinearization(linearizationFile);
}

// "None" must stay the first entry, as refreshForWorkflowType falls back to index 0. Only the last
// suffix is cut from a file name: "a.b.rxf" is listed as "a.b".
void PatchSetView::fillLinearizationComboBox()
{
    _linearizationComboBox->clear();
    _linearizationComboBox->addItem(tr("None"));
    const QDir folder(WorkspaceUtilities::linearizationResultsFolder(WorkflowModel::getColorSpace()));
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.rxf")}, QDir::Files, QDir::NoSort);
    for (const QFileInfo& file : files)
        _linearizationComboBox->addItem(file.completeBaseName());
}

// Prepares the page each time it appears: overall page, help, lists, focus and then a full
// refresh. The lists must be filled before the refresh, which looks up the stored linearization in
// them.
void PatchSetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const int type = PatchSetViewDetail::workflowType();
    _stackWidget->setCurrentIndex(allPageIndex);
    _stackWidget->show();
    // At startup the help opens by itself only for optimization, only while still pending and only
    // if the user has not switched it off.
    if (type == int(eWorkflowType::PrinterProfileOptimization) && helpPending && helpWidget->isShownAtStartup())
        onHelpButtonClicked();
    else
        helpWidget->fadeOut();
    if (type == int(eWorkflowType::PrinterQA)) {
        emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, false);
    } else if (type == int(eWorkflowType::PrinterProfileOptimization)) {
        // With an existing profile the list is left to the refresh below, which fills it when
        // needed.
        if (!model->optimizeProfileExists())
            fillSourceProfiles();
        sourceProfileWidget->show();
        cbSourceProfiles->setFocus(Qt::OtherFocusReason);
    } else {
        fillLinearizationComboBox();
        sourceProfileWidget->hide();
        _numberPatchesTss->setFocus(Qt::OtherFocusReason);
    }
    onUpdateView();
    emit sgEnableSaveButton(true);
    // Both pointers act as guards: no second message while one is waiting or open, and none until
    // the repeat timer has run out after the last.
    if (workflowHasMeasuredData() && isVisible() && !pendingWarning && !warningRepeatTimer) {
        // Takes back a wait cursor that may still be set, so the message does not appear under it.
        QApplication::restoreOverrideCursor();
        pendingWarning = new ConfirmationMessage(
            tr("The workflow contains measured data."),
            tr("Any changes made to the number of patches will result in your measurements being deleted."),
            Utilities::getInstance()->mainWindow(), QMessageBox::Ok);
        // The message is only prepared here and shown a moment later, so that the show event can
        // finish before a modal dialog blocks.
        QTimer::singleShot(100, this, &PatchSetView::timeout);
    }
}

// Answers false when the workflow, its measurement model or that model's chart is missing, so it
// can be asked at any time.
bool PatchSetView::workflowHasMeasuredData()
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    MeasurementModel* measurement = workflow ? workflow->measurementModel() : nullptr;
    return measurement && measurement->testChartInfo() && measurement->testChartInfo()->hasAnyMeasurement();
}

// A page shown while a new workflow starts saw the last workflow's chart: the
// warning stands only if the chart still holds measurements.
void PatchSetView::timeout()
{
    if (!pendingWarning)
        return;
    if (!workflowHasMeasuredData()) {
        delete pendingWarning;
        pendingWarning = nullptr;
        return;
    }
    // exec runs its own event loop until the user closes the message. pendingWarning stays set
    // meanwhile, so a show event arriving in that time does not prepare another.
    pendingWarning->exec();
    delete pendingWarning;
    pendingWarning = nullptr;
    // The timer's existence is what holds further warnings back. It starts only after the message
    // is closed, so the 20 seconds count from then.
    warningRepeatTimer = new QTimer(this);
    connect(warningRepeatTimer, &QTimer::timeout, this, &PatchSetView::repeatTimeout);
    warningRepeatTimer->start(PatchSetViewDetail::WarningRepeatMs);
}

// Ends the quiet period; with the pointer null, the next show event may warn again.
void PatchSetView::repeatTimeout()
{
    if (!warningRepeatTimer)
        return;
    warningRepeatTimer->stop();
    // The timer is still emitting its signal here, so its deletion has to wait for the event loop.
    warningRepeatTimer->deleteLater();
    warningRepeatTimer = nullptr;
}

void PatchSetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitViews();
    // The help lies over the display area with a geometry set by hand, so it has to follow each
    // resize.
    helpWidget->setGeometry(QRect(QPoint(0, 0), _displayWidget->size()));
}

// Fades the help in for optimization if the help panel is open or the help has not been shown yet,
// and fades it out in all other cases. After the first showing, a further call therefore brings it
// back only while the panel is open.
void PatchSetView::onHelpButtonClicked()
{
    const bool panelOpen = PatchSetViewDetail::helpPanelQuery() && PatchSetViewDetail::helpPanelQuery()();
    if (PatchSetViewDetail::workflowType() == int(eWorkflowType::PrinterProfileOptimization)
        && (panelOpen || helpPending)) {
        helpWidget->setGeometry(QRect(QPoint(0, 0), _displayWidget->size()));
        helpWidget->fadeIn();
        // Starting a running timer begins its time anew, so a repeated request keeps the help up
        // for the full 20 seconds.
        helpTimer.start(PatchSetViewDetail::HelpShownMs);
        helpPending = false;
        return;
    }
    helpWidget->fadeOut();
}

void PatchSetView::onHideHelpWidget()
{
    helpWidget->fadeOut();
    // The timer would otherwise fire again every 20 seconds, since it is not set to single shot.
    helpTimer.stop();
}
