#pragma once

#include "WorkFlow.h"
#include "WorkflowTypes.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class MeasurementModel;
class MeasurementViewBase;
class QGridLayout;
class ReferenceQASettingsModel;

// The measure step of the printer workflows: one page per instrument family,
// the one that fits the chart's measuring device shown, the main window's
// import, save and asset-browser requests forwarded to it and its workflow
// signals passed on. Made once by the main window.
class MeasurementWidgetForm : public QWidget, public WorkFlow::MeasurementPageHost
{
    Q_OBJECT
public:
    explicit MeasurementWidgetForm(QWidget* parent = nullptr);
    ~MeasurementWidgetForm() override;

    void activate() override;
    void deactivate() override;

    MeasurementViewBase* shownMeasurementPage() const { return shownPage; }
    MeasurementViewBase* pageForDevice(int code) const { return pageTable.value(code); }
    // The device code whose page fits the current chart.
    static int pageCodeForChart();

signals:
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);
    void sgEnableIterativeWorkflow(bool enable);
    void sgMeasurementInProgress(bool inProgress);
    void sgEnableSaveButton(bool enable);
    void sgUpdatePatchWedgeView();
    void sgEnableWorkflowButton(eWorkflowButton button, bool enable);
    void sgMeasurementsLoaded();

public slots:
    void onImportButtonPressed(eWorkflowStep step);
    void onProfileDropped(QString profileName);
    void onMeasurementDropped(QString fileName);
    void onMeasurementsDropped(QStringList fileNames);
    void onLoadInMeasurementPage(QString fileName);
    void onSaveButtonPressed(eWorkflowStep step);
    void onUpdateDeviceView();
    void onUpdateView();
    void onLaunchConfirmationDialog(bool result);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static MeasurementModel* workflowModel();
    void connectPage(MeasurementViewBase* page);
    void disconnectPage(MeasurementViewBase* page);

    QGridLayout* gridLayout;
    QWidget* contentWidget;
    QGridLayout* gridLayout_2;
    QMap<int, MeasurementViewBase*> pageTable;
    MeasurementViewBase* shownPage = nullptr;
    // The printer-QA settings whose refreshes reach the shown page.
    QPointer<ReferenceQASettingsModel> qaSettingsModel;
};
