#pragma once

#include <QDateTime>

#include <functional>

class BaseDisplayController;
class PreCalBrightnessModel;
struct DisplayInfo;

// The display controllers of the process, one per engine display id, made on
// first use and kept until the process ends.
namespace DisplayControllers {

// Registers the controllers, the connection check, the calibration-time read
// and the default-instrument follow-up with the edition object.
void install();

// The controller of the display in the shared display options record; null
// when none can be made for it. A built-in panel gets its own controller only
// when the brightness pre-calibration model is handed in.
BaseDisplayController* current(PreCalBrightnessModel* brightnessModel = nullptr);

// Connects the current display's controller and disconnects it again.
bool checkConnection(int& code);
// The current display's controller's calibration time of the preset (1 to 3).
QDateTime calibrationTime(int preset);
// Connects the controller, reads the preset's time from the calibration
// library, disconnects (null controller or preset outside 1 to 3: no time).
QDateTime calibrationTimeOf(BaseDisplayController* controller, int preset);
// The kept controllers take the default display instrument's device name.
void followDefaultDevice();

// Makes the controller of a display that has none yet; tests replace it.
using Maker = std::function<BaseDisplayController*(const DisplayInfo* display, PreCalBrightnessModel* brightnessModel)>;
void setMaker(Maker maker);
// Forgets (and deletes) the kept controllers; for tests.
void clear();

}
