#pragma once

#include "BaseDisplayMeasurementView.h"
#include "CalibrationResult.h"
#include "DisplayMeasurementForm.h"
#include "WorkflowTypes.h"

#include <QDateTime>
#include <QPixmap>
#include <QTimer>

class ColorChart;
class DisplayMeasureTestPatchesModel;
class DisplayMeasurementModel;
class DisplayProfileOptionsInfo;
class DisplayUniformityMeasurementModel;
class FullScreenStackedWidget;
class QLabel;

// The "Measurement" step of display and projector profiling: the default
// instrument's panel and options, the display hardware and calibration
// choices, the measured-patch chart with Calibrate and Start Measurement,
// and the monitor's USB connection page. Start Measurement prepares the
// display and runs the full-screen page stack; its result keeps or drops
// the measurements. It also saves, loads and accepts dropped measurement
// files.
class DisplayMeasurementView : public BaseDisplayMeasurementView
{
    Q_OBJECT
public:
    DisplayMeasurementView(DisplayMeasurementModel* model, FullScreenStackedWidget* pageStack, QWidget* parent = nullptr);
    ~DisplayMeasurementView() override;

    // The main window's uniformity measurement and profiling test-patch models.
    void setMainWindowModels(DisplayUniformityMeasurementModel* uniformity, DisplayMeasureTestPatchesModel* testPatches);

    void connectDeviceSignals() override;
    void disconnectDeviceSignals() override;
    QWidget* calibrateButton() override;

    const DisplayMeasurementForm& form() const { return ui; }
    ColorChart* chart() const { return chartScene; }
    bool isUsbConnected() const { return usbConnected; }
    bool isDeviceCalibrated() const { return deviceCalibrated; }
    QTimer& resultMessageTimer() { return m_resultTimer; }

    // Connection test of the display in use: the edition's monitors are
    // selected in the calibration library and opened and closed once; other
    // displays pass. Fills a result code for connectionResultText.
    static bool useHardwareCalibration(int& code);
    // "Today, h:mm ap" or "ddd MMMM d yyyy" for a calibration time.
    static QString calibrationDateText(const QDateTime& time, const QDateTime& now);
    // The suggested measurement file name: the set's title without a profile's extension.
    static QString measurementFileName(const QString& title, const QString& extension);

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgUpdateDisplayProfileOptionsView();
    void sgEnableSaveButton(bool enable);

public slots:
    void onUpdateView();
    void onImportButtonPressed(eWorkflowStep workflowStep);
    void onSaveButtonPressed(eWorkflowStep workflowStep);
    void onLoadInDisplayMeasurementPage(QString fileName);
    void onDisplayMeasurementsDropped(QString displayMeasurementsPath);
    void onDisplayPatchSetDropped(QString filePath);
    void onIccProfileDropped(QString profilePath);
    void onDeviceOnline(bool deviceIsOnline);
    void onDeviceCalibrationChanged(bool isCalibrated);
    void onAmbientModeAvailable(bool available);
    void onDeviceModeChanged(QString deviceMode) override;

private slots:
    void onMeasurementsDone(eCalibrationResult result, int statusCode);
    void onMeasurementsDone(bool success);
    void on_preCalCheckBox_stateChanged(int state);
    void on_enableDDCCheckBox_stateChanged(int state);
    void on_chbAcceleratedMode_stateChanged(int state);
    void on_instrumentButton_clicked(bool checked);
    void on_measurementOptionsButton_clicked(bool checked);
    void on_calibrationOptionsButton_clicked(bool checked);
    void on_btnStartMeasurement_clicked();
    void on_btnCalibrate_clicked();
    void on_btnRetryUsbConnection_clicked(bool clicked);
    void on_cbxCalibrationPreset_currentIndexChanged(int index);
    void on_cbxUniformityCorrectionGrid_currentIndexChanged(int index);
    void onPreCal(bool perform, bool enable);
    void onDDC(bool perform, bool enable);
    bool checkUSBConnection();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fillPresets();
    void showInstrumentRows(bool projector);
    void showRightPage();
    void redrawChart();
    void rescale();
    void selectStoredGrid();
    void refreshPresetDate();
    void scheduleUSBCheck();
    // Whether the device framework has reported the instruments present at its start.
    static bool instrumentsEnumerated();
    // Whether the window's workflow bar is still moving to the step.
    bool workflowBarMoving() const;
    void measurementsLoaded(const QString& path);

    DisplayMeasurementForm ui;
    DisplayMeasurementModel* model;
    FullScreenStackedWidget* pageStack;
    DisplayProfileOptionsInfo* options;
    DisplayUniformityMeasurementModel* uniformityModel = nullptr;
    DisplayMeasureTestPatchesModel* testPatchModel = nullptr;
    DisplayUniformityMeasurementModel* m_mainUniformityModel = nullptr;
    DisplayMeasureTestPatchesModel* m_mainTestPatchModel = nullptr;
    ColorChart* chartScene = nullptr;
    QLabel* usbLabel = nullptr;
    QPixmap usbPicture;
    QPixmap usbPictureScaled;
    int measured = 0;
    bool deviceCalibrated = false;
    bool usbConnected = false;
    bool uniformityCorrectionChosen = false;
    bool signalsConnected = false;
    QTimer m_resultTimer;
    bool m_lastSuccess = false;
    // Between Start Measurement and the run's end.
    bool m_runStarted = false;
    // The step's slide, which the connection check waits for.
    QMetaObject::Connection m_slideFinished;
    // Until the first connection check the step only says it is looking.
    bool m_connectionChecked = false;
    // Asks again whether the device framework's first enumeration is over.
    QTimer m_enumerationWait;
    // Asks again whether the workflow bar has come to rest.
    QTimer m_barWait;
};
