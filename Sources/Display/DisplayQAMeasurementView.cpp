/*
 * Runs the display QA measurement page: it shows the reference swatches, decides whether a run may
 * start, and hands the run to the full-screen stack. Showing the page connects the stack and the
 * instrument panel, and hiding it disconnects both. Starting a run releases the panel first; when
 * the stack reports the end, onMeasurementsDone redraws the swatches with the measured colours and
 * takes the panel back. The model's record is the shared state behind the swatches, the start
 * conditions and the accelerated mode setting.
 */
#include "DisplayQAMeasurementView.h"

#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "Customization.h"
#include "DeviceController.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayQAMeasurementModel.h"
#include "FullScreenStackedWidget.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PowerAwareApplication.h"
#include "QuvShrinkWidget.h"
#include "SlidingStackedWidget.h"
#include "Utilities.h"
#include "VexaDeviceController.h"
#include "VexaGen2DeviceController.h"
#include "WorkflowModel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

namespace QAMeasurementViewLocal {

// Instrument codes compared with defaultDisplayDeviceType(). With a code not listed here,
// showEvent leaves the accelerated mode row as it is.
constexpr int HandHeld = 0;
constexpr int HandHeldCombined = 1;
constexpr int Colorimeter = 11;
constexpr int ResizeDelayMs = 500;

// Returns null when there is no controller or it is of another class, so callers have to check the
// result.
QuorvaneDevice::VexaDeviceController* handHeldController()
{
    return dynamic_cast<QuorvaneDevice::VexaDeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(DeviceSettings::vexaModel()));
}

// A dynamic_cast of null gives null, so the result of handHeldController() needs no check of its
// own.
QuorvaneDevice::VexaGen2DeviceController* secondGenerationController()
{
    return dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(handHeldController());
}

bool isProjectorType(int type)
{
    return type == int(eWorkflowType::ProjectorProfile) || type == int(eWorkflowType::ProjectorQA);
}

}

DisplayQAMeasurementView::DisplayQAMeasurementView(DisplayQAMeasurementModel* model,
                                                   FullScreenStackedWidget* fullScreenStack, QWidget* parent)
    : m_model(model)
    , m_fullScreenStack(fullScreenStack)
{
    if (parent)
        setParent(parent);
    setupView();
}

// The scene is also a child of this view. Deleting it here takes it off the child list, so
// QObject's destructor does not delete it a second time.
DisplayQAMeasurementView::~DisplayQAMeasurementView()
{
    connectStack(false);
    delete m_chartScene;
}

void DisplayQAMeasurementView::setupView()
{
    ui.setupUi(this);
    // Has to follow setupUi, because it searches the existing children by object name to wire the
    // on_..._clicked and on_..._stateChanged slots.
    QMetaObject::connectSlotsByName(this);
    m_chartScene = new ColorChart(this);
    ui._colorChartView->setInteractive(true);
    // A fixed scene rectangle keeps the coordinates the same for any number of swatches; otherwise
    // the scene would take its size from its items.
    m_chartScene->setSceneRect(0, 0, ChartUnits, ChartUnits);
    ui._colorChartView->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui._colorChartView->setRenderHint(QPainter::Antialiasing);
    ui._colorChartView->setScene(m_chartScene);
    ui._colorChartView->show();

    setPanelContainers(ui.measurementStatusWidget, ui.deviceCalibrationPage, false);
    // The label stays hidden, though onDeviceModeChanged keeps writing the mode into it.
    ui.lblBackingStatus->hide();
    ui.lblMeasurementBacking->hide();
    ui.selectCalibrationMatrixWidget->hide();
    ui.lblDisplayMeasurementIcon->setPixmap(QPixmap(Customization::getInstance()->workflowButtonResourcePrefix()
                                                    + QStringLiteral("Display-Measurement-75x75.png")));
    ui.controlStackedWidget->setCurrentWidget(ui.measurementPage);
}

QWidget* DisplayQAMeasurementView::calibrateButton()
{
    return ui.btnRecalibrate;
}

// Switches the end-of-run connection on or off. UniqueConnection keeps a repeated call from
// connecting twice, which would run onMeasurementsDone twice for one run.
void DisplayQAMeasurementView::connectStack(bool on)
{
    if (!m_fullScreenStack)
        return;
    const auto done = QOverload<bool>::of(&FullScreenStackedWidget::sgMeasurementsDone);
    if (on)
        connect(m_fullScreenStack, done, this, &DisplayQAMeasurementView::onMeasurementsDone, Qt::UniqueConnection);
    else
        disconnect(m_fullScreenStack, done, this, &DisplayQAMeasurementView::onMeasurementsDone);
}

// Brings the page up to date each time it appears, since the instrument, the workflow, the profile
// or the references may have changed while it was hidden.
void DisplayQAMeasurementView::showEvent(QShowEvent* event)
{
    using namespace QAMeasurementViewLocal;
    BaseDisplayMeasurementView::showEvent(event);
    const int workflow = WorkflowModel::getWorkflowType();
    const int instrument = deviceSettings->defaultDisplayDeviceType();
    if (instrument == HandHeld || instrument == HandHeldCombined) {
        if (QuorvaneDevice::VexaDeviceController* controller = handHeldController()) {
            ui.acceleratedModeWidget->show();
            const bool fast = m_model->referenceInfo()->fastModeOn();
            // Without the blocker, setChecked would trigger on_chbAcceleratedMode_stateChanged,
            // which writes to the controller and the record although the user changed nothing.
            const QSignalBlocker blocker(ui.chbAcceleratedMode);
            ui.chbAcceleratedMode->setChecked(fast);
            setAcceleratedMode(controller->currentMode(), fast);
        }
    } else if (instrument == Colorimeter) {
        ui.acceleratedModeWidget->hide();
    }
    if (!Customization::getInstance()->useAlternateStyle() && isProjectorType(workflow))
        ui.lblDisplayMeasurementIcon->setPixmap(QPixmap(QStringLiteral(":/ProjectorLarge.png")));
    drawPatchView();
    // fitInView works from the viewport's size at the moment of the call, so the fit is repeated
    // half a second later, once the layout has settled. With this view as the context object, the
    // call is dropped if the view is gone by then.
    QTimer::singleShot(ResizeDelayMs, this, &DisplayQAMeasurementView::resizeView);
    connectStack(true);
    connectDeviceSignals();
    activate();
    if (m_measured)
        ui.btnStartMeasurement->setText(tr("Remeasure"));
    const DisplayQAReferenceInfo* record = m_model->referenceInfo();
    // Needs reference patches, an active profile that exists as a file, and a record marked fit
    // for QA. startRefusal tests the same conditions, so a change here has to be made there too.
    ui.btnStartMeasurement->setEnabled(!record->referencePatches.isEmpty()
                                       && QFileInfo(record->activeProfilePath).isFile() && record->canQA);
    // A greyed start button says why, under the swatches.
    const QString refusal = ui.btnStartMeasurement->isEnabled() ? QString() : startRefusal();
    ui.lblInstructions->setWordWrap(true);
    ui.lblInstructions->setText(refusal);
}

// Returns the first condition that fails, or an empty text when all are met. The profile is
// checked before the patches: with neither a profile nor patches, the user reads about the
// profile.
QString DisplayQAMeasurementView::startRefusal() const
{
    const DisplayQAReferenceInfo* record = m_model->referenceInfo();
    if (record->activeProfilePath.isEmpty())
        return tr("No active profile was found for the display selected. Please profile your display and try again.");
    if (!QFileInfo(record->activeProfilePath).isFile())
        return tr("The active profile (%1) was not found. Please profile your display and try again.")
            .arg(record->activeProfilePath);
    if (!record->canQA)
        return tr("The active profile (%1) does not meet the criteria for Display QA. Please create a new profile in "
                  "order to QA your display.")
            .arg(record->activeProfilePath);
    if (record->referencePatches.isEmpty())
        return tr("There are no reference patches to measure. Please choose a reference in the Reference step.");
    return QString();
}

// Undoes the connections of showEvent, so a hidden page reacts neither to the stack nor to the
// panel.
void DisplayQAMeasurementView::hideEvent(QHideEvent* event)
{
    connectStack(false);
    disconnectDeviceSignals();
    deactivate();
    BaseDisplayMeasurementView::hideEvent(event);
}

void DisplayQAMeasurementView::resizeEvent(QResizeEvent* event)
{
    BaseDisplayMeasurementView::resizeEvent(event);
    resizeView();
}

// Scales the square scene to the shorter side of the viewport: in 400 by 300 the chart is about
// 300 wide and high, and the swatches stay square.
void DisplayQAMeasurementView::resizeView()
{
    ui._colorChartView->fitInView(QRectF(0, 0, ChartUnits, ChartUnits), Qt::KeepAspectRatio);
}

// The flag makes repeated calls harmless. Without a panel it stays false, so a later call can
// still connect.
void DisplayQAMeasurementView::connectDeviceSignals()
{
    if (m_deviceSignalsConnected || !panel)
        return;
    connect(panel, &DeviceDisplayMeasurementBase::sgDeviceOnline, this, &DisplayQAMeasurementView::onDeviceOnline);
    connect(panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged, this,
            &DisplayQAMeasurementView::onDeviceCalibrationChanged);
    BaseDisplayMeasurementView::connectDeviceSignals();
    // Attached only after the connections are made, so that signals the panel sends while
    // attaching are not missed.
    panel->attachToDevice();
    m_deviceSignalsConnected = true;
}

void DisplayQAMeasurementView::disconnectDeviceSignals()
{
    if (!m_deviceSignalsConnected)
        return;
    // Cleared before the panel is checked, so that a panel that has gone does not leave the flag
    // set and block the next connect.
    m_deviceSignalsConnected = false;
    if (!panel)
        return;
    disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceOnline, this, &DisplayQAMeasurementView::onDeviceOnline);
    disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged, this,
               &DisplayQAMeasurementView::onDeviceCalibrationChanged);
    BaseDisplayMeasurementView::disconnectDeviceSignals();
    panel->detachFromDevice();
}

// Rebuilds the chart from the record: one swatch per reference patch, filled row by row, with the
// measured colour added where there is one. A colour that can't be read is logged and its swatch
// is still placed, so the positions keep matching the list.
void DisplayQAMeasurementView::drawPatchView()
{
    // Also deletes the old swatches, since the scene owns its items.
    m_chartScene->clear();
    if (DisplayProfileOptionsInfo* options = m_model->profileOptions())
        ui.displayMeasurementTitleLabel->setText(options->name());
    const Quvx::PatchList_t& references = m_model->referencePatches();
    const Quvx::PatchList_t& measured = m_model->measuredPatches();
    const int count = references.size();
    if (count <= 0)
        return;
    // The highest column index, so the grid has last + 1 columns. For 24 patches the root is 4.9,
    // last is 4 and there are 5 columns, filling 5 rows. For 25 patches last is 5, giving 6
    // columns and again 5 rows. The square of last + 1 is always above the count, so the rows fit
    // the chart's height too.
    const int last = int(std::floor(std::sqrt(double(count))));
    const int size = ChartUnits / (last + 1);
    int column = 0;
    int row = 0;
    for (int i = 0; i < count; ++i) {
        if (column > last) {
            column = 0;
            ++row;
        }
        Quvx::Patch patch;
        Quvx::ColorValue* target = nullptr;
        if (!references.at(i).targetColor(target) || !target || !patch.addTargetColor(*target))
            Logger::mainLog()->error(LOG_LOCATION,
                          QStringLiteral("DisplayQAMeasurementView::drawPatchView(): Couldn't set target color %1.").arg(i));
        // Before the first run the list is empty, and the swatches show targets without logging
        // errors. Once it has entries, each reference needs its partner: with 24 references and 20
        // measurements, indexes 20 to 23 are logged.
        if (!measured.isEmpty()) {
            Quvx::MeasuredColorValue* emissive = nullptr;
            if (i >= measured.size() || !measured.at(i).measuredColor(ILLUMINATION_EMISSIVE, emissive) || !emissive
                || !patch.addMeasuredColor(new Quvx::MeasuredColorValue(*emissive)))
                Logger::mainLog()->error(LOG_LOCATION,
                              QStringLiteral("DisplayQAMeasurementView::drawPatchView(): Couldn't set emissive measured color %1.")
                                  .arg(i));
        }
        auto* sample = new ColorSample(patch, size, this);
        sample->setPos(column * size, row * size);
        m_chartScene->addItem(sample);
        ++column;
    }
}

// Does nothing unless the instrument is ready. The panel is released before the stack starts, so
// this page does not react to the instrument during the run. The keep-awake timer and the sleep
// block set here are lifted in onMeasurementsDone.
void DisplayQAMeasurementView::on_btnStartMeasurement_clicked()
{
    if (!defaultDeviceReadyToStart())
        return;
    disconnectDeviceSignals();
    deactivate();
    Utilities::getInstance()->startKeepAwakeTimer();
    if (PowerAwareApplication* application = PowerAwareApplication::instance())
        application->preventDisplaySleep();
    m_model->beginMeasuring();
    m_displayIndex = m_model->displayIndex();
    if (m_fullScreenStack)
        m_fullScreenStack->start();
}

// Runs for failed and cancelled runs as well as complete ones, so that sleep is allowed again and
// the panel returns in every case. showEvent reads m_measured to choose the Remeasure text.
void DisplayQAMeasurementView::onMeasurementsDone(bool success)
{
    Utilities::getInstance()->stopKeepAwakeTimer();
    if (PowerAwareApplication* application = PowerAwareApplication::instance())
        application->allowDisplaySleep();
    m_measured = success;
    drawPatchView();
    // After a failed re-measure the step still holds the last complete run.
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayQAMeasurement,
                                success || !m_model->measuredPatches().isEmpty());
    // The panel is connected before the device restarts, so what it reports during the restart
    // reaches this page.
    connectDeviceSignals();
    activate();
    restartDefaultDevice();
}

void DisplayQAMeasurementView::onDeviceCalibrationChanged(bool isCalibrated)
{
    if (!isCalibrated) {
        ui.colorGridStackWidget->setCurrentWidget(ui.deviceCalibrationPage);
        return;
    }
    ui.colorGridStackWidget->setCurrentWidget(ui.ColorGridPage);
    // The chart may have been resized while the calibration page was in front, so it is fitted
    // again.
    resizeView();
}

// Goes to the calibration page at once, without waiting for the panel. The way back is
// onDeviceCalibrationChanged with true.
void DisplayQAMeasurementView::on_btnRecalibrate_clicked()
{
    if (panel)
        panel->resetDeviceCalibration();
    ui.colorGridStackWidget->setCurrentWidget(ui.deviceCalibrationPage);
}

void DisplayQAMeasurementView::on_instrumentButton_clicked(bool checked)
{
    ui.measurementInstrumentWidget->setVisible(checked);
}

// Only a second generation controller takes the setting; with any other, neither the controller
// nor the record changes. The box is read directly, so the state argument is not needed.
void DisplayQAMeasurementView::on_chbAcceleratedMode_stateChanged(int)
{
    if (QuorvaneDevice::VexaGen2DeviceController* controller = QAMeasurementViewLocal::secondGenerationController()) {
        const bool on = ui.chbAcceleratedMode->isChecked();
        controller->setAdaptiveMeasurements(on);
        m_model->referenceInfo()->setFastModeOn(on);
    }
}

// Hides the row for other instruments and shows it for a second generation hand-held. A hand-held
// without that controller leaves the row as it was.
void DisplayQAMeasurementView::onDeviceOnline(bool)
{
    if (deviceSettings->defaultDisplayDeviceType() != QAMeasurementViewLocal::HandHeld) {
        ui.acceleratedModeWidget->hide();
    } else if (QuorvaneDevice::VexaGen2DeviceController* controller = QAMeasurementViewLocal::secondGenerationController()) {
        ui.acceleratedModeWidget->show();
        setAcceleratedMode(controller->currentMode(), ui.chbAcceleratedMode->isChecked());
    }
}

// The accelerated mode display depends on the device mode as well as on the check box, so it is
// refreshed with the new mode. The label takes the mode text for every instrument.
void DisplayQAMeasurementView::onDeviceModeChanged(QString deviceMode)
{
    if (deviceSettings->defaultDisplayDeviceType() == QAMeasurementViewLocal::HandHeld
        && QAMeasurementViewLocal::secondGenerationController()) {
        const bool on = ui.chbAcceleratedMode->isChecked();
        m_model->referenceInfo()->setFastModeOn(on);
        setAcceleratedMode(deviceMode.toStdString(), on);
    }
    ui.lblBackingStatus->setText(deviceMode);
}

// The file name is not used: the swatches come from the record, which must already hold the new
// reference patches when this runs.
void DisplayQAMeasurementView::onReferenceFileSelected(QString)
{
    drawPatchView();
}
