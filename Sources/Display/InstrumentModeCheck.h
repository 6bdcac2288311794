#pragma once

#include <QPixmap>

#include <string>

class MonitorCalibrationIndicatorWindow;
class QLabel;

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

}
