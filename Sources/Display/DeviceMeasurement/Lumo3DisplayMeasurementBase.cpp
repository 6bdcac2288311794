/*
 * Runs the colorimeter's single-measurement panels. Controller steps choose the page, the reported
 * mode decides picture, text, LED and Measure button, and a reading is converted, judged by the
 * delegate and held in lastMeasurement for keeping or saving. The base class holds this shared
 * flow and asks each variant for its required mode, label and picture container. The paper and
 * second-display variants let the base handle a mode change first, then set their own page and
 * text. The last panel only shows the instrument's state and ignores readings.
 */
#include "Lumo3DisplayMeasurementBase.h"

#include "ChromaticityWidget.h"
#include "DeviceConstants.h"
#include "DeviceStatusControlBase.h"
#include "DisplayInstruments.h"
#include "DisplayPatchMeasureDelegate.h"
#include "DeviceSettings.h"
#include "DisplaySelector.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"
#include "Lumo3DeviceStatusControl.h"
#include "ReflectionContainerWidget.h"
#include "Utilities.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Lumo3MeasurementText {
// A free function has no tr(), so the translation context is named by hand; it must stay the same
// for existing translations to be found.
QString whitePatchInstruction()
{
    return QCoreApplication::translate(
        "Lumo3SecondDisplay",
        "Click the White Patch button and drag the white patch window to the target display. Mount the device in the "
        "center of the white patch window and click the Measure button.");
}
}

Lumo3DisplayMeasurementBase::Lumo3DisplayMeasurementBase(bool basicMode, bool isWhite)
    : DeviceDisplayMeasurementBase(basicMode, isWhite, new Lumo3DeviceStatusControl(nullptr),
                                   DeviceSettings::lumo3Model())
    , rotateToAmbientPicture(QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMeasurement_sm.png"))
    , rotateToRearPicture(QStringLiteral(":/deviceimages/Lumo3/Lumo3-DisplayMeasure01_sm.png"))
    , rotateToProjectorPicture(QStringLiteral(":/deviceimages/Lumo3/Lumo3-ProjectorMeasure01_sm.png"))
    , pictureLabel(new QLabel(this))
{
    pictureLabel->setAlignment(Qt::AlignCenter);
    lastMeasurement.setMeasurementCondition(ILLUMINATION_EMISSIVE);
}

// Variants call this from their own constructors: pictureContainer() is pure virtual here, so the
// base constructor cannot do it. It also makes the variant's normal picture the current one until
// a wrong mode replaces it.
void Lumo3DisplayMeasurementBase::placePicture(const QString& devicePicturePath)
{
    devicePicture = QPixmap(devicePicturePath);
    currentPicture = devicePicture;
    pictureContainer()->setWidget(pictureLabel);
}

// Stores the flag without redrawing; it takes effect when modeChanged next has to choose a rotate
// picture.
void Lumo3DisplayMeasurementBase::setProjectorMode(bool on)
{
    projectorMode = on;
}

QString Lumo3DisplayMeasurementBase::ambientMeasurementsFolder()
{
    return WorkspaceUtilities::ambientMeasurementsFolderForLumo();
}

void Lumo3DisplayMeasurementBase::updatePictures()
{
    showScaledPicture(currentPicture, pictureLabel, pictureContainer());
}

void Lumo3DisplayMeasurementBase::refreshPicturesAndEvents()
{
    updatePictures();
    // Instrument callbacks can run inside this call, so a show or resize handler may see the mode
    // or page change before it returns.
    Utilities::getInstance()->processDeviceEvents();
}

void Lumo3DisplayMeasurementBase::showEvent(QShowEvent* event)
{
    DeviceDisplayMeasurementBase::showEvent(event);
    refreshPicturesAndEvents();
}

void Lumo3DisplayMeasurementBase::resizeEvent(QResizeEvent* event)
{
    DeviceDisplayMeasurementBase::resizeEvent(event);
    refreshPicturesAndEvents();
}

void Lumo3DisplayMeasurementBase::onCancel()
{
    // A wrong mode may have left the LED flashing, so it goes back to pulsing when the user
    // cancels.
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(controller()))
        colorimeter->setLedPulse();
    DeviceDisplayMeasurementBase::onCancel();
}

// Steps from anything but a colorimeter are ignored.
void Lumo3DisplayMeasurementBase::stepChanged(QuorvaneDevice::DeviceController* from,
                                              QuorvaneDevice::DeviceControllerStep step)
{
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(from);
    if (!colorimeter)
        return;
    switch (step) {
    case QuorvaneDevice::NoDevice:
        onDeviceOffline();
        break;
    case QuorvaneDevice::Ready:
        onDeviceReady(colorimeter);
        colorimeter->update();
        break;
    case QuorvaneDevice::MeasureSpot:
        statusWidget->showDeviceFound(colorimeter);
        showMeasurePage();
        // Must follow showMeasurePage: the mode check has the last word on the page, the
        // instruction and whether Measure is enabled. It also covers a mode that was already set
        // before the panel began to listen, for which no change would be reported.
        modeChanged(colorimeter, colorimeter->currentMode());
        break;
    case QuorvaneDevice::Error: {
        // An instrument that lacks the required mode gets the error page. One that has it but is
        // in another mode restarts its steps, and one already in the required mode is left as it
        // is.
        const std::string required = requiredMeasurementMode();
        if (!colorimeter->hasMode(required))
            ui.deviceStackedWidget->setCurrentWidget(ui.errorPage);
        else if (colorimeter->currentMode() != required)
            colorimeter->restartSteps();
        break;
    }
    default:
        break;
    }
}

// Compares the reported mode with the variant's required one. For example, a spot emission panel
// that gets an ambient mode shows the projector picture in projector mode and the rear picture
// otherwise, while an ambient panel that gets spot emission asks for the diffuser over the lens.
// The sender may be another kind of instrument, so the LED calls are guarded.
void Lumo3DisplayMeasurementBase::modeChanged(QuorvaneDevice::DeviceController* from, const std::string& mode)
{
    statusWidget->modeChanged(from);
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(from);
    if (mode != requiredMeasurementMode()) {
        QLabel* label = modeInstructionLabel();
        if (!DisplayInstruments::isAmbientMode(mode)) {
            currentPicture = rotateToAmbientPicture;
            label->setText(tr("Ambient diffuser is not covering the lens. Please rotate."));
        } else if (projectorMode) {
            currentPicture = rotateToProjectorPicture;
            label->setText(tr("Ambient diffuser is covering the lens. Please rotate to projector measurement position."));
        } else {
            currentPicture = rotateToRearPicture;
            label->setText(tr("Ambient diffuser is covering the lens. Please rotate to the rear position."));
        }
        if (colorimeter)
            colorimeter->setLedFlash();
        ui.measureButton->setEnabled(false);
    } else {
        if (colorimeter)
            colorimeter->setLedPulse();
        // Restores the picture that placePicture stored, since a wrong mode replaced it. The text
        // is left to the variants, which put their own instruction back.
        currentPicture = devicePicture;
        ui.measureButton->setEnabled(true);
    }
    emit sgDeviceModeChanged(QString::fromStdString(mode));
    // The branches above only choose currentPicture; this call scales it and puts it on the label.
    updatePictures();
}

void Lumo3DisplayMeasurementBase::deviceError(QuorvaneDevice::DeviceController* from, int errorCode)
{
    statusWidget->deviceError(from, errorCode);
}

void Lumo3DisplayMeasurementBase::showMeasurePage()
{
    ui.deviceStackedWidget->setCurrentWidget(ui.measurementPage);
    ui.measurementStackedWidget->show();
}

// Takes the first measurement of the batch, makes sure a Yxy value exists and lets the delegate
// accept or reject it. The result page is shown even when nothing usable arrived, and an empty
// batch leaves the previous reading in place.
void Lumo3DisplayMeasurementBase::measurementsReceived(QuorvaneDevice::DeviceController* from,
                                                       const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    ui.measurementStackedWidget->setCurrentWidget(ui.shoeSolePage);
    if (!from || measurements.empty())
        return;
    lastMeasurement.reset();
    // The condition is set again after each reset, as in the constructor, so that the new reading
    // is marked as emissive.
    lastMeasurement.setMeasurementCondition(ILLUMINATION_EMISSIVE);
    if (!lastMeasurement.addColorValues(measurements.front())) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Lumo3DisplayMeasurementBase::deviceControllerDidReceiveMeasurement(): "
                                                          "addColorValue() failed."));
        return;
    }
    Quvx::ColorValue* found = nullptr;
    Quvx::YxyColorValue* stored = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    Quvx::YxyColorValue yxy;
    // A supplied Yxy value is preferred. Otherwise XYZ is converted into the local yxy and stored
    // stays null, which later tells the code that the converted value still has to be added.
    if (lastMeasurement.color().colorValue(kQuvColorSpace_Yxy, found) && found && found->toYxy(stored) && stored) {
        yxy = *stored;
    } else if (!(lastMeasurement.color().colorValue(kQuvColorSpace_XYZ, found) && found && found->toXYZ(xyz) && xyz
                 && xyz->convertTo(yxy))) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Lumo3DisplayMeasurementBase::deviceControllerDidReceiveMeasurement() --> "
                                                          "Error XYZ measurement were not found or failed to convert to Yxy"));
        return;
    }
    measurementValid = false;
    // The chart is filled before the delegate decides, so a rejected reading is still visible
    // beside the error message.
    ui.chromaticityWidget->setLuminance(yxy.Y());
    ui.chromaticityWidget->setWhitePoint(Qt::black, yxy.x(), yxy.y());
    // Without a delegate every reading that reached this point is accepted.
    if (!delegate || delegate->isValidMeasurement(yxy)) {
        // Adds the converted value so that later code can find Yxy in lastMeasurement, whichever
        // form the instrument sent.
        if (!stored)
            lastMeasurement.addColorValue(new Quvx::YxyColorValue(yxy));
        measurementValid = true;
        statusWidget->showDeviceFound(from);
        ui.errMeasureWidget->hide();
    } else {
        // A rejected reading is dropped so that it cannot be kept or saved, and so that
        // showMeasurePage does not take it for a result.
        lastMeasurement.reset();
        lastMeasurement.setMeasurementCondition(ILLUMINATION_EMISSIVE);
        ui.errMeasureWidget->show();
    }
    ui.saveButton->setEnabled(measurementValid);
    ui.keepMeasurementButton->setEnabled(measurementValid);
}

// Paper in a light booth.

Lumo3PaperInBooth::Lumo3PaperInBooth(bool basicMode, bool isWhite)
    : Lumo3DisplayMeasurementBase(basicMode, isWhite)
{
    placePicture(QStringLiteral(":/deviceimages/Lumo3/Lumo3-WhitePaper_sm.png"));
    ui.boothMeasureInstructionsLabel->setText(
        tr("Place your paper in the light booth. Point your device at the paper and click the Measure button."));
}

std::string Lumo3PaperInBooth::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotEmission;
}

QLabel* Lumo3PaperInBooth::modeInstructionLabel()
{
    return ui.boothMeasureInstructionsLabel;
}

ReflectionContainerWidget* Lumo3PaperInBooth::pictureContainer()
{
    return ui.paperInBoothMeasureReflWidget;
}

// A held XYZ value means a result exists, so its page is shown again instead of the instruction.
void Lumo3PaperInBooth::showMeasurePage()
{
    Lumo3DisplayMeasurementBase::showMeasurePage();
    Quvx::ColorValue* found = nullptr;
    ui.measurementStackedWidget->setCurrentWidget(lastMeasurement.color().colorValue(kQuvColorSpace_XYZ, found)
                                                      ? ui.shoeSolePage
                                                      : ui.paperInBoothMeasurePage);
}

void Lumo3PaperInBooth::modeChanged(QuorvaneDevice::DeviceController* from, const std::string& mode)
{
    Lumo3DisplayMeasurementBase::modeChanged(from, mode);
    ui.measurementStackedWidget->setCurrentWidget(ui.paperInBoothMeasurePage);
    // The base wrote a rotate instruction into this label if the mode was wrong before; the booth
    // text returns only once the mode is right.
    if (mode == requiredMeasurementMode())
        ui.boothMeasureInstructionsLabel->setText(
            tr("Place your paper in the light booth. Point your device at the paper and click the Measure button."));
}

// A patch window on a second display.

Lumo3SecondDisplay::Lumo3SecondDisplay(bool basicMode, bool isWhite)
    : Lumo3DisplayMeasurementBase(basicMode, isWhite)
{
    placePicture(QStringLiteral(":/deviceimages/Lumo3/Lumo3-DisplayCal_White_sm.png"));
}

// The patch window is created on demand and belongs to this panel, which must delete it. It is
// still null if White Patch was never clicked.
Lumo3SecondDisplay::~Lumo3SecondDisplay()
{
    if (patchWindow) {
        patchWindow->hide();
        delete patchWindow;
    }
}

std::string Lumo3SecondDisplay::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotEmission;
}

QLabel* Lumo3SecondDisplay::modeInstructionLabel()
{
    return ui.secondDisplayMeasureInstructionsLabel;
}

ReflectionContainerWidget* Lumo3SecondDisplay::pictureContainer()
{
    return ui.secondDisplayMeasureReflWidget;
}

void Lumo3SecondDisplay::showMeasurePage()
{
    Lumo3DisplayMeasurementBase::showMeasurePage();
    Quvx::ColorValue* found = nullptr;
    ui.measurementStackedWidget->setCurrentWidget(lastMeasurement.color().colorValue(kQuvColorSpace_XYZ, found)
                                                      ? ui.shoeSolePage
                                                      : ui.secondDisplayMeasurePage);
}

void Lumo3SecondDisplay::modeChanged(QuorvaneDevice::DeviceController* from, const std::string& mode)
{
    Lumo3DisplayMeasurementBase::modeChanged(from, mode);
    ui.measurementStackedWidget->setCurrentWidget(ui.secondDisplayMeasurePage);
    // A delegate's own instruction, when not empty, replaces the standard white patch text.
    if (mode == requiredMeasurementMode())
        ui.secondDisplayMeasureInstructionsLabel->setText(
            delegate && !delegate->instructionText.isEmpty() ? delegate->instructionText
                                                              : Lumo3MeasurementText::whitePatchInstruction());
    // In the wrong mode the base has disabled Measure; it stays so.
    if (mode == requiredMeasurementMode())
        ui.measureButton->setEnabled(patchWindow && patchWindow->isVisible());
}

// The window is made on the first click and reused afterwards, since closing or hiding it does not
// clear the pointer.
void Lumo3SecondDisplay::onWhitePatch()
{
    if (!patchWindow)
        patchWindow = createPatchWindow();
    patchWindow->show();
    ui.measureButton->setEnabled(true);
}

// With the patch gone there is nothing to measure, however the window was closed.
void Lumo3SecondDisplay::onWhitePatchFinished(int)
{
    ui.measureButton->setEnabled(false);
}

// The calibration has to suit the display under the patch, so the screen is looked up at each
// click, as the user may have dragged the window since. Without a visible patch the screen number
// is -1.
void Lumo3SecondDisplay::onTakeMeasurement()
{
    lastSavedFile.clear();
    const int screen = patchWindow && patchWindow->isVisible() ? QApplication::desktop()->screenNumber(patchWindow) : -1;
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(controller());
    if (!colorimeter)
        return;
    const std::string wanted = DisplaySelector::getInstance()->calibrationMatrix(screen).toStdString();
    // If the keys differ, this call only requests the new calibration and does not start a
    // measurement; with equal keys it goes straight to the base.
    if (colorimeter->currentCalibrationKey() != wanted)
        colorimeter->setCalibration(wanted);
    else
        Lumo3DisplayMeasurementBase::onTakeMeasurement();
}

// Skips the colorimeter base's handler so that Measure is disabled before instrument events run. A
// mode change delivered by those events can then set the button by the patch's visibility without
// being overruled here.
void Lumo3SecondDisplay::showEvent(QShowEvent* event)
{
    DeviceDisplayMeasurementBase::showEvent(event);
    ui.measureButton->setEnabled(false);
    refreshPicturesAndEvents();
}

void Lumo3SecondDisplay::hideEvent(QHideEvent* event)
{
    // The patch is a window of its own and must not stay on the other display once the panel is
    // hidden. It is kept for the next White Patch click.
    if (patchWindow && patchWindow->isVisible())
        patchWindow->hide();
    Lumo3DisplayMeasurementBase::hideEvent(event);
}

// The measurement step's instrument panel.

Lumo3DisplayMeasurement::Lumo3DisplayMeasurement(bool basicMode, bool isWhite)
    : Lumo3DisplayMeasurementBase(basicMode, isWhite)
{
    placePicture(QStringLiteral(":/deviceimages/DevicePage_sm.png"));
    // The measurement step does the measuring, so the controls for it are hidden here. Handlers
    // that enable or disable these buttons do not make them visible again.
    for (QWidget* widget : {static_cast<QWidget*>(ui.cancelCalibrationButton), static_cast<QWidget*>(ui.whitePatchButton),
                            static_cast<QWidget*>(ui.measureButton), ui.errMeasureWidget,
                            static_cast<QWidget*>(ui.keepMeasurementButton), static_cast<QWidget*>(ui.saveButton),
                            static_cast<QWidget*>(ui.cancelMeasurementButton), static_cast<QWidget*>(ui.line)})
        widget->hide();
}

std::string Lumo3DisplayMeasurement::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotEmission;
}

QLabel* Lumo3DisplayMeasurement::modeInstructionLabel()
{
    return ui.secondDisplayMeasureInstructionsLabel;
}

ReflectionContainerWidget* Lumo3DisplayMeasurement::pictureContainer()
{
    return ui.secondDisplayMeasureReflWidget;
}

// Redraws at once, unlike the base version. The picture itself stays the same, because this
// panel's modeChanged never chooses a rotate picture.
void Lumo3DisplayMeasurement::setProjectorMode(bool on)
{
    projectorMode = on;
    updatePictures();
}

// Brings the measurement page forward before the base handles the ready instrument, so the panel
// need not wait for the MeasureSpot step.
void Lumo3DisplayMeasurement::onDeviceReady(QuorvaneDevice::DeviceController* readyController)
{
    ui.deviceStackedWidget->setCurrentWidget(ui.measurementPage);
    ui.measurementStackedWidget->show();
    Lumo3DisplayMeasurementBase::onDeviceReady(readyController);
}

// Runs after showDeviceFound in the MeasureSpot step, so the status message is cleared last. The
// colorimeter has no calibration to wait for and is therefore reported as calibrated right away.
void Lumo3DisplayMeasurement::showMeasurePage()
{
    Lumo3DisplayMeasurementBase::showMeasurePage();
    statusWidget->setMessageText(QString());
    emit sgDeviceCalibrationChanged(true);
}

// Does not call the base: the LED, the picture and the Measure button are left alone. The mode
// passed on is read from the controller, not from the argument, and nothing is emitted without a
// controller.
void Lumo3DisplayMeasurement::modeChanged(QuorvaneDevice::DeviceController* from, const std::string&)
{
    statusWidget->modeChanged(from);
    if (from)
        emit sgDeviceModeChanged(QString::fromStdString(from->currentMode()));
}

void Lumo3DisplayMeasurement::showEvent(QShowEvent* event)
{
    // The measurement step attaches and detaches this panel itself.
    QWidget::showEvent(event);
    refreshPicturesAndEvents();
}
