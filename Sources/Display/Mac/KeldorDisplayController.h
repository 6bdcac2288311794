#pragma once

#include "BaseDisplayController.h"

class CalTargetDisplayBrontl;
class Cncs_MarendoIF_mac;
class KeldorDDCCalibratorThread;
class KeldorDDCWrapper;

// The controller of external displays that are not the edition's own: it
// adjusts luminance and white point over DDC/CI through the DDC library,
// which runs on a worker thread and asks the GUI thread for the patches and
// their measurements.
class KeldorDisplayController : public BaseDisplayController
{
    Q_OBJECT
public:
    KeldorDisplayController(DisplayProfileOptionsInfo* options, const std::string& deviceName);
    ~KeldorDisplayController() override;

    // The instrument's reading goes to the worker waiting for it.
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // True when the library can drive the monitor at the display (checked
    // again on every call).
    bool initializeDDC() override;
    void startCalibration() override;

    KeldorDDCCalibratorThread* calibrator() const { return m_calibrator; }
    int monitorCheckResult() const { return m_monitorCheckResult; }

public slots:
    void onFinished(bool ddcFailed);
    void onTakeMeasurement();

private:
    bool canRun() const;
    void connectCalibrator();
    void disconnectCalibrator();

    KeldorDDCWrapper* m_wrapper;
    CalTargetDisplayBrontl* m_patchTarget;
    KeldorDDCCalibratorThread* m_calibrator;
    QThread* m_thread;
    Cncs_MarendoIF_mac* m_vendorInterface;
    int m_monitorCheckResult = 0;
    bool m_initialized = false;
    bool m_ddcReady = false;
    bool m_vendorMonitorFound = false;
    bool m_signalsConnected = false;
    QList<QMetaObject::Connection> m_connections;
};
