#pragma once

#include "DeviceController.h"

namespace QuorvaneDevice {

// What the instruments that calibrate on their white tile, or in the dark for
// the emission and ambient modes, do alike (hand-held and all-in-one): the
// requested mode, the calibration rules, and the calibrate, measure and
// mode-change responses.
class TileCalibratingController : public DeviceController
{
public:
    TileCalibratingController(const std::string& identifier, const std::string& initialMode);

    int calibrationStatus() override;

    // Remembers the mode for the calibration rules and asks the device for it.
    void setMeasurementMode(const std::string& mode);
    void resetCalibration(bool clearDevice);

protected:
    void onBeginCalibrate(const Command& command) override;
    void onCalibrateFinished(const Command& command, int errorCode) override;
    void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                           int errorCode) override;
    void onSetModeFinished(const Command& command, int errorCode) override;

    bool needsCalibration();

private:
    bool isBlackCalibrationMode() const;

    std::string m_requestedMode;
};

}
