#pragma once

#include <KeldorDDC/KeldorDDC.h>

#include <QObject>

class DisplayProfileOptionsInfo;
class QMutex;
class QWaitCondition;

namespace Quvx {
class MeasuredColorValue;
}

// The instrument side that the DDC library calls from its worker thread. A
// measurement request becomes sgTakeMeasurement to the GUI thread; the
// worker then waits on the display controller's wait condition (with its
// mutex, which the worker holds for the whole library run) until the GUI
// has stored the measured value, and hands Y, x and y back to the library.
// The other operations answer fixed values. The subclass runs the library.
class BrontlDDCCalibratorThread : public QObject, public CGenericCalibrator
{
    Q_OBJECT
public:
    BrontlDDCCalibratorThread(DisplayProfileOptionsInfo* options, QMutex* mutex, QWaitCondition* waitCondition);
    ~BrontlDDCCalibratorThread() override;

    // The measurement the GUI side stored last; made empty on first use by
    // either side. Read or written only while the shared mutex is held.
    static Quvx::MeasuredColorValue* sharedMeasurement();
    // GUI side, shared mutex held: a deep copy of the value becomes the shared measurement.
    static void storeMeasurement(const Quvx::MeasuredColorValue& measured);

    bool open() override;
    bool isOpen() override;
    bool initialize() override;
    bool isCalibrated() override;
    // Worker thread, shared mutex held: asks the GUI for a measurement and
    // waits for it; false, with the record unchanged, when the display
    // controller stops the worker before or during the wait.
    bool measure(KeldorMeasurement* measurement) override;
    void close() override;
    const char* version() override;
    const char* firmwareVersion() override;
    int lastError() override;
    bool isEmissive() override;
    int serialNumber() override;
    int model() override;
    int measurementMode() override;
    int setMeasurementMode(int mode) override;
    int integrationTime() override;
    int setIntegrationTime(int milliseconds) override;
    int averageCount() override;
    int setAverageCount(int count) override;
    int correctionIndex() override;
    int setCorrectionIndex(int index) override;
    int observer() override;
    int setObserver(int observer) override;
    int refreshRate() override;
    int setRefreshRate(int hertz) override;
    int syncMode() override;
    bool supportsSpectrum() override;
    int spectrumStart() override;
    int spectrumInterval() override;
    int maximumLuminance() override;
    int minimumLuminance() override;
    void setPatchDelay(int milliseconds) override;
    void setSettleTime(int milliseconds) override;
    void setAdaptive(bool adaptive) override;
    void setHighResolution(bool on) override;
    void setAmbient(bool on) override;
    void beginSequence() override;
    void endSequence() override;
    int darkCalibrate() override;
    int whiteCalibrate() override;
    void abort() override;
    int status() override;
    void setPosition(int x, int y) override;
    void setTarget(double Y, double x, double y) override;
    int progress() override;
    void reset() override;
    int temperature() override;
    int batteryLevel() override;
    int buttonState() override;
    int reserved() override;

    DisplayProfileOptionsInfo* options() const { return m_options; }
    QMutex* sharedMutex() const { return m_mutex; }
    QWaitCondition* sharedWaitCondition() const { return m_waitCondition; }
    int calibrationResult() const { return m_calibrationResult; }
    int discoveryResult() const { return m_discoveryResult; }
    bool precalibration() const { return m_precalibration; }

signals:
    // At the end of a run, with the options' DDC-failed flag (true: failed).
    void sgFinished(bool success);
    void sgTakeMeasurement();

protected:
    void setCalibrationResult(int result) { m_calibrationResult = result; }
    void setDiscoveryResult(int result) { m_discoveryResult = result; }
    void setPrecalibration(bool on) { m_precalibration = on; }

private:
    DisplayProfileOptionsInfo* m_options;
    int m_calibrationResult = 0;
    int m_discoveryResult = 0;
    bool m_precalibration = false;
    QMutex* m_mutex;
    QWaitCondition* m_waitCondition;
};
