#pragma once

#include "BaseDisplayController.h"
#include "BaseDeviceView.h"
#include "Patch.h"

#include <QTimer>

class DisplayMeasureTestPatchesModel;
class QLabel;
class QProgressBar;
class QPushButton;
class PatchUniformitySource;

namespace Quvx {
class MeasuredColorValue;
}

// The full-screen page that shows the test patches one after another and
// has the instrument measure each (paint, 200 ms, a 250 ms timer, measure),
// handing every reading to the model and acting on the state it returns.
// After the last list it shows a verification colour while the temporary
// profile is built, then measures white, a black lead-in and 19 quality
// patches (16 greys, red, green, blue) and reports success.
class DisplayMeasureTestPatchesView : public BaseDeviceView, public ILuminanceStepReceiver
{
    Q_OBJECT
public:
    static constexpr int QualityPatchCount = 19;

    DisplayMeasureTestPatchesView(DisplayMeasureTestPatchesModel* model, QWidget* parent,
                                  const std::string& deviceIdentifier);
    ~DisplayMeasureTestPatchesView() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // A measuring mode that changes during the run ends it as an error does.
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void showPatchColor(const QColor& color) override;
    void afterPageChange() override;

    virtual void hidePage();
    // Shows the page and, unless suppressed once, starts the loop 1000 ms later.
    virtual void startMeasuring();
    virtual void finishMeasuring(bool ok, QString message);
    // The uniformity road: white, the luminance setting, then white and black.
    void measureWhiteAndBlack();
    void onLuminanceDone() override;

    // Set by the measurement step when it starts a run, cleared when the
    // loop starts, set again by Cancel; while set the step ignores the result.
    static bool ignoresMeasurementResult();
    static void setIgnoreMeasurementResult(bool ignore);

    DisplayMeasureTestPatchesModel* model() const { return m_model; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QProgressBar* busyBar() const { return m_busyBar; }
    const Quvx::PatchList_t& qualityPatches() const { return m_qualityPatches; }
    bool isQualityPhase() const { return m_qualityPhase; }
    bool isRunning() const { return m_active; }
    QuorvaneDevice::DeviceController* lastController() const { return m_lastController; }

signals:
    void sgMeasurementsDone(bool isSuccessMeasurements);
    void sgGetUniformityMeasurements();

public slots:
    void onLuminanceComplete(int status);
    void showPageOnly();
    void hidePageOnly();
    void onShowMessage(QString msg);
    void onHideMessage();

private slots:
    void onCancel();
    void hideCursor();
    void onMeasureNextPatch();
    void onStatusMessage(QString message);
    void onProfilingDone(int errorStatus);
    void onShowDummyPatches();
    void onSetTargetLuminance();
    void onMeasureWhitePatch();
    void checkForDuplicateMeasurement();
    void showAndMeasureQualityPatches(Quvx::MeasuredColorValue measuredColor, int qsize);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The window closed by the window manager (Alt+F4) during a run ends it
    // as Cancel does.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void fillQualityPatches();
    void actOnStatus(int status);
    void showAndMeasure(const QColor& color);
    void measureLater();
    void sendUniformityCalibrationData();
    void recordQualityMeasurement(const Quvx::MeasuredColorValue& measured, int index);
    void logQualityPatches();
    void endRun(bool success);
    void measureCorrectedDisplay();

    DisplayMeasureTestPatchesModel* m_model;
    QuorvaneDevice::DeviceController* m_lastController = nullptr;
    ScreenPatchesPainter* m_patchView = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    QProgressBar* m_busyBar = nullptr;
    QTimer m_cursorTimer;
    int m_displayIndex = 0;
    int m_verificationIndex = 0;
    PatchUniformitySource* m_uniformitySource;
    bool m_startFlag = true;
    bool m_qualityPhase = false;
    Quvx::PatchList_t m_qualityPatches;
    int m_qualityShown = 0;
    int m_qualityMeasured = 0;
    // A run is under way: timers and profile results act only then.
    bool m_active = false;
    // The profile's patches are being measured again after the uniformity correction.
    bool m_correctedDisplay = false;
};
