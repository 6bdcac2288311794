/*
 * Runs the measurement page of the display and projector workflows: it shows the patches as a
 * chart, starts the full-screen run and takes in its result, and imports or saves measurement
 * sets. The page owns the widgets and the instrument panel's connections, while the readings stay
 * in the model and the names and presets in the shared options record. Showing the page connects
 * the signals of the page stack, model and instrument, sets up the rows for the workflow and
 * edition, and then schedules a delayed check of the monitor's connection; hiding it undoes the
 * connections. Starting a run releases the instrument first, and the handlers for the run's end
 * connect it again. One function picks the visible page from three facts: whether the connection
 * was checked, whether the instrument is calibrated and whether the monitor answered.
 */
#include "DisplayMeasurementView.h"
#include "SaveFileDialog.h"

#include "BaseDisplayController.h"
#include "CalibrationMatrix.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "ConfirmationMessage.h"
#include "Customization.h"
#include "DeviceCenter.h"
#include "DeviceController.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayMeasureTestPatchesView.h"
#include "DisplayMeasurementModel.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementModel.h"
#include "FullScreenStackedWidget.h"
#include "OverrideCursor.h"
#include "PalimorSettings.h"
#include "PowerAwareApplication.h"
#include "QuartzelSDKWrapper.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "SlidingStackedWidget.h"
#include "Utilities.h"
#include "VexaDeviceController.h"
#include "VexaGen2DeviceController.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QUrl>

#include <cmath>

namespace DisplayMeasurementViewFacts {
// Device type settings that the page tells apart when it chooses the instrument rows. With a type
// outside these three, both the matrix row and the accelerated mode row are hidden.
constexpr int kHandHeld = 0;
constexpr int kHandHeldCombined = 1;
constexpr int kColorimeter = 11;
// Side of the square scene area the chart is laid out in. The view is fitted to this area, so
// patch positions do not depend on the widget's size.
constexpr int kChartUnits = 10000;

bool isBasicMode(int type)
{
    return type == int(eWorkflowType::DisplayProfileEasy) || type == int(eWorkflowType::ProjectorProfileEasy);
}

bool isProjector(int type)
{
    return type == int(eWorkflowType::ProjectorProfile) || type == int(eWorkflowType::ProjectorProfileEasy);
}

// The display and projector profiling workflows, basic ones included.
bool isProfiling(int type)
{
    // This is a range test, so it relies on the order of the enum: a workflow type inserted
    // between these two values would count as profiling and could import and save measurements
    // here.
    return type >= int(eWorkflowType::DisplayProfile) && type <= int(eWorkflowType::ProjectorProfileEasy);
}

// Null when the controller for the stored model is missing or of another class, so callers have to
// test the result before they use it.
QuorvaneDevice::VexaDeviceController* handHeldController()
{
    return dynamic_cast<QuorvaneDevice::VexaDeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(DeviceSettings::vexaModel()));
}

// Narrows the hand-held controller to the second generation class. Null for an older hand-held
// instrument as well as for none, and callers use that to leave the accelerated mode alone.
QuorvaneDevice::VexaGen2DeviceController* secondGenerationController()
{
    return dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(handHeldController());
}
}

DisplayMeasurementView::DisplayMeasurementView(DisplayMeasurementModel* model, FullScreenStackedWidget* pageStack,
                                               QWidget* parent)
    : model(model)
    , pageStack(pageStack)
    , options(DisplayProfileOptionsInfo::getInstance())
{
    // Made in its holder: the style is resolved once, not again when it moves there.
    setParent(parent);
    // The widgets and their object names exist from here on; the lookup of slots by name and
    // everything below depend on them.
    ui.setupUi(this);
    // From here a change in a widget runs its matching on_ slot, also when code makes the change.
    // That is why filling the preset box below can already write to the options.
    QMetaObject::connectSlotsByName(this);
    chartScene = new ColorChart(this);
    ui._colorChartView->setInteractive(true);
    ui._colorChartView->setAlignment(Qt::AlignCenter);
    ui._colorChartView->setRenderHint(QPainter::Antialiasing);
    ui._colorChartView->setScene(chartScene);
    ui.label_4->hide();
    ui.calDateLabel->hide();

    setPanelContainers(ui.measurementStatusWidget, ui.deviceCalibrationPage, true);

    // Stays disabled until showEvent or a calibration report from the instrument decides whether a
    // run can start.
    ui.btnStartMeasurement->setEnabled(false);
    usbLabel = new QLabel(this);
    usbLabel->setAlignment(Qt::AlignCenter);
    ui.usbPixmapWidget->setWidget(usbLabel);
    Customization* edition = Customization::getInstance();
    usbPicture = QPixmap(edition->resourcePrefix() + QStringLiteral("USB-connect.png"));
    ui.btnRetryUsbConnection->setEnabled(true);
    ui.controlStackedWidget->setCurrentWidget(ui.measurementPage);
    ui.connectErrorWidget->hide();
    setObjectName(QStringLiteral("_displayMeasurementsView"));
    setAcceptDrops(true);

    fillPresets();

    ui.controlStackedWidget->setCurrentWidget(ui.measurementPage);
    ui.lblDisplayMeasurementIcon->setPixmap(
        QPixmap(edition->workflowButtonResourcePrefix() + QStringLiteral("Display-Measurement-75x75.png")));

    // While the instruments are still being enumerated, scheduleUSBCheck starts this timer and the
    // timer calls it back, which amounts to a poll every 100 ms. The timer is not stopped when the
    // page is hidden, so the visibility test is what ends the poll.
    m_enumerationWait.setSingleShot(true);
    m_enumerationWait.setInterval(100);
    connect(&m_enumerationWait, &QTimer::timeout, this, [this] {
        if (isVisible())
            scheduleUSBCheck();
    });

    m_barWait.setSingleShot(true);
    m_barWait.setInterval(50);
    // A step turned green or a hover on the bar starts a short animation
    // that would stand still through the check's wait.
    connect(&m_barWait, &QTimer::timeout, this, [this] {
        // The page may have been left during the wait. The check is dropped then, and the next
        // showEvent schedules a new one.
        if (!isVisible())
            return;
        if (workflowBarMoving())
            m_barWait.start();
        else
            checkUSBConnection();
    });

    // Shows the result message 50 ms after a run ends, once the handler has returned to the event
    // loop. The outcome is passed through m_lastSuccess, which has to be set before the timer
    // starts.
    m_resultTimer.setSingleShot(true);
    m_resultTimer.setInterval(50);
    connect(&m_resultTimer, &QTimer::timeout, this,
            [this] { Utilities::getInstance()->showMeasurementResult(m_lastSuccess); });
}

DisplayMeasurementView::~DisplayMeasurementView() = default;

// The pointers are only kept here; showEvent copies them into the members that the uniformity code
// uses. Call it before the page is shown, since until then the correction handlers find no model
// and return early.
void DisplayMeasurementView::setMainWindowModels(DisplayUniformityMeasurementModel* uniformity,
                                                 DisplayMeasureTestPatchesModel* testPatches)
{
    m_mainUniformityModel = uniformity;
    m_mainTestPatchModel = testPatches;
}

QWidget* DisplayMeasurementView::calibrateButton()
{
    return ui.btnCalibrate;
}

// The stored preset is read first: adding the first item stores 1.
void DisplayMeasurementView::fillPresets()
{
    // Adding to an empty combo box makes the first item current, and the change slot then stores
    // preset 1. Reading the value after that would lose the user's choice.
    const int stored = options->calibrationPreset();
    ui.cbxCalibrationPreset->addItem(tr("Calibration 1"), 1);
    ui.cbxCalibrationPreset->addItem(tr("Calibration 2"), 2);
    if (Customization::getInstance()->hasThirdCalibrationPreset())
        ui.cbxCalibrationPreset->addItem(tr("Calibration 3"), 3);
    // A stored preset that is not offered, such as 3 in an edition without the third one, gives
    // index -1 and falls back to index 1, which is "Calibration 2".
    const int index = ui.cbxCalibrationPreset->findData(stored);
    ui.cbxCalibrationPreset->setCurrentIndex(index >= 0 ? index : 1);
}

// Sets up the page anew each time it appears, because the workflow, edition, display and
// instrument may have changed since. The order matters: signals are connected before the model is
// asked to refresh, and the slow connection check is scheduled near the end.
void DisplayMeasurementView::showEvent(QShowEvent* event)
{
    BaseDisplayMeasurementView::showEvent(event);
    using namespace DisplayMeasurementViewFacts;
    Customization* edition = Customization::getInstance();
    const int type = WorkflowModel::getWorkflowType();
    const bool projector = isProjector(type);

    if (panel) {
        panel->setProjectorMode(projector);
        onAmbientModeAvailable(panel->isAmbientModeAvailable());
    }
    showInstrumentRows(projector);

    // The page can be shown more than once, and a second connection would handle the end of one
    // run twice. UniqueConnection rules that out even if a show arrives without a hide before it.
    connect(pageStack, qOverload<eCalibrationResult, int>(&FullScreenStackedWidget::sgMeasurementsDone), this,
            qOverload<eCalibrationResult, int>(&DisplayMeasurementView::onMeasurementsDone), Qt::UniqueConnection);
    connect(pageStack, qOverload<bool>(&FullScreenStackedWidget::sgMeasurementsDone), this,
            qOverload<bool>(&DisplayMeasurementView::onMeasurementsDone), Qt::UniqueConnection);
    connect(model, &DisplayMeasurementModel::sgUpdateView, this, &DisplayMeasurementView::onUpdateView,
            Qt::UniqueConnection);
    connect(model, &DisplayMeasurementModel::sgDDC, this, &DisplayMeasurementView::onDDC, Qt::UniqueConnection);
    connect(model, &DisplayMeasurementModel::sgPreCal, this, &DisplayMeasurementView::onPreCal, Qt::UniqueConnection);
    connectDeviceSignals();
    activate();

    ui.measurementOptionsButtonWidget->setVisible(!projector);
    ui.line->setVisible(!projector);
    ui.measurementOptionsWidget->setVisible(!projector && !edition->useAlternateStyle());
    ui.measurementOptionsWidget->setEnabled(!projector && !edition->isHardwareCalibrationDisplay());

    // The calibration rows need a display that can be calibrated in hardware by one of three
    // routes, and also a target other than the native colour space and luminance. An edition that
    // forces the hardware options skips the second condition.
    const bool hardware = edition->isCurrentDisplayModelSupported() || edition->supportsExternalCalibration()
                          || edition->isDisplaySupportedAt();
    const bool allowed = edition->forcesHardwareOptions() || !options->isNativeColorSpaceAndLuminance();
    ui.calibrationOptionsButtonWidget->setVisible(hardware && allowed);
    ui.calibrationOptionsWidget->setVisible(hardware && allowed);
    ui.calibrationPresetWidget->setVisible(!projector && allowed && edition->isCurrentDisplayModelSupported());
    ui.uniformityWidget->setVisible(!projector && edition->supportsExternalCalibration());

    ui.uniformityCheckBox->setChecked(PalimorSettings::instance()->uniformityCalibration());
    ui.errorCheckWidget->setVisible(edition->showsMeasurementOption());

    // Has to come before the grid box is filled, since selectStoredGrid reads the correction from
    // this model.
    uniformityModel = m_mainUniformityModel;
    testPatchModel = m_mainTestPatchModel;

    if (edition->isDisplaySupportedAt()) {
        ui.uniformityCorrectionWidget->setVisible(!projector);
        // Clearing and refilling the box changes its index several times. Without the blocker, the
        // change slot would take "No Correction" for the user's choice and overwrite the stored
        // grid before selectStoredGrid reads it. The blocker lasts to the end of this branch, so
        // restoring the selection writes nothing back either.
        const QSignalBlocker blocker(ui.cbxUniformityCorrectionGrid);
        ui.cbxUniformityCorrectionGrid->clear();
        // The value -1 stands for no correction here, in selectStoredGrid and in the change slot;
        // the three have to agree.
        ui.cbxUniformityCorrectionGrid->addItem(tr("No Correction"), -1);
        QMap<int, QString> grids;
        if (edition->uniformityGridNames(grids)) {
            for (auto it = grids.cbegin(); it != grids.cend(); ++it)
                ui.cbxUniformityCorrectionGrid->addItem(it.value(), it.key());
        }
        selectStoredGrid();
    } else {
        ui.uniformityCorrectionWidget->hide();
        uniformityCorrectionChosen = false;
    }

    ui.blockPQJWidget->setVisible(model->isDisplayBlocked());
    redrawChart();
    // Comes after the model's signals are connected, because the check boxes get their state from
    // the signals that this call sends.
    model->onPageShown();

    if (isBasicMode(type)) {
        ui.lblDisplayMeasurementIcon->hide();
        ui.displayMeasurementTitleLabel->setText(tr("Measure color patches"));
    } else if (!edition->useAlternateStyle()) {
        if (type == int(eWorkflowType::DisplayProfile) || type == int(eWorkflowType::DisplayQA))
            ui.lblDisplayMeasurementIcon->setPixmap(QPixmap(QStringLiteral(":/DragIcons/DMXF-Icon-16x16.png")));
        else if (type == int(eWorkflowType::ProjectorProfile) || type == int(eWorkflowType::ProjectorQA))
            ui.lblDisplayMeasurementIcon->setPixmap(QPixmap(QStringLiteral(":/DragIcons/PMXF-Icon-16x16.png")));
        ui.lblDisplayMeasurementIcon->show();
        ui.displayMeasurementTitleLabel->setText(options->measurementName());
    }

    const bool complete = model->hasCompleteMeasurements();
    // hideEvent leaves the save button enabled for the other pages, so it has to be set again
    // here; an incomplete set cannot be saved.
    emit sgEnableSaveButton(complete);
    rescale();
    scheduleUSBCheck();

    // Right after a successful run the button stays disabled, so the same set is not measured
    // again by accident. On a later visit the same complete set offers "Re-Measure", because the
    // mark is cleared below.
    if (complete && measured) {
        ui.btnStartMeasurement->setEnabled(false);
    } else if (complete) {
        ui.btnStartMeasurement->setText(tr("Re-Measure"));
        ui.btnStartMeasurement->setEnabled(true);
    } else {
        ui.btnStartMeasurement->setText(tr("Start Measurement"));
        ui.btnStartMeasurement->setEnabled(true);
    }
    // The mark covers one showing only. A successful run sets it to 1, and the next show or hide
    // clears it.
    measured = 0;
}

// Undoes the connections of showEvent. While the page is hidden, the end of a run on the page
// stack is not handled here, and the instrument is free for other pages.
void DisplayMeasurementView::hideEvent(QHideEvent* event)
{
    disconnect(pageStack, qOverload<eCalibrationResult, int>(&FullScreenStackedWidget::sgMeasurementsDone), this,
               qOverload<eCalibrationResult, int>(&DisplayMeasurementView::onMeasurementsDone));
    disconnect(pageStack, qOverload<bool>(&FullScreenStackedWidget::sgMeasurementsDone), this,
               qOverload<bool>(&DisplayMeasurementView::onMeasurementsDone));
    disconnect(model, &DisplayMeasurementModel::sgUpdateView, this, &DisplayMeasurementView::onUpdateView);
    disconnect(model, &DisplayMeasurementModel::sgDDC, this, &DisplayMeasurementView::onDDC);
    disconnect(model, &DisplayMeasurementModel::sgPreCal, this, &DisplayMeasurementView::onPreCal);
    disconnectDeviceSignals();
    deactivate();
    uniformityCorrectionChosen = false;
    measured = 0;
    // The button is shared with other steps, so a page left with an incomplete set must not leave
    // it disabled behind it.
    emit sgEnableSaveButton(true);
    BaseDisplayMeasurementView::hideEvent(event);
}

void DisplayMeasurementView::resizeEvent(QResizeEvent* event)
{
    BaseDisplayMeasurementView::resizeEvent(event);
    rescale();
}

void DisplayMeasurementView::showInstrumentRows(bool projector)
{
    using namespace DisplayMeasurementViewFacts;
    const int type = deviceSettings->defaultDisplayDeviceType();
    if (type == kHandHeld || type == kHandHeldCombined) {
        ui.selectCalibrationMatrixWidget->hide();
        // Without a controller of the hand-held class the accelerated mode row keeps whatever
        // state it had.
        if (QuorvaneDevice::VexaDeviceController* controller = handHeldController()) {
            ui.acceleratedModeWidget->show();
            // The box is only brought in line with the stored setting here. Without the blocker
            // its slot would send the setting to the instrument and store it once more.
            const QSignalBlocker blocker(ui.chbAcceleratedMode);
            ui.chbAcceleratedMode->setChecked(model->isFastModeOn());
            setAcceleratedMode(controller->currentMode(), model->isFastModeOn());
        }
    } else if (type == kColorimeter) {
        ui.acceleratedModeWidget->hide();
        if (projector) {
            ui.selectCalibrationMatrixWidget->hide();
        } else {
            // The matrix object is used only to turn the stored matrix name into the technology
            // name shown to the user.
            CalibrationMatrix matrix;
            matrix.setMatrixName(DisplaySelector::getInstance()->currentCalibrationMatrix());
            ui.selectedCalibrationMatrix->setText(matrix.technologyName());
            ui.selectCalibrationMatrixWidget->setVisible(!Customization::getInstance()->useAlternateStyle());
        }
    } else {
        ui.selectCalibrationMatrixWidget->hide();
        ui.acceleratedModeWidget->hide();
    }
}

// Can be called repeatedly: the flag makes a second call do nothing, which matters because
// showEvent and both ways a run can end call it. Without a panel the flag stays false, so a later
// call can still connect.
void DisplayMeasurementView::connectDeviceSignals()
{
    if (signalsConnected || !panel)
        return;
    connect(panel, &DeviceDisplayMeasurementBase::sgDeviceOnline, this, &DisplayMeasurementView::onDeviceOnline);
    connect(panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged, this,
            &DisplayMeasurementView::onDeviceCalibrationChanged);
    connect(panel, &DeviceDisplayMeasurementBase::sgAmbientModeAvailable, this,
            &DisplayMeasurementView::onAmbientModeAvailable);
    BaseDisplayMeasurementView::connectDeviceSignals();
    // The slots are connected first, so a report sent while the panel attaches already reaches the
    // page.
    panel->attachToDevice();
    signalsConnected = true;
}

void DisplayMeasurementView::disconnectDeviceSignals()
{
    if (!signalsConnected)
        return;
    // Cleared before the panel is tested, so that the page can connect again later even if the
    // panel has gone in the meantime.
    signalsConnected = false;
    if (!panel)
        return;
    disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceOnline, this, &DisplayMeasurementView::onDeviceOnline);
    disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged, this,
               &DisplayMeasurementView::onDeviceCalibrationChanged);
    disconnect(panel, &DeviceDisplayMeasurementBase::sgAmbientModeAvailable, this,
               &DisplayMeasurementView::onAmbientModeAvailable);
    BaseDisplayMeasurementView::disconnectDeviceSignals();
    // Gives up the instrument after the page has stopped listening. on_btnStartMeasurement_clicked
    // relies on this to free it for the full-screen run.
    panel->detachFromDevice();
}

void DisplayMeasurementView::onDeviceOnline(bool online)
{
    using namespace DisplayMeasurementViewFacts;
    if (deviceSettings->defaultDisplayDeviceType() != kHandHeld) {
        ui.acceleratedModeWidget->hide();
    } else if (QuorvaneDevice::VexaGen2DeviceController* controller = secondGenerationController()) {
        ui.acceleratedModeWidget->show();
        setAcceleratedMode(controller->currentMode(), ui.chbAcceleratedMode->isChecked());
    }
    ui.btnCalibrate->setEnabled(online);
    // Being online is not enough to measure. The button waits for onDeviceCalibrationChanged,
    // which knows whether the instrument is calibrated, and it is disabled just the same when the
    // instrument goes offline.
    ui.btnStartMeasurement->setEnabled(false);
    // The warning speaks about the connected instrument, so it makes no sense once that is gone.
    // It comes back through onAmbientModeAvailable.
    if (!online)
        ui.ambientWarningWidget->hide();
}

void DisplayMeasurementView::onDeviceCalibrationChanged(bool calibrated)
{
    ui.btnCalibrate->setEnabled(true);
    // An instrument that wants calibrating would not answer the measure command.
    ui.btnStartMeasurement->setEnabled(calibrated && !measured);
    // Has to be set before showRightPage, which reads it to decide whether a basic workflow still
    // shows the calibration page.
    deviceCalibrated = calibrated;
    showRightPage();
    ui.btnCalibrate->setText(calibrated ? tr("Re-Calibrate") : tr("Calibrate"));
}

// Until the device framework has reported what was attached at its start
// and the display's connection was checked once, nothing is missing yet:
// the step says it is looking, without the connection page's Retry.
void DisplayMeasurementView::showRightPage()
{
    if (!m_connectionChecked || !instrumentsEnumerated()) {
        ui.colorGridStackWidget->setCurrentWidget(ui.lookingPage);
    } else if (DisplayMeasurementViewFacts::isBasicMode(WorkflowModel::getWorkflowType()) && !deviceCalibrated) {
        // In the basic workflows calibration comes before the connection: even with the monitor
        // missing, the user first sees the calibration page, and the connection page only after
        // that.
        ui.colorGridStackWidget->setCurrentWidget(ui.deviceCalibrationPage);
    } else if (usbConnected) {
        ui.colorGridStackWidget->setCurrentWidget(ui.ColorGridPage);
        // The chart is redrawn when its page comes up, since the patches may have changed while
        // another page was in front.
        redrawChart();
    } else {
        ui.colorGridStackWidget->setCurrentWidget(ui.usbConnectionPage);
    }
    rescale();
}

// The warning needs two things at once: an instrument without an ambient mode, and options that
// depend on one. The model fills the text only in the second case, so the label is not touched
// otherwise.
void DisplayMeasurementView::onAmbientModeAvailable(bool available)
{
    QString text;
    if (!available && model->ambientWarningText(text)) {
        ui.lblAmbientWarning->setText(text);
        ui.ambientWarningWidget->show();
    } else {
        ui.ambientWarningWidget->hide();
    }
}

// Concerns second generation hand-held instruments only. The check box counts as the user's wish,
// so its state is stored and shown again next to the mode the instrument has just reported.
void DisplayMeasurementView::onDeviceModeChanged(QString deviceMode)
{
    if (deviceSettings->defaultDisplayDeviceType() != DisplayMeasurementViewFacts::kHandHeld
        || !DisplayMeasurementViewFacts::secondGenerationController())
        return;
    const bool on = ui.chbAcceleratedMode->isChecked();
    model->setFastModeOn(on);
    setAcceleratedMode(deviceMode.toStdString(), on);
}

// The setting goes to the instrument and to the options together, so the two stay in step. Without
// a second generation instrument neither is changed.
void DisplayMeasurementView::on_chbAcceleratedMode_stateChanged(int state)
{
    if (QuorvaneDevice::VexaGen2DeviceController* controller = DisplayMeasurementViewFacts::secondGenerationController()) {
        controller->setAdaptiveMeasurements(state == Qt::Checked);
        model->setFastModeOn(state == Qt::Checked);
    }
}

// The automatic control and the pre-calibration exclude each other. If the other box was checked,
// unchecking it runs its slot first and stores false there, and then this one stores true. The
// slots do not call each other in a loop, since an unchecked state leaves the other box alone.
void DisplayMeasurementView::on_enableDDCCheckBox_stateChanged(int state)
{
    if (state == Qt::Checked)
        ui.preCalCheckBox->setChecked(false);
    model->setPerformDDC(state == Qt::Checked);
}

void DisplayMeasurementView::on_preCalCheckBox_stateChanged(int state)
{
    if (state == Qt::Checked)
        ui.enableDDCCheckBox->setChecked(false);
    model->setPerformPrecal(state == Qt::Checked);
}

void DisplayMeasurementView::onDDC(bool perform, bool enable)
{
    ui.enableDDCCheckBox->setEnabled(!enable);
    ui.labelPQJ->setEnabled(!enable);
    ui.enableDDCCheckBox->setChecked(perform);
}

void DisplayMeasurementView::onPreCal(bool perform, bool enable)
{
    ui.preCalCheckBox->setEnabled(!enable);
    ui.label_2->setEnabled(!enable);
    ui.preCalCheckBox->setChecked(perform);
}

void DisplayMeasurementView::on_instrumentButton_clicked(bool checked)
{
    ui.measurementInstrumentWidget->setVisible(checked);
}

void DisplayMeasurementView::on_measurementOptionsButton_clicked(bool checked)
{
    ui.measurementOptionsWidget->setVisible(checked && !Customization::getInstance()->useAlternateStyle());
}

void DisplayMeasurementView::on_calibrationOptionsButton_clicked(bool checked)
{
    ui.calibrationOptionsWidget->setVisible(checked);
}

void DisplayMeasurementView::on_btnCalibrate_clicked()
{
    if (!panel)
        return;
    if (DisplayMeasurementViewFacts::isBasicMode(WorkflowModel::getWorkflowType())) {
        // The basic workflows guide the user through calibration on a page of its own, so the
        // calibration is reset and that page comes up instead of calibrating at once.
        panel->resetDeviceCalibration();
        ui.colorGridStackWidget->setCurrentWidget(ui.deviceCalibrationPage);
    } else {
        // Blocks a second click while the instrument is busy. The button is enabled again when the
        // calibration state is reported, or when the instrument comes back online.
        ui.btnCalibrate->setEnabled(false);
        panel->calibrateDevice();
    }
}

void DisplayMeasurementView::on_btnStartMeasurement_clicked()
{
    // Stored before the conditions below are tested, so the choice is kept even if no run starts.
    PalimorSettings::instance()->setUniformityCalibration(ui.uniformityCheckBox->isChecked());
    if (!Customization::getInstance()->keepsScreenAwakeWhileMeasuring() || !defaultDeviceReadyToStart())
        return;
    Utilities::getInstance()->startKeepAwakeTimer();
    if (PowerAwareApplication* application = PowerAwareApplication::instance())
        application->preventDisplaySleep();
    // The page lets go of the instrument before the page stack starts, so that its handlers do not
    // react to the run. Both ways a run can end connect it again.
    disconnectDeviceSignals();
    deactivate();
    const bool ambient = panel && panel->isAmbientModeAvailable();
    if (uniformityModel && uniformityModel->uniformityInfo())
        uniformityModel->uniformityInfo()->createUniformityPatches(0);
    // If this flag is still set when the page stack reports the end, the bool version of
    // onMeasurementsDone treats the run as given up and takes the cancel path.
    DisplayMeasureTestPatchesView::setIgnoreMeasurementResult(true);
    // Marks a run started from this page, so that the cancel path puts the display back for this
    // run only and not for an end that belongs to someone else.
    m_runStarted = true;
    // Has to come before the page stack starts: the patches must be shown with the linear profile,
    // and the previous profile has to be remembered while it is still the active one.
    model->onStartMeasure(ambient);
    const int type = WorkflowModel::getWorkflowType();
    const bool display = type == int(eWorkflowType::DisplayProfile) || type == int(eWorkflowType::DisplayProfileEasy);
    if (display && WorkflowSettings::instance()->performCalibration()) {
        // Both choices are worked out again right before the run, because the options may have
        // changed since the page was shown. Other workflows, or a run without calibration, go
        // straight to the patches.
        const bool ddc = model->updatePerformDDC();
        const bool precal = model->updatePerformPrecal();
        pageStack->start(ddc, precal);
    } else {
        pageStack->start();
    }
}

void DisplayMeasurementView::onMeasurementsDone(eCalibrationResult result, int statusCode)
{
    Utilities::getInstance()->stopKeepAwakeTimer();
    if (PowerAwareApplication* application = PowerAwareApplication::instance())
        application->allowDisplaySleep();
    const bool success = result == CalibrationSucceeded;
    // Set before the panel is connected again below. A calibration report that arrives during that
    // step would otherwise enable the start button right after a successful run.
    if (success) {
        ui.btnStartMeasurement->setEnabled(false);
        measured = 1;
    }
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, success);
    emit sgEnableSaveButton(model->hasCompleteMeasurements());
    // Puts the display back on its own profile and settles the store, before the instrument is
    // attached again and the chart redrawn.
    model->onMeasurementsDone(success);
    connectDeviceSignals();
    activate();
    restartDefaultDevice();
    if (result == CalibrationNoController || result == CalibrationFailed) {
        BaseDisplayController* controller = Customization::getInstance()->displayController(this);
        if (controller && !controller->handleCalibrationFailure(this, statusCode))
            pageStack->onCalibrationDone(CalibrationSucceeded, statusCode);
    } else if (result == CalibrationConnectionFailed) {
        // Asks the monitor once more, so the page changes to the connection page with its error
        // text, or stays usable if the monitor answers again.
        checkUSBConnection();
    } else if (success) {
        redrawChart();
        // A run can include a hardware calibration, so the date shown for the chosen preset may be
        // out of date.
        if (Customization::getInstance()->usesCalibrationPresets())
            refreshPresetDate();
    }
}

void DisplayMeasurementView::onMeasurementsDone(bool success)
{
    if (DisplayMeasureTestPatchesView::ignoresMeasurementResult()) {
        // A cancelled run, or one left before its patches (Previous on the
        // room-light page), shows no message, but the display goes back to
        // its own profile and tables, and the panel back to work. The store
        // is back as the run found it: the readings of a run before, when
        // complete, keep the step done.
        if (m_runStarted) {
            // Cleared first, so a second report for the same cancelled run falls through to the
            // return and does not restore the display again.
            m_runStarted = false;
            Utilities::getInstance()->stopKeepAwakeTimer();
            if (PowerAwareApplication* application = PowerAwareApplication::instance())
                application->allowDisplaySleep();
            model->onMeasurementsCancelled();
            const bool complete = model->hasCompleteMeasurements();
            emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, complete);
            emit sgEnableSaveButton(complete);
            connectDeviceSignals();
            activate();
            restartDefaultDevice();
            // A hardware calibration before the patches stays in the monitor.
            if (Customization::getInstance()->usesCalibrationPresets())
                refreshPresetDate();
        }
        return;
    }
    m_runStarted = false;
    onMeasurementsDone(success ? CalibrationSucceeded : eCalibrationResult(0), 1);
    // The basic workflows get no result message. In the others the outcome is kept for the timer,
    // which shows it after this handler has finished.
    if (!DisplayMeasurementViewFacts::isBasicMode(WorkflowModel::getWorkflowType())) {
        m_lastSuccess = success;
        m_resultTimer.start();
    }
}

// True means that nothing stands in the way: either the display needs no hardware connection, or
// the monitor answered. On false, code is 1 when there is no controller, and otherwise the status
// from the connection check, which checkUSBConnection turns into the help text.
bool DisplayMeasurementView::useHardwareCalibration(int& code)
{
    code = 0;
    Customization* edition = Customization::getInstance();
    if (!edition->isCurrentDisplayModelSupported())
        return true;
    BaseDisplayController* controller = edition->displayController();
    if (!controller) {
        code = 1;
        return false;
    }
    // The check opens the connection; a second opening would only wait
    // for the monitor to settle once more.
    int status = 0;
    if (!controller->checkConnection(status)) {
        code = status;
        return false;
    }
    // The check leaves the connection open, so it is closed here once the answer is known.
    controller->disconnectDisplay();
    return true;
}

// The connection check holds the program while the monitor answers. It
// starts once the step has slid in and the workflow bar has come to rest,
// so that the window shows the measurement step all through the wait.
void DisplayMeasurementView::scheduleUSBCheck()
{
    // This function can be entered several times before the check runs. Dropping the earlier
    // connection keeps one end of the slide from scheduling it more than once.
    disconnect(m_slideFinished);
    auto* area = qobject_cast<SlidingStackedWidget*>(parentWidget());
    if (area && area->isAnimating()) {
        // Comes back here when the slide ends and starts again from the top, so the enumeration is
        // tested only once the page stands still.
        m_slideFinished = connect(area, &SlidingStackedWidget::animationFinished, this,
                                  &DisplayMeasurementView::scheduleUSBCheck);
        return;
    }
    if (!instrumentsEnumerated()) {
        // Shows the looking page during the wait, so a monitor or instrument that is merely late
        // does not appear as missing.
        showRightPage();
        m_enumerationWait.start();
        return;
    }
    // Even with the bar at rest, at least one interval of 50 ms passes before the check blocks the
    // program, which gives the window time to paint. A call during the wait starts the interval
    // again.
    m_barWait.start();
}

bool DisplayMeasurementView::workflowBarMoving() const
{
    // Searched from the top-level window, since the bar is not a child of this page. A window
    // without a bar counts as at rest, so the check is not held up for good.
    const WorkflowView* bar = window()->findChild<WorkflowView*>();
    return bar && bar->isAnimating();
}

bool DisplayMeasurementView::instrumentsEnumerated()
{
    return QuorvaneDevice::DeviceCenter::distributedCenter()->isEnumerationFinished();
}

bool DisplayMeasurementView::checkUSBConnection()
{
    OverrideCursor cursor(Qt::WaitCursor);
    int code = 0;
    usbConnected = useHardwareCalibration(code);
    // Has to be set before showRightPage, which would otherwise stay on the looking page although
    // the answer is known.
    m_connectionChecked = true;
    showRightPage();
    // The preset's date comes from the display's controller, so it is asked for only after the
    // monitor was found.
    if (usbConnected && Customization::getInstance()->usesCalibrationPresets())
        refreshPresetDate();
    // The text is also set on success, where code is 0, but the widget that shows it is hidden by
    // the next line.
    ui.txtErrorHelp->setHtml(QStringLiteral("<table><tr><td align=\"center\">%1</td></tr></table>")
                                 .arg(Customization::getInstance()->connectionResultText(code)));
    ui.connectErrorWidget->setVisible(!usbConnected);
    return usbConnected;
}

void DisplayMeasurementView::on_btnRetryUsbConnection_clicked(bool)
{
    // On success the page has already changed by itself, so only a failure needs a message.
    if (checkUSBConnection())
        return;
    QMessageBox::critical(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                          tr("Failed to establish connection to the display. Please make sure that the USB cable is "
                             "connected and try again."),
                          QMessageBox::Ok);
}

void DisplayMeasurementView::on_cbxCalibrationPreset_currentIndexChanged(int index)
{
    bool isNumber = false;
    // With no item selected the index is -1 and the data is not a number, so the stored preset
    // stays as it was.
    const uint preset = ui.cbxCalibrationPreset->itemData(index).toUInt(&isNumber);
    if (!isNumber)
        return;
    options->setCalibrationPreset(int(preset));
    if (Customization::getInstance()->usesCalibrationPresets())
        refreshPresetDate();
}

// A time on the same calendar day reads like "Today, 3:05 pm"; an earlier one gives the date
// without the time, like "Tue March 4 2025". The caller passes the current time, so the result
// depends on the arguments alone.
QString DisplayMeasurementView::calibrationDateText(const QDateTime& time, const QDateTime& now)
{
    if (time.date() == now.date())
        return tr("Today, ") + time.toString(QStringLiteral("h':'mm ap"));
    return time.toString(QStringLiteral("ddd MMMM d yyyy"));
}

void DisplayMeasurementView::refreshPresetDate()
{
    bool isNumber = false;
    const int preset = ui.cbxCalibrationPreset->currentData().toInt(&isNumber);
    BaseDisplayController* controller = Customization::getInstance()->displayController(this);
    // Without a valid preset or a controller the time stays null, and this is handled below like a
    // preset that was never calibrated: the date and its caption are hidden.
    const QDateTime time = isNumber && controller ? controller->calibrationTime(preset) : QDateTime();
    if (time.isNull()) {
        ui.label_4->hide();
        ui.calDateLabel->hide();
        return;
    }
    ui.label_4->show();
    ui.calDateLabel->show();
    ui.calDateLabel->setText(calibrationDateText(time, QDateTime::currentDateTime()));
}

void DisplayMeasurementView::selectStoredGrid()
{
    if (!uniformityModel || !uniformityModel->uniformityInfo())
        return;
    DisplayUniformityInfo* info = uniformityModel->uniformityInfo();
    // When the correction is off, the stored grid size is passed over and the -1 entry is looked
    // for. A grid that the display no longer offers is not found, and the box then keeps its
    // current entry.
    const int grid = info->uniformityCorrection ? info->gridSizeIndex : -1;
    const int index = ui.cbxUniformityCorrectionGrid->findData(grid);
    if (index >= 0)
        ui.cbxUniformityCorrectionGrid->setCurrentIndex(index);
    uniformityCorrectionChosen = info->uniformityCorrection;
}

void DisplayMeasurementView::on_cbxUniformityCorrectionGrid_currentIndexChanged(int index)
{
    if (!uniformityModel || !uniformityModel->uniformityInfo())
        return;
    bool isNumber = false;
    const int data = ui.cbxUniformityCorrectionGrid->itemData(index).toInt(&isNumber);
    // Also covers index -1, which an emptied box reports and which has no data. The stored
    // correction is left alone then.
    if (!isNumber)
        return;
    const bool chosen = data != -1;
    DisplayUniformityInfo* info = uniformityModel->uniformityInfo();
    // Choosing "No Correction" keeps the last grid size in the record and only switches the
    // correction off.
    if (chosen)
        info->setGridSizeIndex(data);
    Customization::getInstance()->setPresetChanged(chosen);
    if (testPatchModel)
        testPatchModel->setUniformityCorrection(chosen);
    info->uniformityCorrection = chosen;
    uniformityCorrectionChosen = chosen;
}

void DisplayMeasurementView::redrawChart()
{
    using DisplayMeasurementViewFacts::kChartUnits;
    chartScene->clear();
    const QList<Quvx::Patch> patches = model->measuredPatches();
    // The grid is one column wider than the whole root, so the rows fit as well. For 100 patches
    // side is 10, a cell is 10000 / 12 = 833 units and there are 11 columns; the last one starts
    // at 10 * 833 + 100 = 8430 and ends at 9263, inside the scene. With no patches the cell is
    // 5000 and the loop does not run.
    const int side = int(std::floor(std::sqrt(double(patches.size()))));
    const int cell = kChartUnits / (side + 2);
    const int columns = side + 1;
    for (int i = 0; i < patches.size(); ++i) {
        auto* sample = new ColorSample(patches.at(i), cell, this);
        // Fills the grid row by row from the top left. With 11 columns, patch 12 lands in column 1
        // of row 1, and the 100 units keep the chart off the edge.
        sample->setPos((i % columns) * cell + 100, (i / columns) * cell + 100);
        chartScene->addItem(sample);
    }
    ui._colorChartView->fitInView(QRectF(0, 0, kChartUnits, kChartUnits), Qt::KeepAspectRatio);
    ui._colorChartView->viewport()->update();
}

void DisplayMeasurementView::rescale()
{
    using DisplayMeasurementViewFacts::kChartUnits;
    ui._colorChartView->fitInView(QRectF(0, 0, kChartUnits, kChartUnits), Qt::KeepAspectRatio);
    QSize size = ui.usbPixmapWidget->contentSize();
    // If one side is too small, both are replaced, so 600 by 150 becomes 350 by 200. Before the
    // first layout the holder may have no useful size, and the picture would come out tiny.
    if (size.width() < 350 || size.height() < 200)
        size = QSize(350, 200);
    if (!usbPicture.isNull()) {
        // Scaled from the original picture and not from the last scaled one, so repeated resizing
        // does not blur it.
        usbPictureScaled = usbPicture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        usbLabel->setPixmap(usbPictureScaled);
    }
    // Comes after the new picture is set, since the reflection is made from what the holder shows.
    ui.usbPixmapWidget->refreshReflection();
}

void DisplayMeasurementView::onUpdateView()
{
    ui.displayMeasurementTitleLabel->setText(options->measurementName());
    // Loaded measurements bring the chart forward, but not before the first connection check,
    // which is still to choose the page.
    if (m_connectionChecked && instrumentsEnumerated())
        ui.colorGridStackWidget->setCurrentWidget(ui.ColorGridPage);
    redrawChart();
}

void DisplayMeasurementView::onImportButtonPressed(eWorkflowStep step)
{
    // The button is shared by the workflow's steps, so presses meant for another step are ignored.
    // The save handler filters in the same way.
    if (step != eWorkflowStep::DisplayMeasurement && step != eWorkflowStep::ProjectorMeasurement)
        return;
    const int type = WorkflowModel::getWorkflowType();
    QString path;
    if (!DisplayMeasurementViewFacts::isProfiling(type))
        return;
    if (DisplayMeasurementViewFacts::isProjector(type))
        path = QFileDialog::getOpenFileName(this, tr("Select Projector Measurements"),
                                            WorkspaceUtilities::projectorMeasurementsFolder(),
                                            QStringLiteral("Measurements (*.pmxf )"));
    else
        path = QFileDialog::getOpenFileName(this, tr("Select Display Measurements"),
                                            WorkspaceUtilities::displayMeasurementsFolder(),
                                            QStringLiteral("Measurements (*.dmxf )"));
    // A cancelled dialog gives an empty path. A chosen file takes the same route as a dropped one.
    if (!path.isEmpty())
        onDisplayMeasurementsDropped(path);
}

// Loading from a profile can leave a title that ends in a profile extension. Each extension is
// removed at most once and in this order: "Screen.icc" gives "Screen.dmxf", and "a.icm.icc" loses
// both endings, while "a.icc.icm" keeps the ".icc".
QString DisplayMeasurementView::measurementFileName(const QString& title, const QString& extension)
{
    QString base = title;
    for (const QLatin1String profile : {QLatin1String(".icc"), QLatin1String(".icm")}) {
        if (base.endsWith(profile, Qt::CaseInsensitive))
            base.chop(profile.size());
    }
    return base + extension;
}

void DisplayMeasurementView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::DisplayMeasurement && step != eWorkflowStep::ProjectorMeasurement)
        return;
    const int type = WorkflowModel::getWorkflowType();
    QString folder;
    QString extension;
    QString filter;
    if (!DisplayMeasurementViewFacts::isProfiling(type))
        return;
    if (DisplayMeasurementViewFacts::isProjector(type)) {
        folder = WorkspaceUtilities::projectorMeasurementsFolder();
        extension = QStringLiteral(".pmxf");
        filter = tr("Projector Measurement Files (*%1)").arg(extension);
    } else {
        folder = WorkspaceUtilities::displayMeasurementsFolder();
        extension = QStringLiteral(".dmxf");
        filter = tr("Display Measurement Files (*%1)").arg(extension);
    }
    // The basic workflows title the page with its task, not the set's name.
    const QString title = DisplayMeasurementViewFacts::isBasicMode(type) ? options->measurementName()
                                                                         : ui.displayMeasurementTitleLabel->text();
    const QString path =
        SaveFileDialog::getSaveFileName(this, tr("Save File"), folder + measurementFileName(title, extension), filter);
    if (path.isEmpty())
        return;
    OverrideCursor cursor(Qt::WaitCursor);
    if (model->saveMeasurements(path)) {
        // The set takes the name of its file only after the file was written, so a failed save
        // leaves the old name. Only the last extension is cut: "Desk.2.dmxf" becomes "Desk.2".
        options->setMeasurementName(QFileInfo(path).completeBaseName());
        emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, true);
        emit sgRebuildAssetView(eWorkflowType(type));
    } else {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save the measurements."),
                                 QMessageBox::Ok);
    }
}

// Sorts a file by its extension, whatever the case of its letters. A file of another kind is
// ignored without a message, which matters because dragEnterEvent accepts every drag.
void DisplayMeasurementView::onLoadInDisplayMeasurementPage(QString fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1String(".dmxf")) || lower.endsWith(QLatin1String(".pmxf")))
        onDisplayMeasurementsDropped(fileName);
    else if (lower.endsWith(QLatin1String(".icc")) || lower.endsWith(QLatin1String(".icm")))
        onIccProfileDropped(fileName);
}

void DisplayMeasurementView::onDisplayMeasurementsDropped(QString path)
{
    const int type = WorkflowModel::getWorkflowType();
    QString folder = DisplayMeasurementViewFacts::isProjector(type) ? WorkspaceUtilities::projectorMeasurementsFolder()
                                                                     : WorkspaceUtilities::displayMeasurementsFolder();
    if (WorkspaceUtilities::copyFileToAssets(folder, path))
        emit sgRebuildAssetView(eWorkflowType(type));
    // Each override cursor has to be taken off once. On success measurementsLoaded does it, and on
    // failure the line after the branch, so the wait cursor is gone before a message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (model->loadMeasurements(path)) {
        measurementsLoaded(path);
        return;
    }
    QApplication::restoreOverrideCursor();
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                         tr("Cannot load display settings file."), QMessageBox::Ok);
}

void DisplayMeasurementView::onIccProfileDropped(QString profilePath)
{
    // A profile that does not suit the current colour space and workflow ends here, before the
    // store or the cursor is touched.
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(
            profilePath, WorkflowModel::getColorSpace(), eWorkflowType(WorkflowModel::getWorkflowType())))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (model->loadMeasurementsFromProfile(profilePath)) {
        measurementsLoaded(profilePath);
        return;
    }
    QApplication::restoreOverrideCursor();
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                         tr("Cannot load profile"), QMessageBox::Ok);
}

// The shared end of both ways to load a set. It expects the caller to have set one override
// cursor, which it takes off first so that the reminder below does not open under a wait cursor.
void DisplayMeasurementView::measurementsLoaded(const QString& path)
{
    QApplication::restoreOverrideCursor();
    const QString name = QFileInfo(path).completeBaseName();
    options->setMeasurementName(name);
    ui.displayMeasurementTitleLabel->setText(name);
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, true);
    Customization* edition = Customization::getInstance();
    ConfirmationMessage message(QMessageBox::Information, edition->applicationName(),
                                tr("Please note: It is not recommended to use saved measurements to create display "
                                   "profiles."),
                                tr("Do not remind me again"), QMessageBox::Ok, Utilities::getInstance()->mainWindow());
    message.exec();
    // The set can be loaded while another page is in front, and the save button then belongs to
    // that page. The next showEvent sets it for this one.
    if (isVisible())
        emit sgEnableSaveButton(model->hasCompleteMeasurements());
}

// A new patch set has targets but no readings that match them, so the step loses its done mark and
// the chart shows the new patches.
void DisplayMeasurementView::onDisplayPatchSetDropped(QString)
{
    redrawChart();
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, false);
    if (isVisible())
        emit sgEnableSaveButton(model->hasCompleteMeasurements());
}

void DisplayMeasurementView::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void DisplayMeasurementView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // Only the first file of a drop is loaded; the others are ignored.
    QString text = urls.first().toString();
    if (text.isEmpty())
        return;
    if (text.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        text = text.mid(7);
    onLoadInDisplayMeasurementPage(text);
}
