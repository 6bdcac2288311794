/*
 * Picks, makes and keeps display controllers, keyed by engine display id. install() hands the
 * functions here to Customization as callbacks. current() takes the id from the shared options
 * record and returns the kept controller, or makes one through the registered maker or else
 * makeController(). The connection check and the calibration-time read go through current() too,
 * so asking either may create a controller. The map, the maker and the list of replaced
 * controllers are function-local statics shared by all of these.
 */
#include "DisplayControllers.h"

#include "AppleDisplayController.h"
#include "ColorCalibrator.h"
#include "Customization.h"
#include "DeviceSettings.h"
#include "DisplayController.h"
#include "DisplayInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"
#include "KeldorDisplayController.h"
#include "Logger.h"

#include <QMap>

namespace DisplayControllersKept {

QMap<int, BaseDisplayController*>& kept()
{
    static QMap<int, BaseDisplayController*> controllers;
    return controllers;
}

DisplayControllers::Maker& maker()
{
    // An empty function until setMaker() fills it; while it is empty, current() uses
    // makeController().
    static DisplayControllers::Maker registered;
    return registered;
}

// Controllers that a built-in panel's own controller replaced; kept, as
// every controller is, for the life of the process.
QList<BaseDisplayController*>& replaced()
{
    static QList<BaseDisplayController*> controllers;
    return controllers;
}

bool isBuiltInPanel(const DisplayInfo* display, PreCalBrightnessModel* brightnessModel)
{
    // Without a display or a brightness model the answer is false at once. A model the edition
    // supports does not count as a built-in panel, even when the options record says Apple
    // display.
    return display && brightnessModel && DisplayProfileOptionsInfo::getInstance()->appleDisplay()
        && !Customization::getInstance()->isSupportedDisplayModel(display->name);
}

// The edition's monitors get the edition controller, built-in panels (when
// the brightness model is given) the backlight controller, every other
// display the DDC controller.
BaseDisplayController* makeController(const DisplayInfo* display, PreCalBrightnessModel* brightnessModel)
{
    if (!display)
        return nullptr;
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    // Read once, when the controller is made; later changes reach kept controllers through
    // followDefaultDevice().
    const std::string deviceName = DeviceSettings::instance()->defaultDisplayDeviceModel();
    if (Customization::getInstance()->isSupportedDisplayModel(display->name))
        return new DisplayController(options, deviceName);
    if (isBuiltInPanel(display, brightnessModel)) {
        Logger::displayInfo(QStringLiteral("Apple Display - will try PQJ"));
        return new AppleDisplayController(options, brightnessModel, deviceName);
    }
    Logger::displayInfo(QStringLiteral("NOT an Apple Display - will try Keldor DDC"));
    return new KeldorDisplayController(options, deviceName);
}

const DisplayInfo* displayOf(int engineId)
{
    for (const DisplayInfo& display : DisplaySelector::getInstance()->displays())
        if (display.displayId == engineId)
            return &display;
    // makeController() turns this null into no controller.
    return nullptr;
}

}

void DisplayControllers::install()
{
    Customization::setDisplayControllerMaker(&DisplayControllers::current);
    Customization::setConnectionCheck(&DisplayControllers::checkConnection);
    Customization::setCalibrationTimeReader(&DisplayControllers::calibrationTime);
    Customization::setDefaultDeviceFollower(&DisplayControllers::followDefaultDevice);
}

BaseDisplayController* DisplayControllers::current(PreCalBrightnessModel* brightnessModel)
{
    const int engineId = DisplayProfileOptionsInfo::getInstance()->displayIndex();
    QMap<int, BaseDisplayController*>& kept = DisplayControllersKept::kept();
    const DisplayInfo* display = DisplayControllersKept::displayOf(engineId);
    BaseDisplayController* found = kept.value(engineId, nullptr);
    // A built-in panel asked for before the brightness model was at hand got
    // the DDC controller; its own controller takes over once the model comes.
    const bool panelWithoutItsController = found && !qobject_cast<AppleDisplayController*>(found)
        && DisplayControllersKept::isBuiltInPanel(display, brightnessModel);
    // For example, current() on a built-in panel with id 5 makes a Keldor controller;
    // current(model) then makes an Apple one, and later calls with or without the model return
    // that one.
    if (found && !panelWithoutItsController)
        return found;
    const Maker& make = DisplayControllersKept::maker();
    BaseDisplayController* controller =
        make ? make(display, brightnessModel) : DisplayControllersKept::makeController(display, brightnessModel);
    // When nothing could be made, a controller kept earlier stays in use; without one this is
    // null.
    if (!controller)
        return found;
    // The old controller is not deleted, so pointers handed out before stay valid until clear(). A
    // maker that returns the same pointer again must not get it into both containers, or clear()
    // would delete it twice.
    if (found && found != controller)
        DisplayControllersKept::replaced().append(found);
    kept.insert(engineId, controller);
    return controller;
}

bool DisplayControllers::checkConnection(int& code)
{
    BaseDisplayController* controller = current();
    if (!controller) {
        code = 1;
        return false;
    }
    const bool connected = controller->connectDisplay(code);
    // Runs after a failed connect as well; the result was stored first, so disconnecting does not
    // change it.
    controller->disconnectDisplay();
    return connected;
}

QDateTime DisplayControllers::calibrationTime(int preset)
{
    // Only the edition's monitors keep calibration times; other controllers answer none.
    BaseDisplayController* controller = current();
    return controller ? controller->calibrationTime(preset) : QDateTime();
}

QDateTime DisplayControllers::calibrationTimeOf(BaseDisplayController* controller, int preset)
{
    QDateTime time;
    const int libraryPreset = DisplayController::libraryPreset(preset);
    // A negative library preset means there is none for this number; returning here avoids
    // connecting for nothing.
    if (!controller || libraryPreset < 0)
        return time;
    int code = 0;
    // A failed read puts back an invalid time, whatever the library wrote into it; a failed
    // connect leaves it invalid as constructed.
    if (controller->connectDisplay(code)
        && !ColorCalibrator::getInstance()->getCalibrationTime(&time, ColorCalibrator::eDisplayPreset(libraryPreset)))
        time = QDateTime();
    controller->disconnectDisplay();
    return time;
}

void DisplayControllers::followDefaultDevice()
{
    const std::string name = DeviceSettings::instance()->defaultDisplayDeviceModel();
    // Only the kept map is walked, so controllers in the replaced list stay with the device name
    // they last had.
    for (BaseDisplayController* controller : DisplayControllersKept::kept())
        controller->setDeviceName(name);
}

void DisplayControllers::setMaker(Maker maker)
{
    DisplayControllersKept::maker() = std::move(maker);
}

void DisplayControllers::clear()
{
    // qDeleteAll() deletes the objects but leaves their pointers in the container, so each one is
    // emptied right after. A maker set through setMaker() stays registered.
    qDeleteAll(DisplayControllersKept::kept());
    DisplayControllersKept::kept().clear();
    qDeleteAll(DisplayControllersKept::replaced());
    DisplayControllersKept::replaced().clear();
}
