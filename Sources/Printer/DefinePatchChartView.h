#pragma once

#include "DeviceModelNames.h"
#include "WorkflowTypes.h"

#include <QRectF>
#include <QWidget>

class ArdleStyleSliderWidget;
class ColorChartView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGraphicsScene;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QuvShrinkWidget;

// The widget tree of the define-chart page, in the shape of a generated form.
class Ui_DefinePatchChartForm
{
public:
    QHBoxLayout* horizontalLayout;
    QWidget* _controlWidget;
    QVBoxLayout* controlLayout;
    QHBoxLayout* titleHLayout;
    QLabel* pageIcon;
    QLabel* _lblTitle;
    QFrame* line_15;
    QWidget* _deviceSetupWidget;
    QPushButton* _btnDeviceSetup;
    QComboBox* _cbxDeviceType;
    QWidget* _legacyChartWidget;
    QLabel* lblLegacyCharts;
    QCheckBox* _ckbUseLegacyCharts;
    QuvShrinkWidget* _patchLayoutWidget;
    QLabel* label_15;
    ArdleStyleSliderWidget* _patchWidthSlider;
    QLabel* _unitLabePatchHeight;
    QLabel* label_16;
    ArdleStyleSliderWidget* _patchHeightSlider;
    QLabel* _unitLabePatchWidth;
    QFrame* line_16;
    QWidget* _patchLayoutButtonRow;
    QPushButton* _btnPatchLayout;
    QLabel* _patchGridCount;
    QWidget* _rowColWidget;
    QWidget* _subRowColWidget;
    QGridLayout* rowColLayout;
    QLabel* lblRows;
    QLabel* lblCols;
    ArdleStyleSliderWidget* _tssRowCount;
    ArdleStyleSliderWidget* _tssColCount;
    QLabel* _lblRowCount;
    QLabel* _lblColumnCount;
    QWidget* _subPageWidget;
    QLabel* lblPages;
    QLabel* _lblPageCount;
    QWidget* _chartWidget;
    QWidget* widget;
    ColorChartView* _chartGridView;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// The define-chart step of the measure-chart workflows: which instrument
// measures the chart, how many rows and columns a page holds, legacy charts
// and, for chart readers, the patch size; a preview of the patch grid; and
// dropped measurement files (".cmxf", ".rmxf"), copied into the workspace
// and loaded into the workflow. The chart belongs to the current workflow.
class DefinePatchChartView : public QWidget
{
    Q_OBJECT
public:
    explicit DefinePatchChartView(QWidget* parent = nullptr);
    ~DefinePatchChartView() override;

    const Ui_DefinePatchChartForm& form() const { return m_form; }
    QGraphicsScene* chartScene() const { return m_scene; }
    QRectF previewRect() const { return m_previewRect; }
    bool isReferenceChartMode() const { return m_referenceChartMode; }

    Q_INVOKABLE void setReferenceChartMode(bool referenceMode);
    virtual void clearChartScene();

public slots:
    void onUpdateView();
    void resizeGrid();
    void onTestChartInfoUpdated();
    void onSetDeviceChoices(MeasurementDeviceMap_t devMap);
    void onDefineChartDropped(QString fileName);
    void on__tssRowCount_dataChanged(float data);
    void on__tssColCount_dataChanged(float data);
    void on__patchWidthSlider_dataChanged(float data);
    void on__patchHeightSlider_dataChanged(float data);
    void on__cbxDeviceType_activated(int idx);
    void on__ckbUseLegacyCharts_clicked(bool checked);
    void on__btnPatchLayout_clicked(bool checked);
    void on__btnDeviceSetup_clicked(bool checked);

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void storePatchSize();
    // Rows or columns per page from a slider; the grid is made again.
    void changeGrid(bool rows, float value);
    void loadDroppedFile(const QString& fileName);

    Ui_DefinePatchChartForm m_form;
    QGraphicsScene* m_scene;
    QRectF m_previewRect;
    bool m_referenceChartMode = false;
};
