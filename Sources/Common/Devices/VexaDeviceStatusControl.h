#pragma once

#include "DeviceStatusControlBase.h"

// The status panel of the hand-held spectrophotometer (and of the
// all-in-one instrument's chart page).
class VexaDeviceStatusControl : public DeviceStatusControlBase
{
    Q_OBJECT
public:
    explicit VexaDeviceStatusControl(QWidget* parent = nullptr);

    void showDeviceNotFound() override;
    void showDeviceFound(QuorvaneDevice::DeviceController* controller) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void calibrationStarted() override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller) override;
    virtual QString notFoundText();
    virtual void updateDevicePixmap(QuorvaneDevice::DeviceController* controller);

    // The condition pictures of the instrument's illumination (M0 or M2).
    void deviceBecameReady(QuorvaneDevice::DeviceController* controller);

protected:
    const QPixmap m_vexa2Pixmap;
    const QPixmap m_vexaPixmap;

private:
    void showMode(QuorvaneDevice::DeviceController* controller);
};
