#pragma once

#include <QPixmap>

#include <functional>

#include <string>

class ConfirmationMessage;
class MonitorCalibrationIndicatorWindow;
class QLabel;
class QWidget;

namespace QuorvaneDevice {
class DeviceController;
}

// The measuring-mode checks of the ambient and flare pages' instrument
// variants: the picture and the Next button follow the instrument's mode.
namespace InstrumentModeCheck {

// Colorimeter: the user turns the diffuser. Right mode: LED pulse, the ready
// picture, Next enabled; wrong mode: LED flashing, the other picture, Next
// disabled.
void checkColorimeter(QuorvaneDevice::DeviceController* controller, const std::string& mode,
                      const std::string& rightMode, const QPixmap& readyPicture, const QPixmap& wrongPicture,
                      QLabel* pictureLabel, MonitorCalibrationIndicatorWindow* indicator);
// Hand-held: asked for the right mode, Next only once it reports it; no
// hand-held controller: Next disabled, nothing asked.
void checkHandHeld(QuorvaneDevice::DeviceController* controller, const std::string& rightMode,
                   MonitorCalibrationIndicatorWindow* indicator);

// The colorimeter of the named device measures with the display's correction:
// a correction that differs from its current one is selected first, and the
// instrument then measures by itself. beforeMeasuring runs once the
// controller is found. False without its controller (logged).
bool measureWithDisplayCorrection(const std::string& deviceName, const std::function<void()>& beforeMeasuring);
// The colorimeter pages' request to rest the instrument flat on the display.
ConfirmationMessage* colorimeterRestingMessage(QWidget* parent);

}
