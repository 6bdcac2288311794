#pragma once

#include "DeviceStatusControlBase.h"

#include <string>

// The status panel of the colorimeter.
class Lumo3DeviceStatusControl : public DeviceStatusControlBase
{
    Q_OBJECT
public:
    explicit Lumo3DeviceStatusControl(QWidget* parent = nullptr);

    // Not found; when a first-generation Lumo is attached instead, says that
    // it cannot be used.
    void showDeviceNotFound() override;
    void showDeviceFound(QuorvaneDevice::DeviceController* controller) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void calibrationStarted() override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller) override;

    // Whether a first-generation Lumo is attached: no controller handles it.
    static bool olderColorimeterAttached();
    static QString olderColorimeterText();

private:
    void showMode(const std::string& mode);

    const QPixmap m_devicePixmap;
};
