#pragma once

#include "DeviceStatusControlBase.h"

#include <string>

class MeasurementModel;

// The status panel of the chart reader; the model's chart record names the
// reader's model.
class OstrelDeviceStatusControl : public DeviceStatusControlBase
{
    Q_OBJECT
public:
    OstrelDeviceStatusControl(MeasurementModel* model, QWidget* parent = nullptr);

    void showDeviceNotFound() override;
    void showDeviceFound(QuorvaneDevice::DeviceController* controller) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void measurementStarted() override;
    virtual void showMessage(QuorvaneDevice::DeviceController* controller, const QString& text);

    // Dual scan (2) shows M0 and M2, any other scan mode UV cut.
    void showConditionImage(int scanMode);
    void showOBCImage();
    void showBarcode(bool shown);

private:
    int measurementDevice() const;
    bool isExtraLarge() const;
    void showMode(const std::string& mode);

    const QPixmap m_ostrelPixmap;
    const QPixmap m_ostrelXLPixmap;
    const QPixmap m_ownDualScanPixmap;
    MeasurementModel* m_model;
};
