/*
 * Compares the mode or correction an instrument has with the one a page needs, and acts on the
 * difference. The two check functions are meant to be run again whenever the mode may have
 * changed, because they look once and never wait. measureWithDisplayCorrection starts a reading
 * through the colorimeter's controller. Controllers arrive as the general type and are narrowed by
 * DisplayInstruments, with null meaning the wrong kind or none.
 */
#include "InstrumentModeCheck.h"

#include "ConfirmationMessage.h"
#include "Customization.h"
#include "DeviceController.h"
#include "DisplayInstruments.h"
#include "DisplaySelector.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "VexaDeviceController.h"

#include <QCoreApplication>
#include <QLabel>

namespace InstrumentModeCheck {

void checkColorimeter(QuorvaneDevice::DeviceController* controller, const std::string& mode,
                      const std::string& rightMode, const QPixmap& readyPicture, const QPixmap& wrongPicture,
                      QLabel* pictureLabel, MonitorCalibrationIndicatorWindow* indicator)
{
    // Without a colorimeter only the LED call is skipped; the picture and the Next button still
    // follow the mode passed in.
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(controller);
    const bool right = mode == rightMode;
    if (colorimeter)
        right ? colorimeter->setLedPulse() : colorimeter->setLedFlash();
    pictureLabel->setPixmap(right ? readyPicture : wrongPicture);
    indicator->setNextEnabled(right);
}

void checkHandHeld(QuorvaneDevice::DeviceController* controller, const std::string& rightMode,
                   MonitorCalibrationIndicatorWindow* indicator)
{
    QuorvaneDevice::VexaDeviceController* handHeld = DisplayInstruments::asHandHeld(controller);
    if (!handHeld) {
        indicator->setNextEnabled(false);
        return;
    }
    if (handHeld->currentMode() == rightMode) {
        indicator->setNextEnabled(true);
        return;
    }
    // Next stays disabled even if the instrument switches at once; it takes another call of this
    // check, finding currentMode() equal to rightMode, to enable it.
    handHeld->setMeasurementMode(rightMode);
    indicator->setNextEnabled(false);
}

bool measureWithDisplayCorrection(const std::string& deviceName, const std::function<void()>& beforeMeasuring)
{
    QuorvaneDevice::Lumo3DeviceController* colorimeter =
        DisplayInstruments::asColorimeter(QuorvaneDevice::DeviceController::controllerForDevice(deviceName));
    if (!colorimeter) {
        Logger::displayInfo(QStringLiteral("BaseDeviceView:: Could not find Device Controller"));
        return false;
    }
    // Both keys are copied before beforeMeasuring runs, so nothing the callback does can alter the
    // choice below.
    const std::string current = colorimeter->currentCalibrationKey();
    const std::string wanted = DisplaySelector::getInstance()->currentCalibrationMatrix().toStdString();
    if (beforeMeasuring)
        beforeMeasuring();
    // With current "A" and wanted "B", B is selected and the reading follows from that, so
    // measure() is not called as well. With wanted "A", or with no correction wanted, the
    // instrument measures directly with what it has.
    if (!wanted.empty() && current != wanted)
        colorimeter->setCalibration(wanted);
    else
        colorimeter->measure();
    // True says only that the controller was found; the outcome of the reading is not known here.
    return true;
}

ConfirmationMessage* colorimeterRestingMessage(QWidget* parent)
{
    // The message is only built here, and showing it is left to the caller. The translation
    // context is a fixed string that has to match the translation files, so changing it would lose
    // the translated texts.
    auto* message = new ConfirmationMessage(
        QMessageBox::Information, Customization::getInstance()->applicationName(),
        QCoreApplication::translate("Lumo3DisplayInstructionPageView",
                                    "For best results, please be sure the measurement device is resting flat on the "
                                    "display. Then click \"OK\" to continue."),
        QCoreApplication::translate("Lumo3DisplayInstructionPageView", "Don't show me this message again."),
        QMessageBox::Ok, parent);
    message->setIconPixmap(
        QPixmap(Customization::getInstance()->colorimeterResourcePrefix() + QLatin1String("Lumo3-MeasureResting01_sm.png")));
    return message;
}

}
