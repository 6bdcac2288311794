#pragma once

#include "VexaDeviceStatusControl.h"

// The status panel of the second-generation hand-held chart page.
class Vexa2DeviceStatusControl : public VexaDeviceStatusControl
{
public:
    explicit Vexa2DeviceStatusControl(QWidget* parent = nullptr);

    QString notFoundText() override;
    void updateDevicePixmap(QuorvaneDevice::DeviceController* controller) override;
};
