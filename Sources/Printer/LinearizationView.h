#pragma once

#include "LinearizationForm.h"
#include "WorkflowTypes.h"

#include <QWidget>

class MeasurementModel;

// The linearization step's page: saves the measured linearization chart as
// ".rxf" results, loads results or CGATS measurements back into the
// measurement model, and starts the iterative linearization from the
// results loaded last.
class LinearizationView : public QWidget, public Ui::LinearizationForm
{
    Q_OBJECT
public:
    explicit LinearizationView(MeasurementModel* model, QWidget* parent = nullptr);
    ~LinearizationView() override;

    virtual void adjustReflectionWidth();

signals:
    void sgEnableIterativeWorkflow(bool enable);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);
    void sgStartIterativeProfileWithProfileName(const QString& path, eWorkflowType type);

public slots:
    void onImportButtonPressed(eWorkflowStep workflowStep);
    void onSaveButtonPressed(eWorkflowStep step);
    void onLinearizationMeasurementDropped(QString fileName);
    void onIterativeLinearizationClicked();
    void onCreateButtonClicked();
    void onClearLinearizationMessage();
    void onUpdateView();

private slots:
    void on__linearizationNameButton_clicked();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The end of a load that succeeded: iterative workflow, name, measurement step.
    void loaded(const QString& path);

    MeasurementModel* m_model;
    bool m_nameExpanded = true;
};
