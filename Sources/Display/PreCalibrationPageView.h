#pragma once

#include "BaseDeviceView.h"

class MonitorCalibrationIndicatorWindow;
class PreCalibrationPageModel;
class QLabel;

namespace Quvx {
class MeasuredColorValue;
}

// The loop of the pre-calibration pages: a full-screen patch, the indicator
// window with an info label, and measure - store - show the next patch -
// measure, paced by a 250 ms timer, until the model stops it or the user
// leaves. Next and Previous pressed during a measurement take effect when it
// arrives; after a measurement that stopped the loop they take effect at once.
class PreCalibrationPageView : public BaseDeviceView
{
    Q_OBJECT
public:
    PreCalibrationPageView(PreCalibrationPageModel* model, const std::string& deviceIdentifier, const QString& task,
                           QWidget* parent);
    ~PreCalibrationPageView() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // Shows the page and starts measuring, or passes the action on when the
    // page is not needed; the page stack's start.
    void clearMeasureFlags(ePageAction action) override;
    virtual void hidePage();

    MonitorCalibrationIndicatorWindow* indicatorWindow() const { return m_indicator; }
    QLabel* infoLabel() const { return m_infoLabel; }
    int displayIndex() const { return m_displayIndex; }

public slots:
    void onDelayedMeasureNextPatch();

protected:
    // The info label's text while the first measurements are made.
    virtual QString measuringText() const;

    void afterPageChange() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleMeasurement();

    PreCalibrationPageModel* m_pageModel;
    ScreenPatchesPainter* m_patchView;
    MonitorCalibrationIndicatorWindow* m_indicator;
    QLabel* m_infoLabel;
    QLabel* m_pictureLabel;
    int m_displayIndex = 0;
};
