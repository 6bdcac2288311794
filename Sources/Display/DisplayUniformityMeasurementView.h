#pragma once

#include "BaseDisplayMeasurementView.h"
#include "DisplayUniformityMeasurementForm.h"
#include "WorkflowTypes.h"

#include <QList>

class DisplayUniformityMeasurementModel;
class FullScreenStackedWidget;
class GridWidget;

// The uniformity measurement step: the default instrument and its options
// on the left, the result grid of the record's cells with a grey-level
// choice on the right. Start Measurement runs the full-screen grid page;
// a complete run is written to a new ".duxf" file. The step also imports one.
class DisplayUniformityMeasurementView : public BaseDisplayMeasurementView
{
    Q_OBJECT
public:
    DisplayUniformityMeasurementView(DisplayUniformityMeasurementModel* model, FullScreenStackedWidget* pageStack,
                                     QWidget* parent = nullptr);
    ~DisplayUniformityMeasurementView() override;

    QWidget* calibrateButton() override;
    // The grey-level choice, one entry per reference grey, the first chosen.
    void fillGreyLevels();
    // A new result grid over the record's cells; nothing for an empty record.
    void rebuildGrid();
    void connectSignals();
    void disconnectSignals();
    void saveMeasurements();
    void importMeasurements();

    const DisplayUniformityMeasurementForm& form() const { return ui; }
    GridWidget* grid() const { return m_grid; }
    int greyLevel() const { return m_greyLevel; }
    bool isConnected() const { return m_connected; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep workflowStep, bool setGreen);
    void sgRebuildAssetView(eWorkflowType workflowType);
    void sgEnableSaveButton(bool enable);

public slots:
    void onDeviceCalibrationChanged(bool isCalibrated);
    void onDeviceModeChanged(QString deviceMode) override;
    void onImportButtonPressed(eWorkflowStep workflowStep);
    void onSaveButtonPressed(eWorkflowStep workflowStep);
    virtual void onDeviceOnline(bool online);
    void onMeasurementsDone(bool success);
    void on_instrumentButton_clicked(bool checked);
    void onUpdateView();
    void on_btnStartMeasurement_clicked();
    void on_btnRecalibrate_clicked();
    void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);
    void on_chbAcceleratedMode_stateChanged(int state);
    void on_cbGreyLevels_activated(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DisplayUniformityMeasurementForm ui;
    DisplayUniformityMeasurementModel* m_model;
    FullScreenStackedWidget* m_pageStack;
    GridWidget* m_grid = nullptr;
    int m_greyLevel = 0;
    QList<int> m_kinds;
    bool m_connected = false;
};
