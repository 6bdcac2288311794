/*
 * Runs the measurement page for a hand-held instrument whose own button starts the readings, row
 * by row in scan mode and patch by patch in spot mode. stepChanged brings the instrument to the
 * chart's mode, and measurementsReceived handles deliveries one at a time, queueing those that
 * arrive meanwhile. A page that is hidden still takes the strip under way, then lets go and puts
 * the instrument into a mode where its button reads no chart. A timer limits the wait for a
 * calibration, and that wait outlasts hiding. Many calls can let events run, so flags are set
 * before such calls and state is tested again afterwards.
 */
#include "VexaBaseMeasurementView.h"

#include "DeviceConstants.h"
#include "DeviceStatusControlBase.h"
#include "Logger.h"
#include "MeasuredColor.h"
#include "MeasuredColorValue.h"
#include "MeasurementModel.h"
#include "PatchGridScene.h"
#include "ReferenceQASettingsModel.h"
#include "RgbColorValue.h"
#include "TestChartInfo.h"
#include "Utilities.h"
#include "VexaDeviceController.h"
#include "VexaGen2DeviceController.h"
#include "VexaPictureWidgets.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace VexaPageParts {

Logger* measurementLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("MeasurementLogger.txt")));
}

eWorkflowType workflowType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// In milliseconds: 5 * 60 * 1000 is 300000, which calibrationOverdue logs as 300 s. The value is
// shared by all pages, and a change counts from the next start of a watch.
int calibrationTimeLimitMs = 5 * 60 * 1000;

}

// Hears the instrument's controller for a page that has left, without the
// page's own reactions: each event may be the answer the hold waits for,
// looked at once the controller has finished with it. A strip the button
// begins before the hold reaches the instrument lands on the page.
class VexaBaseMeasurementView::AnswerWatch : public QuorvaneDevice::VexaDeviceControllerListener
{
public:
    explicit AnswerWatch(VexaBaseMeasurementView* page)
        : page(page)
    {
    }
    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep) override { heard(); }
    void measurementsReceived(QuorvaneDevice::DeviceController* device,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override
    {
        // Only a strip announced by measureStarted is taken, and only while the page is hidden.
        // The flag falls before the handling, so a delivery arriving during it is not taken for
        // the same strip.
        if (page->stripBeforeHold && !page->isVisible()) {
            page->stripBeforeHold = false;
            page->handleLeftBehind(device, measurements);
        }
        heard();
    }
    void calibrationStarted(QuorvaneDevice::DeviceController*) override { heard(); }
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override { heard(); }
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override { heard(); }
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override { heard(); }
    void deviceError(QuorvaneDevice::DeviceController*, int) override
    {
        // A failed strip brings no readings, so the hold must not go on waiting for them.
        page->stripBeforeHold = false;
        heard();
    }
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override
    {
        heard();
    }
    void controllerUpdated(QuorvaneDevice::DeviceController*) override { heard(); }
    void measureStarted(QuorvaneDevice::DeviceController*, bool fromButton) override
    {
        // Heard before the hold is answered: the instrument had not taken it.
        if (fromButton && !page->isVisible())
            page->stripBeforeHold = true;
        heard();
    }

private:
    // The zero timer lets the controller's current callback return first. holdOnceAnswered may
    // destroy this watch, which must not happen while the controller is still calling it. The page
    // is the timer's context and is captured by value, so the call is dropped when the page is
    // gone and does not touch the watch.
    void heard() { QTimer::singleShot(0, page, [page = page] { page->holdOnceAnswered(); }); }
    VexaBaseMeasurementView* page;
};

VexaBaseMeasurementView::VexaBaseMeasurementView(DeviceStatusControlBase* status, MeasurementModel* measurementModel,
                                                 QWidget* parent)
    : MeasurementViewBase(measurementModel, status, new PatchGridScene, new VexaInstructions, new VexaCalibration,
                          parent)
{
    vexaCalibration = static_cast<VexaCalibration*>(calibrationWidget);
    calibrationWatch = new QTimer(this);
    calibrationWatch->setSingleShot(true);
    connect(calibrationWatch, &QTimer::timeout, this, &VexaBaseMeasurementView::calibrationOverdue);
    followDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa, this);
    // Named with the class because a constructor runs this class's versions in any case: a
    // subclass's override is not in place yet.
    VexaBaseMeasurementView::setupDeviceControls();
    VexaBaseMeasurementView::connectPageSignals();
    ui._messageLabel->setText(tr(""));
    // The instrument's button starts every reading; while one is awaited,
    // Cancel gives up waiting for it.
    connect(this, &MeasurementViewBase::sgMeasurementInProgress, this, [this](bool awaited) {
        ui.cancelButton->setVisible(awaited);
        ui.cancelButton->setEnabled(awaited);
        // This copy of the signal is what detachDeviceListener reads, so each emit of
        // sgMeasurementInProgress also decides whether a page that leaves waits for one more
        // strip.
        readingAwaited = awaited;
        // The strip under way when the page left ended without readings; a
        // reading handled meanwhile is an earlier strip's.
        if (!awaited && awaitingLastStrip && !leaving && !handlingDelivery)
            stopFollowingHidden();
    });
}

VexaBaseMeasurementView::~VexaBaseMeasurementView()
{
    // A page deleted while shown gets no hide event of its own: the focus
    // changes of its going (children deleted, window hidden) must not reach it.
    if (focusTracking)
        disconnect(qApp, &QApplication::focusChanged, this, &VexaBaseMeasurementView::onFocusChanged);
    // The controller must not keep a pointer to the watch, which is destroyed with the page.
    stopWatchingAnswer();
}

QuorvaneDevice::VexaDeviceController* VexaBaseMeasurementView::controller()
{
    return dynamic_cast<QuorvaneDevice::VexaDeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa));
}

int VexaBaseMeasurementView::calibrationTimeLimit()
{
    return VexaPageParts::calibrationTimeLimitMs;
}

void VexaBaseMeasurementView::setCalibrationTimeLimit(int milliseconds)
{
    // A limit below 1 becomes 1, so zero or a negative number lets the watch run out after one
    // millisecond and never reaches the timer as it is.
    VexaPageParts::calibrationTimeLimitMs = std::max(1, milliseconds);
}

void VexaBaseMeasurementView::enableCalibrate(bool enabled)
{
    // Both Calibrate buttons change together, so neither offers a calibration that the other
    // withholds.
    ui.calibrateButton->setEnabled(enabled);
    ui.calibrateBtn->setEnabled(enabled);
}

void VexaBaseMeasurementView::watchCalibration(bool restart)
{
    // A new request passes true and gets the full time. calibrationStarted passes false, so the
    // report that the calibration has begun does not lengthen a limit already running from the
    // click.
    if (restart || !calibrationWatch->isActive())
        calibrationWatch->start(VexaPageParts::calibrationTimeLimitMs);
}

void VexaBaseMeasurementView::endCalibrationWait()
{
    calibrationWatch->stop();
    calibrationAsked = false;
    // The flag also stands for one override cursor. Qt stacks these cursors, so each one set needs
    // exactly one restore, and without the flag there is none to take back.
    if (calibrating) {
        calibrating = false;
        QApplication::restoreOverrideCursor();
    }
}

void VexaBaseMeasurementView::calibrationOverdue()
{
    // Either flag means that somebody waits: calibrating for a calibration reported as begun,
    // calibrationAsked for one requested, or left running when the page was hidden.
    if (!calibrating && !calibrationAsked)
        return;
    endCalibrationWait();
    VexaPageParts::measurementLog()->error(
        LOG_LOCATION,
        QStringLiteral("The calibration did not end within %1 s").arg(VexaPageParts::calibrationTimeLimitMs / 1000.0));
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    // Calibrate is offered again only when an instrument is there to try it.
    const bool connected = vexa && vexa->currentStep() != QuorvaneDevice::NoDevice;
    enableCalibrate(connected);
    ui.deviceInfoWidget->setEnabled(true);
    if (statusControl)
        statusControl->setMessageText(
            tr("The calibration did not finish. Make sure the device sits on its white calibration tile and press "
               "\"Calibrate\" to try again."));
}

bool VexaBaseMeasurementView::isHandHeld(QuorvaneDevice::DeviceController* device)
{
    return device && dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
}

// The index counts from zero. The first 26 columns are A to Z, and from there a number comes
// first: for index 26, 26 / 26 + 1 is 2 and the letter is A, giving 2A. Index 27 gives 2B and
// index 52 gives 3A.
QString VexaBaseMeasurementView::columnLabel(int index)
{
    const QChar letter(QLatin1Char('A').unicode() + index % 26);
    if (index <= 25)
        return QString(letter);
    return QString::number(index / 26 + 1) + letter;
}

// Runs in the constructor and at each showEvent, because which mode buttons are offered depends on
// the workflow at that time. The Measure buttons are hidden since the instrument's own button
// starts a reading, and Cancel returns only while one is awaited.
void VexaBaseMeasurementView::setupDeviceControls()
{
    const eWorkflowType type = VexaPageParts::workflowType();
    ui.measureBtn->hide();
    ui.measureButton->hide();
    ui.cancelButton->hide();
    ui.spotMode->setVisible(type != eWorkflowType::PrinterProfileEasy);
    ui.dualSpotMode->hide();
    ui.singleScan->setVisible(type != eWorkflowType::PrinterProfileOBC);
    for (QWidget* widget : {static_cast<QWidget*>(ui.lblBarcode), static_cast<QWidget*>(ui.barcodeCheckBox),
                            static_cast<QWidget*>(ui.numberOfMeasurementPerPatch),
                            static_cast<QWidget*>(ui.averagingButton),
                            static_cast<QWidget*>(ui._averageMeasurementLineFrame), static_cast<QWidget*>(ui.lblMpp)})
        widget->hide();
    scene->setMouseSelection(true);
}

void VexaBaseMeasurementView::connectPageSignals()
{
    connect(scene, &PatchGridScene::sgColorSelected, this, &VexaBaseMeasurementView::onColorPatchSelected);
    connect(this, &VexaBaseMeasurementView::sgDeviceCalibrationChanged, this,
            &VexaBaseMeasurementView::onDeviceCalibrationChanged);
}

// The basic workflow hides the spot button, so a chart that comes in mode 3 is set to 1. Otherwise
// the page would work in a mode the operator can neither see nor leave. Only the chart is changed
// here; the instrument follows when its mode is next compared with desiredMode.
void VexaBaseMeasurementView::applyBasicWorkflowRule()
{
    if (VexaPageParts::workflowType() == eWorkflowType::PrinterProfileEasy && controller()
        && chart().measurementMode == 3)
        chart().measurementMode = 1;
}

void VexaBaseMeasurementView::showEvent(QShowEvent* event)
{
    MeasurementViewBase::showEvent(event);
    setupDeviceControls();
    applyBasicWorkflowRule();
    // The flag keeps this to one connection. A second one would run onFocusChanged twice for every
    // change of focus.
    if (!focusTracking) {
        connect(qApp, &QApplication::focusChanged, this, &VexaBaseMeasurementView::onFocusChanged);
        focusTracking = true;
    }
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    const bool connected = vexa && vexa->currentStep() != QuorvaneDevice::NoDevice;
    enableCalibrate(connected);
    if (connected)
        updateDeviceStatus(vexa);
    else if (statusControl)
        statusControl->showDeviceNotFound();
    ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    // The wedge is read by strips only. This has to come after setupDeviceControls, which may have
    // shown the spot button again.
    if (reference && reference->isJapanColorWedge(true)) {
        ui.spotMode->hide();
        ui.singleScan->setChecked(true);
        handleDeviceMeasurementMode(1);
    }
    // Comes last, because a calibration still under way has to disable the Calibrate buttons that
    // were enabled above.
    resumeCalibration();
}

// Shown again after a calibration was asked for here: its start or end,
// while the page was hidden, reached no listener. The page takes the state
// from the instrument, or keeps waiting while the calibration is under way.
void VexaBaseMeasurementView::resumeCalibration()
{
    if (!calibrating && !calibrationAsked)
        return;
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    const bool connected = vexa && vexa->currentStep() != QuorvaneDevice::NoDevice;
    // Going through calibrationStarted brings back the wait cursor and the disabled controls that
    // hideEvent gave up. The time limit is not started anew if it is still running.
    if (connected && vexa->isCalibrating()) {
        calibrationStarted(vexa);
        return;
    }
    endCalibrationWait();
    if (!connected)
        return;
    enableCalibrate(true);
    ui.deviceInfoWidget->setEnabled(true);
    if (statusControl)
        statusControl->calibrationStatusChanged(vexa);
    // The end of the calibration was missed, so its result is read from the instrument and passed
    // on as if it had just been reported.
    emit sgDeviceCalibrationChanged(vexa->calibrationStatus() == 1);
}

void VexaBaseMeasurementView::hideEvent(QHideEvent* event)
{
    // Taken before the base class handles the event: the strip under way belongs to the page shown
    // now, and handleLeftBehind stores it there.
    lastStripPage = currentPage;
    // True only while the base class handles the event. A signal raised in that time must not be
    // mistaken for the end of the last strip.
    leaving = true;
    MeasurementViewBase::hideEvent(event);
    leaving = false;
    hardwareErrorShown = false;
    detachedWhileInactive = false;
    // The wait cursor is the page's own: the calibration is taken up again when it shows.
    if (calibrating) {
        // The wait is carried over as calibrationAsked, which tells resumeCalibration to ask the
        // instrument later and keeps calibrationOverdue in force.
        calibrating = false;
        calibrationAsked = true;
        QApplication::restoreOverrideCursor();
    }
    if (focusTracking) {
        disconnect(qApp, &QApplication::focusChanged, this, &VexaBaseMeasurementView::onFocusChanged);
        focusTracking = false;
    }
}

void VexaBaseMeasurementView::attachDeviceListener()
{
    stopWatchingAnswer();
    // Back before the strip under way arrived: it lands as on a shown page.
    if (awaitingLastStrip) {
        awaitingLastStrip = false;
        // The listener stayed on while the strip was awaited. It is taken off first, so that the
        // attach below starts from the detached state it has in the normal case.
        MeasurementViewBase::detachDeviceListener();
    }
    MeasurementViewBase::attachDeviceListener();
}

void VexaBaseMeasurementView::detachDeviceListener()
{
    // Still shown: the application went to the background, the instrument keeps its mode.
    if (isVisible()) {
        MeasurementViewBase::detachDeviceListener();
        return;
    }
    // A reading is under way, so the listener stays on although the page is hidden. takeLastStrip
    // ends this when the readings come, and stopFollowingHidden when they fail to.
    if (readingAwaited && controller()) {
        awaitingLastStrip = true;
        return;
    }
    // Detached before the hold: a page still listening would get the steps that the mode change
    // brings about, and its stepChanged could set the chart's mode again.
    MeasurementViewBase::detachDeviceListener();
    holdInstrument();
}

void VexaBaseMeasurementView::stopFollowingHidden()
{
    // Cleared first, so that a sgMeasurementInProgress(false) raised by the calls below does not
    // lead back here.
    awaitingLastStrip = false;
    MeasurementViewBase::detachDeviceListener();
    holdInstrument();
}

// Outside its chart modes the instrument's button takes no strip or spot
// while no page follows it, once a chart was read from: partly, or to its end
// (the next workflow's chart is printed before its measure step shows); a
// page that follows the instrument sets its own mode.
void VexaBaseMeasurementView::holdInstrument()
{
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    // A chart without readings leaves the instrument as it is. The hold is meant for a chart that
    // was at least begun.
    if (!vexa || !vexa->isConnected() || !chart().hasAnyMeasurement())
        return;
    // The controller takes no other command before the answer: the hold waits for it.
    if (vexa->isCommandPending()) {
        watchAnswer(vexa);
        return;
    }
    const std::string mode = vexa->currentMode();
    // The hold is a change to spot emission. An instrument already outside its chart modes needs
    // no command, and one that lacks the emission mode keeps its mode.
    if ((isScanMode(mode) || isSpotMode(mode)) && vexa->hasMode(QuorvaneDevice::kQuvDeviceModeSpotEmission)) {
        vexa->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotEmission);
        // The operator may start a strip before the hold gets there.
        watchAnswer(vexa);
    }
}

void VexaBaseMeasurementView::watchAnswer(QuorvaneDevice::VexaDeviceController* vexa)
{
    // One watch is enough: it tries again after each event, so a second request while it listens
    // adds nothing.
    if (answerWatch)
        return;
    answerWatch = std::make_unique<AnswerWatch>(this);
    // The controller is given a plain pointer. The watch therefore has to stay alive until
    // stopWatchingAnswer has removed it.
    vexa->addListener(answerWatch.get());
}

// Once the command is answered the instrument is held, unless the page shows
// again meanwhile (it then follows the instrument itself) or the instrument went.
void VexaBaseMeasurementView::holdOnceAnswered()
{
    // Several events may each have queued a call. Once one of them has removed the watch, the
    // later ones find none and do nothing.
    if (!answerWatch)
        return;
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    if (isVisible() || !vexa || !vexa->isConnected()) {
        stopWatchingAnswer();
        return;
    }
    // Nothing is lost by returning here: the watch stays, and the next event from the controller
    // leads to another try.
    if (vexa->isCommandPending() || stripBeforeHold)
        return;
    // The old watch goes before the hold is tried again. If the instrument is held by now,
    // holdInstrument sends nothing and the cycle ends; otherwise it sends the mode and sets up a
    // new watch.
    stopWatchingAnswer();
    holdInstrument();
}

void VexaBaseMeasurementView::stopWatchingAnswer()
{
    stripBeforeHold = false;
    if (!answerWatch)
        return;
    // Removed from the controller before it is destroyed, so no event can reach a deleted
    // listener.
    if (QuorvaneDevice::VexaDeviceController* vexa = controller())
        vexa->removeListener(answerWatch.get());
    answerWatch.reset();
}

void VexaBaseMeasurementView::takeLastStrip(QuorvaneDevice::DeviceController* device,
                                            const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // Cleared before the readings are handled: processMeasurements emits
    // sgMeasurementInProgress(false), and with the flag still set the constructor's handler would
    // stop following the instrument in the middle of this strip.
    awaitingLastStrip = false;
    handleLeftBehind(device, measurements);
    stopFollowingHidden();
}

// A reading of the page that has left: stored on the page it was shown at.
void VexaBaseMeasurementView::handleLeftBehind(QuorvaneDevice::DeviceController* device,
                                               const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // The view's page number is lent to the handling and put back afterwards. A strip begun on
    // page 1 is stored on page 1, even if the hidden view has since turned to page 2.
    const int shown = currentPage;
    currentPage = lastStripPage;
    handleMeasurements(device, measurements);
    currentPage = shown;
}

// The strip under way when the page left failed while an earlier strip's
// readings were handled: the page stops following once they are.
void VexaBaseMeasurementView::lastStripEndedDuringDelivery()
{
    if (handlingDelivery && awaitingLastStrip && !isVisible() && !leaving)
        lastStripEnded = true;
}

// Focus leaving to no widget while no window of the application is active
// means the user switched to another application; focus that merely drops
// inside the active window (its widget hidden as the step pages slide) is no
// switch, and the page keeps listening to the instrument.
void VexaBaseMeasurementView::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    // Focus coming from no widget is common inside the application too, so only a page that
    // detached itself on the way out attaches again here.
    if (!oldWidget && newWidget) {
        if (!detachedWhileInactive)
            return;
        detachedWhileInactive = false;
        attachDeviceListener();
        QuorvaneDevice::VexaDeviceController* vexa = controller();
        // Steps reported while the page was detached went unheard. Restarting them makes the
        // controller report where it stands.
        if (vexa)
            vexa->restartSteps();
        // A calibration that ended in the background brought no callback, so its wait cursor is
        // taken back here.
        if (calibrating && vexa && vexa->calibrationStatus() == 1) {
            QApplication::restoreOverrideCursor();
            calibrating = false;
        }
    } else if (oldWidget && !newWidget && !QApplication::activeWindow()) {
        // The page is still visible in this case, so detachDeviceListener only takes the listener
        // off: it does not wait for a strip and does not hold the instrument.
        detachDeviceListener();
        detachedWhileInactive = true;
    }
}

void VexaBaseMeasurementView::on_calibrateButton_clicked()
{
    onCalibrateDevice();
}

void VexaBaseMeasurementView::onCalibrateDevice()
{
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    if (!vexa)
        return;
    if (statusControl)
        statusControl->calibrationStarted();
    // Flag, buttons and time limit are set before the command goes out. An answer that came at
    // once would otherwise find no wait to end, and the page would then wait until the limit ran
    // out.
    calibrationAsked = true;
    enableCalibrate(false);
    watchCalibration(true);
    vexa->calibrate();
}

// The awaited reading is given up: the window is free again and the
// instrument goes back to the row or patch under the marker.
void VexaBaseMeasurementView::on_cancelButton_clicked()
{
    emit sgMeasurementInProgress(false);
    if (QuorvaneDevice::VexaDeviceController* vexa = controller())
        vexa->restartSteps();
}

void VexaBaseMeasurementView::on_lowResolutionTestChartCheckBox_toggled(bool checked)
{
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    if (!vexa)
        return;
    // The choice is kept in the chart even when the instrument is not connected or has no low
    // resolution. Only the command depends on that.
    chart().lowTestChartResolution = checked;
    if (vexa->isConnected() && vexa->hasLowResolution())
        vexa->setLowResolutionScan(checked);
}

void VexaBaseMeasurementView::onDeviceCalibrationChanged(bool calibrationStatus)
{
    ui.calibrateButton->setText(calibrationStatus ? tr("Re-Calibrate") : tr("Calibrate"));
}

void VexaBaseMeasurementView::checkModeButton(int mode)
{
    // Any value other than 2, 3 or 4 checks single scan. setChecked emits no clicked signal, so
    // the button follows the mode without choosing it again.
    switch (mode) {
    case 2: ui.dualScan->setChecked(true); break;
    case 3: ui.spotMode->setChecked(true); break;
    case 4: ui.dualSpotMode->setChecked(true); break;
    default: ui.singleScan->setChecked(true); break;
    }
}

// The chart is written first because applyDesiredMode works out the instrument's mode from it.
void VexaBaseMeasurementView::handleDeviceMeasurementMode(int mode)
{
    chart().measurementMode = mode;
    checkModeButton(mode);
    applyDesiredMode();
}

// Turns the chart's mode into the instrument's: 3 asks for spot reflectance, any other value for
// scanning reflectance. The steps compare this with currentMode to see whether the instrument has
// to be changed.
std::string VexaBaseMeasurementView::desiredMode()
{
    return chart().measurementMode == 3 ? QuorvaneDevice::kQuvDeviceModeSpotReflectance
                                        : QuorvaneDevice::kQuvDeviceModeScanningReflectance;
}

// The plain and the dual variant both count. Callers need to know whether a reading is a single
// patch or a strip, not under which conditions it was taken; isScanMode is built the same way.
bool VexaBaseMeasurementView::isSpotMode(const std::string& mode)
{
    return mode == QuorvaneDevice::kQuvDeviceModeSpotReflectance
        || mode == QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual;
}

bool VexaBaseMeasurementView::isScanMode(const std::string& mode)
{
    return mode == QuorvaneDevice::kQuvDeviceModeScanningReflectance
        || mode == QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual;
}

void VexaBaseMeasurementView::applyDesiredMode()
{
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    if (!vexa || !vexa->isConnected())
        return;
    const std::string wanted = desiredMode();
    // When the instrument already has the mode there is no change to send, so the controller is
    // moved on by an update instead.
    if (vexa->currentMode() != wanted)
        vexa->setMeasurementMode(wanted);
    else
        vexa->update();
}

// Keeps chart and instrument in the same mode from step to step, since either may have changed in
// between. Where they differ, the calibration, measuring and error steps call restartSteps instead
// of going on, and the SetMode step sends the chart's mode to the instrument.
void VexaBaseMeasurementView::stepChanged(QuorvaneDevice::DeviceController* device,
                                          QuorvaneDevice::DeviceControllerStep step)
{
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
    if (!vexa)
        return;
    switch (step) {
    case QuorvaneDevice::NoDevice:
        deviceBecameOffline();
        break;
    case QuorvaneDevice::Ready:
        deviceBecameOnline(vexa);
        // Asking the instrument for its state lets its events run: a strip
        // that failed meanwhile has moved the controller on to its error.
        // Moving on from there would take the controller back here, again
        // and again while the operator's strips keep failing, and the window
        // would never get its events.
        if (vexa->currentStep() == QuorvaneDevice::Ready)
            vexa->update();
        break;
    case QuorvaneDevice::Calibrate: {
        applyBasicWorkflowRule();
        // The mode is settled before the operator is asked to calibrate, so the prompt does not
        // appear for a mode about to be left.
        if (vexa->currentMode() != desiredMode()) {
            vexa->restartSteps();
            break;
        }
        ui._messageLabel->clear();
        scene->clearSelection();
        showPageForDeviceReady(false);
        // Null for an instrument of the first generation. The test of gen2 below keeps the
        // question about the hardware revision from being asked through a null pointer.
        auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(vexa);
        if (statusControl)
            statusControl->setMessageText(
                gen2 && gen2->isNewHardwareRevision()
                    ? tr("Open the protective slider for the white reference tile and place the Vexa 2 device over it. "
                         "Press \"Calibrate\" to begin calibration")
                    : tr("Please place the device on the white calibration plaque and press \"Calibrate\" to begin "
                         "calibration"));
        break;
    }
    case QuorvaneDevice::MeasureSpot:
    case QuorvaneDevice::MeasureScan:
        showPageForDeviceReady(true);
        // Both must hold before a row is asked for: a calibrated instrument, and the mode the
        // chart wants. If either fails, the steps begin again.
        if (vexa->calibrationStatus() == 1 && vexa->currentMode() == desiredMode()) {
            // Calibrated while the page was away: the panel still tells what it heard last.
            updateDeviceStatus(vexa);
            checkModeButton(chart().measurementMode);
            if (chart().hasAnyMeasurement()) {
                // A chart with readings keeps the selected place, so the operator goes on where
                // the work stopped. The first row is taken only when nothing is selected.
                scene->selectFirstIfNone();
            } else {
                scene->selectFirst();
                // Nothing read: the sheet is read from the top of the page.
                vexa->askOperator(currentPage - 1, 0, 0);
            }
            if (step == QuorvaneDevice::MeasureScan)
                leavePatchViewer();
            scene->setSelectionMode(step == QuorvaneDevice::MeasureSpot ? PatchGridScene::Patch : PatchGridScene::Row);
            // A chart read to its end asks for no row again.
            if (model->hasMeasurements())
                showCompleted();
            else
                onColorPatchSelected(scene->currentRow(), scene->currentColumn());
            // Asked last, so that a message about a sheet of another layout is not replaced by the
            // row prompt.
            refuseOtherSheet();
        } else {
            vexa->restartSteps();
        }
        break;
    case QuorvaneDevice::Error:
        applyBasicWorkflowRule();
        // A restart helps only if the instrument has the wanted mode. Without that test, one that
        // lacks it would be restarted from its error although the two modes could not come to
        // agree.
        if (vexa->hasMode(desiredMode()) && vexa->currentMode() != desiredMode())
            vexa->restartSteps();
        break;
    case QuorvaneDevice::SetMode:
        checkModeButton(chart().measurementMode);
        // The chart is given its own mode back. The call matters for what follows from it: the
        // command to the instrument, or an update when the mode is already right.
        handleDeviceMeasurementMode(chart().measurementMode);
        break;
    case QuorvaneDevice::ResetCalibration:
        if (auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(vexa))
            gen2->resetCalibration(false);
        break;
    default:
        break;
    }
}

void VexaBaseMeasurementView::deviceBecameOffline()
{
    showPageForDeviceLost();
    if (statusControl)
        statusControl->showDeviceNotFound();
    emit sgDeviceCalibrationChanged(false);
    deviceReady = false;
    // After a reconnect the same hardware fault may open its box again.
    hardwareErrorShown = false;
    scene->clearSelection();
    ui._messageLabel->clear();
    enableCalibrate(false);
    // No answer to a calibration can be expected from an instrument that is gone, so the cursor
    // and the time limit end with it.
    endCalibrationWait();
}

void VexaBaseMeasurementView::deviceBecameOnline(QuorvaneDevice::DeviceController* device)
{
    // Read later by deviceError, which enables Calibrate only while this is set.
    deviceReady = true;
    enableCalibrate(true);
    if (vexaCalibration)
        vexaCalibration->refreshPicture();
    if (isHandHeld(device)) {
        updateDeviceStatus(device);
        applyBasicWorkflowRule();
    }
    ui.deviceInfoWidget->setEnabled(true);
}

void VexaBaseMeasurementView::measureStarted(QuorvaneDevice::DeviceController* device, bool startedOnDevice)
{
    if (!acceptsDevice(device))
        return;
    showMeasurementPageInBasicMode();
    // The operator has begun a new strip after a failed one. The update takes the controller on
    // from its error before the reading is announced.
    if (device->currentStep() == QuorvaneDevice::Error)
        device->update();
    emit sgMeasurementInProgress(true);
    if (startedOnDevice)
        playStartSound(500);
}

void VexaBaseMeasurementView::calibrationStarted(QuorvaneDevice::DeviceController* device)
{
    if (!acceptsDevice(device))
        return;
    if (statusControl)
        statusControl->calibrationStarted();
    enableCalibrate(false);
    ui.deviceInfoWidget->setEnabled(false);
    // The same calibration can be reported more than once, for instance by resumeCalibration. The
    // cursor is set only for the first report, because it is restored only once.
    if (!calibrating)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    calibrating = true;
    watchCalibration(false);
}

void VexaBaseMeasurementView::calibrationFinished(QuorvaneDevice::DeviceController* device, bool, int errorCode)
{
    if (!acceptsDevice(device))
        return;
    if (statusControl)
        statusControl->calibrationFinished(device, errorCode);
    // Only a success moves the controller on. After a failure it stays where it is, and the button
    // enabled below allows another try.
    if (errorCode == 0)
        device->update();
    enableCalibrate(true);
    ui.deviceInfoWidget->setEnabled(true);
    // Read after the update, which can itself end the wait, for example when the instrument is
    // lost and deviceBecameOffline runs. The cursor has then been restored already and must not be
    // restored twice.
    const bool wasCalibrating = calibrating;
    calibrationAsked = false;
    calibrating = false;
    calibrationWatch->stop();
    emit sgDeviceCalibrationChanged(errorCode == 0);
    if (wasCalibrating)
        QApplication::restoreOverrideCursor();
}

void VexaBaseMeasurementView::calibrationStatusChanged(QuorvaneDevice::DeviceController* device, int state)
{
    if (!acceptsDevice(device))
        return;
    if (statusControl)
        statusControl->calibrationStatusChanged(device);
    // Calibrated while the page waits: the wait ends even when the answer to
    // the calibration does not reach the page (one started on the device's
    // button while another command was unanswered).
    if (state != 1 || (!calibrating && !calibrationAsked))
        return;
    endCalibrationWait();
    if (statusControl)
        statusControl->calibrationFinished(device, 0);
    enableCalibrate(true);
    ui.deviceInfoWidget->setEnabled(true);
    emit sgDeviceCalibrationChanged(true);
}

void VexaBaseMeasurementView::modeChanged(QuorvaneDevice::DeviceController* device, const std::string&)
{
    // Emitted before the device is tested: the awaited reading is over in either case, and the
    // window must not stay locked for a device the page refuses.
    emit sgMeasurementInProgress(false);
    // While a delivery is being handled, the signal above does not make a hidden page stop
    // following. This call notes the end so that measurementsReceived can act on it later.
    lastStripEndedDuringDelivery();
    if (acceptsDevice(device) && statusControl)
        statusControl->modeChanged(device);
}

void VexaBaseMeasurementView::deviceError(QuorvaneDevice::DeviceController* device, int errorCode)
{
    emit sgMeasurementInProgress(false);
    lastStripEndedDuringDelivery();
    if (!acceptsDevice(device))
        return;
    // During calibration the error is shown by the status control. Otherwise it concerns a reading
    // and goes to the message label, with a beep.
    if (device->currentStep() == QuorvaneDevice::Calibrate) {
        if (statusControl)
            statusControl->deviceError(device, errorCode);
    } else {
        // The instrument's complaint about a sheet of another layout misleads.
        if (!refuseOtherSheet())
            ui._messageLabel->setText(decodeError(errorCode));
        // A hardware fault has disabled the controls and shown its own box. Returning here keeps
        // the lines below from enabling them again.
        if (handleDiagnosticError(errorCode, device))
            return;
        Utilities::getInstance()->tripleBeep();
    }
    ui._pageForwardButton->setEnabled(true);
    ui._pageBackButton->setEnabled(true);
    ui.deviceInfoWidget->setEnabled(true);
    if (deviceReady)
        enableCalibrate(true);
}

// More than a test: a device refused for the OBC workflow also gets a status text, and the device
// panel and the Calibrate buttons are disabled. OBC needs a connected instrument of the newer
// hardware revision with UV illumination; other workflows take any instrument of this family.
bool VexaBaseMeasurementView::acceptsDevice(QuorvaneDevice::DeviceController* device)
{
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(device);
    if (!vexa)
        return false;
    if (VexaPageParts::workflowType() != eWorkflowType::PrinterProfileOBC)
        return true;
    if (vexa->isConnected() && vexa->isNewHardwareRevision() && vexa->hasUVIllumination())
        return true;
    ui.deviceInfoWidget->setEnabled(false);
    if (statusControl) {
        statusControl->deviceError(device, 9999);
        statusControl->setStatusText(tr("Device not supported for OBC scanning"));
    }
    enableCalibrate(false);
    return false;
}

bool VexaBaseMeasurementView::handleDiagnosticError(int errorCode, QuorvaneDevice::DeviceController* device)
{
    QString text;
    // Codes 28, 62 and 65 are treated as hardware faults. For any other code nothing is changed,
    // and false tells deviceError to go on in its usual way.
    switch (errorCode) {
    case 28:
        text = tr("The internal diagnostic of your Vexa 2 has discovered a problem with the instrument. Please launch "
                  "Probitt to obtain more information");
        break;
    case 62:
        text = tr("The internal diagnostic of your Vexa 2 has discovered a problem with the power supply of your USB "
                  "port. if you run the instrument on a self-powered USB hub check the hub`s power supply. If you run "
                  "the instrument on a bus powered USB hub reduce the number of devices on the hub or switch to a "
                  "self-powered USB hub.");
        break;
    case 65:
        text = tr("The internal diagnostic of your Vexa 2 has discovered a problem with the spectral sensor. Please "
                  "launch Probitt to obtain more information");
        break;
    default:
        return false;
    }
    if (statusControl) {
        statusControl->deviceError(device, errorCode);
        statusControl->setStatusText(tr("Hardware error"));
    }
    // The box is not repeated for each failing strip. The flag is cleared when the page is hidden
    // or the instrument is lost, and the fault can be shown again after that.
    if (!hardwareErrorShown) {
        QMessageBox::critical(QApplication::activeWindow(), tr("Hardware Error"), text, QMessageBox::Ok);
        hardwareErrorShown = true;
    }
    for (QWidget* widget : {static_cast<QWidget*>(ui._pageForwardButton), static_cast<QWidget*>(ui._pageBackButton),
                            static_cast<QWidget*>(ui.deviceInfoWidget),
                            static_cast<QWidget*>(ui.lowResolutionTestChartCheckBox),
                            static_cast<QWidget*>(ui.calibrateButton)})
        widget->setEnabled(false);
    return true;
}

QString VexaBaseMeasurementView::decodeError(int responseCode)
{
    // The messages name the row as counted through the whole chart, not within the page.
    const int row = currentChartRow();
    switch (responseCode) {
    case 20:
        return tr("Error: The scan was started before the lamp was ready. Press the scan button and wait 2 seconds "
                  "before reading the row. Please scan row %1 again")
            .arg(row);
    case 25:
        return tr("Error reading strip. Make sure the printed target matches the number of columns expected to be "
                  "measured. Please rescan row %1 again.")
            .arg(row);
    case 27:
        return tr("Error: An internal error has occurred. Please rescan row %1 again.").arg(row);
    case 63:
    case 64:
    case 67:
        return tr("Error: Incomplete measurement. Do not release the scan button until the entire row is read. Please "
                  "scan row %1 again.")
            .arg(row);
    case 66:
        return tr("Error: Incomplete measurement. Please rescan row %1 at a slower speed.").arg(row);
    default:
        return MeasurementViewBase::decodeError(responseCode);
    }
}

// The scene counts rows from one on each page, while the messages count on from page to page. With
// 20 rows per page, row 3 of page 2 is 3 + 1 * 20 = 23; on page 1 nothing is added.
int VexaBaseMeasurementView::currentChartRow()
{
    int row = scene->currentRow();
    if (currentPage >= 2)
        row += (currentPage - 1) * chart().numberOfRows();
    return row;
}

void VexaBaseMeasurementView::on__pageForwardButton_clicked()
{
    const int before = currentPage;
    MeasurementViewBase::on__pageForwardButton_clicked();
    // The controller is told of a turn only when the page number has really changed.
    if (currentPage != before)
        shownPageChanged();
}

void VexaBaseMeasurementView::on__pageBackButton_clicked()
{
    const int before = currentPage;
    MeasurementViewBase::on__pageBackButton_clicked();
    if (currentPage != before)
        shownPageChanged();
}

void VexaBaseMeasurementView::shownPageChanged()
{
    QuorvaneDevice::VexaDeviceController* vexa = controller();
    if (!vexa || !scene || !scene->hasSelection())
        return;
    const QuorvaneDevice::DeviceControllerStep step = vexa->currentStep();
    // In any other step no row or patch is being asked for, so there is no place to correct. The
    // measuring steps select one themselves when they come.
    if (step != QuorvaneDevice::MeasureScan && step != QuorvaneDevice::MeasureSpot)
        return;
    // The controller counts page, row and column from zero, the view from one: page 2, row 5,
    // column 1 is passed as 1, 4, 0. The lower bound keeps an unset row or column from being
    // passed as -1.
    vexa->askOperator(currentPage - 1, std::max(0, scene->currentRow() - 1), std::max(0, scene->currentColumn() - 1));
}

void VexaBaseMeasurementView::onColorPatchSelected(int rowIndex, int columnIndex)
{
    if (!scene->hasSelection())
        return;
    int row = rowIndex;
    if (currentPage > 1)
        row += (currentPage - 1) * chart().numberOfRows();
    // In spot mode the patch is named by row and column. columnLabel counts from zero, so the
    // scene's column 1 becomes A.
    if (measurementModeChoice() == 3)
        ui._messageLabel->setText(tr("Measuring row %1 column %2 on page %3")
                                      .arg(row)
                                      .arg(columnLabel(columnIndex - 1))
                                      .arg(currentPage));
    else
        ui._messageLabel->setText(tr("Measuring row %1 on page %2").arg(row).arg(currentPage));
}

bool VexaBaseMeasurementView::processMeasurements(QuorvaneDevice::DeviceController* device,
                                                  const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    emit sgMeasurementInProgress(false);
    // Readings of a sheet laid out for another instrument would land on the wrong patches.
    if (refuseOtherSheet()) {
        Utilities::getInstance()->tripleBeep();
        return false;
    }
    // A strip begun before a mode change reached the instrument is read in its own mode.
    const std::string mode = device->readingMode();
    if (isScanMode(mode))
        return processMeasurementsReceivedPerRow(measurements);
    if (isSpotMode(mode))
        return processMeasurementReceivedPerSpot(measurements);
    // Readings taken in a mode that is neither scan nor spot belong to no place on the chart and
    // are not stored.
    return false;
}

bool VexaBaseMeasurementView::processMeasurementReceivedPerSpot(
    const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    emit sgMeasurementInProgress(false);
    // The row is turned to counting from zero here, while the column still counts from one. That
    // is why the message adds 1 to the row and the column loses 1 wherever it is used.
    const int row = scene->currentRow() - 1;
    const int column = scene->currentColumn();
    // A spot has to bring exactly one measurement. With none or several it is unclear which
    // belongs to the patch, so nothing is stored and the operator is asked to repeat it.
    if (measurements.size() == 1) {
        Quvx::MeasuredColor color;
        QuorvaneDevice::Measurement reading = measurements.front();
        if (!color.setMeasuredColorValues(reading)) {
            VexaPageParts::measurementLog()->error(
                LOG_LOCATION,
                QStringLiteral("VexaBaseMeasurementView::processMeasurementReceivedPerSpot. Error converting QZD Measurements"));
            setIndicatorLed(2);
            return false;
        }
        if (updatePatchWithMeasurement(color, currentPage, row, column - 1)) {
            // The lamp is set to 1 after a stored spot and to 2 on each of the failing ways out.
            setIndicatorLed(1);
            return true;
        }
        VexaPageParts::measurementLog()->error(
            LOG_LOCATION,
            QStringLiteral("VexaBaseMeasurementView::processMeasurementReceivedPerSpot. Updating patch into measurement"));
        setIndicatorLed(2);
        return false;
    }
    int chartRow = row + 1;
    if (currentPage >= 2)
        chartRow += (currentPage - 1) * chart().numberOfRows();
    ui._messageLabel->setText(tr("Invalid measurement: Expected to find %1 patches but got %2. Please try scanning row "
                                 "%3 and column %4 again.")
                                  .arg(1)
                                  .arg(int(measurements.size()))
                                  .arg(chartRow)
                                  .arg(columnLabel(column - 1)));
    setIndicatorLed(2);
    return false;
}

// The row given here is counted through the chart, so it is compared with the sum over all pages:
// 20, 20 and 8 rows make 48. The list of rows per page also has to agree with the chart's page
// count, otherwise no row counts as the last.
bool VexaBaseMeasurementView::isLastChartRow(int row)
{
    const QVector<int>& rowsPerPage = chart().rowsPerPage();
    return !rowsPerPage.isEmpty() && currentPage == rowsPerPage.size() && currentPage == chart().numberOfPages()
        && row == std::accumulate(rowsPerPage.begin(), rowsPerPage.end(), 0);
}

// The page counts from one and the row from zero, as in the patch locations. A line without
// patches gives 0, which checkPatchCount takes as a sign to work the number out itself.
int VexaBaseMeasurementView::patchesOnLine(int page, int row) const
{
    int count = 0;
    for (const Quvx::Patch& patch : model->patchList())
        if (patch.location.page == page && patch.location.row == row)
            ++count;
    return count;
}

bool VexaBaseMeasurementView::checkPatchCount(const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    const int columns = chart().numberOfColumns();
    const int patches = chart().patchCount();
    const int row = currentChartRow();
    // The strip holds the patches the layout puts on its line: the list runs
    // down the columns, so on a one-page chart several lines can end one
    // patch early, not only the last.
    int expected = patchesOnLine(currentPage, scene->currentRow() - 1);
    if (expected == 0) {
        // Used when the layout has no patch on the line. A full row is assumed, and the last row
        // loses the places left empty: with 10 columns and 47 patches, row 5 gives 10 - (5 * 10 -
        // 47) = 7.
        expected = columns;
        if (isLastChartRow(row))
            expected = columns - (row * columns - patches);
    }
    const int count = int(measurements.size());
    if (count == expected)
        return true;
    const QString text = count < columns
                             ? tr("Error: Expected to find %1 patches but got %2. Please try scanning row number %3 at "
                                  "a slower speed.")
                             : tr("Error: Expected to find %1 patches but got %2. Please try scanning row number %3 "
                                  "again.");
    ui._messageLabel->setText(text.arg(columns).arg(count).arg(row));
    Utilities::getInstance()->tripleBeep();
    return false;
}

bool VexaBaseMeasurementView::convertMeasurements(const std::vector<QuorvaneDevice::Measurement>& measurements,
                                                  QVector<Quvx::MeasuredColor>& colors)
{
    for (QuorvaneDevice::Measurement reading : measurements) {
        // The element is appended before it is filled, so after a failure the list still holds the
        // ones converted so far and the failed one. Callers should use it only when the result is
        // true.
        colors.append(Quvx::MeasuredColor());
        if (!colors.last().setMeasuredColorValues(reading)) {
            VexaPageParts::measurementLog()->error(
                LOG_LOCATION, QStringLiteral("VexaBaseMeasurementView::convertMeasurements. Error converting QZD Measurements"));
            return false;
        }
    }
    return true;
}

// Builds two lists of screen colours for one line of the chart, the readings and the colours to
// compare them with. The reading at index i is taken for column i, and row counts from zero. A
// conversion that fails ends the work with false and leaves the lists partly filled.
bool VexaBaseMeasurementView::getReferenceAndMeasuredQColors(const QVector<Quvx::MeasuredColor>& colors, int row,
                                                             QList<QColor>& reference, QList<QColor>& measured)
{
    const bool targets = hasTargetColors();
    const Quvx::PatchList_t& patches = model->patchList();
    for (int i = 0; i < colors.size(); ++i) {
        Quvx::MeasuredColorValue* value = nullptr;
        if (!colors[i].measuredColorByIndex(0, value)) {
            VexaPageParts::measurementLog()->error(
                LOG_LOCATION, QStringLiteral("VexaBaseMeasurementView::getReferenceAndMeasuredQColors. Could not find "
                                             "any measured color values"));
            return false;
        }
        Quvx::RgbColorValue srgb;
        if (!value->convertToSrgb(srgb)) {
            VexaPageParts::measurementLog()->error(
                LOG_LOCATION, QStringLiteral("VexaBaseMeasurementView::getReferenceAndMeasuredQColors. Could not "
                                             "convert spectrals to srgb"));
            return false;
        }
        measured.append(srgb);
        bool appended = false;
        // Without target colours in the chart the search is skipped, and the default colour below
        // stands in for every column.
        if (targets) {
            for (const Quvx::Patch& patch : patches) {
                if (patch.location.page != currentPage || patch.location.row != row || patch.location.column != i)
                    continue;
                Quvx::ColorValue* target = nullptr;
                Quvx::RgbColorValue targetSrgb;
                if (!patch.targetColor(target) || !target->convertToSrgb(targetSrgb)) {
                    VexaPageParts::measurementLog()->error(
                        LOG_LOCATION, QStringLiteral("VexaBaseMeasurementView::getReferenceAndMeasuredQColors. Could "
                                                     "not convert target to srgb"));
                    return false;
                }
                reference.append(targetSrgb);
                appended = true;
                break;
            }
        }
        // Readings beyond the last column get no default colour. When such places hold no patch,
        // 12 readings on a chart of 10 columns leave 12 measured colours and 10 reference colours.
        if (!appended && i < chart().numberOfColumns())
            reference.append(defaultReferenceColor());
    }
    return true;
}

bool VexaBaseMeasurementView::updatePatchWithMeasurement(const Quvx::MeasuredColor& color, int page, int row,
                                                         int column)
{
    for (Quvx::Patch& patch : model->patchList()) {
        if (patch.location.page != page || patch.location.row != row || patch.location.column != column)
            continue;
        Quvx::MeasuredColor copy(color);
        if (!patch.setMeasuredColor(copy)) {
            VexaPageParts::measurementLog()->error(
                LOG_LOCATION, QStringLiteral("VexaBaseMeasurementView::updatePatchWithMeasurement(): Failed to set MeasuredColor."));
            return false;
        }
        return true;
    }
    // A place without a patch does not count as a failure: the reading is passed over and the
    // caller goes on with the next one.
    return true;
}

// Lays a strip's readings on its columns in one of four ways, with n columns. Order 0 is one to
// one, 1 is reversed, 2 leaves out the first reading, and 3 leaves it out and reverses the rest.
// With n = 4, order 3 puts reading 1 on column 3 and reading 4 on column 0. The offset is added to
// each column, and any other order stores nothing.
bool VexaBaseMeasurementView::storeStrip(const QVector<Quvx::MeasuredColor>& colors, int order, int referenceCount,
                                         int row, int offset)
{
    const int n = referenceCount;
    const auto store = [&](int reading, int column) {
        // Orders 2 and 3 need one reading more than there are columns. If the index runs past the
        // readings, the strip fails, and patches stored before that keep their new values.
        return reading < colors.size() && updatePatchWithMeasurement(colors[reading], currentPage, row, column + offset);
    };
    switch (order) {
    case 0:
        for (int i = 0; i < colors.size(); ++i) {
            if (!store(i, i))
                return false;
        }
        return true;
    case 1:
    case 2:
    case 3:
        for (int i = 0; i < n; ++i) {
            const int reading = order == 1 ? i : i + 1;
            const int column = order == 2 ? i : n - 1 - i;
            if (!store(reading, column))
                return false;
        }
        return true;
    default:
        return false;
    }
}

void VexaBaseMeasurementView::measurementsReceived(QuorvaneDevice::DeviceController* device,
                                                   const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // Readings that arrive once the page has left are the strip under way
    // then; those that came before, still waiting, are earlier strips'.
    const bool afterLeaving = awaitingLastStrip && !isVisible();
    // Handling one delivery can let events run, and the next may arrive inside it. It is queued as
    // a copy, together with whether the page had already left, and handled after the current one.
    if (handlingDelivery) {
        waitingDeliveries.append({device, measurements, afterLeaving});
        return;
    }
    if (afterLeaving) {
        takeLastStrip(device, measurements);
        return;
    }
    handlingDelivery = true;
    handleMeasurements(device, measurements);
    // The queue is tested anew in each round because handling an entry may add another. Entries
    // are taken from the front, so strips are stored in the order they were read.
    while (!waitingDeliveries.isEmpty()) {
        const WaitingDelivery next = waitingDeliveries.takeFirst();
        // After the strip under way, the page that left takes none.
        if (next.afterLeaving && awaitingLastStrip)
            takeLastStrip(next.controller, next.measurements);
        else if (next.afterLeaving)
            continue;
        else if (!isVisible())
            handleLeftBehind(next.controller, next.measurements);
        else
            handleMeasurements(next.controller, next.measurements);
    }
    handlingDelivery = false;
    // Acts on the mark left by lastStripEndedDuringDelivery, now that all waiting readings are
    // stored. If the page has been shown again meanwhile, it goes on following the instrument.
    if (lastStripEnded) {
        lastStripEnded = false;
        if (awaitingLastStrip && !isVisible())
            stopFollowingHidden();
    }
}

// Decides what follows a stored reading: the next row or patch, the next page or the end of the
// chart. True is returned only when the whole chart is finished and the result has been announced.
bool VexaBaseMeasurementView::advanceAfterReading(QuorvaneDevice::DeviceController* device)
{
    const std::string mode = device->readingMode();
    const int pages = chart().numberOfPages();
    const int rows = chart().rowsOnPage(currentPage);
    const Quvx::PatchList_t& patches = model->patchList();
    // The column of the list's last patch marks the end for spots. It counts from zero and the
    // scene from one, so a last patch in column 6 means the reading ends at column 7 of the page's
    // last row.
    const int lastColumn = patches.isEmpty() ? -1 : patches.last().location.column;
    const bool lastPage = currentPage >= pages;
    bool finished = false;
    if (isScanMode(mode))
        finished = lastPage ? scene->currentRow() == rows : scene->currentRow() >= rows;
    else if (isSpotMode(mode))
        finished = scene->currentRow() == rows && scene->currentColumn() == lastColumn + 1;
    if (!finished) {
        refreshPatchView();
        return false;
    }
    if (!lastPage) {
        ui._messageLabel->setText(tr("Page %1 of %2 completed. Continue with test chart page %3")
                                      .arg(currentPage)
                                      .arg(pages)
                                      .arg(currentPage + 1));
        on__pageForwardButton_clicked();
        return false;
    }
    // The operator may have picked rows out of order, so the last row can be read while others are
    // still missing. The chart is closed only once the model has all its readings.
    if (!model->hasMeasurements()) {
        refreshPatchView();
        return false;
    }
    bool isNumber = false;
    const int serial = QString::fromStdString(device->serialNumber()).toInt(&isNumber);
    // A serial number that is not a plain number is stored as 0.
    chart().setMeasurementDeviceSerialNumber(isNumber ? serial : 0);
    model->finalizeMeasurement(false);
    scene->selectFirst();
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
    showCompleted();
    // The result box runs an event loop: the page or its model may go meanwhile.
    const QPointer<VexaBaseMeasurementView> self(this);
    const QPointer<MeasurementModel> measured(model);
    emit sgLaunchConfirmationDialog(true);
    // The measurement is over (both passes of a dual scan): its condition is
    // checked against the other data set's.
    if (self && measured && measured == model)
        measured->checkConditionsAfterMeasurement();
    return true;
}

void VexaBaseMeasurementView::showCompleted()
{
    ui._messageLabel->setText(tr("Measurement completed successfully. Double Click to view Patch Data."));
}

void VexaBaseMeasurementView::selectFirstPatchIfCalibrated(QuorvaneDevice::DeviceController* device)
{
    // A place the operator has already chosen is kept.
    if (device && device->calibrationStatus() == 1 && !scene->hasSelection())
        scene->selectFirst();
}

void VexaBaseMeasurementView::setIndicatorLed(int state)
{
    // The cast gives null for a missing controller as well as for a first-generation instrument,
    // and the call then does nothing.
    if (auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(controller()))
        gen2->setIndicatorLed(state);
}

bool VexaBaseMeasurementView::hasTargetColors()
{
    const Quvx::PatchList_t& patches = model->patchList();
    Quvx::ColorValue* target = nullptr;
    // The first patch speaks for the whole chart. getReferenceAndMeasuredQColors relies on this
    // and fails at a later patch that has no target colour.
    return !patches.isEmpty() && patches.first().targetColor(target);
}

void VexaBaseMeasurementView::playStartSound(int delayMs)
{
    // The wait comes before the tone: with 500, the beep follows about half a second after the
    // button was pressed.
    Utilities::getInstance()->sleepMs(delayMs);
    Utilities::getInstance()->beep();
}
