/*
 * Adapts the shared hand-held page to an instrument without dual modes. Device events refresh the
 * low-resolution controls, and the per-row override checks a strip before storing it.
 */
#pragma once

#include "VexaBaseMeasurementView.h"

// The first-generation hand-held instrument's measure page: single scans and
// spots, one reading per patch, with the low-resolution chart option.
class VexaMeasurementView : public VexaBaseMeasurementView
{
    Q_OBJECT
public:
    explicit VexaMeasurementView(MeasurementModel* model, QWidget* parent = nullptr);

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void calibrationStarted(QuorvaneDevice::DeviceController* controller) override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool startedOnDevice,
                             int errorCode) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;

protected:
    void handleMeasurements(QuorvaneDevice::DeviceController* controller,
                            const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // Turns chart mode 2 into 1 before the base class sees the event.
    void showEvent(QShowEvent* event) override;
    void setupDeviceControls() override;
    void deviceBecameOnline(QuorvaneDevice::DeviceController* controller) override;
    void handleDeviceMeasurementMode(int mode) override;
    bool processMeasurementsReceivedPerRow(const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // White with alpha 0, so it is fully transparent if painted unchanged.
    QColor defaultReferenceColor() override { return QColor(255, 255, 255, 0); }
    void updateDeviceStatus(QuorvaneDevice::DeviceController* controller) override;

private:
    // Accepts a null or foreign controller and then disables and unchecks the option.
    void updateLowResolutionControls(QuorvaneDevice::DeviceController* controller);
    // Depends on the device's current mode, so call it after a mode change, not before.
    void useBasicRecognitionForSingleScan(QuorvaneDevice::DeviceController* controller);
};
