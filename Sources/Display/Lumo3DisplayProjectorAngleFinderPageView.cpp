#include "Lumo3DisplayProjectorAngleFinderPageView.h"

#include "DisplayInstruments.h"
#include "DisplayPatchTiming.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"

#include <QTimer>

namespace Lumo3ProjectorAimLocal {
constexpr int SwitchSettleMs = 250;
}

Lumo3DisplayProjectorAngleFinderPageView::Lumo3DisplayProjectorAngleFinderPageView(
    DisplayProjectorAngleFinderPageModel* model, const std::string& deviceIdentifier)
    : DisplayProjectorAngleFinderPageView(model, deviceIdentifier)
{
}

void Lumo3DisplayProjectorAngleFinderPageView::requestMeasurement()
{
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(
        QuorvaneDevice::DeviceController::controllerForDevice(deviceName()));
    if (!colorimeter) {
        Logger::displayInfo(QStringLiteral("Lumo3DisplayProjectorAngleFinderPageView:: Could not find Device Controller"));
        return;
    }
    setIdle(false);
    const std::string key = projectorCalibrationKey();
    // After one switch the measure command goes out whatever the instrument
    // reports, so that a refused switch cannot stall the page.
    if (colorimeter->currentCalibrationKey() == key || m_switching) {
        m_switching = false;
        colorimeter->measure();
        return;
    }
    DisplaySelector::getInstance()->setCalibrationMatrix(model()->options()->displayIndex(), QString::fromLatin1(key.c_str()));
    colorimeter->setCalibration(key);
    m_switching = true;
    QTimer::singleShot(DisplayPatchTiming::scaled(Lumo3ProjectorAimLocal::SwitchSettleMs), this,
                       &DisplayProjectorAngleFinderPageView::onDelayedMeasureNextPatch);
}
