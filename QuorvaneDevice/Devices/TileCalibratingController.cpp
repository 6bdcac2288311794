/*
 * Ties the requested measurement mode to the calibration rules and passes command answers on to
 * the handling in DeviceController: setMeasurementMode() stores the mode, and needsCalibration()
 * and calibrationStatus() later choose their rules by that stored mode.
 */
#include "TileCalibratingController.h"

#include "DeviceConstants.h"

namespace QuorvaneDevice {

TileCalibratingController::TileCalibratingController(const std::string& identifier, const std::string& initialMode)
    : DeviceController(identifier)
    , m_requestedMode(initialMode)
{
}

void TileCalibratingController::setMeasurementMode(const std::string& mode)
{
    m_requestedMode = mode;
    // Needs the step that is still current, so it must run before setStep() replaces it with
    // SetMode.
    noteModeChangeFromCurrentStep();
    setStep(SetMode, false);
    if (isConnected())
        setMode(mode);
}

void TileCalibratingController::resetCalibration(bool clearDevice)
{
    resetCalibrationSteps(clearDevice);
}

bool TileCalibratingController::isBlackCalibrationMode() const
{
    return m_requestedMode == kQuvDeviceModeSpotEmission || m_requestedMode == kQuvDeviceModeSpotAmbientLight;
}

bool TileCalibratingController::needsCalibration()
{
    return needsCalibrationInMode(isBlackCalibrationMode());
}

int TileCalibratingController::calibrationStatus()
{
    return calibrationStatusInMode(isBlackCalibrationMode());
}

void TileCalibratingController::onBeginCalibrate(const Command&)
{
    announceCalibrationStarted();
}

void TileCalibratingController::onCalibrateFinished(const Command& command, int errorCode)
{
    finishCalibration(command, errorCode);
}

void TileCalibratingController::onMeasureFinished(const Command&, const std::vector<Measurement>& measurements,
                                                  int errorCode)
{
    // An empty result also takes the error path, so deliverMeasurements() gets at least one
    // measurement.
    if (errorCode != 0 || measurements.empty()) {
        reportError(errorCode);
        return;
    }
    deliverMeasurements(measurements);
}

void TileCalibratingController::onSetModeFinished(const Command&, int errorCode)
{
    finishModeChange(errorCode);
}

}
