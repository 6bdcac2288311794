#pragma once

#include "MeasurementViewBase.h"
#include "VexaDeviceControllerListener.h"

#include <QColor>
#include <QList>
#include <QVector>

#include <memory>
#include <string>
#include <vector>

class QTimer;
class VexaCalibration;

namespace Quvx {
class MeasuredColor;
}

namespace QuorvaneDevice {
class VexaDeviceController;
}

// The hand-held spectrophotometer's measure pages: follows the instrument
// through its controller, keeps it in the mode the chart needs, calibrates,
// takes strips and spots, checks the count and the order against the chart's
// targets, stores the readings and moves the marker on. The two instrument
// generations derive their pages from it.
class VexaBaseMeasurementView : public MeasurementViewBase, public QuorvaneDevice::VexaDeviceControllerListener
{
    Q_OBJECT
public:
    VexaBaseMeasurementView(DeviceStatusControlBase* statusControl, MeasurementModel* model, QWidget* parent = nullptr);
    ~VexaBaseMeasurementView() override;

    // The controller of the hand-held instrument, or null.
    static QuorvaneDevice::VexaDeviceController* controller();
    // "A" to "Z", then "2A" for 26 and so on.
    static QString columnLabel(int index);
    // How long the page waits for the end of a calibration before it gives
    // up waiting and offers Calibrate again (five minutes: a precision
    // calibration takes up to three).
    static int calibrationTimeLimit();
    static void setCalibrationTimeLimit(int milliseconds);

    // Listener operations.
    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measureStarted(QuorvaneDevice::DeviceController* controller, bool startedOnDevice) override;
    void calibrationStarted(QuorvaneDevice::DeviceController* controller) override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool startedOnDevice,
                             int errorCode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller, int state) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}
    // Each delivery is handled whole, in order: one that arrives while another
    // is handled (redrawing the page lets the instrument's events run) waits.
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) final;

signals:
    void sgDeviceCalibrationChanged(bool calStatus);

protected slots:
    void on_lowResolutionTestChartCheckBox_toggled(bool checked) override;
    void on_calibrateButton_clicked() override;
    void on_cancelButton_clicked() override;
    void on_spotMode_clicked() override { handleDeviceMeasurementMode(3); }
    void on_dualScan_clicked() override { handleDeviceMeasurementMode(2); }
    void on_singleScan_clicked() override { handleDeviceMeasurementMode(1); }
    void on__pageForwardButton_clicked() override;
    void on__pageBackButton_clicked() override;
    virtual void onColorPatchSelected(int rowIndex, int columnIndex);
    virtual void onCalibrateDevice();
    virtual void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);
    virtual void onDeviceCalibrationChanged(bool calibrationStatus);

protected:
    // One delivery of readings, stored at the marker's row or patch.
    virtual void handleMeasurements(QuorvaneDevice::DeviceController* controller,
                                    const std::vector<QuorvaneDevice::Measurement>& measurements) = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    QString decodeError(int responseCode) override;
    // Leaving the page: a strip already under way is still stored in its row,
    // then the instrument is taken out of its chart mode, so that no strip is
    // swept while no page takes it; the page's steps set the mode again.
    void attachDeviceListener() override;
    void detachDeviceListener() override;

    // Another page shown while the page measures: the instrument is set up
    // for its lines, and the simulated operator is shown where the page
    // reads (nothing on real hardware).
    virtual void shownPageChanged();
    virtual void setupDeviceControls();
    virtual void connectPageSignals();
    virtual void deviceBecameOffline();
    virtual void deviceBecameOnline(QuorvaneDevice::DeviceController* controller);
    virtual void checkModeButton(int mode);
    virtual void handleDeviceMeasurementMode(int mode);
    virtual std::string desiredMode();
    virtual bool isSpotMode(const std::string& mode);
    virtual bool isScanMode(const std::string& mode);
    virtual void applyDesiredMode();
    virtual bool handleDiagnosticError(int errorCode, QuorvaneDevice::DeviceController* controller);
    virtual int currentChartRow();
    virtual bool updatePatchWithMeasurement(const Quvx::MeasuredColor& color, int page, int row, int column);
    virtual bool processMeasurements(QuorvaneDevice::DeviceController* controller,
                                     const std::vector<QuorvaneDevice::Measurement>& measurements);
    virtual bool processMeasurementsReceivedPerRow(const std::vector<QuorvaneDevice::Measurement>& measurements) = 0;
    virtual bool processMeasurementReceivedPerSpot(const std::vector<QuorvaneDevice::Measurement>& measurements);
    virtual bool checkPatchCount(const std::vector<QuorvaneDevice::Measurement>& measurements);
    virtual bool convertMeasurements(const std::vector<QuorvaneDevice::Measurement>& measurements,
                                     QVector<Quvx::MeasuredColor>& colors);
    virtual bool getReferenceAndMeasuredQColors(const QVector<Quvx::MeasuredColor>& colors, int row,
                                                QList<QColor>& reference, QList<QColor>& measured);
    virtual void selectFirstPatchIfCalibrated(QuorvaneDevice::DeviceController* controller);
    void resumeCalibration();
    virtual bool acceptsDevice(QuorvaneDevice::DeviceController* controller);
    virtual void setIndicatorLed(int state);
    void showCompleted();
    virtual QColor defaultReferenceColor() = 0;
    virtual void updateDeviceStatus(QuorvaneDevice::DeviceController* controller) = 0;
    virtual bool hasTargetColors();
    virtual void playStartSound(int delayMs);

    // The basic printer workflow offers no spot measuring.
    void applyBasicWorkflowRule();
    // Whether this is the chart's last row: the last page of a chart whose rows per page are known.
    bool isLastChartRow(int row);
    // The patches the chart's layout puts on a row of a page (page from 1, row from 0).
    int patchesOnLine(int page, int row) const;
    // The readings stored by the order code: same order, reversed, with one leading extra reading.
    bool storeStrip(const QVector<Quvx::MeasuredColor>& colors, int order, int referenceCount, int row, int offset);
    // After a reading was stored: next row or patch, next page, or the
    // completed chart (true).
    bool advanceAfterReading(QuorvaneDevice::DeviceController* controller);
    // Whether the controller is the hand-held instrument's.
    static bool isHandHeld(QuorvaneDevice::DeviceController* controller);

    bool calibrating = false;
    // Calibrate pressed here, the calibration's end not heard yet.
    bool calibrationAsked = false;
    bool focusTracking = false;
    bool hardwareErrorShown = false;
    // The listener was taken off because the application went to the background.
    bool detachedWhileInactive = false;
    VexaCalibration* vexaCalibration = nullptr;

private:
    // Both Calibrate buttons (the measuring page's and the basic calibration page's).
    void enableCalibrate(bool enabled);
    void watchCalibration(bool restart);
    // No end of the calibration came in time: the page stops waiting and says so.
    void calibrationOverdue();
    // The wait for a calibration ends: cursor back, controls free again.
    void endCalibrationWait();
    void takeLastStrip(QuorvaneDevice::DeviceController* controller,
                       const std::vector<QuorvaneDevice::Measurement>& measurements);
    void handleLeftBehind(QuorvaneDevice::DeviceController* controller,
                          const std::vector<QuorvaneDevice::Measurement>& measurements);
    void lastStripEndedDuringDelivery();
    void stopFollowingHidden();
    void holdInstrument();
    // Left while a command to the instrument was unanswered: the hold waits for its answer.
    void holdOnceAnswered();
    void stopWatchingAnswer();
    void watchAnswer(QuorvaneDevice::VexaDeviceController* vexa);
    class AnswerWatch;
    std::unique_ptr<AnswerWatch> answerWatch;
    // Hidden, the page waits for a strip the button began before the hold
    // reached the instrument.
    bool stripBeforeHold = false;
    bool readingAwaited = false;
    bool leaving = false;
    // Hidden, the page waits for the strip that was under way when it left.
    bool awaitingLastStrip = false;
    int lastStripPage = 1;

    struct WaitingDelivery
    {
        QuorvaneDevice::DeviceController* controller;
        std::vector<QuorvaneDevice::Measurement> measurements;
        bool afterLeaving;
    };
    bool handlingDelivery = false;
    // The strip under way when the page left failed while readings were handled.
    bool lastStripEnded = false;
    QList<WaitingDelivery> waitingDeliveries;
    QTimer* calibrationWatch = nullptr;
};
