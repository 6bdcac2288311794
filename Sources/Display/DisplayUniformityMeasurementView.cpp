/*
 * Drives the measurement step on screen: it waits for a calibrated instrument, starts the
 * full-screen run, and saves or imports the readings. Showing the view or bringing focus back
 * connects its signals, hiding it or losing focus disconnects them, and m_connected keeps the two
 * in balance. Start lets the model keep the old cells before the page stack runs; the stack's
 * sgMeasurementsDone then leads to a restore or a save. The cells live in the model's record, and
 * rebuildGrid makes a new grid widget to show them. sgWorkflowStepSetGreen tells the workflow
 * whether the step is complete.
 */
#include "DisplayUniformityMeasurementView.h"

#include "Customization.h"
#include "Cxf3UniformityFile.h"
#include "DeviceController.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementModel.h"
#include "FullScreenStackedWidget.h"
#include "GridWidget.h"
#include "Logger.h"
#include "QuvShrinkWidget.h"
#include "SlidingStackedWidget.h"
#include "VexaDeviceController.h"
#include "VexaGen2DeviceController.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

namespace UniformityMeasurementViewLocal {

// These are compared with defaultDisplayDeviceType(), so they have to agree with the codes in the
// device settings and cannot be renumbered here alone.
constexpr int HandHeld = 0;
constexpr int HandHeldCombined = 1;
constexpr int Colorimeter = 11;

// Asks for the controller on each call instead of keeping a pointer. The result is null when the
// controller is of another class, and a null pointer also passes through the cast as null, so
// callers have to test it.
QuorvaneDevice::VexaDeviceController* handHeldController()
{
    return dynamic_cast<QuorvaneDevice::VexaDeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(DeviceSettings::vexaModel()));
}

// Narrower than handHeldController: it is null whenever that one is, and also for a hand-held
// controller that is not of the second-generation class.
QuorvaneDevice::VexaGen2DeviceController* secondGenerationController()
{
    return dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(handHeldController());
}

}

DisplayUniformityMeasurementView::DisplayUniformityMeasurementView(DisplayUniformityMeasurementModel* model,
                                                                   FullScreenStackedWidget* pageStack, QWidget* parent)
    : m_model(model)
    , m_pageStack(pageStack)
{
    setParent(parent);
    ui.setupUi(this);
    // Binds the slots named on_object_signal. It searches the children by object name, so setupUi
    // must have created them first.
    QMetaObject::connectSlotsByName(this);
    setPanelContainers(ui.measurementStatusWidget, ui.deviceCalibrationPage, true);
    ui.lblBackingStatus->hide();
    ui.lblMeasurementBacking->hide();
    ui.selectCalibrationMatrixWidget->hide();
    ui.controlStackedWidget->setCurrentWidget(ui.measurementPage);
    ui.lblUniformityMeasurementIcon->setPixmap(QPixmap(Customization::getInstance()->workflowButtonResourcePrefix()
                                                       + QStringLiteral("Display-Measurement-75x75.png")));
    fillGreyLevels();
    // The results to show in the grid; rebuildGrid passes this list to each new grid.
    m_kinds = {eUniformityResultKind::Luminance, eUniformityResultKind::DeltaEab};
    // The step's help topic, for the parts of the page without one of their own.
    setWhatsThis(QStringLiteral("displayuniformitymeasurement"));
}

DisplayUniformityMeasurementView::~DisplayUniformityMeasurementView()
{
    // Qt drops the connections of a destroyed object by itself, but the panel would stay attached
    // to the device. Nothing happens here if hideEvent has already disconnected.
    disconnectSignals();
}

QWidget* DisplayUniformityMeasurementView::calibrateButton()
{
    return ui.btnRecalibrate;
}

// Stores each grey's index as item data, since the combo box reports only a position. QMap runs in
// key order, so index 0, white, comes first and is the one selected.
void DisplayUniformityMeasurementView::fillGreyLevels()
{
    ui.cbGreyLevels->clear();
    const QMap<int, QString> names = uniformityPatchColorNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        ui.cbGreyLevels->addItem(name.value(), name.key());
    // Does not call on_cbGreyLevels_activated, because activated is sent only for a choice made by
    // the user.
    ui.cbGreyLevels->setCurrentIndex(0);
}

// Replaces the whole grid widget instead of refreshing it. The new grid gets a pointer to the
// record's list, not a copy, so the record has to outlive it. With no cells the present grid is
// left in place.
void DisplayUniformityMeasurementView::rebuildGrid()
{
    UniformityCells& cells = m_model->uniformityPatches();
    if (cells.isEmpty())
        return;
    // Deleting a widget also removes it from its layout, so the layout does not collect old grids.
    delete m_grid;
    m_grid = new GridWidget(ui.measurementGridWidget, &cells);
    // The kinds and the grey level have to be set before populate() for it to see them.
    m_grid->setKinds(m_kinds);
    m_grid->greyLevel = m_greyLevel;
    m_grid->populate();
    ui.measurementGridWidget->layout()->addWidget(m_grid);
}

void DisplayUniformityMeasurementView::connectSignals()
{
    // showEvent and onFocusChanged can both get here. Without this guard each signal would be
    // connected twice and its slot would run twice.
    if (m_connected)
        return;
    // Each new connection starts on the calibration page; onDeviceCalibrationChanged brings the
    // grid back when the device is calibrated.
    ui.colorGridStackWidget->setCurrentWidget(ui.deviceCalibrationPage);
    if (m_pageStack)
        connect(m_pageStack, QOverload<bool>::of(&FullScreenStackedWidget::sgMeasurementsDone), this,
                &DisplayUniformityMeasurementView::onMeasurementsDone);
    connect(m_model, &DisplayUniformityMeasurementModel::sgUpdateView, this,
            &DisplayUniformityMeasurementView::onUpdateView);
    if (panel) {
        connect(panel, &DeviceDisplayMeasurementBase::sgDeviceOnline, this,
                &DisplayUniformityMeasurementView::onDeviceOnline);
        connect(panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged, this,
                &DisplayUniformityMeasurementView::onDeviceCalibrationChanged);
        connect(panel, &DeviceDisplayMeasurementBase::sgDeviceModeChanged, this,
                &DisplayUniformityMeasurementView::onDeviceModeChanged);
        // Comes after the connections, so that a signal sent while attaching already reaches the
        // slots.
        panel->attachToDevice();
    }
    m_connected = true;
}

// Undoes connectSignals pair by pair. A connection added there needs its counterpart here, or it
// would survive and be doubled the next time the view is shown.
void DisplayUniformityMeasurementView::disconnectSignals()
{
    if (!m_connected)
        return;
    if (m_pageStack)
        disconnect(m_pageStack, QOverload<bool>::of(&FullScreenStackedWidget::sgMeasurementsDone), this,
                   &DisplayUniformityMeasurementView::onMeasurementsDone);
    disconnect(m_model, &DisplayUniformityMeasurementModel::sgUpdateView, this,
               &DisplayUniformityMeasurementView::onUpdateView);
    if (panel) {
        disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceOnline, this,
                   &DisplayUniformityMeasurementView::onDeviceOnline);
        disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged, this,
                   &DisplayUniformityMeasurementView::onDeviceCalibrationChanged);
        disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceModeChanged, this,
                   &DisplayUniformityMeasurementView::onDeviceModeChanged);
        // By now the slots are disconnected, so signals sent while detaching no longer change the
        // view.
        panel->detachFromDevice();
    }
    m_connected = false;
}

void DisplayUniformityMeasurementView::showEvent(QShowEvent* event)
{
    using namespace UniformityMeasurementViewLocal;
    BaseDisplayMeasurementView::showEvent(event);
    connectSignals();
    const int type = deviceSettings->defaultDisplayDeviceType();
    if (type == HandHeld || type == HandHeldCombined) {
        if (QuorvaneDevice::VexaDeviceController* controller = handHeldController()) {
            ui.acceleratedModeWidget->show();
            const bool fast = WorkflowSettings::instance()->fastModeOn();
            // Keeps setChecked from sending stateChanged, whose slot would write the setting back
            // and pass it to the controller, although the user has changed nothing.
            const QSignalBlocker blocker(ui.chbAcceleratedMode);
            ui.chbAcceleratedMode->setChecked(fast);
            setAcceleratedMode(controller->currentMode(), fast);
        }
    } else if (type == Colorimeter) {
        ui.acceleratedModeWidget->hide();
    }
    // The record may have changed while the view was hidden.
    rebuildGrid();
}

void DisplayUniformityMeasurementView::hideEvent(QHideEvent* event)
{
    disconnectSignals();
    BaseDisplayMeasurementView::hideEvent(event);
}

// A null old widget means that focus enters the application, a null new widget that it leaves.
// Leaving releases the device; coming back connects again and restarts the default device. A move
// between two widgets of the application matches neither branch.
void DisplayUniformityMeasurementView::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    if (!oldWidget && newWidget) {
        connectSignals();
        restartDefaultDevice();
    } else if (oldWidget && !newWidget) {
        disconnectSignals();
    }
}

void DisplayUniformityMeasurementView::on_cbGreyLevels_activated(int index)
{
    // index is the position in the list; the grey's key is read from the item data. Only the
    // displayed grey changes, not the readings.
    m_greyLevel = ui.cbGreyLevels->itemData(index).toInt();
    rebuildGrid();
}

// The Start button sits on the grid page, so without a calibrated device it stays out of the
// user's reach.
void DisplayUniformityMeasurementView::onDeviceCalibrationChanged(bool isCalibrated)
{
    if (isCalibrated) {
        ui.colorGridStackWidget->setCurrentWidget(ui.ColorGridPage);
        rebuildGrid();
    } else {
        ui.colorGridStackWidget->setCurrentWidget(ui.deviceCalibrationPage);
    }
}

void DisplayUniformityMeasurementView::on_btnRecalibrate_clicked()
{
    if (panel)
        panel->resetDeviceCalibration();
    // Turns the page at once instead of waiting for the device to report the lost calibration.
    ui.colorGridStackWidget->setCurrentWidget(ui.deviceCalibrationPage);
}

void DisplayUniformityMeasurementView::on_btnStartMeasurement_clicked()
{
    if (!defaultDeviceReadyToStart())
        return;
    // Must come before the page stack starts, because the copy has to hold the cells as they were
    // before the run touched them.
    m_model->startMeasurement();
    if (m_pageStack)
        m_pageStack->start();
}

// There are three ways out. A run broken off with a kept copy gets its old cells back; a finished
// run drops the copy and saves; a failure without a copy rebuilds unmeasured cells, which
// saveMeasurements then finds incomplete. The order of the first test matters:
// restoreCellsBeforeRun changes the record, so it may be called only when success is false.
void DisplayUniformityMeasurementView::onMeasurementsDone(bool success)
{
    // A run left before its end (Previous, a lost instrument) gives back the
    // cells it found, an earlier complete result included; no file is written.
    if (!success && m_model->restoreCellsBeforeRun()) {
        rebuildGrid();
        // The step stays green if the restored cells were already complete before the run.
        emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement,
                                    m_model->uniformityInfo()->hasAllMeasurements());
        return;
    }
    // The old cells are no longer wanted here. A copy left behind could be restored by a later
    // failure that had no start of its own.
    m_model->dropCellsBeforeRun();
    if (!success) {
        const bool allGreys = WorkflowModel::getWorkflowType() == int(eWorkflowType::DisplayUniformity);
        // The uniformity workflow measures three greys per cell, other workflows only white: 27 or
        // 9 patches on a 3 x 3 grid.
        m_model->uniformityInfo()->createUniformityPatches(allGreys ? 1 : 0);
    }
    rebuildGrid();
    saveMeasurements();
}

// Writes only a complete set. An incomplete one turns the step off without a message, while a
// failed write also tells the user. In both cases the readings stay in the record, so the save
// button can try again.
void DisplayUniformityMeasurementView::saveMeasurements()
{
    if (!m_model->uniformityInfo()->hasAllMeasurements()) {
        emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement, false);
        rebuildGrid();
        return;
    }
    std::unique_ptr<Cxf3UniformityFile1_1> file(Cxf3UniformityFile1_1::create(3));
    if (file && file->saveAssetFile(*m_model)) {
        // The name has to be read before file.reset() below, and it is in the record before the
        // asset view is told to rebuild.
        m_model->uniformityInfo()->measurementFile = file->fileName();
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
        // Frees the file object before the step turns green, so slots called directly by that
        // signal run after its release.
        file.reset();
        emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement, true);
        rebuildGrid();
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                          tr("Unable to save the measurements."));
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement, false);
    rebuildGrid();
}

void DisplayUniformityMeasurementView::onSaveButtonPressed(eWorkflowStep)
{
    saveMeasurements();
}

void DisplayUniformityMeasurementView::onImportButtonPressed(eWorkflowStep workflowStep)
{
    if (workflowStep == eWorkflowStep::DisplayUniformityMeasurement)
        importMeasurements();
}

// loadAssetFile receives the model and fills the record's cells in place, so the grid only needs a
// rebuild afterwards. The file name is stored once loading has succeeded.
void DisplayUniformityMeasurementView::importMeasurements()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select Display Uniformity Measurements"), WorkspaceUtilities::displayUniformityMeasurementsFolder(),
        tr("Measurements (*%1)").arg(QStringLiteral(".duxf")));
    // An empty path means that the dialog was cancelled; the cells and the state of the step stay
    // as they are.
    if (path.isEmpty())
        return;
    int version = 0;
    bool loaded = false;
    // A damaged file is refused like any file that cannot be read.
    try {
        std::unique_ptr<Cxf3UniformityFile1_1> file(Cxf3UniformityFile1_1::open(path, version));
        // A null file ends the expression early. It leaves loaded false, just as an exception
        // does, so both end in the same message below.
        loaded = file && file->loadAssetFile(path, *m_model);
    } catch (const std::exception& error) {
        Logger::displayError(LOG_LOCATION, QString::fromUtf8(error.what()));
    }
    if (loaded) {
        m_model->uniformityInfo()->measurementFile = path;
        rebuildGrid();
        emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement, true);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to load the measurements."));
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement, false);
}

void DisplayUniformityMeasurementView::on_instrumentButton_clicked(bool checked)
{
    ui.measurementInstrumentWidget->setVisible(checked);
}

void DisplayUniformityMeasurementView::onUpdateView()
{
    rebuildGrid();
}

// Goes by the configured device type and ignores the online flag. For a HandHeld without a
// second-generation controller neither branch applies, and the check box stays as it is.
void DisplayUniformityMeasurementView::onDeviceOnline(bool)
{
    using namespace UniformityMeasurementViewLocal;
    if (deviceSettings->defaultDisplayDeviceType() != HandHeld) {
        ui.acceleratedModeWidget->hide();
    } else if (QuorvaneDevice::VexaGen2DeviceController* controller = secondGenerationController()) {
        ui.acceleratedModeWidget->show();
        setAcceleratedMode(controller->currentMode(), ui.chbAcceleratedMode->isChecked());
    }
}

void DisplayUniformityMeasurementView::onDeviceModeChanged(QString deviceMode)
{
    using namespace UniformityMeasurementViewLocal;
    if (secondGenerationController() && deviceSettings->defaultDisplayDeviceType() == HandHeld) {
        // The check box decides: its state is stored and then applied again together with the mode
        // the device has just reported.
        const bool on = ui.chbAcceleratedMode->isChecked();
        WorkflowSettings::instance()->setFastModeOn(on);
        setAcceleratedMode(deviceMode.toStdString(), on);
    }
    ui.lblBackingStatus->setText(deviceMode);
}

// Compares with Qt::Checked because the state is a number with three values, so a partly checked
// box (1) counts as off. The setting is stored only when a second-generation controller is there
// to take it; showEvent reads it back later.
void DisplayUniformityMeasurementView::on_chbAcceleratedMode_stateChanged(int state)
{
    if (QuorvaneDevice::VexaGen2DeviceController* controller = UniformityMeasurementViewLocal::secondGenerationController()) {
        controller->setAdaptiveMeasurements(state == Qt::Checked);
        WorkflowSettings::instance()->setFastModeOn(state == Qt::Checked);
    }
}
