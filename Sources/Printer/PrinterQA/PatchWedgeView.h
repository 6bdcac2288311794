#pragma once

#include "PatchWedgeForm.h"
#include "Patch.h"
#include "WorkflowTypes.h"

#include <QWidget>

class AssetsModel;
class ColorChart;
class ColorChartView;
class MeasurementModel;
class ReferenceQASettingsModel;
class TestChartModel;

// The first step of the printer quality check: the control wedge to print
// and measure, picked from a list, with its patches drawn as swatches.
class PatchWedgeView : public QWidget, public PatchWedgeForm
{
    Q_OBJECT
public:
    PatchWedgeView(ReferenceQASettingsModel* model, AssetsModel* assets, MeasurementModel* measurement,
                   QWidget* parent = nullptr);

    // The chart model refreshed after the list is filled; may stay unset.
    void setTestChartModel(TestChartModel* model) { m_testChartModel = model; }
    ColorChart* scene() const { return m_scene; }
    ColorChartView* chartView() const { return m_view; }
    int shownWedgeType() const { return m_shownType; }

    void resetWorkflowSteps();
    void fillControlWedgeComboBox();
    // Lists the named wedges without choosing one.
    void addControlWedgeNames();
    // The chart takes the wedge's patches and the page shows the wedge, as when it is shown.
    void showWedge();

public slots:
    void onUpdateView();
    void onDrawControlWedgePatches();
    void onControlWedgeDropped(int type, Quvx::PatchList_t& patches);
    void onControlWedgeMeasurementDropped(int type, Quvx::PatchList_t& patches);

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgUpdateMetaInfo(QString text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on__controlWedgeComboBox_activated(int index);

private:
    void selectControlWedge(int index, bool keepDevice);
    int indexOfType(int type) const;
    void reportSteps();
    void showTitle();
    void fitScene();

    ReferenceQASettingsModel* m_model;
    AssetsModel* m_assets;
    MeasurementModel* m_measurement;
    TestChartModel* m_testChartModel = nullptr;
    ColorChart* m_scene;
    ColorChartView* m_view;
    int m_shownType = -1;
};
