#pragma once

#include "DeviceController.h"

namespace QuorvaneDevice {

// The third-generation colorimeter: display calibrations held in the
// instrument, the screen measure mode, its LED and a measuring chain
// (select calibration, write screen mode, flash the LED, measure).
class Lumo3DeviceController : public DeviceController
{
public:
    Lumo3DeviceController();

    void measure() override;
    virtual bool isUsable();

    void restartSteps();
    void requestCalibrations();
    void addCalibrationFromFile();
    std::string currentCalibrationKey();
    bool selectCalibration(const std::string& key, bool measureAfterwards);
    bool selectCalibration(const std::string& key);
    // Selects the calibration, writes the display's screen mode, then measures.
    bool setCalibration(const std::string& key);
    void setScreenMeasureMode(const std::string& calibrationMatrix);
    bool isAIOModeSupported();
    bool isSupportedProduct();

    void setLedShortFlash();
    void setLedDoubleFlash();
    void setLedPulse();
    void setLedFlash();
    void setLedOff();
    void setLed(const std::string& configuration, const std::string& offTime, const std::string& onTime,
                const std::string& repetition);

protected:
    void onCalibrateFinished(const Command& command, int errorCode) override;
    void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                           int errorCode) override;
    void onCommandFinished(const Command& command, int errorCode) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onDeviceDisconnected() override;
    void onModeChanged(const std::string& mode) override;
    void enterStep() override;
    DeviceControllerStep nextStep() override;
    void notifyStep() override;
    bool handleCommandResponse(const CommandResponse& response) override;

    // The calibration-matrix name of the display being measured.
    virtual std::string currentCalibrationMatrix();

private:
    Device* connectedDevice();
    void deliverCalibrations(const CommandResponse& response);
    bool continueAfterAttribute();

    bool m_measureAfterScreenMode = false;
    bool m_screenModeAfterCalibration = false;
    bool m_measureAfterLed = false;
};

// The controller the registry makes for the colorimeter.
class MultiLumo3DeviceController : public Lumo3DeviceController
{
};

}
