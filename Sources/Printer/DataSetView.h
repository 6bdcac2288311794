#pragma once

#include "DataSetForm.h"
#include "ColorValueTypes.h"
#include "WorkflowTypes.h"

#include <QWidget>

#include <functional>

class ColorChart;
class ColorChartView;
class DataAnalysisModel;

// A data-set step of the data comparison: the patches of data set A or B as
// a square grid of swatches, its file name and its measurement condition.
// Loading a picked file is left to the data-analysis page; the page redraws
// when the model reports the data set changed.
class DataSetView : public QWidget, public DataSetForm
{
    Q_OBJECT
public:
    // set: 1 for data set A, 2 for data set B.
    DataSetView(DataAnalysisModel* model, int set, QWidget* parent = nullptr);

    int dataSet() const { return m_set; }
    ColorChart* scene() const { return m_scene; }
    ColorChartView* chartView() const { return m_view; }
    // The workflow step of this page: 36 for A, 37 for B.
    eWorkflowStep step() const;
    // Forgets what the page shows before the data sets are emptied.
    void resetView();

    // Asks for a file to load (parent, caption, folder, filter); replaced by tests.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgUpdateMetaInfo(QString metaInfo);
    void sgLoadInDataSetAPage(QString path);
    void sgLoadInDataSetBPage(QString path);

public slots:
    void on__dataSetAButton_clicked(bool checked);
    void on__dataSetBButton_clicked(bool checked);
    void onImportButtonPressed(eWorkflowStep step);
    void onSaveButtonPressed(eWorkflowStep step);
    void onUpdateView();
    void onSetIlluminationA(eIlluminationMode mode);
    void onSetIlluminationB(eIlluminationMode mode);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updatePanel(int set);
    void drawDataSet(int set);
    void updateEmptyPanels();
    void setIllumination(int set, eIlluminationMode mode);
    void fitScene();

    DataAnalysisModel* m_model;
    ColorChart* m_scene = nullptr;
    ColorChartView* m_view = nullptr;
    int m_set;
    FileChooser m_chooseFile;
};
