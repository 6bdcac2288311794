#pragma once

#include "BaseDeviceView.h"

#include <Quartzel.h>

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <vector>

class DisplayProfileOptionsInfo;


namespace Quvx {
class RgbColorValue;
class YxyColorValue;
}

// The page that asked a controller for a luminance-only calibration; told
// when the calibration ends.
class ILuminanceStepReceiver
{
public:
    virtual ~ILuminanceStepReceiver() = default;
    virtual void onLuminanceDone() = 0;
};

// The page that shows the progress steps of an automatic calibration (set
// through setPrecalMessageReceiver).
class ICalibrationStepReceiver
{
public:
    virtual ~ICalibrationStepReceiver() = default;
    // One progress status code of the calibration library.
    virtual void showCalibrationStep(int status) = 0;
    virtual void setCalibrationProgress(int value) = 0;
};

// The common interface of the display controllers: the objects that change a
// display's own settings (luminance, white point, contrast, look-up tables,
// presets, uniformity) during display profiling. A full-screen page that is
// never shown: it listens to the instrument, asks it for measurements and
// hands them to a worker thread under its mutex and wait condition. An
// operation that a kind of controller does not support answers with the
// default given here.
class BaseDisplayController : public BaseDeviceView
{
    Q_OBJECT
public:
    BaseDisplayController(DisplayProfileOptionsInfo* options, const std::string& deviceName);
    // Stops a running worker first; returns only after it has ended.
    ~BaseDisplayController() override;

    // Instrument left the screen (steps 0 and 6), changed its mode or failed:
    // the calibration cannot go on. Step 1 makes the controller update.
    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;

    // True when the display is ready for an automatic calibration.
    virtual bool initializeDDC() = 0;
    // Starts the automatic calibration; its end comes as sgFinished.
    virtual void startCalibration() = 0;
    // Stops a running automatic calibration and returns when it has ended;
    // no sgFinished follows. The base stops its worker.
    virtual void cancelCalibration();
    virtual bool connectDisplay(int& result);
    virtual bool disconnectDisplay();
    // Hands a measured Yxy to the calibration waiting for it.
    virtual void observerDone(Quvx::YxyColorValue* measured);
    virtual void startLuminanceCalibration(double targetLuminance);
    virtual void reservedOperation1();
    virtual void reservedOperation2();
    virtual bool stateSetCalibrationPath(const QString& path);
    virtual bool stateCalibrationPath(QString& path);
    virtual bool stateProfileName(QString& name);
    virtual bool colorSpaceName(QString& name);
    virtual bool whitePointName(QString& name);
    virtual bool whitePoint(double& x, double& y);
    virtual bool redPrimary(double& x, double& y);
    virtual bool greenPrimary(double& x, double& y);
    virtual bool bluePrimary(double& x, double& y);
    virtual bool stateColorMatrix(std::vector<double>& matrix);
    virtual bool luminanceName(QString& name);
    virtual bool luminance(double& value);
    virtual bool gammaName(QString& name);
    virtual bool gamma(double& value);
    virtual bool isSaveCalibrationSupported();
    virtual bool isUsingContrastAdjustment();
    virtual bool stateSave(const QString& path);
    virtual bool stateLoad(const QString& path);
    virtual bool stateIsCalibrationLoaded();
    virtual bool findCalibrationFiles(const QString& identifier, const QString& folder, QList<QFileInfo>& found);
    virtual bool sendCalibration();
    virtual bool cancelSendCalibration();
    virtual bool setHue(int axis, float value);
    virtual bool setSaturation(int axis, float value);
    virtual bool sendCurrentPreset();
    virtual bool getHueSaturation(std::vector<unsigned char>& values);
    virtual bool firmwareVersion(int& major, int& minor);
    virtual bool isFirmwareVersionSupported();
    virtual bool sendDisableOsdControls();
    virtual bool sendEnableOsdControls();
    virtual bool scan(const QString& identifier, std::vector<unsigned short>& indices);
    virtual bool setCurrentDisplayDirect(const QString& identifier, int index);
    virtual void setPrecalMessageReceiver(QObject* page);
    // True: the failure stands; 0 would let the caller go on measuring.
    virtual bool handleCalibrationFailure(QWidget* parent, int statusCode);

    // Makes the display in use the calibration library's current display.
    // False with status 1 (no display found), 2 (more than one) or 3 (the
    // library refused it); the base has nothing to select and returns true.
    virtual bool checkConnection(int& status);
    // The monitor's time of the last calibration of the preset; null when
    // the monitor reports none (always in the base).
    virtual QDateTime calibrationTime(int preset);
    virtual bool setConstantBrightness(bool constant);
    virtual bool resetUniformity();
    virtual bool setDoingUniformity(bool doing);
    virtual bool setUniformityPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured);
    virtual bool setUniformityGridMeasurements(unsigned long rows, unsigned long columns, QVector<_QuvColor*>& targets,
                                               QVector<_QuvColor*>& measured);
    virtual bool applyUniformityCorrection();
    virtual bool testApplyColorSpace();
    virtual bool finalizeCalibration();
    // Stops the worker and emits sgDeviceOffScreen; arguments are not needed.
    virtual void reportDeviceOffScreen();

    // Adds the reading's values to value (made for the emissive condition,
    // without patch): a spectrum is marked emissive and gives XYZ when there
    // is none, and XYZ gives Yxy. True without Yxy when there is no XYZ.
    bool processMeasurements(const QuorvaneDevice::Measurement& measurement, Quvx::MeasuredColorValue& value);

    DisplayProfileOptionsInfo* options() const { return m_options; }
    QMutex& mutex() { return m_mutex; }
    QWaitCondition& waitCondition() { return m_waitCondition; }
    QThread* workerThread() const { return m_worker.data(); }
    // The page waiting for the end of a luminance-only calibration; not owned.
    void setLuminanceStepReceiver(ILuminanceStepReceiver* receiver) { m_luminanceStepReceiver = receiver; }
    ILuminanceStepReceiver* luminanceStepReceiver() const { return m_luminanceStepReceiver; }

    // Worker thread, mutex held: waits for the GUI side's wake unless the
    // worker was asked to stop. False when the stop came before the wait or
    // ended it; stopWorkerThread's wake cannot be missed.
    static bool waitUnlessStopped(QWaitCondition* condition, QMutex* mutex);

    // How long a worker that was asked to stop may take before it is terminated.
    static constexpr unsigned long WorkerStopTimeoutMs = 2000;

signals:
    void sgDeviceOffScreen();
    void sgFinished(bool ddcFailed);
    void sgFinished(bool calibrationFailed, int statusCode);
    void sgDisplayColor(Quvx::RgbColorValue& targetRgb);
    void sgDisplayPatchForDDC(int red, int green, int blue);
    void sgMeasurementError(int err);
    void sgPerformDDCCalibration();
    void sgSendProgress(float percent);
    void sgSendMessage(QString message);
    void sgSendComplete(bool success, QString message);

public slots:
    virtual void onSendCalibrationFinished(int statusCode);
    virtual void updateProgress(int status);
    virtual void updateMessage(int status);

protected:
    // The worker the base stops; the base never deletes it.
    void setWorkerThread(QThread* worker) { m_worker = worker; }
    // Wakes the worker and asks it to stop; when it has not ended within
    // WorkerStopTimeoutMs it is terminated. Returns when it has ended.
    void stopWorkerThread();

private:
    DisplayProfileOptionsInfo* m_options;
    QMutex m_mutex;
    QWaitCondition m_waitCondition;
    // Cleared when a subclass deletes its worker without saying so.
    QPointer<QThread> m_worker;
    ILuminanceStepReceiver* m_luminanceStepReceiver = nullptr;
};
