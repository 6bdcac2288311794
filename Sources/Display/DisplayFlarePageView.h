#pragma once

#include "BaseDeviceView.h"

class DisplayFlarePageModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;
class QProgressBar;

// The full-screen black page on which the instrument, held about 30 cm in
// front of the display, measures the light the screen reflects (flare): six
// readings, five stored. The instrument variants supply the text, the
// picture and the mode check.
class DisplayFlarePageView : public BaseDeviceView
{
    Q_OBJECT
public:
    DisplayFlarePageView(DisplayFlarePageModel* model, ScreenPatchesPainter* painter, const std::string& deviceIdentifier,
                         QWidget* parent);
    ~DisplayFlarePageView() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    // The hand-held parked on its white tile suspends the run until Next or a key.
    void attributesChanged(QuorvaneDevice::DeviceController* controller,
                           const std::map<std::string, std::string>& changedAttributes) override;

    // Shows the page; the page stack's start.
    virtual void startMeasuring();
    virtual QString instructionText() = 0;
    virtual void onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode);
    virtual void hidePage();
    void checkDeviceMode();

    DisplayFlarePageModel* model() const { return m_model; }
    MonitorCalibrationIndicatorWindow* indicatorWindow() const { return m_indicator; }
    QLabel* instructionLabel() const { return m_instructionLabel; }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    bool isSuspended() const { return m_suspended; }

public slots:
    void onFlareMeasurementPartiallyComplete(int done, int total);
    void onFlareMeasurementCompleted(bool success);

protected slots:
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

protected:
    bool closeLeavesAsPrevious() const override { return true; }
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void hidePointer();
    void restorePointer();
    void measureBlack();

    ScreenPatchesPainter* m_patchView;
    MonitorCalibrationIndicatorWindow* m_indicator;
    QLabel* m_instructionLabel;
    QLabel* m_pictureLabel;
    QProgressBar* m_progressBar;
    int m_displayIndex = 0;
    bool m_suspended = false;
    DisplayFlarePageModel* m_model;
};
