/*
 * Shows one of two data sets as a square grid of colour swatches, beside its file name,
 * measurement condition and illumination choice. The model holds the patches; its change signal
 * for the page's own set, or the page being shown, leads to onUpdateView, which refreshes the
 * panels, redraws the grid and empties the panels that have no file name. An illumination choice
 * goes the other way, from a panel into the model. Picking a file just emits its path for others
 * to load.
 */
#include "DataSetView.h"

#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "DataAnalysisModel.h"
#include "IlluminationConditionWidget.h"
#include "MeasurementConditionWidget.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace DataSetViewParts {

constexpr int sceneSize = 10000;

// QFileDialog::getOpenFileName has further defaulted parameters, which a function pointer cannot
// leave out; this wrapper gives the four-argument form that FileChooser expects.
QString chooseFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

}

DataSetView::DataSetView(DataAnalysisModel* model, int set, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_set(set)
    , m_chooseFile(&DataSetViewParts::chooseFile)
{
    setupUi(this);
    m_scene = new ColorChart(this);
    m_view = new ColorChartView(this);
    m_view->setInteractive(true);
    m_view->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::transparent);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _reflectionContainerWidget->setWidget(m_view);
    m_scene->setSceneRect(0, 0, DataSetViewParts::sceneSize, DataSetViewParts::sceneSize);
    m_scene->setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    m_view->setScene(m_scene);
    m_view->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));

    measurementConditionAWidget->setMismatchCheck(false);
    measurementConditionBWidget->setMismatchCheck(false);
    illuminationConditionAWidget->setIlluminationModes(Quvx::IlluminationModeList());
    illuminationConditionBWidget->setIlluminationModes(Quvx::IlluminationModeList());

    // The page listens for its own set alone. Changes to the other set reach its panels at the
    // next onUpdateView, for example from showEvent.
    if (m_set == DataSetA)
        connect(m_model, &DataAnalysisModel::sgUpdateDataSetA, this, &DataSetView::onUpdateView);
    else
        connect(m_model, &DataAnalysisModel::sgUpdateDataSetB, this, &DataSetView::onUpdateView);
    connect(illuminationConditionAWidget, &IlluminationConditionWidget::sgActiveIllumination, this,
            &DataSetView::onSetIlluminationA);
    connect(illuminationConditionBWidget, &IlluminationConditionWidget::sgActiveIllumination, this,
            &DataSetView::onSetIlluminationB);
}

eWorkflowStep DataSetView::step() const
{
    return m_set == DataSetA ? eWorkflowStep::DataSetA : eWorkflowStep::DataSetB;
}

void DataSetView::resetView()
{
    emit sgWorkflowStepSetGreen(step(), false);
    _dataSetAFileNameLabel->clear();
    _dataSetBFileNameLabel->clear();
    measurementConditionAWidget->clear();
    measurementConditionBWidget->clear();
    illuminationConditionAWidget->showNoCondition();
    illuminationConditionBWidget->showNoCondition();
}

void DataSetView::on__dataSetAButton_clicked(bool checked)
{
    dataSetAWidget->setVisible(checked);
}

void DataSetView::on__dataSetBButton_clicked(bool checked)
{
    dataSetBWidget->setVisible(checked);
}

void DataSetView::onImportButtonPressed(eWorkflowStep pressedStep)
{
    // The request names a step, so with one page for A and one for B just the addressed page opens
    // a dialog.
    if (pressedStep != step())
        return;
    // The seven suffixes go in with one multi-argument arg call, which fills all the markers in a
    // single pass: the first entry becomes "Measurement files (*.mxf)". This keeps the suffixes
    // out of the text to translate.
    const QString filter = tr("Measurement files (*%1);;CGATS files (*%2);;CxF files (*%3);;ICC Profiles (*%4);;"
                              "ICC Profiles (*%5);;Measurement files (*%6);;Measurement files (*%7)")
                               .arg(QStringLiteral(".mxf"), QStringLiteral(".txt"), QStringLiteral(".cxf"),
                                    QStringLiteral(".icc"), QStringLiteral(".icm"), QStringLiteral(".cmxf"),
                                    QStringLiteral(".rmxf"));
    const QString path = m_chooseFile(this, tr("Select measurement data"),
                                      WorkspaceUtilities::measurementsFolder(WorkflowModel::getColorSpace()), filter);
    if (path.isEmpty())
        return;
    if (m_set == DataSetA)
        emit sgLoadInDataSetAPage(path);
    else
        emit sgLoadInDataSetBPage(path);
}

void DataSetView::onSaveButtonPressed(eWorkflowStep) {}

// Refreshes both panels but draws just the page's own set. For that set updatePanel comes before
// updateEmptyPanels, because updatePanel can fill the very panel that has to end up empty when
// there is no file name.
void DataSetView::onUpdateView()
{
    updatePanel(DataSetB);
    if (m_set == DataSetB) {
        drawDataSet(DataSetB);
        updateEmptyPanels();
    }
    dataSetAHeader->setVisible(m_set == DataSetA);
    dataSetAWidget->setVisible(m_set == DataSetA);
    dataSetBHeader->setVisible(m_set == DataSetB);
    dataSetBWidget->setVisible(m_set == DataSetB);
    updatePanel(DataSetA);
    if (m_set == DataSetA) {
        drawDataSet(DataSetA);
        updateEmptyPanels();
    }
}

void DataSetView::onSetIlluminationA(eIlluminationMode mode)
{
    setIllumination(DataSetA, mode);
}

void DataSetView::onSetIlluminationB(eIlluminationMode mode)
{
    setIllumination(DataSetB, mode);
}

// Choosing a condition here is the user's answer: no mismatch dialog meanwhile.
void DataSetView::setIllumination(int set, eIlluminationMode mode)
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (workflow)
        workflow->setMismatchDialogEnabled(0, false);
    // Anything this call sets off directly runs while the dialog is held back, so it has to stay
    // between the two switches.
    m_model->setSelectedMeasurementCondition(set, mode);
    if (workflow)
        workflow->setMismatchDialogEnabled(0, true);
}

void DataSetView::updatePanel(int set)
{
    MeasurementConditionWidget* measurement = set == DataSetA ? measurementConditionAWidget : measurementConditionBWidget;
    IlluminationConditionWidget* illumination =
        set == DataSetA ? illuminationConditionAWidget : illuminationConditionBWidget;
    measurement->onUpdateWidget();
    Quvx::IlluminationModeList choices;
    // Without choices for this set the illumination panel keeps what it shows; the measurement
    // panel has been refreshed by then.
    if (!m_model->getIlluminationChoices(set, choices))
        return;
    illumination->setIlluminationModes(choices);
    illumination->setMeasurementConditionSelection(
        static_cast<eIlluminationMode>(m_model->getSelectedMeasurementCondition(set)));
    WorkFlow* workflow = WorkFlow::currentInstance();
    const QString labelA = workflow ? workflow->dataSetLabelA() : QString();
    const QString labelB = workflow ? workflow->dataSetLabelB() : QString();
    illumination->setWarning(QString(), labelA + QLatin1Char(':'), QString(), labelB + QLatin1Char(':'), QString());
    illumination->onUpdateWidget();
}

void DataSetView::drawDataSet(int set)
{
    const QList<Quvx::Patch>& patches = m_model->patches(set);
    m_scene->clear();
    // Sent ahead of the empty test, so an empty set reports "0" instead of leaving the former
    // count on display.
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(patches.size()));
    if (patches.isEmpty()) {
        // A set cleared with its name (a refused file) shows no file name, so
        // its panels empty too.
        const QString name = set == DataSetA ? m_model->getDataSetAName() : m_model->getDataSetBName();
        if (name.isEmpty())
            (set == DataSetA ? _dataSetAFileNameLabel : _dataSetBFileNameLabel)->clear();
        return;
    }
    _dataSetAFileNameLabel->setText(QFileInfo(m_model->getDataSetAName()).fileName());
    if (set == DataSetB)
        _dataSetBFileNameLabel->setText(QFileInfo(m_model->getDataSetBName()).fileName());

    Quvx::ColorValue* target = nullptr;
    // The first patch stands for the whole set: mode 2 applies when it has no target colour but at
    // least one measured condition, otherwise mode 0. The empty case returned above, so first() is
    // valid.
    const bool measuredOnly = !patches.first().targetColor(target) && !patches.first().mConditionList().isEmpty();
    const int mode = measuredOnly ? 2 : 0;
    // The grid is side + 1 cells wide and high, which holds any count since (side + 1) squared
    // exceeds it. Ten patches give side 3, four columns and a cell of 10000 / 4 = 2500.
    const int side = int(std::sqrt(double(patches.size())));
    const int cell = DataSetViewParts::sceneSize / (side + 1);
    for (int i = 0; i < patches.size(); ++i) {
        // A double click names the patch by its place in the data set.
        Quvx::Patch patch(patches.at(i));
        patch.index = i;
        auto* sample = new ColorSample(patch, cell);
        sample->setDisplayMode(mode);
        // Fills row by row: of ten patches, the one at i = 9 lands in column 9 % 4 = 1 and row 9 /
        // 4 = 2, at (2500, 5000).
        sample->setPos((i % (side + 1)) * cell, (i / (side + 1)) * cell);
        m_scene->addItem(sample);
    }
    fitScene();
    _reflectionContainerWidget->updateReflection();
    // Set A is treated as the measurement and set B as the reference, hence the different
    // calibrations.
    if (set == DataSetA)
        measurementConditionAWidget->setMeasurementCalibration(m_model->getMeasurementCalibration());
    else
        measurementConditionBWidget->setReferenceCalibration(m_model->getTargetCalibration());
}

void DataSetView::updateEmptyPanels()
{
    // Goes by the label text, not by the model, so it has to run after drawDataSet has set or
    // cleared the label.
    if (_dataSetAFileNameLabel->text().isEmpty()) {
        measurementConditionAWidget->clear();
        illuminationConditionAWidget->showNoCondition();
    }
    if (_dataSetBFileNameLabel->text().isEmpty()) {
        measurementConditionBWidget->clear();
        illuminationConditionBWidget->showNoCondition();
    }
}

void DataSetView::fitScene()
{
    m_view->fitInView(QRectF(0, 0, DataSetViewParts::sceneSize, DataSetViewParts::sceneSize), Qt::KeepAspectRatio);
}

void DataSetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // fitInView works out the scale from the current view size and does not follow later resizes,
    // so it is repeated here.
    fitScene();
}

void DataSetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    onUpdateView();
}
