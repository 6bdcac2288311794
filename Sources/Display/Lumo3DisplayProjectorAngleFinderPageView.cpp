/*
 * Starts an aiming measurement on the colorimeter in one of two ways: a direct reading when the
 * projector calibration is already active, or a calibration change that leads to the reading by
 * itself.
 */
#include "Lumo3DisplayProjectorAngleFinderPageView.h"

#include "DisplayInstruments.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"

Lumo3DisplayProjectorAngleFinderPageView::Lumo3DisplayProjectorAngleFinderPageView(
    DisplayProjectorAngleFinderPageModel* model, const std::string& deviceIdentifier)
    : DisplayProjectorAngleFinderPageView(model, deviceIdentifier)
{
}

void Lumo3DisplayProjectorAngleFinderPageView::requestMeasurement()
{
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(
        QuorvaneDevice::DeviceController::controllerForDevice(deviceName()));
    // This check comes before setIdle(false), so a missing colorimeter leaves the page's idle
    // state as it was.
    if (!colorimeter) {
        Logger::displayInfo(QStringLiteral("Lumo3DisplayProjectorAngleFinderPageView:: Could not find Device Controller"));
        return;
    }
    setIdle(false);
    const std::string key = projectorCalibrationKey();
    // With an equal key the reading is requested directly, so repeated requests do not set the
    // matrix and calibration again.
    if (colorimeter->currentCalibrationKey() == key) {
        colorimeter->measure();
        return;
    }
    // The controller measures by itself once the instrument has switched.
    DisplaySelector::getInstance()->setCalibrationMatrix(model()->options()->displayIndex(),
                                                         QString::fromLatin1(key.c_str()));
    colorimeter->setCalibration(key);
}
