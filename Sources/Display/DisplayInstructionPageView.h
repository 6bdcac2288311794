#pragma once

#include "BaseDeviceView.h"
#include "WorkflowTypes.h"

#include <QPixmap>
#include <QPoint>

class DisplayInstructionPageModel;
class MonitorCalibrationIndicatorWindow;
class QCheckBox;
class QLabel;
class ScreenPatchesPainter;

// The full-screen page that tells the user where to put the instrument and
// proves that it sees the screen (black, then white) before measuring goes
// on; in display profiling it also asks which of the display's controls can
// be adjusted by hand. The instrument variants supply the placement picture
// and, where needed, an instrument message and the measuring-mode check.
class DisplayInstructionPageView : public BaseDeviceView
{
    Q_OBJECT
public:
    DisplayInstructionPageView(DisplayInstructionPageModel* model, ScreenPatchesPainter* painter,
                               const std::string& deviceIdentifier, QWidget* parent);
    ~DisplayInstructionPageView() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    // Shows the page: the page stack's start.
    void clearMeasureFlags(ePageAction action) override;

    virtual QPixmap placementPicture() = 0;
    virtual void setupPage();
    // The message that asks to rest the instrument on the display; null here.
    virtual ConfirmationMessage* instrumentMessage();
    virtual void setTitleAndImage();
    virtual void setInstructionText();
    virtual void setAdjustableControlsText();
    virtual bool showsAdjustableControls();
    virtual void ensureMeasurementMode();
    virtual void hidePage();

    // The page stack: store the measured white as the native luminance or not.
    void setStoreNativeLuminance(bool store);

    DisplayInstructionPageModel* model() const { return m_model; }
    MonitorCalibrationIndicatorWindow* indicatorWindow() const { return m_indicator; }
    QLabel* instructionLabel() const { return m_instructionLabel; }
    QLabel* warningLabel() const { return m_warningLabel; }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QWidget* instructionsPanel() const { return m_instructionsPanel; }
    QWidget* controlsPanel() const { return m_controlsPanel; }
    QCheckBox* brightnessBox() const { return m_brightness; }
    QCheckBox* contrastBox() const { return m_contrast; }
    QCheckBox* rgbBox() const { return m_rgb; }
    bool isProjectorPage() const { return m_projector; }
    QPoint screenCentre() const { return m_screenCentre; }
    static eWorkflowType currentWorkflowType();

signals:
    void sgChangePage(ePageAction pageAction, eWorkflowType workflowType);

public slots:
    virtual void onDeviceOnScreen(bool deviceIsOnScreen);
    void onBrightnessChecked(bool checked);
    void onContrastChecked(bool checked);
    void onRGBChecked(bool checked);

protected slots:
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

protected:
    bool closeLeavesAsPrevious() const override { return true; }
    void paintEvent(QPaintEvent* event) override;
    // Shows the warning and lets the user try again.
    void offerRetry();
    int displayIndex() const { return m_displayIndex; }

private:
    void buildControls();
    void showAdjustableControls();
    void hideAdjustableControls();
    void measureCurrentPatch();

    ScreenPatchesPainter* m_patchView;
    MonitorCalibrationIndicatorWindow* m_indicator;
    QLabel* m_pictureLabel;
    QLabel* m_instructionLabel;
    QLabel* m_warningLabel;
    QLabel* m_spacerLabel;
    QWidget* m_instructionsPanel;
    QWidget* m_controlsPanel;
    QLabel* m_factoryResetLabel;
    QLabel* m_controlsCaptionLabel;
    QCheckBox* m_brightness;
    QCheckBox* m_contrast;
    QCheckBox* m_rgb;
    DisplayInstructionPageModel* m_model;
    int m_displayIndex = 0;
    QPoint m_screenCentre;
    bool m_projector = false;
    // The page sent a measure command of its own and waits for its reading;
    // a reading at any other time (a command another page left behind) is
    // none of the on-screen test's.
    bool m_readingAsked = false;
};
