#pragma once

#include "VexaBaseMeasurementView.h"

namespace QuorvaneDevice {
class VexaGen2DeviceController;
}

// The second-generation hand-held instrument's measure page: single scans,
// dual scans (forward, then backward) and dual spots, with the scanning
// direction, the indicator light, lamp restore and precision calibration.
class VexaGen2MeasurementView : public VexaBaseMeasurementView
{
    Q_OBJECT
public:
    explicit VexaGen2MeasurementView(MeasurementModel* model, QWidget* parent = nullptr);

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measureStarted(QuorvaneDevice::DeviceController* controller, bool startedOnDevice) override;
    void calibrationStarted(QuorvaneDevice::DeviceController* controller) override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool startedOnDevice,
                             int errorCode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller, int state) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController* controller,
                           const std::map<std::string, std::string>& changedAttributes) override;

public slots:
    void onMeasurementDropped(QString fileName) override;

protected slots:
    void on_spotMode_clicked() override;
    void on_singleScan_clicked() override;

protected:
    void shownPageChanged() override;
    void handleMeasurements(QuorvaneDevice::DeviceController* controller,
                            const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void showEvent(QShowEvent* event) override;
    bool supportsDualScan() override { return true; }
    void deviceBecameOnline(QuorvaneDevice::DeviceController* controller) override;
    void handleDeviceMeasurementMode(int mode) override;
    std::string desiredMode() override;
    bool processMeasurementsReceivedPerRow(const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    bool convertMeasurements(const std::vector<QuorvaneDevice::Measurement>& measurements,
                             QVector<Quvx::MeasuredColor>& colors) override;
    QColor defaultReferenceColor() override { return QColor(210, 210, 210, 0); }
    void updateDeviceStatus(QuorvaneDevice::DeviceController* controller) override;
    void playStartSound(int delayMs) override;

private:
    static QuorvaneDevice::VexaGen2DeviceController* gen2Controller();
    // A second-generation instrument of the new revision with UV illumination.
    static bool isSupported(QuorvaneDevice::DeviceController* controller);
    bool inDualScan() const;
    void configureScanning(QuorvaneDevice::DeviceController* controller);
    void resetScanDirection();

    bool forwardPassDone = false;
    bool handlingMeasurementStart = false;
    // From an accepted forward pass until the backward pass or an error: the
    // instrument may report its direction before or after it is ready again.
    bool awaitingBackwardPass = false;
};
