#pragma once

#include "BaseDeviceView.h"
#include "DisplayProjectorAngleFinderPageModel.h"

class QLabel;
class QPushButton;

// The projector aiming page: paints the white reference and the black and
// white layouts over the whole screen, measures each and, when the aim is
// wrong, shows an arrow and a message with Try Again, Continue and Cancel.
class DisplayProjectorAngleFinderPageView : public BaseDeviceView
{
    Q_OBJECT
public:
    DisplayProjectorAngleFinderPageView(DisplayProjectorAngleFinderPageModel* model, const std::string& deviceIdentifier);

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // Shows the page and measures the white reference; the page stack's start.
    Q_INVOKABLE virtual void startMeasuring();
    // Sends the measure command; the colorimeter variant prepares it first.
    virtual void requestMeasurement();
    // Whether the instrument is the colorimeter (its messages differ).
    virtual bool isColorimeter() const;

    DisplayProjectorAngleFinderPageModel* model() const { return m_model; }
    eDeviceOrientationCheck layoutShown() const { return m_layout; }
    eDeviceOrientationCheck relocationResult() const { return m_result; }
    QWidget* messagePanel() const { return m_panel; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* continueButton() const { return m_continue; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* tryAgainButton() const { return m_tryAgain; }
    // The arrow picture of a relocation result, empty for none.
    static QString arrowPicture(eDeviceOrientationCheck result);

public slots:
    void cancelProcess();
    void onStartProcessAgain();
    void onContinueAnyhow();
    void onMeasurementDone(bool isSuccessMeasurements);
    void onNextBarState(eDeviceOrientationCheck barPosition);
    void onRelocateDevice(eDeviceOrientationCheck barPosition);
    void onWhitePatchFailed();
    void onDelayedMeasureNextPatch();

protected:
    void beforePageChange() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString relocationText(eDeviceOrientationCheck result) const;
    void leave(ePageAction action);

    DisplayProjectorAngleFinderPageModel* m_model;
    eDeviceOrientationCheck m_layout = OrientationCentered;
    eDeviceOrientationCheck m_result = OrientationCentered;
    int m_width = 0;
    int m_height = 0;
    QWidget* m_panel;
    QLabel* m_message;
    QPushButton* m_continue;
    QPushButton* m_cancel;
    QPushButton* m_tryAgain;
};
