#pragma once

#include "MeasurementViewBase.h"

#include "Devices/IDeviceControllerListener.h"

class GantrelPatchGridScene;
class QRadioButton;

namespace Quvx {
class Patch;
}

namespace QuorvaneDevice {
class GantrelDeviceController;
}

// The scanning table's measure page (first-generation table, and any table in
// compatibility mode): calibrates, lets the user record three corner patches
// with the arm, checks them, measures the chart row by row and warns once per
// run when the readings differ much from the chart's targets.
class GantrelMeasurementView : public MeasurementViewBase, public QuorvaneDevice::IDeviceControllerListener
{
    Q_OBJECT
public:
    explicit GantrelMeasurementView(MeasurementModel* model, QWidget* parent = nullptr);
    ~GantrelMeasurementView() override;

    // The scanning table's controller, or null.
    static QuorvaneDevice::GantrelDeviceController* controller();

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void calibrationStarted(QuorvaneDevice::DeviceController* controller) override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool fromHardware, int errorCode) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController* controller,
                           const std::map<std::string, std::string>& changed) override;
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}

    GantrelPatchGridScene* gantrelScene() const;

public slots:
    void onUpdateView() override;

    // 0 accepted, 1 error, 2 the colours differ much from the targets.
    int processMeasurementsReceived(const std::vector<QuorvaneDevice::Measurement>& measurements);
    // CIE 1976 difference between the patch's estimated target and its first reading; -1 on failure.
    double getTarget2MeasurementDeltaE(Quvx::Patch& patch);

protected:
    virtual void configureModes(QuorvaneDevice::GantrelDeviceController* controller);
    virtual void setMeasurementMode(int mode);
    virtual void initControls();
    // The attached table is the one the chart was chosen for: a first-generation
    // chart (device 2) is not measured on a second-generation table.
    virtual bool servesTable(QuorvaneDevice::GantrelDeviceController* table);
    // The table when it is the attached one this page serves, else null.
    QuorvaneDevice::GantrelDeviceController* servedTable(QuorvaneDevice::DeviceController* device);

    // The radio button of a chart's measurement mode (first generation: no dual spot).
    virtual QRadioButton* modeButton(int mode);
    void initCommonControls();
    // "Spot" and "Single scan" labelled M2 or M0 by the table's illumination.
    void labelModesByIllumination(QuorvaneDevice::GantrelDeviceController* table);
    void setAveragingVisible(bool visible);
    // The mode buttons can be chosen (not in compatibility mode nor the basic workflow).
    bool modesChoosable() const;
    // Spot: at least one reading per patch, averaging shown; scans: none, low resolution shown.
    void applySpotControls(bool spot);
    void setMeasuringUi(bool measuring);
    void showDeviceNotConnected();
    void showDeviceReady();
    void checkCorners(QuorvaneDevice::GantrelDeviceController* controller);
    void startMeasuringRows(QuorvaneDevice::GantrelDeviceController* controller);
    int markedChartRow();
    void showMeasuringRow();
    bool confirmColorDifference();
    void finishPage(QuorvaneDevice::GantrelDeviceController* controller);
    void returnToReady(QuorvaneDevice::GantrelDeviceController* controller);
    void stopRun(QuorvaneDevice::GantrelDeviceController* controller);
    // The user refused the readings at the colour warning: they are cleared and the run ends.
    void discardRun(QuorvaneDevice::GantrelDeviceController* controller);
    QString readyText() const;

    bool colorDifferenceWarned = false;
    // What the last refused set of rows failed at (%1 the row, %2 the page).
    QString processingProblem;
    // While the colour warning waits for its answer, the rows and the end of
    // the page that the table still delivers wait with it.
    bool colorQuestionOpen = false;
    std::vector<std::vector<QuorvaneDevice::Measurement>> heldRows;
    bool heldPageEnd = false;
    // A stopped run: rows that still come in are dropped until the table is ready.
    bool droppingRows = false;
    // The last run's readings were refused; the ready page says so until the next Measure.
    bool runDiscarded = false;

protected slots:
    void showEvent(QShowEvent* event) override;
    void on_numberOfMeasurementPerPatch_dataChanged(float value) override;
    void on_lowResolutionTestChartCheckBox_toggled(bool checked) override;
    void on_measureButton_clicked() override;
    void on_cancelButton_clicked() override;
    void on_dualSpotMode_clicked() override {}
    void on_spotMode_clicked() override { setMeasurementMode(3); }
    void on_singleScan_clicked() override { setMeasurementMode(1); }
    void on_dualScan_clicked() override { setMeasurementMode(2); }
    void onMeasureButtonFromInstructions();
    void onShowErrorDialog();
};

// The second-generation table: adds the dual-condition modes (M0, M1, M2 and OBC in one pass).
class GantrelGen2MeasurementView : public GantrelMeasurementView
{
    Q_OBJECT
public:
    explicit GantrelGen2MeasurementView(MeasurementModel* model, QWidget* parent = nullptr);

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;

protected:
    bool supportsDualScan() override { return true; }
    bool servesTable(QuorvaneDevice::GantrelDeviceController*) override { return true; }
    void setMeasurementMode(int mode) override;
    void configureModes(QuorvaneDevice::GantrelDeviceController* controller) override;
    void initControls() override;
    QRadioButton* modeButton(int mode) override;

protected slots:
    void showEvent(QShowEvent* event) override;
    virtual void on_dualSpotMode_clicked(bool checked);
};
