/*
 * Drives a hand-held spectrophotometer from controller callbacks: each reported step either moves
 * the panel to the calibration or measurement page, or sends the device back through its steps
 * until mode and calibration fit. The base class holds that step logic, the calibration cursor and
 * button state, and the conversion of a reading into XYZ and Yxy. The derived panels supply the
 * required mode, the inner pages, the pictures and the instructions. They share lastMeasurement,
 * which decides between showing a result and showing instructions. Calibration must pass through
 * calibrationFinished(), which releases the wait cursor and the busy flag.
 */
#include "VexaDisplayMeasurementBase.h"

#include "ChromaticityWidget.h"
#include "DeviceConstants.h"
#include "DeviceSettings.h"
#include "DisplayInstruments.h"
#include "DisplayPatchMeasureDelegate.h"
#include "Logger.h"
#include "ReflectionContainerWidget.h"
#include "SpectralColorValue.h"
#include "Utilities.h"
#include "VexaDeviceController.h"
#include "VexaDeviceStatusControl.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

namespace VexaMeasurementText {

// A free function has no tr(), so the translation context is named by hand and must stay the class
// name for the catalogue entry to be found. The text is looked up at each call, so a changed
// language shows at the next picture update.
QString gen2Calibration()
{
    return QCoreApplication::translate(
        "VexaDisplayMeasurementBase",
        "Open the protective slider for the white reference tile on the calibration plate and place the Vexa 2 over "
        "it. Then push the measurement button on the device or the calibrate button below.");
}

QString gen2Picture()
{
    return QStringLiteral(":/deviceimages/VexaGen2/Vexa_Calibrating_sm.png");
}

}

// Readings here come from light sources rather than reflecting samples, so the stored measurement
// is marked emissive from the start. measurementsReceived() sets the mark again after each reset.
VexaDisplayMeasurementBase::VexaDisplayMeasurementBase(bool basicMode, bool isWhite)
    : DeviceDisplayMeasurementBase(basicMode, isWhite, new VexaDeviceStatusControl(nullptr), DeviceSettings::vexaModel())
{
    lastMeasurement.setMeasurementCondition(ILLUMINATION_EMISSIVE);
}

QuorvaneDevice::VexaDeviceController* VexaDisplayMeasurementBase::handHeld() const
{
    return DisplayInstruments::asHandHeld(controller());
}

// Without a hand-held controller this is false, so panels show the first-generation pictures and
// texts until a device is there. onDeviceReady() refreshes the pictures for that reason.
bool VexaDisplayMeasurementBase::isSecondGeneration() const
{
    QuorvaneDevice::VexaDeviceController* found = handHeld();
    return found && found->isNewHardwareRevision();
}

void VexaDisplayMeasurementBase::attachToDevice()
{
    // Tested before the base class attaches, so a repeated attach does not wire the button twice.
    // A double connection would run onCalibrateDevice() twice per click and push two wait cursors,
    // of which calibrationFinished() takes back one.
    if (!isConnected())
        m_calibrateConnection = connect(ui.calibrateButton, &QPushButton::clicked, this,
                                        &VexaDisplayMeasurementBase::onCalibrateDevice);
    DeviceDisplayMeasurementBase::attachToDevice();
}

void VexaDisplayMeasurementBase::detachFromDevice()
{
    // The button is released first, because isConnected() is asked about the state before the base
    // class detaches.
    if (isConnected() && m_calibrateConnection)
        disconnect(m_calibrateConnection);
    DeviceDisplayMeasurementBase::detachFromDevice();
}

// Passes true unconditionally, whereas the ResetCalibration step in stepChanged() passes the
// pending flag from the settings.
void VexaDisplayMeasurementBase::resetDeviceCalibration()
{
    if (QuorvaneDevice::VexaDeviceController* found = handHeld())
        found->resetCalibration(true);
}

void VexaDisplayMeasurementBase::calibrateDevice()
{
    onCalibrateDevice();
}

void VexaDisplayMeasurementBase::restartDeviceSteps()
{
    if (QuorvaneDevice::VexaDeviceController* found = handHeld())
        found->restartSteps();
}

void VexaDisplayMeasurementBase::setProjectorMode(bool on)
{
    projectorMode = on;
}

// Looks for the spot ambient mode in the list the controller reports; no controller counts as not
// available. The answer can change with the device, so onDeviceReady() emits it again.
bool VexaDisplayMeasurementBase::isAmbientModeAvailable()
{
    QuorvaneDevice::DeviceController* found = controller();
    if (!found)
        return false;
    const std::vector<std::string> modes = found->modes();
    return std::find(modes.begin(), modes.end(), QuorvaneDevice::kQuvDeviceModeSpotAmbientLight) != modes.end();
}

QString VexaDisplayMeasurementBase::ambientMeasurementsFolder()
{
    return WorkspaceUtilities::ambientMeasurementsFolderForVexa();
}

// Pictures are refreshed last, when the controller is present and isSecondGeneration() can tell
// the two hardware generations apart.
void VexaDisplayMeasurementBase::onDeviceReady(QuorvaneDevice::DeviceController* readyController)
{
    statusWidget->showDeviceFound(readyController);
    emit sgDeviceOnline(true);
    emit sgAmbientModeAvailable(isAmbientModeAvailable());
    refreshPicturesAndEvents();
}

// Sets the mode only when it differs; otherwise the controller is just asked to update, so a
// device already in the right mode is not switched again.
void VexaDisplayMeasurementBase::setDeviceMode(QuorvaneDevice::VexaDeviceController* found)
{
    const std::string required = requiredMeasurementMode();
    if (found->currentMode() != required)
        found->setMeasurementMode(required);
    else
        found->update();
}

// Central dispatcher for the controller's steps. A page is shown only if the device is in the mode
// this panel requires; otherwise the steps are restarted, and the mode itself is corrected in the
// SetMode step. For example, a panel that needs spot emission and gets Calibrate while the device
// is in ambient mode calls restartSteps() and leaves its page alone.
void VexaDisplayMeasurementBase::stepChanged(QuorvaneDevice::DeviceController* from,
                                             QuorvaneDevice::DeviceControllerStep step)
{
    QuorvaneDevice::VexaDeviceController* found = DisplayInstruments::asHandHeld(from);
    if (!found)
        return;
    const std::string required = requiredMeasurementMode();
    WorkflowSettings* settings = WorkflowSettings::instance();
    switch (step) {
    case QuorvaneDevice::NoDevice:
        onDeviceOffline();
        break;
    case QuorvaneDevice::Ready:
        onDeviceReady(found);
        found->update();
        break;
    case QuorvaneDevice::Calibrate:
        if (found->currentMode() == required) {
            statusWidget->showDeviceFound(found);
            showCalibrationPage();
        } else {
            found->restartSteps();
        }
        break;
    case QuorvaneDevice::MeasureSpot:
        // A pending request to clear the calibration outranks a matching mode: measuring now would
        // use the calibration that is to be dropped. The flag stays set here and is consumed in
        // the ResetCalibration step.
        if (settings->needToClearCalibration()) {
            found->restartSteps();
        } else if (found->currentMode() == required) {
            statusWidget->showDeviceFound(found);
            showMeasurePage();
        } else {
            found->restartSteps();
        }
        break;
    // These panels take single spot readings, so a scan step is turned back whatever the mode.
    case QuorvaneDevice::MeasureScan:
        found->restartSteps();
        break;
    case QuorvaneDevice::Error:
        // A device that lacks the required mode cannot be helped by restarting, so the error page
        // is shown. Otherwise a restart is tried only if the mode is wrong or a clear is pending;
        // an error in the right mode with nothing pending changes nothing here.
        if (!found->hasMode(required))
            ui.deviceStackedWidget->setCurrentWidget(ui.errorPage);
        else if (found->currentMode() != required || settings->needToClearCalibration())
            found->restartSteps();
        break;
    case QuorvaneDevice::SetMode:
        setDeviceMode(found);
        break;
    case QuorvaneDevice::ResetCalibration: {
        const bool clear = settings->needToClearCalibration();
        // The flag is read and lowered before the reset call, so a step reported while
        // resetCalibration() runs does not find the request still pending and restart once more.
        settings->setNeedToClearCalibration(false);
        found->resetCalibration(clear);
        break;
    }
    default:
        break;
    }
}

// A measurement begun while the controller stands in the Error step makes it re-evaluate its
// state; in other steps nothing is done.
void VexaDisplayMeasurementBase::measureStarted(QuorvaneDevice::DeviceController* from, bool)
{
    if (from && from->currentStep() == QuorvaneDevice::Error)
        from->update();
}

void VexaDisplayMeasurementBase::enableCalibrationButtons(bool enabled)
{
    ui.calibrateButton->setEnabled(enabled);
    ui.cancelCalibrationButton->setEnabled(enabled);
}

// Also reached when calibration is started without the calibrate button, for instance from the
// device's own button. Qt stacks override cursors, so a second one pushed here would survive the
// single restore in calibrationFinished(). From here on busy keeps deviceError() quiet.
void VexaDisplayMeasurementBase::calibrationStarted(QuorvaneDevice::DeviceController*)
{
    // The calibrate button has set the wait cursor already.
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    enableCalibrationButtons(false);
    busy = true;
}

// Runs for the button, for calibrateDevice() and for a retry. The wait cursor and the disabled
// buttons set here are undone in calibrationFinished(), so each run needs its matching finish
// callback.
void VexaDisplayMeasurementBase::onCalibrateDevice()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    enableCalibrationButtons(false);
    if (QuorvaneDevice::VexaDeviceController* found = handHeld())
        found->calibrateBlack();
}

void VexaDisplayMeasurementBase::calibrationFinished(QuorvaneDevice::DeviceController* from, bool retry,
                                                     int errorCode)
{
    QuorvaneDevice::VexaDeviceController* found = DisplayInstruments::asHandHeld(from);
    if (!found)
        return;
    // Takes back the one cursor of this run before a retry pushes a new one, which keeps pushes
    // and restores balanced over any number of retries.
    QApplication::restoreOverrideCursor();
    if (errorCode != 0) {
        // The retry flag counts only together with an error: code 0 with retry set is treated as
        // success. On a retry the method returns early, so busy stays true and the buttons stay
        // disabled until the next finish.
        if (retry) {
            onCalibrateDevice();
            return;
        }
        busy = false;
        // Goes straight to the status widget, because this class's own deviceError() drops errors
        // while the controller is still in the Calibrate step.
        statusWidget->deviceError(found, errorCode);
    } else {
        // Cleared before update(), so that an error reported from within that call is not
        // discarded as part of the calibration.
        busy = false;
        found->update();
        statusWidget->calibrationFinished(found, 0);
    }
    enableCalibrationButtons(true);
}

void VexaDisplayMeasurementBase::modeChanged(QuorvaneDevice::DeviceController* from, const std::string&)
{
    statusWidget->modeChanged(from);
}

// Status 0 and -1 bring up the calibration page directly, without showCalibrationPage(), so the
// inner page and the instruction text stay as they were. Other values only reach the status
// widget.
void VexaDisplayMeasurementBase::calibrationStatusChanged(QuorvaneDevice::DeviceController* from, int status)
{
    statusWidget->calibrationStatusChanged(from);
    if (status == 0 || status == -1)
        ui.deviceStackedWidget->setCurrentWidget(ui.calibrationPage);
}

// Errors during calibration are held back because calibrationFinished() delivers them with its own
// code; showing them here too would report them twice, or report one that a retry then cures.
void VexaDisplayMeasurementBase::deviceError(QuorvaneDevice::DeviceController* from, int errorCode)
{
    if (busy || (from && from->currentStep() == QuorvaneDevice::Calibrate))
        return;
    statusWidget->deviceError(from, errorCode);
}

// Only opens the outer page. Derived panels call this first and then pick the inner page, result
// or instructions.
void VexaDisplayMeasurementBase::showMeasurePage()
{
    ui.deviceStackedWidget->setCurrentWidget(ui.measurementPage);
    ui.measurementStackedWidget->show();
}

// Turns the first reading of the list into the kept measurement; further readings are ignored. A
// spectrum is mandatory, while XYZ and Yxy are taken from the device if supplied and otherwise
// calculated, XYZ from the spectrum and Yxy from XYZ.
void VexaDisplayMeasurementBase::measurementsReceived(QuorvaneDevice::DeviceController* from,
                                                      const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    ui.measurementStackedWidget->setCurrentWidget(ui.shoeSolePage);
    if (!DisplayInstruments::asHandHeld(from) || measurements.empty())
        return;
    // The reset comes before the condition is set, so the mark belongs to the new reading and no
    // colour values of the previous one are mixed in.
    lastMeasurement.reset();
    lastMeasurement.setMeasurementCondition(ILLUMINATION_EMISSIVE);
    if (!lastMeasurement.addColorValues(measurements.front())) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("VexaDisplayMeasurementBase::deviceControllerDidReceiveMeasurement(): "
                                                          "addColorValue() failed."));
        return;
    }
    Quvx::ColorValue* found = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    if (!lastMeasurement.color().colorValue(kQuvColorSpace_Spectral, found) || !found || !found->toSpectral(spectrum)
        || !spectrum) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("VexaDisplayMeasurementBase::deviceControllerDidReceiveMeasurement() "
                                                          "--> Spectral values could not be found for measurement"));
        return;
    }
    Quvx::XYZColorValue xyz;
    // Stays null unless the device supplied XYZ itself. It is tested again further down to decide
    // whether the calculated value has to be added; storedYxy works the same way.
    Quvx::XYZColorValue* storedXyz = nullptr;
    if (lastMeasurement.color().colorValue(kQuvColorSpace_XYZ, found) && found && found->toXYZ(storedXyz) && storedXyz) {
        xyz = *storedXyz;
    } else if (!spectrum->convertEmissiveTo(xyz)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("VexaDisplayMeasurementBase::deviceControllerDidReceiveMeasurement() "
                                                          "--> Error converting spectral to XYZ"));
        return;
    }
    Quvx::YxyColorValue yxy;
    Quvx::YxyColorValue* storedYxy = nullptr;
    if (lastMeasurement.color().colorValue(kQuvColorSpace_Yxy, found) && found && found->toYxy(storedYxy) && storedYxy) {
        yxy = *storedYxy;
    } else if (!xyz.convertTo(yxy)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("VexaDisplayMeasurementBase::deviceControllerDidReceiveMeasurement() "
                                                          "--> Error converting XYZ to Yxy"));
        return;
    }
    // The reading is displayed before it is judged, so the user also sees the values of a rejected
    // one. With XYZ of 95, 100, 109 the sum is 304, giving a luminance of 100 and a white point
    // near x 0.3125, y 0.3289.
    ui.chromaticityWidget->setLuminance(yxy.Y());
    ui.chromaticityWidget->setWhitePoint(Qt::black, yxy.x(), yxy.y());
    // Without a delegate every reading that got this far is accepted. Calculated values are added
    // only now, so that code using lastMeasurement later finds XYZ and Yxy whichever of them the
    // device sent.
    if (!delegate || delegate->isValidMeasurement(yxy)) {
        if (!storedXyz)
            lastMeasurement.addColorValue(new Quvx::XYZColorValue(xyz));
        if (!storedYxy)
            lastMeasurement.addColorValue(new Quvx::YxyColorValue(yxy));
        measurementValid = true;
    } else {
        // A rejected reading is not kept: the measurement is emptied and marked emissive again, as
        // after construction, and the save and keep buttons are disabled below.
        lastMeasurement.reset();
        lastMeasurement.setMeasurementCondition(ILLUMINATION_EMISSIVE);
        measurementValid = false;
    }
    ui.errMeasureWidget->setVisible(!measurementValid);
    ui.saveButton->setEnabled(measurementValid);
    ui.keepMeasurementButton->setEnabled(measurementValid);
}

// Called once from each derived constructor, since every call creates new labels. A null container
// is allowed and leaves its label null, as the panel that only calibrates does for its measurement
// picture.
void VexaDisplayMeasurementBase::placePictures(ReflectionContainerWidget* calibration, ReflectionContainerWidget* measure)
{
    calibrationContainer = calibration;
    measurementContainer = measure;
    if (calibration) {
        calibrationPictureLabel = new QLabel(this);
        calibrationPictureLabel->setAlignment(Qt::AlignCenter);
        calibration->setWidget(calibrationPictureLabel);
    }
    if (measure) {
        measurementPictureLabel = new QLabel(this);
        measurementPictureLabel->setAlignment(Qt::AlignCenter);
        measure->setWidget(measurementPictureLabel);
    }
}

// The unscaled pixmaps are kept as members beside the scaled ones. An empty measurement path gives
// a null pixmap, which clears a picture loaded earlier instead of leaving it in place.
void VexaDisplayMeasurementBase::showPictures(const QString& calibrationPath, const QString& measurementPath)
{
    calibrationPicture = QPixmap(calibrationPath);
    measurementPicture = measurementPath.isEmpty() ? QPixmap() : QPixmap(measurementPath);
    scaledCalibrationPicture = showScaledPicture(calibrationPicture, calibrationPictureLabel, calibrationContainer);
    scaledMeasurementPicture = showScaledPicture(measurementPicture, measurementPictureLabel, measurementContainer);
}

void VexaDisplayMeasurementBase::refreshPicturesAndEvents()
{
    updatePictures();
    Utilities::getInstance()->processDeviceEvents();
}

void VexaDisplayMeasurementBase::showEvent(QShowEvent* event)
{
    DeviceDisplayMeasurementBase::showEvent(event);
    refreshPicturesAndEvents();
}

// Scaling depends on the container size, so the pictures are built again after each resize, once
// the base class has handled the event.
void VexaDisplayMeasurementBase::resizeEvent(QResizeEvent* event)
{
    DeviceDisplayMeasurementBase::resizeEvent(event);
    refreshPicturesAndEvents();
}

// Paper in a viewing booth.

VexaPaperInBooth::VexaPaperInBooth(bool basicMode, bool isWhite)
    : VexaDisplayMeasurementBase(basicMode, isWhite)
{
    placePictures(ui.paperInBoothCalReflWidget, ui.paperInBoothMeasureReflWidget);
}

std::string VexaPaperInBooth::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotEmission;
}

void VexaPaperInBooth::showCalibrationPage()
{
    ui.deviceStackedWidget->setCurrentWidget(ui.calibrationPage);
    ui.calibrationStackedWidget->setCurrentWidget(ui.paperInBoothPage);
}

// A reading that holds XYZ brings back the result page; without one the placement instructions
// appear. This keeps a result visible when the controller reports the MeasureSpot step again after
// a measurement.
void VexaPaperInBooth::showMeasurePage()
{
    VexaDisplayMeasurementBase::showMeasurePage();
    Quvx::ColorValue* found = nullptr;
    ui.measurementStackedWidget->setCurrentWidget(lastMeasurement.color().colorValue(kQuvColorSpace_XYZ, found)
                                                      ? ui.shoeSolePage
                                                      : ui.paperInBoothMeasurePage);
}

// Text and pictures are switched together, because the generations calibrate differently: the
// second on its white reference tile, the first with the dark shutter closed while on the holder.
void VexaPaperInBooth::updatePictures()
{
    if (isSecondGeneration()) {
        showPictures(VexaMeasurementText::gen2Picture(), QStringLiteral(":/deviceimages/VexaGen2/Vexa_WhitePaper_sm.png"));
        ui.boothInstructionsLabel->setText(VexaMeasurementText::gen2Calibration());
    } else {
        showPictures(QStringLiteral(":/deviceimages/ProjectorDevicePage_sm.png"),
                     QStringLiteral(":/deviceimages/VexaWhitePaper_sm.png"));
        ui.boothInstructionsLabel->setText(
            tr("Please attach your Vexa to the beamer holder and point it to a piece of paper in your viewing booth. "
               "Close the dark calibration shutter and push measure button on device or the calibrate button below. "
               "After calibration put the shutter back in measurement position."));
    }
}

// A patch window on a second display.

VexaSecondDisplay::VexaSecondDisplay(bool basicMode, bool isWhite)
    : VexaDisplayMeasurementBase(basicMode, isWhite)
{
    placePictures(ui.secondDisplayCalReflWidget, ui.secondDisplayMeasureReflWidget);
}

std::string VexaSecondDisplay::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotEmission;
}

void VexaSecondDisplay::showCalibrationPage()
{
    ui.deviceStackedWidget->setCurrentWidget(ui.calibrationPage);
    ui.calibrationStackedWidget->setCurrentWidget(ui.secondDisplayPage);
}

// Same choice as for paper in the booth, but keyed on the spectrum, which measurementsReceived()
// requires of every reading it keeps.
void VexaSecondDisplay::showMeasurePage()
{
    VexaDisplayMeasurementBase::showMeasurePage();
    Quvx::ColorValue* found = nullptr;
    ui.measurementStackedWidget->setCurrentWidget(lastMeasurement.color().colorValue(kQuvColorSpace_Spectral, found)
                                                      ? ui.shoeSolePage
                                                      : ui.secondDisplayMeasurePage);
}

void VexaSecondDisplay::updatePictures()
{
    if (isSecondGeneration()) {
        showPictures(VexaMeasurementText::gen2Picture(),
                     QStringLiteral(":/deviceimages/VexaGen2/Vexa_MonitorCal_white_sm.png"));
        ui.secondDisplayInstructionsLabel->setText(VexaMeasurementText::gen2Calibration());
    } else {
        showPictures(QStringLiteral(":/deviceimages/DevicePage_sm.png"),
                     QStringLiteral(":/deviceimages/VexaMonitorCal_white_sm.png"));
        ui.secondDisplayInstructionsLabel->setText(
            tr("Please position your device on the white calibration plate and push the measurement button on the "
               "device or the calibrate button below."));
    }
}

// The patch window is created on first use and reused afterwards. Measuring is enabled only once
// it is shown, since the device needs the patch to read from, and disabled when the patch is
// finished.
void VexaSecondDisplay::onWhitePatch()
{
    if (!m_patchWindow)
        m_patchWindow = createPatchWindow();
    m_patchWindow->show();
    ui.measureButton->setEnabled(true);
}

void VexaSecondDisplay::onWhitePatchFinished(int)
{
    ui.measureButton->setEnabled(false);
}

// The patch is a separate window and would otherwise stay on the second display after this panel
// has gone.
void VexaSecondDisplay::hideEvent(QHideEvent* event)
{
    if (m_patchWindow && m_patchWindow->isVisible())
        m_patchWindow->hide();
    VexaDisplayMeasurementBase::hideEvent(event);
}

// The measurement step's instrument panel.

VexaDisplayMeasurement::VexaDisplayMeasurement(bool basicMode, bool isWhite)
    : VexaDisplayMeasurementBase(basicMode, isWhite)
{
    // Reuses the second-display calibration page. There is no measurement container, so
    // measurementPictureLabel stays null and updatePictures() passes an empty path.
    placePictures(ui.secondDisplayCalReflWidget, nullptr);
    ui.cancelCalibrationButton->hide();
}

std::string VexaDisplayMeasurement::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotEmission;
}

void VexaDisplayMeasurement::updatePictures()
{
    if (isSecondGeneration())
        showPictures(VexaMeasurementText::gen2Picture(), QString());
    else if (projectorMode)
        showPictures(QStringLiteral(":/deviceimages/ProjectorDevicePage_sm.png"), QString());
    else
        showPictures(QStringLiteral(":/deviceimages/DevicePage_sm.png"), QString());
}

// Unlike the base version, which only stores the flag, this changes the picture at once. The
// instruction texts follow the next time showCalibrationPage() runs.
void VexaDisplayMeasurement::setProjectorMode(bool on)
{
    projectorMode = on;
    updatePictures();
}

// Picks label and message by the same order of cases as updatePictures(): second generation first,
// then projector mode, then the plate. Projector mode therefore has no effect on a
// second-generation device, and a change to one method needs the same change in the other.
void VexaDisplayMeasurement::showCalibrationPage()
{
    ui.deviceStackedWidget->setCurrentWidget(ui.calibrationPage);
    ui.calibrationStackedWidget->setCurrentWidget(ui.secondDisplayPage);
    ui.calibrationStackedWidget->show();
    QString label;
    QString message;
    if (isSecondGeneration()) {
        label = tr("Open the protective slider for the white reference tile on the calibration plate and place the "
                   "Vexa 2 over it. Press the measurement button on the device or the calibrate button below.");
        message = tr("Open the protective slider for the white reference tile and place the Vexa 2 device over it. "
                     "Press \"Calibrate\" to begin calibration");
    } else if (projectorMode) {
        label = tr("Please position your device on the holder and close the dark calibration shutter. Press the "
                   "measurement button on the device or the calibration button below.");
        message = tr("Please place the device on holder and close the dark calibration shutter. Press \"Calibrate\" "
                     "to begin calibration");
    } else {
        label = tr("Please position your device on the white calibration plate and push the measurement button on the "
                   "device or the calibration button below.");
        message = tr("Please place the device on the white calibration plaque and press \"Calibrate\" to begin "
                     "calibration");
    }
    ui.secondDisplayInstructionsLabel->setText(label);
    statusWidget->setMessageText(message);
    // Announces the device as not calibrated; showMeasurePage() and a successful
    // calibrationFinished() announce the opposite.
    emit sgDeviceCalibrationChanged(false);
}

void VexaDisplayMeasurement::showMeasurePage()
{
    VexaDisplayMeasurementBase::showMeasurePage();
    statusWidget->setMessageText(QString());
    emit sgDeviceCalibrationChanged(true);
}

// The signal follows the base handling, so cursor, buttons and busy are already settled when
// listeners react. showMeasurePage() emits it as well, so one calibration can be announced twice
// and listeners must bear repeats.
void VexaDisplayMeasurement::calibrationFinished(QuorvaneDevice::DeviceController* from, bool retry, int errorCode)
{
    VexaDisplayMeasurementBase::calibrationFinished(from, retry, errorCode);
    if (errorCode == 0 && DisplayInstruments::asHandHeld(from))
        emit sgDeviceCalibrationChanged(true);
}

void VexaDisplayMeasurement::modeChanged(QuorvaneDevice::DeviceController* from, const std::string& mode)
{
    VexaDisplayMeasurementBase::modeChanged(from, mode);
    emit sgDeviceModeChanged(QString::fromStdString(mode));
}

// Calls QWidget directly and so skips both base classes' show handling; the picture refresh that
// would be lost with it is repeated here.
void VexaDisplayMeasurement::showEvent(QShowEvent* event)
{
    // The measurement step attaches and detaches this panel itself.
    QWidget::showEvent(event);
    refreshPicturesAndEvents();
}
