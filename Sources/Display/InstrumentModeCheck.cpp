#include "InstrumentModeCheck.h"

#include "DisplayInstruments.h"
#include "Lumo3DeviceController.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "VexaDeviceController.h"

#include <QLabel>

namespace InstrumentModeCheck {

void checkColorimeter(QuorvaneDevice::DeviceController* controller, const std::string& mode,
                      const std::string& rightMode, const QPixmap& readyPicture, const QPixmap& wrongPicture,
                      QLabel* pictureLabel, MonitorCalibrationIndicatorWindow* indicator)
{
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
    handHeld->setMeasurementMode(rightMode);
    indicator->setNextEnabled(false);
}

}
