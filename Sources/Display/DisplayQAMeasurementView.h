#pragma once

#include "BaseDisplayMeasurementView.h"
#include "DisplayQAMeasurementForm.h"
#include "WorkflowTypes.h"

#include <QPointer>

class ColorChart;
class DisplayQAMeasurementModel;
class FullScreenStackedWidget;

// The display QA measurement step (display and projector QA): the QA
// record's reference patches as a grid of swatches (target beside the
// measurement once a run has measured them), the default display
// instrument's panel, and Start Measurement, which runs the full-screen
// page stack on the display under test.
class DisplayQAMeasurementView : public BaseDisplayMeasurementView
{
    Q_OBJECT
public:
    static constexpr int ChartUnits = 10000;

    DisplayQAMeasurementView(DisplayQAMeasurementModel* model, FullScreenStackedWidget* fullScreenStack,
                             QWidget* parent = nullptr);
    ~DisplayQAMeasurementView() override;

    void connectDeviceSignals() override;
    void disconnectDeviceSignals() override;
    QWidget* calibrateButton() override;

    // Redraws the swatch grid from the QA record's lists.
    void drawPatchView();
    // Why a run cannot start on the current data set; empty when it can.
    QString startRefusal() const;

    const DisplayQAMeasurementForm& form() const { return ui; }
    ColorChart* chartScene() const { return m_chartScene; }
    // The last run ended successfully.
    bool isMeasured() const { return m_measured; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgEnableSaveButton(bool enable);

public slots:
    void onDeviceCalibrationChanged(bool isCalibrated);
    void onReferenceFileSelected(QString fileName);
    void onMeasurementsDone(bool success);
    void on_instrumentButton_clicked(bool checked);
    void on_chbAcceleratedMode_stateChanged(int state);
    void onDeviceModeChanged(QString deviceMode) override;
    void onDeviceOnline(bool deviceIsOnline);
    void on_btnStartMeasurement_clicked();
    void on_btnRecalibrate_clicked();
    void resizeView();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();
    void connectStack(bool on);

    DisplayQAMeasurementForm ui;
    DisplayQAMeasurementModel* m_model;
    // The window may delete the stack first.
    QPointer<FullScreenStackedWidget> m_fullScreenStack;
    int m_displayIndex = -1;
    bool m_measured = false;
    ColorChart* m_chartScene = nullptr;
    bool m_deviceSignalsConnected = false;
};
