/*
 * Runs the common part of a measure page: it shows the chart of a MeasurementModel page by page,
 * mirrors printer, paper and illumination choices into the widgets, and keeps the readings from
 * before a pass so that a dropped pass can be undone. Showing the page connects the model's
 * signals, refreshes the model and then attaches the device listener; hiding it undoes the
 * connections and returns to page 1. User input goes to the model, and the model's signals come
 * back to the onUpdate slots, which refill the widgets. currentPage, counted from 1, is shared by
 * drawing, navigation and patch lookup.
 */
#include "MeasurementViewBase.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorChartView.h"
#include "DeviceController.h"
#include "DeviceErrorText.h"
#include "DeviceModelNames.h"
#include "DeviceStatusControlBase.h"
#include "EditionFacts.h"
#include "IlluminationConditionWidget.h"
#include "Logger.h"
#include "MeasurementConditionWidget.h"
#include "MeasurementModel.h"
#include "MeasurementRep.h"
#include "OverrideCursor.h"
#include "PatchGridScene.h"
#include "PrintingNames.h"
#include "QuvShrinkWidget.h"
#include "ReferenceQASettingsModel.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"
#include "TestChartSheet.h"
#include "Utilities.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace MeasurementViewBaseParts {

// The static is created on first use and shared by every page, so one call of setPatchViewerSwitch
// serves them all. Until then the function is empty, and calling it unchecked would throw.
std::function<void(bool)>& patchViewerSwitch()
{
    static std::function<void(bool)> showViewer;
    return showViewer;
}

// Read afresh on each call, because the workflow can change while the page object lives on.
eWorkflowType workflowType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// An empty list gives false.
bool isType(std::initializer_list<eWorkflowType> types)
{
    const eWorkflowType current = workflowType();
    for (eWorkflowType type : types) {
        if (type == current)
            return true;
    }
    return false;
}

// The basic printer workflows that lead the user page by page.
bool isBasicWorkflow()
{
    return isType({eWorkflowType::PrinterProfileEasy, eWorkflowType::StavroProfile, eWorkflowType::NuboPrinterProfile});
}

// The match is exact and case-sensitive. Text that is not in the box selects the first entry, so
// the box can then show something other than the text asked for; an empty box stays without a
// selection.
void selectText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

}

// The model must not be null and must already hold a test chart, because fillTypeLists reads both.
// The scene, the instructions and the calibration widget may be null. The scene becomes a child of
// the chart view and the two widgets go into layouts of this page, so Qt deletes them with it; the
// status control is deleted by the destructor.
MeasurementViewBase::MeasurementViewBase(MeasurementModel* measurementModel, DeviceStatusControlBase* status,
                                         PatchGridScene* patchScene, QWidget* instructionsWidget,
                                         QWidget* calibration, QWidget* parent)
    : QWidget(parent)
    , model(measurementModel), statusControl(status), calibrationWidget(calibration), scene(patchScene)
{
    ui.setupUi(this);
    setObjectName(QStringLiteral("_measurementViewBase"));
    fillTypeLists();

    ui._colorChartView->setInteractive(true);
    ui._colorChartView->setAlignment(Qt::AlignCenter);
    ui._colorChartView->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (scene) {
        scene->setParent(ui._colorChartView);
        ui._colorChartView->setScene(scene);
    }
    // The view also shrinks without the page: a message that wraps onto more lines.
    ui._colorChartView->viewport()->installEventFilter(this);
    ui._messageLabel->setText(tr(""));

    ui._paperPrinterWidget->setVisible(true);
    ui.printerButton->setChecked(false);
    ui.paperButton->setChecked(false);
    ui.printerWidget->setVisible(false);
    ui.paperWidget->setVisible(false);

    // The calibration page has its own button, calibrateBtn, whose name does not match the slot,
    // so it is connected by hand to the handler that calibrateButton on the measurement page
    // reaches by name.
    if (calibrationWidget) {
        ui.calibrationContentLayout->addWidget(calibrationWidget);
        connect(ui.calibrateBtn, &QPushButton::clicked, this, [this] { on_calibrateButton_clicked(); });
    }
    if (instructionsWidget)
        ui.instructionsContentLayout->addWidget(instructionsWidget);

    // Stays disabled until onUpdateIlluminationMode finds at least one measurement condition in
    // the chart.
    ui.measurementCondWidget->setEnabled(false);
    ui.singleScan->setChecked(true);
    ui.deviceInfoWidget->setEnabled(false);
    ui.illuminationWidget->setIlluminationModes(Quvx::IlluminationModeList());

    // The page listens to its own signal, so any code that emits it also keeps measuringNow and
    // the save button right. The flag has to be set first, because offerSave reads it.
    connect(this, &MeasurementViewBase::sgMeasurementInProgress, this, [this](bool inProgress) {
        measuringNow = inProgress;
        offerSave();
    });
    // The bool is ignored: the step's new state does not matter, only that the measurement step
    // was reported, after which the readings are looked at again.
    connect(this, &MeasurementViewBase::sgWorkflowStepSetGreen, this, [this](eWorkflowStep step, bool) {
        if (step == eWorkflowStep::Measurement)
            offerSave();
    });
}

// Saving is offered only on a visible page with no measurement running and at least one reading in
// the chart. The model is tested before chart(), which would dereference it. Call this after
// anything that changes one of these conditions; the signal is sent even when the answer is the
// same as before.
void MeasurementViewBase::offerSave()
{
    emit sgEnableSaveButton(isVisible() && !measuringNow && model && chart().hasAnyMeasurement());
}

// The listener is taken off while the page still exists, so that the controller is not left with
// it. The qualified call names this class's version, since parts of a derived class are already
// gone here. Deleting the status control by hand does not clash with Qt's parent ownership: a
// deleted child leaves its parent's list.
MeasurementViewBase::~MeasurementViewBase()
{
    MeasurementViewBase::detachDeviceListener();
    delete statusControl;
}

// Only stores the two values; showEvent does the attaching. Both attach and detach look the
// controller up by the stored identifier, so to switch devices on a visible page, detach first,
// call this, then attach again. A null listener turns both into no-ops.
void MeasurementViewBase::followDevice(const std::string& deviceIdentifier,
                                       QuorvaneDevice::IDeviceControllerListener* listener)
{
    followedDevice = deviceIdentifier;
    deviceListener = listener;
}

// The controller is looked up each time instead of being kept as a pointer. If there is none for
// the identifier, nothing is attached, and the next show event tries again.
void MeasurementViewBase::attachDeviceListener()
{
    if (!deviceListener)
        return;
    using QuorvaneDevice::DeviceController;
    if (DeviceController* device = DeviceController::controllerForDevice(followedDevice))
        device->addListener(deviceListener);
}

// Does nothing if the controller has gone in the meantime.
void MeasurementViewBase::detachDeviceListener()
{
    if (!deviceListener)
        return;
    using QuorvaneDevice::DeviceController;
    if (DeviceController* device = DeviceController::controllerForDevice(followedDevice))
        device->removeListener(deviceListener);
}

// Called once from the constructor; a second call would add the type names to both boxes again.
void MeasurementViewBase::fillTypeLists()
{
    ui.numberOfMeasurementPerPatch->setData(static_cast<float>(chart().measurementPerPatch));
    // Static, so the name tables are built once and shared by all pages.
    static PrinterTypes types;
    for (const QString& name : types.printingProcessNames())
        ui.cbPrinterType->addItem(name);
    for (const QString& name : types.paperTypeNames())
        ui.cbPaperType->addItem(name);
    ui.cbPaperType->setCurrentIndex(0);
    model->setSelectedIlluminationMode(ILLUMINATION_NONE);
}

// Unchecked access: the model and its chart must exist. Code that can run without them, such as
// offerSave and otherSheetText, tests for them first.
TestChartInfo& MeasurementViewBase::chart() const
{
    return *model->testChartInfo();
}

// Returns an empty string when there is nothing to object to: no chart, a negative device number
// on either side, or two devices with the same chart code. Comparing the codes and not the device
// numbers lets different instruments that share a chart layout pass.
QString MeasurementViewBase::otherSheetText() const
{
    if (!model || !model->testChartInfo())
        return QString();
    const TestChartInfo& info = chart();
    const int printed = TestChartSheet::printedDevice(info);
    const int current = info.measurementDevice();
    if (printed < 0 || current < 0 || chartDeviceCode(printed) == chartDeviceCode(current))
        return QString();
    const MeasurementDeviceMap_t names = deviceModelNames();
    return tr("The printed test chart was laid out for the %1, not for the %2: its rows and patches do not match "
              "this instrument. Print the test chart again for the %2 on the Test Chart step, or choose the %1 "
              "there, before measuring.")
        .arg(names.value(printed), names.value(current));
}

// Returns true when the sheet belongs to another instrument, with the reason already in the
// message label. For a matching sheet the label is left alone, so an earlier message stays.
bool MeasurementViewBase::refuseOtherSheet()
{
    const QString text = otherSheetText();
    if (text.isEmpty())
        return false;
    ui._messageLabel->setText(text);
    return true;
}

// Each patch cell takes 100 units, with one extra row and 200 units of margin, but never less than
// 1300 by 1200. A page of 20 rows and 15 columns gives 1700 by 2300; one of 6 rows and 8 columns
// would need only 1000 by 900 and gets the minimum, so that a few patches are not blown up to fill
// the view.
QRectF MeasurementViewBase::pageRect(int rows, int columns)
{
    return QRectF(0, 0, qMax(100 * columns + 200, 1300), qMax(100 * (rows + 1) + 200, 1200));
}

QRectF MeasurementViewBase::currentPageRect() const
{
    return pageRect(chart().rowsOnPage(currentPage), chart().numberOfColumns());
}

// The flag makes a repeated call harmless. Without it a second show event without a hide between
// would double the connections, and each slot would run twice per signal.
void MeasurementViewBase::connectModelSignals()
{
    if (modelSignalsConnected)
        return;
    modelSignalsConnected = true;
    modelConnections = {
        connect(model, &MeasurementModel::sgUpdatePrinterComboBox, this, &MeasurementViewBase::onUpdatePrinterComboBox),
        connect(model, &MeasurementModel::sgUpdatePaperComboBox, this, &MeasurementViewBase::onUpdatePaperComboBox),
        connect(model, &MeasurementModel::sgUpdateView, this, &MeasurementViewBase::onUpdateView),
        connect(model, &MeasurementModel::sgTestChartUpdated, this, &MeasurementViewBase::onDrawPatchesAndUpdateUI)};
    // Without a workflow this connection is left out and is tried again only at the next connect.
    if (WorkFlow* workflow = WorkFlow::currentInstance())
        modelConnections.append(
            connect(workflow, &WorkFlow::sgUpdateIllumination, this, &MeasurementViewBase::onUpdateIllumination));
}

void MeasurementViewBase::disconnectModelSignals()
{
    if (!modelSignalsConnected)
        return;
    modelSignalsConnected = false;
    // By handle: the model or the workflow may have changed since.
    for (const QMetaObject::Connection& connection : qAsConst(modelConnections))
        disconnect(connection);
    modelConnections.clear();
}

// Moves the connections to the new model only if the page had them; a hidden page gets them when
// it is shown. Nothing is redrawn here, so a visible page shows the new model's data only after
// its next update signal or draw.
void MeasurementViewBase::setModel(MeasurementModel* newModel)
{
    if (newModel == model)
        return;
    const bool connected = modelSignalsConnected;
    disconnectModelSignals();
    model = newModel;
    if (connected && model)
        connectModelSignals();
}

// Pages run from 1 to numberOfPages(). A number outside that range, or the page already shown, is
// ignored without a redraw. The forward and back buttons are not updated here.
void MeasurementViewBase::setCurrentPage(int page)
{
    if (page < 1 || page > chart().numberOfPages() || page == currentPage)
        return;
    currentPage = page;
    onDrawPatchesAndUpdateUI();
}

// The scene rectangle is set explicitly, since QGraphicsScene would otherwise grow it with its
// items and never shrink it again. The view is fitted to the same rectangle, which keeps scene and
// zoom in step when the next page has another size.
void MeasurementViewBase::drawPage()
{
    const QRectF rect = currentPageRect();
    if (scene) {
        scene->clear();
        scene->setSceneRect(rect);
        scene->drawPage(model, currentPage);
    }
    ui._colorChartView->fitInView(rect, Qt::KeepAspectRatio);
    ui._pageLabel->setText(tr("Page %1/%2").arg(currentPage).arg(chart().numberOfPages()));
}

void MeasurementViewBase::setPatchViewerSwitch(std::function<void(bool)> showViewer)
{
    MeasurementViewBaseParts::patchViewerSwitch() = std::move(showViewer);
}

eWorkflowType MeasurementViewBase::currentWorkflowType()
{
    return MeasurementViewBaseParts::workflowType();
}

Logger* MeasurementViewBase::measurementLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("MeasurementLogger.txt")));
}

void MeasurementViewBase::setDoubleClick(bool on)
{
    if (scene)
        scene->doubleClickSelects = on;
}

// Does nothing as long as no switch has been set, since an empty std::function tests false.
void MeasurementViewBase::leavePatchViewer()
{
    if (const std::function<void(bool)>& showViewer = MeasurementViewBaseParts::patchViewerSwitch())
        showViewer(false);
}

// Repaints the items of the current page without rebuilding them, then moves the marker on. Use it
// after a reading; a change of page or chart needs drawPage.
void MeasurementViewBase::refreshPatchView()
{
    if (!scene)
        return;
    scene->invalidate(currentPageRect(), QGraphicsScene::ItemLayer);
    scene->selectNext();
}

void MeasurementViewBase::onDrawPatchesAndUpdateUI()
{
    // A page not on screen is drawn when it shows (its model's view update);
    // drawing it for every chart change of another step is wasted.
    if (isVisible()) {
        // Moving the marker lets the instrument's events run: a reading that
        // arrives while the new page is drawn must not find the old page's row.
        if (deviceReady && scene)
            scene->clearSelection();
        drawPage();
        if (deviceReady && scene)
            scene->selectFirst();
    }
    // Done for a hidden page too, so the counter stays right although the drawing was skipped.
    if (statusControl)
        statusControl->setPageCounter(currentPage, chart().numberOfPages());
    offerSave();
}

void MeasurementViewBase::updateNavigationButtons()
{
    ui._pageForwardButton->setEnabled(currentPage < chart().numberOfPages());
    ui._pageBackButton->setEnabled(currentPage > 1);
}

// A run must stay on its page, because currentPagePatch assigns readings by currentPage. After the
// run the buttons go back to what the page number allows.
void MeasurementViewBase::setPageButtonsForRun(bool measuring)
{
    if (!measuring) {
        updateNavigationButtons();
        return;
    }
    ui._pageForwardButton->setEnabled(false);
    ui._pageBackButton->setEnabled(false);
}

// The limit is checked again here and not left to the button's enabled state. From page 2 of 3 it
// goes to 3, and updateNavigationButtons then disables the button because 3 < 3 is false.
void MeasurementViewBase::on__pageForwardButton_clicked()
{
    if (currentPage < chart().numberOfPages()) {
        ++currentPage;
        onDrawPatchesAndUpdateUI();
    }
    updateNavigationButtons();
}

void MeasurementViewBase::on__pageBackButton_clicked()
{
    if (currentPage > 1) {
        --currentPage;
        onDrawPatchesAndUpdateUI();
    }
    updateNavigationButtons();
}

// Refills the whole page from the model. It runs on each sgUpdateView, so values set directly in
// these widgets are lost unless the model has them too.
void MeasurementViewBase::onUpdateView()
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (workflow && workflow->isPrinterInfoShown()) {
        onUpdatePrinterComboBox();
        onUpdatePaperComboBox();
    }
    onUpdateIlluminationMode(chart());

    ui.measurementConditionWidget->setMismatchCheck(
        MeasurementViewBaseParts::isType({eWorkflowType::PrinterProfileOptimization, eWorkflowType::PrinterQA}));
    ui.measurementConditionWidget->setTestChartInfo(chart());

    MeasurementViewBaseParts::selectText(ui.cbPrinterType, model->printerTypeName());
    MeasurementViewBaseParts::selectText(ui.cbPaperType, model->paperTypeName());

    emit sgEnableWorkflowButton(eWorkflowButton::LoadWorkflow, true);
    emit sgEnableWorkflowButton(eWorkflowButton::SaveWorkflow, true);

    const QString title = chart().title();
    ui._measurementTitleLabel->setText(title.isEmpty() ? tr("Default Measurement") : title);

    const int pages = chart().numberOfPages();
    if (statusControl)
        statusControl->setPageCounter(currentPage, pages);
    // A changed chart can have fewer pages: someone on page 4 of a chart that now has 2 returns to
    // page 1. This has to come before drawPage, which asks the chart for the rows of currentPage.
    if (pages < currentPage)
        currentPage = 1;
    updateNavigationButtons();
    drawPage();
    // Only the message matters here, so the result is dropped. It comes last so that the warning
    // is what remains in the label.
    refuseOtherSheet();
}

// Offers the conditions the chart has readings for, after the workflow has narrowed them. A chart
// without patches leaves the widgets as they were.
void MeasurementViewBase::onUpdateIlluminationMode(TestChartInfo& tci)
{
    StringsFactory* strings = StringsFactory::getInstance();
    if (tci.patchesRef().isEmpty())
        return;

    QList<eIlluminationMode> modes;
    tci.measurementConditions(modes);
    // This workflow shows the single custom entry in place of the real conditions, but only if
    // there are any; an empty list must stay empty for the disabling at the end.
    if (MeasurementViewBaseParts::workflowType() == eWorkflowType::PrinterProfileOBC && !modes.isEmpty())
        modes = {ILLUMINATION_CUSTOM};

    int selected = tci.selectedMeasurementCondition();
    if (MeasurementViewBaseParts::workflowType() == eWorkflowType::PrinterQA) {
        ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
        // For this wedge M0 is the only choice, if the chart has it. The selection is also written
        // back to the chart, so that the chart and the widget agree; otherwise the chart could
        // keep, say, M1 while only M0 is offered.
        if (reference && reference->isJapanColorWedge(true) && modes.contains(ILLUMINATION_M0)) {
            modes = {ILLUMINATION_M0};
            selected = ILLUMINATION_M0;
            tci.setSelectedMeasurementCondition(ILLUMINATION_M0);
        }
    }

    Quvx::IlluminationModeList list;
    for (eIlluminationMode mode : modes)
        list.append(mode);
    ui.illuminationWidget->setIlluminationModes(list);
    ui.illuminationWidget->setMeasurementConditionSelection(static_cast<eIlluminationMode>(selected));
    if (WorkFlow* workflow = WorkFlow::currentInstance()) {
        const QString labelA = workflow->dataSetLabelA() + QLatin1Char(':');
        const QString labelB = workflow->dataSetLabelB() + QLatin1Char(':');
        ui.illuminationWidget->setWarning(workflow->mismatchWarning(), labelA, workflow->conditionNameA(), labelB,
                                          workflow->conditionNameB());
    }
    ui.illuminationWidget->onUpdateWidget();

    ui.measurementCondWidget->setEnabled(!modes.isEmpty());
    ui.lblMeasGeo->setText(modes.isEmpty() ? tr("?") : strings->measurementGeometry);
}

void MeasurementViewBase::onUpdateIllumination(eIlluminationMode selected)
{
    chart().setSelectedMeasurementCondition(selected);
    onUpdateIlluminationMode(chart());
}

// The mismatch dialog is off just while the model takes the new mode. The workflow pointer is
// fetched once, so the same object is switched off and on again.
void MeasurementViewBase::on_illuminationWidget_sgActiveIllumination(eIlluminationMode iMode)
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (workflow)
        workflow->setMismatchDialogEnabled(0, false);
    model->setSelectedIlluminationMode(iMode);
    if (workflow)
        workflow->setMismatchDialogEnabled(0, true);
}

// Makes box and model agree on a name. With no current name the first of the list is taken and
// stored in the model. A current name missing from the list is added to the box only: names A and
// B with current C show A, B, C with C selected. The list is passed by value, so the append does
// not reach the caller's list.
void MeasurementViewBase::fillNameBox(QComboBox* box, QPushButton* minus, QStringList names, const QString& current,
                                      bool paper)
{
    QString selected = current;
    if (selected.isEmpty() && !names.isEmpty()) {
        selected = names.first();
        if (paper)
            model->setPaper(selected);
        else
            model->setPrinterName(selected);
    } else if (!selected.isEmpty() && !names.contains(selected, Qt::CaseSensitive)) {
        names.append(selected);
        if (paper)
            model->setPaper(selected);
    }
    // Refilling does not run the on_cb..._activated slots, since QComboBox sends activated only
    // for a choice by the user. Connecting them to currentIndexChanged would write half-filled
    // states back to the model.
    box->clear();
    box->addItems(names);
    MeasurementViewBaseParts::selectText(box, selected);
    minus->setEnabled(box->count() > 0);
}

void MeasurementViewBase::onUpdatePrinterComboBox()
{
    fillNameBox(ui.cbPrinter, ui.btnPrinterMinus, model->printerNames(), model->printerName(), false);
}

void MeasurementViewBase::onUpdatePaperComboBox()
{
    fillNameBox(ui.cbPaper, ui.btnPaperMinus, model->paperNames(), model->paperName(), true);
}

void MeasurementViewBase::on_btnPrinterPlus_clicked()
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, tr("Add printer"), tr("Printer name:"), QLineEdit::Normal, QString(), &ok);
    // Cancel leaves ok false; an empty name confirmed with OK is ignored as well.
    if (ok && !name.isEmpty())
        model->addPrinter(name);
}

void MeasurementViewBase::on_btnPaperPlus_clicked()
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, tr("Add paper"), tr("Paper name:"), QLineEdit::Normal, QString(), &ok);
    if (ok && !name.isEmpty())
        model->addPaper(name);
}

void MeasurementViewBase::on_btnPrinterMinus_clicked()
{
    const QString name = ui.cbPrinter->currentText();
    if (!name.isEmpty())
        model->removePrinter(name);
}

void MeasurementViewBase::on_btnPaperMinus_clicked()
{
    const QString name = ui.cbPaper->currentText();
    if (!name.isEmpty())
        model->removePaper(name);
}

void MeasurementViewBase::on_cbPrinter_activated(const QString& printerName)
{
    if (!printerName.isEmpty())
        model->setPrinterName(printerName);
}

void MeasurementViewBase::on_cbPaper_activated(const QString& paperName)
{
    model->setPaper(paperName);
}

void MeasurementViewBase::on_cbPrinterType_activated(const QString& printerType)
{
    model->setPrinterType(printerType);
}

void MeasurementViewBase::on_cbPaperType_activated(const QString& paperType)
{
    model->setPaperType(paperType);
}

void MeasurementViewBase::on_instrumentButton_clicked(bool checked)
{
    if (checked)
        ui.measurementInstrumentWidget->expand();
    else
        ui.measurementInstrumentWidget->collapse();
}

void MeasurementViewBase::on_btnMeasurementConditions_clicked(bool checked)
{
    ui.measurementCondWidget->setVisible(checked);
}

void MeasurementViewBase::on_averagingButton_clicked(bool checked)
{
    if (checked)
        ui.averagingButtonWidget->expand();
    else
        ui.averagingButtonWidget->collapse();
}

void MeasurementViewBase::on_printerButton_clicked(bool checked)
{
    ui.printerWidget->setVisible(checked);
}

void MeasurementViewBase::on_paperButton_clicked(bool checked)
{
    ui.paperWidget->setVisible(checked);
}

// What a new pass overwrites in the chart, kept so that dropReadingsOfPass can put it back. It
// exists only if the chart had readings when the pass began.
struct MeasurementViewBase::ReadingsBeforePass {
    Quvx::PatchList_t patches;
    int condition = -1;
    eDeviceCalibrationStandard calibration = static_cast<eDeviceCalibrationStandard>(-1);
    // The instrument that took them.
    int serialNumber = 0;
};

// Prepares the chart for a pass; it does not start the instrument itself. The copy has to be taken
// before setMeasurementCalibration, which replaces the calibration being saved. An older copy is
// discarded first, so a pass on an unmeasured chart has none, and dropping it clears the chart.
void MeasurementViewBase::on_measureButton_clicked()
{
    ui._pageForwardButton->setEnabled(false);
    ui._pageBackButton->setEnabled(false);
    readingsBeforePass.reset();
    if (chart().hasAnyMeasurement()) {
        readingsBeforePass = std::make_unique<ReadingsBeforePass>();
        readingsBeforePass->patches = chart().patchesRef();
        readingsBeforePass->condition = chart().selectedMeasurementCondition();
        readingsBeforePass->calibration = chart().measurementCalibration;
        readingsBeforePass->serialNumber = chart().measurementDeviceSerialNumber();
    }
    chart().setMeasurementCalibration(KOVA, MeasurementViewBaseParts::workflowType());
}

// Returns true if the earlier readings were restored and false if the chart was cleared instead.
// The copy is moved out, so it works once: a second call finds none and clears the chart.
bool MeasurementViewBase::dropReadingsOfPass()
{
    const std::unique_ptr<ReadingsBeforePass> before = std::move(readingsBeforePass);
    TestChartInfo& measured = chart();
    // Only onto the chart they came from: a pass may have loaded another.
    const bool sameChart = before && before->patches.size() == measured.patchCount()
        && std::equal(before->patches.cbegin(), before->patches.cend(), measured.patchesRef().cbegin(),
                      [](const Quvx::Patch& a, const Quvx::Patch& b) {
                          return a.location.page == b.location.page && a.location.row == b.location.row
                              && a.location.column == b.location.column && a.location.sampleId == b.location.sampleId;
                      });
    if (!sameChart) {
        measured.clearMeasurements();
        return false;
    }
    measured.patchesRef() = before->patches;
    measured.setSelectedMeasurementCondition(before->condition);
    measured.setMeasurementCalibration(before->calibration, MeasurementViewBaseParts::workflowType());
    measured.setMeasurementDeviceSerialNumber(before->serialNumber);
    return true;
}

void MeasurementViewBase::on_cancelButton_clicked()
{
    ui._messageLabel->setText(tr("Canceling measurements. Please wait..."));
}

// Records the wish to stop and shows it; the code that runs the measurement has to act on
// stopRequested. The qualified call picks this class's handler, which only sets the message,
// whatever a derived page does on cancel. The button is disabled so that it cannot be pressed
// twice.
void MeasurementViewBase::requestStop()
{
    MeasurementViewBase::on_cancelButton_clicked();
    stopRequested = true;
    ui.cancelButton->setEnabled(false);
}

// Row and column repeat on every page, so the page shown decides: row 3, column 5 means another
// patch on page 1 than on page 2. The result points into the model's own patch list, so writing to
// it changes the chart, and it must not be kept once that list may change. Returns null if no
// patch has this position.
Quvx::Patch* MeasurementViewBase::currentPagePatch(const QuorvaneDevice::MeasurementRep& representation) const
{
    const int row = representation.intAttributeForKey("Row");
    const int column = representation.intAttributeForKey("Column");
    for (Quvx::Patch& candidate : model->patchList()) {
        if (candidate.location.row == row && candidate.location.column == column
            && candidate.location.page == currentPage)
            return &candidate;
    }
    return nullptr;
}

void MeasurementViewBase::showMeasurementFinished(bool good)
{
    // The pass is accepted, so its predecessor's readings can no longer be restored.
    readingsBeforePass.reset();
    scene->clearSelection();
    ui._messageLabel->setText(good ? tr("Measurement completed successfully. Double Click to view Patch Data.")
                                   : tr("Measurement completed with errors. Please verify all measurements and "
                                        "re-measure if necessary"));
    // The result box runs an event loop: the page or its model may go meanwhile.
    const QPointer<MeasurementViewBase> self(this);
    const QPointer<MeasurementModel> measured(model);
    emit sgLaunchConfirmationDialog(good);
    if (!self)
        return;
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
    // The measurement is over: its condition is checked against the other data set's.
    if (measured && measured == model)
        measured->checkConditionsAfterMeasurement();
}

QString MeasurementViewBase::decodeError(int responseCode)
{
    return deviceErrorText(responseCode);
}

// Returns false only for status 4, after the user has closed the warning; any other status counts
// as passed.
bool MeasurementViewBase::verifyMeasurements(eIlluminationMode mode)
{
    // The inner block ends the wait cursor before the message box opens; without it the box would
    // show under a busy cursor.
    int status = 0;
    {
        OverrideCursor wait(Qt::WaitCursor);
        ui._messageLabel->setText(tr("Verifying data please wait..."));
        // Painted at once, because the verification below blocks the event loop and the message
        // would otherwise appear only when it is over.
        repaint();
        status = model->verifyMeasurements(mode);
    }
    if (status != 4)
        return true;
    Utilities::getInstance()->tripleBeep();
    QMessageBox box(QMessageBox::Information, EditionFacts::instance()->applicationName(),
                    tr("Some readings on your test chart are questionable and might prevent Palimor from "
                       "successfully creating a profile."),
                    QMessageBox::Ok, QApplication::activeWindow(),
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setInformativeText(tr("Check if your test chart is damaged, dusty, or shows printing defects. Inspect the "
                              "measurements for faulty readings caused by bad alignment between instrument and test "
                              "chart. Re-measure questionable patches."));
    box.exec();
    return false;
}

// In the basic workflows repeated calls lead the user on: calibration until the device is
// calibrated, then the instructions, then the measurement page. The other workflows stay on the
// measurement page throughout.
void MeasurementViewBase::showPageForDeviceReady(bool calibrated)
{
    if (MeasurementViewBaseParts::isBasicWorkflow()) {
        if (!calibrated) {
            ui.stackedWidget->setCurrentWidget(ui.calibrationPage);
        } else if (model->showInstructions()) {
            // Cleared in the model when shown, so the instructions come up once and the next call
            // goes straight to measuring.
            model->setShowInstructions(false);
            ui.stackedWidget->setCurrentWidget(ui.instructionsPage);
        } else {
            ui.stackedWidget->setCurrentWidget(ui.measurementPage);
        }
    } else {
        ui.stackedWidget->setCurrentWidget(ui.measurementPage);
    }
    ui.deviceInfoWidget->setEnabled(true);
}

void MeasurementViewBase::showPageForDeviceLost()
{
    ui.stackedWidget->setCurrentWidget(MeasurementViewBaseParts::isBasicWorkflow() ? ui.connectionPage
                                                                                    : ui.measurementPage);
    ui.deviceInfoWidget->setEnabled(false);
}

void MeasurementViewBase::showMeasurementPageInBasicMode()
{
    if (MeasurementViewBaseParts::isBasicWorkflow())
        ui.stackedWidget->setCurrentWidget(ui.measurementPage);
}

// Returns 3 for spot, 1 for single scan and 2 for dual scan. Anything else, the dual spot button
// included, gives 0.
int MeasurementViewBase::measurementModeChoice() const
{
    if (ui.spotMode->isChecked())
        return 3;
    if (ui.singleScan->isChecked())
        return 1;
    if (ui.dualScan->isChecked())
        return 2;
    return 0;
}

void MeasurementViewBase::resetMeasurementCalibration()
{
    model->useDefaultCalibration();
}

// fitInView sets the zoom once and does not follow later size changes, so it is repeated here and
// in eventFilter.
void MeasurementViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ui._colorChartView->fitInView(currentPageRect(), Qt::KeepAspectRatio);
}

// The viewport's resize is only observed: the event is passed on, as swallowing it would keep the
// view from handling its own new size.
bool MeasurementViewBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui._colorChartView->viewport() && event->type() == QEvent::Resize)
        ui._colorChartView->fitInView(currentPageRect(), Qt::KeepAspectRatio);
    return QWidget::eventFilter(watched, event);
}

// The order matters. The signals are connected before the refresh so that the page hears what the
// refresh sends, and the title and visibility settings below come after it, because onUpdateView
// writes to the same title label.
void MeasurementViewBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    connectModelSignals();
    model->recreateChartGenerator();
    onUpdateIlluminationMode(chart());
    bool force = false;
    if (MeasurementViewBaseParts::workflowType() == eWorkflowType::PrinterQA) {
        ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
        // Without reference settings the value is -1, which never forces the refresh.
        const int wedge = reference ? reference->controlWedgeType() : -1;
        force = wedge == 14 || wedge == 15;
    }
    model->refresh(force);
    attachDeviceListener();
    // Adding it to the layout also gives it a parent on this page, which makes it visible along
    // with the page.
    if (statusControl)
        ui.verticalLayout_7->addWidget(statusControl);

    // Wider than isBasicWorkflow: PrinterProfileLinearization also gets the reduced set of
    // controls, but it is not led through the connection, calibration and instructions pages.
    const bool basic = MeasurementViewBaseParts::isType({eWorkflowType::PrinterProfileEasy,
                                                         eWorkflowType::PrinterProfileLinearization,
                                                         eWorkflowType::StavroProfile,
                                                         eWorkflowType::NuboPrinterProfile});
    ui.spotMode->setVisible(!basic);
    ui.lblBarcode->setVisible(!basic);
    ui.barcodeCheckBox->setVisible(!basic);
    ui.lblLowResolutionTestChart->setVisible(true);
    ui.lowResolutionTestChartCheckBox->setVisible(true);
    ui.dualScan->setVisible(supportsDualScan());
    if (!basic) {
        WorkFlow* workflow = WorkFlow::currentInstance();
        ui._paperPrinterWidget->setVisible(workflow && workflow->isPrinterInfoShown());
        ui.label_4->show();
    } else {
        ui._paperPrinterWidget->setVisible(false);
        ui._measurementTitleLabel->setText(tr("Measure test chart patches"));
        ui.label_4->hide();
    }
    offerSave();
}

// Undoes what showEvent set up, so that a hidden page reacts to neither the device nor the model.
// The next show starts at page 1 and draws the patches again.
void MeasurementViewBase::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    currentPage = 1;
    if (scene)
        scene->clearPatches();
    detachDeviceListener();
    disconnectModelSignals();
    emit sgEnableSaveButton(false);
    // A page left while a reading was awaited no longer hears its end: the
    // window is freed here (a minimised window keeps waiting).
    if (measuringNow && !event->spontaneous())
        emit sgMeasurementInProgress(false);
}
