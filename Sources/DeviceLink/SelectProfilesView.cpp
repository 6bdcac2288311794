/*
 * Runs one side of the device-link selection: a chosen or dropped profile is loaded into the
 * current workflow, and the form's widgets mirror what the workflow holds. Side 0 is the source
 * and side 1 the destination. onUpdateView picks the loaded or the empty display and reports the
 * step's state by signal. sgUpdateGamutGraph is sent only while m_gamutCurrent is false, so code
 * that changes the profile or condition clears that flag before the next update. Both pages list
 * both solids and reach each other through one shared lookup function.
 */
#include "SelectProfilesView.h"

#include "ArdleStyleSliderWidget.h"
#include "GamutDescription.h"
#include "GamutWindow.h"
#include "IlluminationConditionWidget.h"
#include "LinkProfileWorkflow.h"
#include "MeasurementConditionWidget.h"
#include "PrintingNames.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <utility>

namespace SelectProfilesViewDetail {

// One lookup serves both pages; while it is empty, updateOtherPageGamut does nothing.
SelectProfilesView::PageLookup s_pageLookup;

// Printer profiles of colour space RGB, CMYK or CMYK with one to four extra inks.
bool isAcceptedProfileKind(int kind)
{
    return kind >= 4 && kind <= 128;
}

// Index of the combo box entry that takes its value from the slider; it must match the order of
// the entries in the form.
constexpr int CustomSmoothing = 3;
constexpr int ImportDelay = 100;

}

SelectProfilesView::SelectProfilesView(bool isSource, QWidget* parent)
    : QWidget(parent)
    , m_side(isSource ? 0 : 1)
    , m_step(isSource ? eWorkflowStep::SelectSourceProfile : eWorkflowStep::SelectDestinationProfile)
{
    m_form.setupUi(this);
    setObjectName(QStringLiteral("SelectProfilesForm"));
    // The gamut view is made late, so its colours, legend and signal connection are set up here
    // rather than in the constructor body. updateGamutGraph asks for the view before it emits
    // sgUpdateGamutGraph; without that order the first signal would find no receiver. The list is
    // filled at once, since solids may already exist from the other page.
    m_form.gamutViewMade = [this] {
        GamutWindow* gamut = m_form.gamutWidget;
        gamut->setDefaultColors();
        gamut->legendVisible = true;
        connect(this, &SelectProfilesView::sgUpdateGamutGraph, gamut, &GamutWindow::onUpdateGamutGraph);
        if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
            refreshGamutList(*workflow);
    };
    m_form.measurementConditionWidget->setDisplayedCalibration(m_side);
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        enableGamutButtons(*workflow);
    connect(m_form.illuminationWidget, &IlluminationConditionWidget::sgActiveIllumination, this,
            &SelectProfilesView::onIlluminationChanged);
    // A slider move goes through the same slot as the combo box. The slot takes no argument and
    // reads both controls itself, so the sent value is not needed.
    connect(m_form.sliderSmoothing, &ArdleStyleSliderWidget::dataChanged, this,
            &SelectProfilesView::on_cbSmoothingType_activated);
    // The form's own controls, wired by type: the combo box has two activated
    // signals, which a match by name would have to guess between.
    connect(m_form.measurementsButton, &QPushButton::clicked, this, &SelectProfilesView::on_measurementsButton_clicked);
    connect(m_form.printerButton, &QPushButton::clicked, this, &SelectProfilesView::on_printerButton_clicked);
    connect(m_form.paperButton, &QPushButton::clicked, this, &SelectProfilesView::on_paperButton_clicked);
    connect(m_form.btnSmoothing, &QPushButton::clicked, this, &SelectProfilesView::on_btnSmoothing_clicked);
    connect(m_form.cbSmoothingType, qOverload<int>(&QComboBox::activated), this,
            &SelectProfilesView::on_cbSmoothingType_activated);
    // toggled, unlike clicked, also fires when setChecked changes the state, so showEvent's calls
    // reach these slots too and the gamut list follows.
    connect(m_form._btnShowSource, &QPushButton::toggled, this, &SelectProfilesView::on__btnShowSource_toggled);
    connect(m_form._btnShowDestination, &QPushButton::toggled, this,
            &SelectProfilesView::on__btnShowDestination_toggled);
}

void SelectProfilesView::setMeasurementDataName(const QString& name)
{
    m_form.measurementConditionWidget->setMeasurementDataName(name.toLower());
}

void SelectProfilesView::setReferenceDataName(const QString& name)
{
    m_form.measurementConditionWidget->setReferenceDataName(name.toLower());
}

void SelectProfilesView::setPageLookup(PageLookup lookup)
{
    SelectProfilesViewDetail::s_pageLookup = std::move(lookup);
}

void SelectProfilesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
        // The other page may have changed these flags since this page was last shown. If a state
        // differs, setChecked fires toggled, which writes the same value back and refreshes the
        // gamut list.
        m_form._btnShowSource->setChecked(workflow->showSourceGamut());
        m_form._btnShowDestination->setChecked(workflow->showDestinationGamut());
        // Set before onUpdateView: the update may reach updateOtherPageGamut, which compares the
        // current step with the other page's step to decide on a repaint.
        workflow->setCurrentStep(m_step);
    }
    onUpdateView();
}

void SelectProfilesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_form._controlWidget->repaint();
    m_form._colorChartWidget->repaint();
}

void SelectProfilesView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_form.gamutWidget || !m_form.gamutWidget->isVisible())
        return;
    m_form._controlWidget->repaint();
    m_form._colorChartWidget->repaint();
    m_form.gamutWidget->repaint();
}

void SelectProfilesView::onUpdateView()
{
    StringsFactory* strings = StringsFactory::getInstance();
    if (strings->measurementGeometry.isEmpty())
        strings->init();
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    // Without a workflow the widgets keep what they last showed and no step signal is sent.
    if (!workflow)
        return;
    TestChartInfo* chart = workflow->profileChartInfo(m_side);
    // A chart without measurements counts as not loaded, so the prompt page is shown and the step
    // is not set green.
    const bool loaded = chart && chart->hasAnyMeasurement();
    if (loaded)
        showLoaded(*workflow, *chart);
    else
        showEmpty();
    m_form.customSmoothingWidget->setVisible(m_form.cbSmoothingType->currentIndex()
                                             == SelectProfilesViewDetail::CustomSmoothing);
    emit sgWorkflowStepSetGreen(m_step, loaded);
}

void SelectProfilesView::showLoaded(LinkProfileWorkflow& workflow, TestChartInfo& chart)
{
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.optionsPage);
    m_form._titleLabel->setText(QFileInfo(workflow.profilePath(m_side)).fileName());
    m_form.lblMeasGeo->setText(StringsFactory::getInstance()->measurementGeometry);
    m_form.measurementConditionWidget->setReferenceCalibration(workflow.measurementCalibration(1));
    m_form.measurementConditionWidget->setMeasurementCalibration(workflow.measurementCalibration(0));

    QList<eIlluminationMode> present;
    chart.measurementConditions(present);
    Quvx::IlluminationModeList conditions;
    conditions.append(present);
    m_form.illuminationWidget->setIlluminationModes(conditions);
    m_form.illuminationWidget->setMeasurementConditionSelection(
        static_cast<eIlluminationMode>(chart.selectedMeasurementCondition()));
    const QString colon = QStringLiteral(":");
    m_form.illuminationWidget->setWarning(workflow.mismatchWarning(), workflow.dataSetLabelA() + colon,
                                          workflow.conditionNameA(), workflow.dataSetLabelB() + colon,
                                          workflow.conditionNameB());
    m_form.illuminationWidget->onUpdateWidget();

    PrinterTypes names;
    m_form.lblPrinterInfo->setText(names.printingProcessNames().value(chart.printerType));
    m_form.lblPrinterType->setText(chart.printerName);
    m_form.lblPaperInfo->setText(names.paperTypeNames().value(chart.paperType));
    m_form.lblPaperType->setText(chart.paper);
    updateGamutGraph();
    emitColorSpaceName(workflow);
}

void SelectProfilesView::showEmpty()
{
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.profilePromptPage);
    m_form._titleLabel->setText(tr("Profile Name"));
    m_form.measurementConditionWidget->setMeasurementCalibration(-1);
    m_form.measurementConditionWidget->setReferenceCalibration(-1);
    for (QLabel* label : {m_form.lblMeasGeo, m_form.lblPrinterInfo, m_form.lblPrinterType, m_form.lblPaperInfo,
                          m_form.lblPaperType})
        label->setText(tr("?"));
    m_form.illuminationWidget->setIlluminationModes(Quvx::IlluminationModeList());
    m_form.illuminationWidget->setMeasurementConditionSelection(static_cast<eIlluminationMode>(-1));
    // Either page clears both step buttons.
    emit sgUpdateMetaInfoSource(QString());
    emit sgUpdateMetaInfoDestination(QString());
}

void SelectProfilesView::updateGamutGraph()
{
    // Cleared by onProfileDropped, onIlluminationChanged and forgetGamuts; while it is set, the
    // solid is not requested again.
    if (m_gamutCurrent)
        return;
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    TestChartInfo* chart = workflow ? workflow->profileChartInfo(m_side) : nullptr;
    if (chart) {
        // The view makes the profile's solid.
        m_form.gamutView();
        const auto condition = static_cast<eIlluminationMode>(chart->selectedMeasurementCondition());
        followGamutOwner(*workflow);
        // The addresses of the workflow's two gamut pointers go out with the signal, so the
        // receiver can store the solid it makes there. m_side == 0 tells it which of the two to
        // update.
        emit sgUpdateGamutGraph(workflow->profilePath(m_side), chart->patches(),
                                chart->hasMeasurementsForCondition(condition), m_side == 0, &workflow->sourceGamut(),
                                &workflow->destinationGamut(), workflow->showSourceGamut(),
                                workflow->showDestinationGamut());
        // Runs after the emit: the view's slot, called directly in the same thread, has returned
        // by then, so the other page's list picks up the new solid.
        updateOtherPageGamut();
    }
    m_gamutCurrent = true;
}

void SelectProfilesView::updateOtherPageGamut()
{
    const auto& lookup = SelectProfilesViewDetail::s_pageLookup;
    SelectProfilesView* other = lookup ? lookup(m_side == 0 ? 1 : 0) : nullptr;
    LinkProfileWorkflow* workflow = other ? WorkFlow::getLinkProfileWorkflow() : nullptr;
    if (!workflow)
        return;
    other->refreshGamutList(*workflow);
    if (workflow->currentStep() == other->step() && other->m_form.gamutWidget)
        other->m_form.gamutWidget->repaint();
    other->enableGamutButtons(*workflow);
}

void SelectProfilesView::refreshGamutList(LinkProfileWorkflow& workflow)
{
    QList<GamutDescription*> gamuts;
    // The pairs go source first, then destination, and a side without a solid is left out. The
    // shown flag is written into the description itself, which both pages list, so the two views
    // agree on visibility. With no solid on either side the view gets an empty list.
    for (auto [gamut, shown] : {std::make_pair(workflow.sourceGamut(), workflow.showSourceGamut()),
                                std::make_pair(workflow.destinationGamut(), workflow.showDestinationGamut())}) {
        if (!gamut)
            continue;
        gamut->visible = shown;
        gamuts.append(gamut);
    }
    followGamutOwner(workflow);
    if (m_form.gamutWidget)
        m_form.gamutWidget->setGamutDescriptions(gamuts);
}

void SelectProfilesView::followGamutOwner(LinkProfileWorkflow& workflow)
{
    // This runs on every refresh; the unique connection keeps it to one call of forgetGamuts per
    // workflow. Qt can detect the duplicate because the slot is a member function, not a lambda.
    connect(&workflow, &QObject::destroyed, this, &SelectProfilesView::forgetGamuts, Qt::UniqueConnection);
}

void SelectProfilesView::forgetGamuts()
{
    // destroyed is emitted from QObject's destructor, when the workflow's own members are already
    // gone, so this slot uses nothing of the workflow. Dropping the list keeps the view from
    // painting deleted solids, and clearing the flag makes the next update send the profile again.
    if (m_form.gamutWidget)
        m_form.gamutWidget->clearGamutDescriptions();
    m_gamutCurrent = false;
}

void SelectProfilesView::enableGamutButtons(LinkProfileWorkflow& workflow)
{
    m_form._btnShowSource->setEnabled(workflow.sourceGamut() != nullptr);
    m_form._btnShowDestination->setEnabled(workflow.destinationGamut() != nullptr);
}

// Nothing is sent for a profile without a colour space.
bool SelectProfilesView::emitColorSpaceName(LinkProfileWorkflow& workflow)
{
    int code = 0;
    if (!workflow.profileColorSpace(m_side, code))
        return false;
    emitMetaInfo(QuartzelUtilities::colorSpaceShortName(static_cast<QuvColorSpace>(code)));
    return true;
}

void SelectProfilesView::emitMetaInfo(const QString& text)
{
    if (m_side == 0)
        emit sgUpdateMetaInfoSource(text);
    else
        emit sgUpdateMetaInfoDestination(text);
}

void SelectProfilesView::onIlluminationChanged(eIlluminationMode mode)
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    workflow->removeIlluminationModes(LinkProfileWorkflow::dataSetOfProfile(m_side));
    workflow->setMeasurementCondition(m_side, mode);
    // Without this, updateGamutGraph called from onUpdateView would return early and the view
    // would keep the solid of the former condition.
    m_gamutCurrent = false;
    onUpdateView();
}

void SelectProfilesView::onImportButtonPressed(eWorkflowStep step)
{
    // The step tells the two pages apart, so a page ignores a press meant for another step. The
    // timer is bound to this object and does not fire if the page is deleted within the delay.
    if (step == m_step)
        QTimer::singleShot(SelectProfilesViewDetail::ImportDelay, this, &SelectProfilesView::onLaunchImportDialog);
}

void SelectProfilesView::onLaunchImportDialog()
{
    if (!WorkFlow::getLinkProfileWorkflow())
        return;
    // The extensions stay out of the translated text: with .icm and .icc filled in, the filter
    // reads ICC Profiles (*.icm *.icc).
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), tr("Select printer profile"),
                                                      WorkspaceUtilities::iccProfileFolder(true),
                                                      tr("ICC Profiles (*%1 *%2)")
                                                          .arg(QStringLiteral(".icm"), QStringLiteral(".icc")));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!SelectProfilesViewDetail::isAcceptedProfileKind(QuartzelSDKWrapper::instance()->getProfileType(path))) {
        WorkFlow::showInformationMessage(m_side == 0
                                             ? tr("Only regular printer profiles may be selected as source profiles")
                                             : tr("Only regular printer profiles may be selected as destination "
                                                  "profiles"));
        return;
    }
    emit sgAnimateUpdate(m_step);
    onProfileDropped(path);
}

void SelectProfilesView::onProfileDropped(QString profilePath)
{
    // Cleared first, so that an update run from inside the load is not held back by the old state.
    m_gamutCurrent = false;
    // Guarded: the load's messages and condition questions run event loops,
    // in which the workflow may be replaced; a replaced one is left alone.
    const QPointer<LinkProfileWorkflow> workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow || profilePath.isEmpty())
        return;
    const bool loaded = workflow->loadProfile(m_side, profilePath);
    // The pointer is null now if the workflow was deleted during the load, so it is tested again
    // before any use.
    if (!workflow)
        return;
    if (!loaded) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Palimor"), tr("Cannot load profile"),
                             QMessageBox::Ok);
        return;
    }
    emitColorSpaceName(*workflow);
    emit sgWorkflowStepSetGreen(m_step, true);
    enableGamutButtons(*workflow);
}

void SelectProfilesView::on_measurementsButton_clicked(bool checked)
{
    // Shows or hides the section without touching its contents; the other three section buttons
    // work the same way.
    m_form.measurementCondWidget->setVisible(checked);
}

void SelectProfilesView::on_printerButton_clicked(bool checked)
{
    m_form.printerWidget->setVisible(checked);
}

void SelectProfilesView::on_paperButton_clicked(bool checked)
{
    m_form.paperWidget->setVisible(checked);
}

void SelectProfilesView::on_btnSmoothing_clicked(bool checked)
{
    m_form.smoothingWidget->setVisible(checked);
}

void SelectProfilesView::onUpdateCalibration()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    m_form.measurementConditionWidget->setReferenceCalibration(workflow->measurementCalibration(1));
    m_form.measurementConditionWidget->setMeasurementCalibration(workflow->measurementCalibration(0));
}

void SelectProfilesView::on_cbSmoothingType_activated()
{
    const int index = m_form.cbSmoothingType->currentIndex();
    m_form.customSmoothingWidget->setVisible(index == SelectProfilesViewDetail::CustomSmoothing);
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    double value = 0.0;
    // The first three entries stand for fixed amounts: index 0 gives 50, index 1 gives 0 and index
    // 2 gives 100. Index 3 takes the slider's value. Another index, such as -1 for no selection,
    // leaves the workflow's smoothing as it is.
    switch (index) {
    case 0:
        value = 50.0;
        break;
    case 1:
        value = 0.0;
        break;
    case 2:
        value = 100.0;
        break;
    case SelectProfilesViewDetail::CustomSmoothing: {
        const ArdleStyleSliderWidget* slider = m_form.sliderSmoothing;
        // A slider may use its lowest position to mean zero although its range starts higher: with
        // a lower limit of 5 and the flag set, 5 is stored as 0 and 6 as 6. Without the flag, 5
        // stays 5.
        const bool zeroFirst = slider->useZeroValueAsFirstValue() && slider->data() == slider->lowerLimit();
        value = zeroFirst ? 0.0 : slider->data();
        break;
    }
    default:
        return;
    }
    workflow->setSmoothing(m_side, value);
}

void SelectProfilesView::on__btnShowSource_toggled(bool checked)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
        workflow->setShowSourceGamut(checked);
        showGamutChanged();
    }
}

void SelectProfilesView::on__btnShowDestination_toggled(bool checked)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
        workflow->setShowDestinationGamut(checked);
        showGamutChanged();
    }
}

void SelectProfilesView::showGamutChanged()
{
    // Refreshes this page only; the other page takes the flags over in its showEvent.
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        refreshGamutList(*workflow);
    if (m_form.gamutWidget)
        m_form.gamutWidget->repaint();
}
