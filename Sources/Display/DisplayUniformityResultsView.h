#pragma once

#include "WorkflowTypes.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class ArdleStyleSliderWidget;
class DisplayUniformityResult3DView;
class DisplayUniformityResultsModel;
class GridWidget;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QuvShrinkWidget;
class ReflectionContainerWidget;

namespace Ui {

// The uniformity results step: the display name and the tolerance sliders
// on the left; the grey and results-type choices over the result grid (or
// the 3-D relief) on the right.
class DisplayUniformityResultsForm
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QWidget* _controlWidget = nullptr;
    QLabel* lblDataAnalysisIcon = nullptr;
    QLabel* _displayNameLabel = nullptr;
    QFrame* _selectMeasurementLine = nullptr;
    QPushButton* _selectMeasurementButton = nullptr;
    QLabel* _dateTimeLabel = nullptr;
    QuvShrinkWidget* _selectMeasurementWidget = nullptr;
    QLabel* label_14 = nullptr;
    ArdleStyleSliderWidget* _loadFileAsw = nullptr;
    QFrame* line_17 = nullptr;
    QPushButton* _advancedSettingsButton = nullptr;
    QuvShrinkWidget* _advancedSettingsWidget = nullptr;
    QLabel* label = nullptr;
    ArdleStyleSliderWidget* _deltaLThresholdSlider = nullptr;
    QLabel* label_2 = nullptr;
    ArdleStyleSliderWidget* _deltaEThresholdSlider = nullptr;
    QLabel* label_3 = nullptr;
    ArdleStyleSliderWidget* _deltaEabThresholdSlider = nullptr;
    QFrame* line_18 = nullptr;
    QWidget* widget_3 = nullptr;
    QWidget* widget_7 = nullptr;
    QPushButton* _dataGridButton = nullptr;
    QPushButton* _dataGrid3DButton = nullptr;
    QComboBox* _cbGreyLevels = nullptr;
    QComboBox* _cbResultsType = nullptr;
    QStackedWidget* _stackedWidget = nullptr;
    QWidget* _trendViewPage = nullptr;
    QWidget* _curveWidget = nullptr;
    QWidget* widget_5 = nullptr;
    QPushButton* _dataGridButton2 = nullptr;
    QPushButton* _trendViewButton = nullptr;
    QLabel* _inkCurveLabel = nullptr;
    QWidget* widget = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidgetCurve = nullptr;
    QWidget* _dataGridPage = nullptr;
    QWidget* _dataGridWidget = nullptr;
    QStackedWidget* _imageStackedWidget = nullptr;
    QWidget* _standardImagePage = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidgetImage = nullptr;
    QWidget* _customImagePage = nullptr;
    QWidget* _measurementGridWidget = nullptr;
    QWidget* _loadResetBtnWidget = nullptr;
    QWidget* _dataGrid3DPage = nullptr;
    QWidget* widget_4 = nullptr;
    // Null until the view first turns to the relief.
    DisplayUniformityResult3DView* _dataGrid3DView = nullptr;
    QWidget* _noEntryPage = nullptr;
    QLabel* label_4 = nullptr;
    QWidget* _emptyWidgetPage = nullptr;
    QWidget* _emptyWidget = nullptr;

private:
    void setupControlPanel(QWidget* form);
    void setupResultPanel(QWidget* form);
};

}

// The third page of the display uniformity workflow: the newest saved
// measurement of the chosen display (or the run the record holds from a file
// saved or loaded) as a result grid judged against three thresholds, which
// persist in the settings store.
class DisplayUniformityResultsView : public QWidget, public Ui::DisplayUniformityResultsForm
{
    Q_OBJECT
public:
    explicit DisplayUniformityResultsView(DisplayUniformityResultsModel* model, QWidget* parent = nullptr);
    ~DisplayUniformityResultsView() override;

    GridWidget* resultGrid() const { return m_grid; }
    QStringList fileList() const { return m_files; }
    QList<int> kinds() const { return m_kinds; }
    int displayMode() const { return m_displayMode; }
    double luminanceThreshold() const { return m_deltaLThreshold; }
    double deltaEThreshold() const { return m_deltaEThreshold; }
    double deltaEabThreshold() const { return m_deltaEabThreshold; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);

public slots:
    void onUpdateView();
    void onDeltaLThresholdChanged(float value);
    void onDeltaEThresholdChanged(float value);
    void onDeltaEabThresholdChanged(float value);
    void onLoadFileDataChanged(int lastIndex);
    void on__dataGridButton_toggled(bool checked);
    void on__dataGrid3DButton_toggled(bool checked);
    void on__cbGreyLevels_activated(int index);
    void on__cbResultsType_activated(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The relief view, made when first needed.
    DisplayUniformityResult3DView* result3DView();
    void rebuildGrid();
    void fillGreyLevels();
    void fillResultTypes();
    bool loadMeasurementFile(const QString& path);
    void adjustTrendWidth();
    void showDisplayName();
    QString gridFolder() const;

    DisplayUniformityResultsModel* m_model;
    QStringList m_files;
    QLabel* m_imageLabel = nullptr;
    double m_deltaLThreshold = 10.0;
    double m_deltaEThreshold = 10.0;
    double m_deltaEabThreshold = 10.0;
    int m_displayMode = 0;
    int m_greyLevel = 0;
    int m_resultsType = 0;
    QList<int> m_kinds;
    GridWidget* m_grid = nullptr;
};
