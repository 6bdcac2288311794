#pragma once

#include "BaseDeviceView.h"

class DisplayAmbientPageModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;

// The full-screen page that measures the room's light with the instrument
// in its ambient-light mode (Next or any key) before the display is
// measured. The instrument variants supply the text, the pictures and the
// mode check.
class DisplayAmbientPageView : public BaseDeviceView
{
    Q_OBJECT
public:
    DisplayAmbientPageView(DisplayAmbientPageModel* model, const std::string& deviceIdentifier, QWidget* parent);
    ~DisplayAmbientPageView() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;

    // Shows the page; the page stack's start.
    virtual void startMeasuring();
    virtual QString instructionText() = 0;
    virtual void checkDeviceMode();
    virtual void onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode);
    virtual void hidePage();

    DisplayAmbientPageModel* model() const { return m_model; }
    MonitorCalibrationIndicatorWindow* indicatorWindow() const { return m_indicator; }
    QLabel* instructionLabel() const { return m_instructionLabel; }
    QLabel* pictureLabel() const { return m_pictureLabel; }

    // The illuminance a reading gives: its "LUX" value, else its spectrum's.
    static bool readingLux(const QuorvaneDevice::Measurement& measurement, const Quvx::MeasuredColorValue& measured,
                           double& lux);

protected slots:
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

protected:
    bool closeLeavesAsPrevious() const override { return true; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    MonitorCalibrationIndicatorWindow* m_indicator;
    QLabel* m_instructionLabel;
    QLabel* m_pictureLabel;
    int m_displayIndex = 0;
    DisplayAmbientPageModel* m_model;
};
