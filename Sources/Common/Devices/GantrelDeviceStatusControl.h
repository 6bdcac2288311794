/*
 * Declares a panel that overrides the base class's device events and draws its state from the
 * controller passed with each one; a new object already shows the not-found state.
 */
#pragma once

#include "DeviceStatusControlBase.h"

#include <string>

// The status panel of the scanning table.
class GantrelDeviceStatusControl : public DeviceStatusControlBase
{
    Q_OBJECT
public:
    explicit GantrelDeviceStatusControl(QWidget* parent = nullptr);

    void showDeviceNotFound() override;
    void showDeviceFound(QuorvaneDevice::DeviceController* controller) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void calibrationStarted() override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void measurementStarted() override;

    // The condition pictures of the table's illumination (M0 or M2).
    void deviceBecameReady(QuorvaneDevice::DeviceController* controller);
    // Refreshes mode, calibration state and condition; the message and the warning picture stay as
    // they are.
    void updateFromController(QuorvaneDevice::DeviceController* controller);

private:
    void showMode(const std::string& mode);

    // Initialised before the constructor body runs.
    const QPixmap m_devicePixmap;
};
