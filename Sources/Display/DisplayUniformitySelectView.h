#pragma once

#include "DisplayInfo.h"
#include "WorkflowTypes.h"

#include <QWidget>

class ColorChart;
class ColorChartView;
class DisplayUniformitySelectModel;
class MultipleDisplaySelectorWidget;
class QComboBox;
class QFrame;
class QLabel;
class ReflectionContainerWidget;

namespace Ui {

// The grid selection step: display chooser, profile and grid size on the
// left, the grid preview on the right.
class DisplayUniformitySelectForm
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QWidget* controlWidget = nullptr;
    QLabel* lblDisplaySelectIcon = nullptr;
    QLabel* displayNameTitleLabel = nullptr;
    QFrame* line_4 = nullptr;
    MultipleDisplaySelectorWidget* multipleDisplayWidget = nullptr;
    QLabel* lblMeasurementCondition_5 = nullptr;
    QLabel* displayProfileLabel = nullptr;
    QWidget* gridSizeWidget = nullptr;
    QLabel* lblMeasurementCondition_6 = nullptr;
    QComboBox* cbGridType = nullptr;
    QLabel* lblMeasurementCondition_3 = nullptr;
    QLabel* chartNameLabel = nullptr;
    QWidget* measurementInstrumentWidget = nullptr;
    QWidget* deltaEWidget = nullptr;
    QWidget* toleranceWidget = nullptr;
    QFrame* line = nullptr;
    QWidget* _colorChartWidget = nullptr;
    QWidget* widget = nullptr;
    ReflectionContainerWidget* reflectionContainerWidget = nullptr;
    ColorChartView* _colorChartView = nullptr;
};

}

// The first page of the display uniformity workflow: display and grid.
class DisplayUniformitySelectView : public QWidget
{
    Q_OBJECT
public:
    explicit DisplayUniformitySelectView(DisplayUniformitySelectModel* model, QWidget* parent = nullptr);
    ~DisplayUniformitySelectView() override;

    Ui::DisplayUniformitySelectForm& form() { return m_form; }
    ColorChart* previewScene() const { return m_scene; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);

public slots:
    void onUpdateView();
    void on_multipleDisplayWidget_displaySelected(DisplayInfo display);
    void onWorkflowChanged(eWorkflowType workflow);
    void on_cbGridType_activated(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();
    void fillGridSizes();
    void drawGridPreview();
    void fitPreview();

    DisplayUniformitySelectModel* m_model;
    Ui::DisplayUniformitySelectForm m_form;
    ColorChart* m_scene = nullptr;
};
