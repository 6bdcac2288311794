#pragma once

#include "OBCParametersForm.h"
#include "OBCTestChartScene.h"
#include "WorkflowTypes.h"

#include <QWidget>

class MeasurementModel;
class OBCParametersModel;
class QGraphicsView;
class TestChartPrint;

// The OBC step's page: loads the measurements with OBC data (".oxf" files,
// OBC profiles), computes, shows, prints and saves the grey chart, and
// takes the letters of the patches matching the four grey standards. Its
// data live in the OBC model and the records it holds.
class OBCParametersView : public QWidget, public Ui::OBCParametersForm
{
    Q_OBJECT
public:
    OBCParametersView(MeasurementModel* measurementModel, OBCParametersModel* model, QWidget* parent = nullptr);
    ~OBCParametersView() override;

    OBCTestChartScene* scene() const { return m_scene; }
    QGraphicsView* graphicsView() const { return m_view; }

signals:
    void sgSetN8Index(int index);
    void sgSetN65Index(int index);
    void sgSetN5Index(int index);
    void sgSetN35Index(int index);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgOBCMeasurementDropped(QString path);
    void sgRebuildAssetView(eWorkflowType type);

public slots:
    void onMeasurementDropped(QString fullfilePath);
    void onProfileDropped(QString profilePath);
    void onPageSetupButton_clicked();

    // Private in spirit: reached through the main window's and the form's connections.
    void onImportButtonPressed(eWorkflowStep step);
    void onSaveButtonPressed(eWorkflowStep step);
    void onOBCGreyChartThreadFinished(bool ok);
    void on__highGlossRadioButton_clicked(bool checked);
    void on__matteRadioButton_clicked(bool checked);
    void on__grayChartTypeComboBox_activated(int index);
    void on__N8ComboBox_activated(int index);
    void setN8MatchingIndex(int index);
    void on__N65ComboBox_activated(int index);
    void setN65MatchingIndex(int index);
    void on__N5ComboBox_activated(int index);
    void setN5MatchingIndex(int index);
    void on__N35ComboBox_activated(int index);
    void setN35MatchingIndex(int index);
    void on__generateGreyChartButton_clicked();
    void on_basicConditionsButton_clicked(bool checked);
    void on_glossLevelButton_clicked(bool checked);
    void on_uvConditionButton_clicked(bool checked);
    void onUpdateView();
    void onGrayPatchLetterClicked(const QString& letter, OBCColumnIndex column);
    void on__btnPrint_clicked();
    void on__btnSaveAs_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void redrawGrayChart();
    void updateControls();
    void createGrayChartScene();
    void storeIndex(OBCColumnIndex column, int stored);
    // The box's index applied to the record and, for a computed chart, to the scene.
    void setMatchingIndex(OBCColumnIndex column, int index);
    void letterChosen(OBCColumnIndex column, int index);
    void reportOBCStep();
    bool loadOBCFile(const QString& path);
    QComboBox* letterBox(OBCColumnIndex column) const;

    QGraphicsView* m_view = nullptr;
    OBCParametersModel* m_model;
    MeasurementModel* m_measurementModel;
    OBCTestChartScene* m_scene = nullptr;
    TestChartPrint* m_printer = nullptr;
};
