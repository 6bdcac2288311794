/*
 * Ties the wedge list to the reference model and draws the chosen wedge as swatches. A pick goes
 * through selectControlWedge, which lets the model set up the wedge, redraws the scene from the
 * model's wedge chart and reports the workflow steps. m_shownType holds the type on display:
 * choosing that type again skips the set-up, while -1 forces it. The model's shared chart may be
 * null, so it is tested before it is written to.
 */
#include "PatchWedgeView.h"

#include "ColorChart.h"
#include "ColorChartView.h"
#include "ControlWedgeNames.h"
#include "OverrideCursor.h"
#include "ReferenceQASettingsModel.h"
#include "ReflectionContainerWidget.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartView.h"
#include "WedgeSwatches.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>

PatchWedgeView::PatchWedgeView(ReferenceQASettingsModel* model, AssetsModel* assets, MeasurementModel* measurement,
                               QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_assets(assets)
    , m_measurement(measurement)
{
    // Must come first: it creates the widgets, among them the reflection container that takes the
    // view at the end.
    setupUi(this);
    m_scene = new ColorChart(this);
    m_scene->setSceneRect(0, 0, WedgeSwatches::SceneSize, WedgeSwatches::SceneSize);
    m_scene->setBackgroundBrush(Qt::transparent);
    m_view = new ColorChartView(this);
    m_view->setInteractive(true);
    m_view->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setScene(m_scene);
    _reflectionContainerWidget->setWidget(m_view);
}

void PatchWedgeView::reportSteps()
{
    emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::PrinterQAReference, false);
}

// No listed wedge has type -1, so the next selection sets its wedge up again even if it is the one
// on display.
void PatchWedgeView::resetWorkflowSteps()
{
    m_shownType = -1;
    reportSteps();
}

// Goes from type to row through the name, since a row number need not equal the type. A type
// without a name gives -1; of two equal names the first row wins.
int PatchWedgeView::indexOfType(int type) const
{
    const QString name = controlWedgeNames().value(type);
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < _controlWedgeComboBox->count(); ++i) {
        if (_controlWedgeComboBox->itemText(i) == name)
            return i;
    }
    return -1;
}

// Clearing first keeps a second call from doubling the list. The type travels as the item's data,
// which selectControlWedge reads back.
void PatchWedgeView::addControlWedgeNames()
{
    _controlWedgeComboBox->clear();
    const OptionNameTable names = controlWedgeNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        _controlWedgeComboBox->addItem(QIcon(), it.value(), it.key());
}

void PatchWedgeView::fillControlWedgeComboBox()
{
    addControlWedgeNames();
    selectControlWedge(indexOfType(m_model->controlWedgeType()), true);
    if (m_testChartModel)
        m_testChartModel->refreshMeasurementDevice();
}

// A row that is not listed only takes the control-wedge mark off the shared chart; wedge, drawing
// and title stay. A row whose type is already shown only sets the mark.
void PatchWedgeView::selectControlWedge(int index, bool keepDevice)
{
    TestChartInfo* shared = m_model->testChartInfo();
    if (index < 0 || index > 15 || index >= _controlWedgeComboBox->count()) {
        if (shared)
            shared->controlWedge = false;
        return;
    }
    const int type = _controlWedgeComboBox->itemData(index).toInt();
    if (type != m_shownType) {
        // The row is set before showTitle runs, because the title is taken from the list's current
        // text.
        _controlWedgeComboBox->setCurrentIndex(index);
        {
            OverrideCursor wait(Qt::WaitCursor);
            m_model->setUpControlWedge(type, keepDevice);
            onDrawControlWedgePatches();
        }
        m_shownType = type;
        reportSteps();
        showTitle();
    }
    if (shared)
        shared->controlWedge = true;
}

// A picked type brings its own device. Another wedge makes a new chart: its
// readings in no file go only when the user lets them.
void PatchWedgeView::on__controlWedgeComboBox_activated(int index)
{
    const bool listed = index >= 0 && index <= 15 && index < _controlWedgeComboBox->count();
    const int type = listed ? _controlWedgeComboBox->itemData(index).toInt() : -1;
    const bool other = listed && type != m_shownType;
    if (other) {
        const QString question = tr("Change the wedge to %1 anyway? The measurements will be lost.")
                                     .arg(_controlWedgeComboBox->itemText(index));
        if (!TestChartView::mayDropReadingsOf(m_model->testChartInfo(), question)) {
            // The list already shows the refused row, so it is put back to the wedge on display.
            // Setting the row in code does not emit activated, so no second question follows.
            _controlWedgeComboBox->setCurrentIndex(indexOfType(m_shownType));
            return;
        }
        // The list as it stands after the question.
        index = _controlWedgeComboBox->findData(type);
    }
    selectControlWedge(index, false);
    if (other && m_testChartModel)
        m_testChartModel->announceChosenDevice();
}

// Run after drawing: onDrawControlWedgePatches shows the chart's stored title, which is still the
// old one until it is replaced here.
void PatchWedgeView::showTitle()
{
    const QString title = _controlWedgeComboBox->currentText();
    if (TestChartInfo* shared = m_model->testChartInfo())
        shared->setTitle(title);
    _patchWedgeTitleLabel->setText(title);
}

// A type from 0 to 15 in the model is only shown and redrawn, without a set-up that would clear
// its charts. Otherwise type 0 is set up with its own device; the -1 makes sure that set-up is not
// skipped.
void PatchWedgeView::onUpdateView()
{
    const int type = m_model->controlWedgeType();
    if (type < 0 || type > 15) {
        m_shownType = -1;
        selectControlWedge(indexOfType(0), false);
    } else {
        m_shownType = type;
        _controlWedgeComboBox->setCurrentIndex(indexOfType(type));
        onDrawControlWedgePatches();
    }
    showTitle();
}

void PatchWedgeView::onDrawControlWedgePatches()
{
    OverrideCursor wait(Qt::WaitCursor);
    if (TestChartInfo* shared = m_model->testChartInfo())
        _patchWedgeTitleLabel->setText(shared->title());
    const Quvx::PatchList_t& patches = m_model->wedgeChart().patchesRef();
    const int count = patches.size();
    // Sent before the empty check, so a wedge without patches reports 0 and leaves a cleared
    // scene.
    emit sgUpdateMetaInfo(QString::number(count));
    m_scene->clear();
    if (count == 0)
        return;
    WedgeSwatches::draw(m_scene, patches, QStringLiteral("PatchWedgeView::onDrawControlWedgePatches()"));
    fitScene();
    _reflectionContainerWidget->updateReflection();
}

// Both arguments are ignored, as the type comes from the model. If that type is already on display
// nothing is rebuilt; a set-up here keeps the current device.
void PatchWedgeView::onControlWedgeDropped(int, Quvx::PatchList_t&)
{
    const int type = m_model->controlWedgeType();
    int index = -1;
    if (type >= 0 && type <= 15) {
        index = indexOfType(type);
    } else {
        m_shownType = -1;
        index = indexOfType(0);
    }
    selectControlWedge(index, true);
    showTitle();
}

void PatchWedgeView::onControlWedgeMeasurementDropped(int, Quvx::PatchList_t&)
{
    onUpdateView();
}

void PatchWedgeView::showWedge()
{
    TestChartInfo* shared = m_model->testChartInfo();
    TestChartInfo& wedge = m_model->wedgeChart();
    // Only the patch counts are compared: a chart of equal size keeps its own patches and device.
    if (shared && shared->patchCount() != wedge.patchCount()) {
        shared->setPatches(wedge.patchesRef(), QStringLiteral("Core"));
        shared->setMeasurementDevice(wedge.measurementDevice());
    }
    onUpdateView();
}

void PatchWedgeView::showEvent(QShowEvent* event)
{
    showWedge();
    QWidget::showEvent(event);
}

void PatchWedgeView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first; the fit then uses the view's size, and has to be repeated because
    // fitInView sets a fixed scale.
    QWidget::resizeEvent(event);
    fitScene();
}

void PatchWedgeView::fitScene()
{
    m_view->fitInView(QRectF(0, 0, WedgeSwatches::SceneSize, WedgeSwatches::SceneSize),
                      Qt::KeepAspectRatio);
}
