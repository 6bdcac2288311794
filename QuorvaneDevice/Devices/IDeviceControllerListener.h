/*
 * Declares the callbacks through which a device controller reports steps, measurements,
 * calibration, mode, errors and attribute changes. They are all pure virtual, so a concrete
 * listener must implement even those it ignores. The controller pointer passed along lets one
 * listener tell several controllers apart.
 */
#pragma once

#include "DeviceControllerStep.h"
#include "Measurement.h"

#include <map>
#include <string>
#include <vector>

namespace QuorvaneDevice {

// A forward declaration is enough, since the callbacks handle the controller only by pointer.
class DeviceController;

// What a controller tells the pages, panels and threads that listen to it.
class IDeviceControllerListener
{
public:
    virtual void stepChanged(DeviceController* controller, DeviceControllerStep step) = 0;
    virtual void measurementsReceived(DeviceController* controller, const std::vector<Measurement>& measurements) = 0;
    virtual void calibrationStarted(DeviceController* controller) = 0;
    virtual void calibrationFinished(DeviceController* controller, bool fromHardware, int errorCode) = 0;
    virtual void modeChanged(DeviceController* controller, const std::string& mode) = 0;
    virtual void calibrationStatusChanged(DeviceController* controller, int status) = 0;
    virtual void deviceError(DeviceController* controller, int errorCode) = 0;
    virtual void attributesChanged(DeviceController* controller,
                                   const std::map<std::string, std::string>& changedAttributes) = 0;
    virtual void controllerUpdated(DeviceController* controller) = 0;
};

}
